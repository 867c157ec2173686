/*
 * Answers system colour and metric queries through one replaceable service. The global
 * Windows-style functions at the end forward to Screen(), which returns whatever g_screen points
 * at: the built-in headless screen until SetScreen installs another. The headless answers are
 * fixed tables, except that sizes and origins come from its public screen and workArea rectangles
 * and follow any change to them. Installed services are not owned here and must outlive their time
 * in the slot.
 */
#include "platform/base/Screen.h"

namespace dv {

COLORREF DefaultSysColor(int index)
{
    // Aliases such as COLOR_3DFACE and COLOR_BTNFACE share one number, so a single case serves
    // both; a second label with the same value would not compile. An unlisted index yields 0,
    // which equals RGB(0, 0, 0).
    switch (index) {
    case COLOR_SCROLLBAR: return RGB(200, 200, 200);
    case COLOR_BACKGROUND: return RGB(0, 0, 0);
    case COLOR_ACTIVECAPTION: return RGB(153, 180, 209);
    case COLOR_INACTIVECAPTION: return RGB(191, 205, 219);
    case COLOR_MENU: return RGB(240, 240, 240);
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWFRAME: return RGB(100, 100, 100);
    case COLOR_MENUTEXT: return RGB(0, 0, 0);
    case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
    case COLOR_CAPTIONTEXT: return RGB(0, 0, 0);
    case COLOR_ACTIVEBORDER: return RGB(180, 180, 180);
    case COLOR_INACTIVEBORDER: return RGB(244, 247, 252);
    case COLOR_APPWORKSPACE: return RGB(171, 171, 171);
    case COLOR_HIGHLIGHT: return RGB(0, 120, 215);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_BTNFACE: return RGB(240, 240, 240);
    case COLOR_BTNSHADOW: return RGB(160, 160, 160);
    case COLOR_GRAYTEXT: return RGB(109, 109, 109);
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    case COLOR_INACTIVECAPTIONTEXT: return RGB(0, 0, 0);
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    case COLOR_3DDKSHADOW: return RGB(105, 105, 105);
    case COLOR_3DLIGHT: return RGB(227, 227, 227);
    case COLOR_INFOTEXT: return RGB(0, 0, 0);
    case COLOR_INFOBK: return RGB(255, 255, 225);
    case COLOR_HOTLIGHT: return RGB(0, 102, 204);
    case COLOR_GRADIENTACTIVECAPTION: return RGB(185, 209, 234);
    case COLOR_GRADIENTINACTIVECAPTION: return RGB(215, 228, 242);
    case COLOR_MENUHILIGHT: return RGB(51, 153, 255);
    case COLOR_MENUBAR: return RGB(240, 240, 240);
    default: return 0;
    }
}

COLORREF HeadlessScreen::SysColor(int index) { return DefaultSysColor(index); }

int HeadlessScreen::SystemMetric(int index)
{
    switch (index) {
    // The virtual screen equals the primary one, in keeping with the single monitor reported by
    // SM_CMONITORS.
    case SM_CXSCREEN: case SM_CXVIRTUALSCREEN: return screen.Width();
    case SM_CYSCREEN: case SM_CYVIRTUALSCREEN: return screen.Height();
    case SM_XVIRTUALSCREEN: return screen.left;
    case SM_YVIRTUALSCREEN: return screen.top;
    case SM_CXFULLSCREEN: return workArea.Width();
    // The work area less one caption, 1040 - 23 = 1017 by default. The 23 must stay equal to the
    // SM_CYCAPTION answer below.
    case SM_CYFULLSCREEN: return workArea.Height() - 23;
    case SM_CXVSCROLL: case SM_CYHSCROLL: return 17;
    case SM_CYVTHUMB: case SM_CXHTHUMB: return 17;
    case SM_CYCAPTION: return 23;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    case SM_CYMENU: return 20;
    case SM_CXMIN: return 136;
    case SM_CYMIN: return 39;
    case SM_CMONITORS: return 1;
    default: return 0;
    }
}

namespace {
HeadlessScreen g_headlessScreen;
// Never null, because SetScreen puts the headless screen in place of a null service; Screen()
// relies on that when it dereferences the pointer.
ScreenMetrics* g_screen = &g_headlessScreen;
} // namespace

ScreenMetrics& Screen() { return *g_screen; }

// Returns the service that was in force so that ScreenScope can hand it back when its scope ends.
ScreenMetrics* SetScreen(ScreenMetrics* service)
{
    ScreenMetrics* previous = g_screen;
    g_screen = service ? service : &g_headlessScreen;
    return previous;
}

} // namespace dv

COLORREF GetSysColor(int index) { return dv::Screen().SysColor(index); }

int GetSystemMetrics(int index) { return dv::Screen().SystemMetric(index); }

// The work area is the one query answered. For it, param must point at a RECT; any other action,
// or a null param, returns FALSE and writes nothing.
BOOL SystemParametersInfo(UINT action, UINT, void* param, UINT)
{
    if (action == SPI_GETWORKAREA && param) {
        *static_cast<RECT*>(param) = dv::Screen().WorkArea();
        return TRUE;
    }
    return FALSE;
}
