#pragma once
// The desktop implementations of the services: Qt message boxes, the real screen and the
// system clipboard. UiApplication registers them; tests keep the headless ones or doubles.
#include "platform/base/Services.h"
#include "platform/ui/UiServices.h"

#include <memory>

namespace dv {

// A modal message box with the buttons, icon and default button of an AfxMessageBox type.
// A box given no icon shows the warning icon (OK, OK/Cancel) or the question icon (Yes/No,
// Yes/No/Cancel), as the class library's message boxes do.
class QtMessageBoxes : public MessageBoxService {
public:
    int Show(const CString& text, UINT type, const CString& caption) override;
};

class QtScreenMetrics : public ScreenMetrics {
public:
    int LogicalDpiX() override;
    int LogicalDpiY() override;
    CRect ScreenRect() override;
    CRect WorkArea() override;
    CRect WorkAreaAt(POINT p) override;
    COLORREF SysColor(int index) override;
    int SystemMetric(int index) override;
};

class QtClipboard : public Clipboard {
public:
    bool SetText(const CString& text) override;
    bool GetText(CString& text) override;
    bool SetDib(const std::vector<BYTE>& packedDib) override;
    bool GetDib(std::vector<BYTE>& packedDib) override;
    bool HasText() override;
    bool HasDib() override;
    void Empty() override;
};

// Help pages are HTML files in the help folder, shown in the program's own help window (one
// for the program, kept with its history while it is closed). An empty page name means the
// help's default page. Opened from a modal dialog, the window stays usable beside it.
class HelpWindow;
class QtHelpViewer : public HelpViewer {
public:
    QtHelpViewer();
    ~QtHelpViewer() override;
    // False, opening nothing, when the page is not a file of the folder.
    bool ShowPage(const CString& helpPath, const CString& page) override;
    // The help window, once a page was shown; null before.
    HelpWindow* Window() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace dv
