#include "libs/pixoran/BmpPixs.h"

#include "platform/base/Archive.h"

#include <cstdint>
#include <cstring>

IMPLEMENT_SERIAL(CBmpPixs, CObject, 1)

CBmpPixs::CBmpPixs(const CBmpPixs& other) : CObject(other), m_bm(other.m_bm)
{
    LoadArray(other.m_nCount, other.m_pBytes.get());
}

CBmpPixs& CBmpPixs::operator=(const CBmpPixs& other)
{
    if (this == &other) return *this;
    m_bm = other.m_bm;
    ResetContent();
    LoadArray(other.m_nCount, other.m_pBytes.get());
    return *this;
}

void CBmpPixs::LoadArray(int n, const BYTE* bytes)
{
    if (n <= 0 || !bytes) return;
    auto copy = std::make_unique<BYTE[]>(static_cast<size_t>(n));
    std::memcpy(copy.get(), bytes, static_cast<size_t>(n));
    m_pBytes = std::move(copy);
    m_nCount = n;
}

void CBmpPixs::ResetContent()
{
    m_pBytes.reset();
    m_nCount = 0;
}

void CBmpPixs::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(m_bm.bmType) << static_cast<std::int32_t>(m_bm.bmWidth)
           << static_cast<std::int32_t>(m_bm.bmHeight) << static_cast<std::int32_t>(m_bm.bmWidthBytes)
           << static_cast<std::uint16_t>(m_bm.bmPlanes) << static_cast<std::uint16_t>(m_bm.bmBitsPixel)
           << static_cast<std::int32_t>(m_nCount);
        if (m_nCount > 0 && m_pBytes) ar.Write(m_pBytes.get(), static_cast<UINT>(m_nCount));
        return;
    }
    // Everything is read before anything is kept: a count that is negative or larger than the
    // archive still holds raises the archive's exception and leaves this picture as it was.
    std::int32_t type = 0, width = 0, height = 0, widthBytes = 0, count = 0;
    std::uint16_t planes = 0, bitsPixel = 0;
    ar >> type >> width >> height >> widthBytes >> planes >> bitsPixel >> count;
    if (count < 0) throw CArchiveException(CArchiveException::badIndex);
    std::unique_ptr<BYTE[]> bytes;
    if (count > 0) {
        ar.EnsureAvailable(static_cast<std::uint64_t>(count));
        bytes = std::make_unique<BYTE[]>(static_cast<size_t>(count));
        ar.ReadExact(bytes.get(), static_cast<size_t>(count));
    }
    m_bm.bmType = type;
    m_bm.bmWidth = width;
    m_bm.bmHeight = height;
    m_bm.bmWidthBytes = widthBytes;
    m_bm.bmPlanes = planes;
    m_bm.bmBitsPixel = bitsPixel;
    m_bm.bmBits = nullptr;
    // A stored count of 0 means a picture without bytes, not one that keeps the bytes it had.
    m_pBytes = std::move(bytes);
    m_nCount = count;
}
