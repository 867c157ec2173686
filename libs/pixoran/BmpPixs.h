#pragma once
// CBmpPixs: a bitmap as a header and its pixel bytes, the form in which the picture library hands
// out a picture and in which a picture is stored in an archive.
#include "libs/pixoran/PixoranApi.h"

#include "platform/base/Object.h"
#include "platform/ui/WinDefs.h"

#include <memory>

class PIXORAN_API CBmpPixs : public CObject {
    DECLARE_SERIAL(CBmpPixs)
public:
    CBmpPixs() = default;
    CBmpPixs(const CBmpPixs& other);
    CBmpPixs& operator=(const CBmpPixs& other);
    ~CBmpPixs() override = default;

    // With n > 0 the bytes held become a copy of the n bytes given; otherwise nothing changes.
    void LoadArray(int n, const BYTE* bytes);
    // Drops the bytes; the count becomes 0. The header stays.
    void ResetContent();

    // Type, width, height, bytes per row (32-bit), planes, bits per pixel (16-bit), byte count
    // (32-bit), then the bytes. bmBits is the system's pointer and is never stored.
    void Serialize(CArchive& ar) override;

    // The pixel rows as the bitmap described them; bmBits is not owned and may be null.
    BITMAP m_bm{};
    int m_nCount = 0;
    const BYTE* GetBytes() const { return m_pBytes.get(); }

private:
    std::unique_ptr<BYTE[]> m_pBytes;
};
