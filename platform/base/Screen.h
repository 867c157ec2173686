#pragma once
// The screen as a service, in the manner of Services.h: the primary screen's size, work area and
// dots per inch, the system colours and metrics. The headless implementation serves tests and
// command-line runs; the desktop one (platform/ui) answers from the real screen. Nothing here
// depends on a window system, so the program's numbers and files can ask it too.
#include "platform/base/Services.h"
#include "platform/base/Types.h"

// ---------------------------------------------------------------------------------------------
// Colours and metrics of the system
// ---------------------------------------------------------------------------------------------
inline constexpr int COLOR_SCROLLBAR = 0;
inline constexpr int COLOR_BACKGROUND = 1;
inline constexpr int COLOR_DESKTOP = 1;
inline constexpr int COLOR_ACTIVECAPTION = 2;
inline constexpr int COLOR_INACTIVECAPTION = 3;
inline constexpr int COLOR_MENU = 4;
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWFRAME = 6;
inline constexpr int COLOR_MENUTEXT = 7;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_CAPTIONTEXT = 9;
inline constexpr int COLOR_ACTIVEBORDER = 10;
inline constexpr int COLOR_INACTIVEBORDER = 11;
inline constexpr int COLOR_APPWORKSPACE = 12;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_3DFACE = 15;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_3DSHADOW = 16;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;
inline constexpr int COLOR_3DHIGHLIGHT = 20;
inline constexpr int COLOR_3DHILIGHT = 20;
inline constexpr int COLOR_3DDKSHADOW = 21;
inline constexpr int COLOR_3DLIGHT = 22;
inline constexpr int COLOR_INFOTEXT = 23;
inline constexpr int COLOR_INFOBK = 24;
inline constexpr int COLOR_HOTLIGHT = 26;
inline constexpr int COLOR_GRADIENTACTIVECAPTION = 27;
inline constexpr int COLOR_GRADIENTINACTIVECAPTION = 28;
inline constexpr int COLOR_MENUHILIGHT = 29;
inline constexpr int COLOR_MENUBAR = 30;

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CXDLGFRAME = 7;
inline constexpr int SM_CXFIXEDFRAME = 7;
inline constexpr int SM_CYDLGFRAME = 8;
inline constexpr int SM_CYFIXEDFRAME = 8;
inline constexpr int SM_CYVTHUMB = 9;
inline constexpr int SM_CXHTHUMB = 10;
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
inline constexpr int SM_CXCURSOR = 13;
inline constexpr int SM_CYCURSOR = 14;
inline constexpr int SM_CYMENU = 15;
inline constexpr int SM_CXFULLSCREEN = 16;
inline constexpr int SM_CYFULLSCREEN = 17;
inline constexpr int SM_CXMIN = 28;
inline constexpr int SM_CYMIN = 29;
inline constexpr int SM_CXFRAME = 32;
inline constexpr int SM_CXSIZEFRAME = 32;
inline constexpr int SM_CYFRAME = 33;
inline constexpr int SM_CYSIZEFRAME = 33;
inline constexpr int SM_CXSMICON = 49;
inline constexpr int SM_CYSMICON = 50;
inline constexpr int SM_XVIRTUALSCREEN = 76;
inline constexpr int SM_YVIRTUALSCREEN = 77;
inline constexpr int SM_CXVIRTUALSCREEN = 78;
inline constexpr int SM_CYVIRTUALSCREEN = 79;
inline constexpr int SM_CMONITORS = 80;

inline constexpr UINT SPI_GETWORKAREA = 0x0030;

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

ScreenMetrics& Screen();
ScreenMetrics* SetScreen(ScreenMetrics* service);
using ScreenScope = ServiceScope<ScreenMetrics, SetScreen>;

} // namespace dv

// The Windows functions over the screen service.
COLORREF GetSysColor(int index);
int GetSystemMetrics(int index);
// SPI_GETWORKAREA fills the RECT that param points at.
BOOL SystemParametersInfo(UINT action, UINT uiParam, void* param, UINT winIni);
