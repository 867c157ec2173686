#pragma once
// The clipboard as a service, in the manner of platform/base/Services.h: an interface, a headless
// implementation (tests, command-line runs) and, in QtServices.h, the desktop one that the
// program registers; the screen service (platform/base/Screen.h) has its desktop one there too.
// Nothing here depends on Qt.
#include "platform/base/Services.h"
#include "platform/ui/WinDefs.h"

#include <vector>

namespace dv {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual bool SetText(const CString& text) = 0;
    virtual bool GetText(CString& text) = 0;
    // A packed device-independent bitmap (dv::PackedDib24 makes one).
    virtual bool SetDib(const std::vector<BYTE>& packedDib) = 0;
    virtual bool GetDib(std::vector<BYTE>& packedDib) = 0;
    virtual bool HasText() = 0;
    virtual bool HasDib() = 0;
    virtual void Empty() = 0;
};

// Headless and test double: keeps the last text or picture in memory.
class MemoryClipboard : public Clipboard {
public:
    bool SetText(const CString& t) override { Empty(); text = t; hasText = true; return true; }
    bool GetText(CString& t) override { if (!hasText) return false; t = text; return true; }
    bool SetDib(const std::vector<BYTE>& d) override { Empty(); dib = d; hasDib = true; return true; }
    bool GetDib(std::vector<BYTE>& d) override { if (!hasDib) return false; d = dib; return true; }
    bool HasText() override { return hasText; }
    bool HasDib() override { return hasDib; }
    void Empty() override { text.Empty(); dib.clear(); hasText = hasDib = false; }

    CString text;
    std::vector<BYTE> dib;
    bool hasText = false;
    bool hasDib = false;
};

Clipboard& ClipboardService();
Clipboard* SetClipboard(Clipboard* service);

using ClipboardScope = ServiceScope<Clipboard, SetClipboard>;

} // namespace dv

// A brush of a system colour, kept for the life of the process.
HBRUSH GetSysColorBrush(int index);
