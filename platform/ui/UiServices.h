#pragma once
// The screen and the clipboard as services, in the manner of platform/base/Services.h: an
// interface, a headless implementation (tests, command-line runs) and, in QtServices.h, the
// desktop one that the program registers. Nothing here depends on Qt.
#include "platform/base/Services.h"
#include "platform/ui/WinDefs.h"

#include <vector>

namespace dv {

class ScreenMetrics {
public:
    virtual ~ScreenMetrics() = default;
    // Logical dots per inch of the primary screen.
    virtual int LogicalDpiX() = 0;
    virtual int LogicalDpiY() = 0;
    // The primary screen, and the part of it that windows may use (without task bars).
    virtual CRect ScreenRect() = 0;
    virtual CRect WorkArea() = 0;
    // The work area of the monitor that holds point p (screen coordinates).
    virtual CRect WorkAreaAt(POINT p) { (void)p; return WorkArea(); }
    // GetSysColor and GetSystemMetrics answers.
    virtual COLORREF SysColor(int index) = 0;
    virtual int SystemMetric(int index) = 0;
};

// A fixed 1920 x 1080 screen at 96 dots per inch with a 40-pixel task bar at the bottom, and
// the Windows 10 default colours.
class HeadlessScreen : public ScreenMetrics {
public:
    int LogicalDpiX() override { return dpiX; }
    int LogicalDpiY() override { return dpiY; }
    CRect ScreenRect() override { return screen; }
    CRect WorkArea() override { return workArea; }
    COLORREF SysColor(int index) override;
    int SystemMetric(int index) override;

    int dpiX = 96;
    int dpiY = 96;
    CRect screen{0, 0, 1920, 1080};
    CRect workArea{0, 0, 1920, 1040};
};

// The Windows default of a system colour (used by the headless screen and as a fallback).
COLORREF DefaultSysColor(int index);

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

ScreenMetrics& Screen();
ScreenMetrics* SetScreen(ScreenMetrics* service);
Clipboard& ClipboardService();
Clipboard* SetClipboard(Clipboard* service);

using ScreenScope = ServiceScope<ScreenMetrics, SetScreen>;
using ClipboardScope = ServiceScope<Clipboard, SetClipboard>;

} // namespace dv

// The Windows functions over the screen service.
COLORREF GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);
int GetSystemMetrics(int index);
// SPI_GETWORKAREA fills the RECT that param points at.
BOOL SystemParametersInfo(UINT action, UINT uiParam, void* param, UINT winIni);
