#pragma once
// An X server of the test's own with a window manager, and the program running on it.
#include <QImage>
#include <QProcess>
#include <QRect>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace dv::screentest {

// Xvfb on a free display with openbox. The screen of 1600 x 1000 has this process's Qt on it
// (started by main before the tests, ended when the process ends); a screen of another size
// (ScreenOfSize) only shows the programs a test starts on it.
class XScreen {
public:
    explicit XScreen(int width = 1600, int height = 1000) : m_width(width), m_height(height) {}
    // The screen with this process's Qt on it.
    bool Start(int& argc, char** argv);
    // A screen for the programs started on it alone.
    bool StartBeside();
    void Stop();
    bool Ready() const { return m_ready; }
    const std::string& Error() const { return m_error; }
    const std::string& Display() const { return m_display; }
    QRect Rect() const;
    // The whole screen as the X server shows it (the root window, frames and all).
    QImage Grab() const;
    // The whole screen once it has stood still for `stillMs` (grabs a tenth of a second apart all
    // alike): what was just asked for has painted. On a screen that never stands still (a busy
    // pointer, a progress bar) the last grab after `timeoutMs`.
    QImage SettledGrab(int stillMs = 300, int timeoutMs = 10000) const;

private:
    bool StartServer();
    int m_width, m_height;
    bool m_ownQt = false;
    bool m_ready = false;
    std::string m_error;
    std::string m_display;
    int m_xvfb = -1;
    int m_wm = -1;
};

XScreen& Screen();
// The screen of that size: Screen() for 1600 x 1000, else one started beside it on first use
// (1366 x 768, the laptops' common size, for instance). Ended with StopScreens.
XScreen& ScreenOfSize(int width, int height);
void StopScreens();

// Polls `done` every `stepMs` until it holds or `timeoutMs` has passed; answers whether it held.
// What the screen tests wait for (a window, the focus, the window manager's answer) comes as soon
// as a loaded machine gets to it: the limits are generous, and reaching them is a failure.
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 30000, int stepMs = 50);

// A settings folder of its own for a test: <folder>/home-<name>, made empty.
std::string FreshHome(const std::string& folder, const std::string& name);

// An X window's rectangle with the frame its window manager gave it (_NET_FRAME_EXTENTS), as
// the X server of `display` (empty: this process's) has it.
QRect FrameRectOf(const std::string& windowId, const std::string& display = {});

// Runs a program with arguments (on the X server of `display`, empty: this process's); answers
// its standard output, and its exit status in *status.
std::string RunTool(const std::string& program, const std::vector<std::string>& args, int* status = nullptr,
                    const std::string& display = {});

// The program started with arguments on a screen (this process's unless given), with its own
// settings folders under home and any further environment variables given.
class Session {
public:
    using Environment = std::vector<std::pair<std::string, std::string>>;
    Session(const std::string& home, const std::vector<std::string>& args, const Environment& more = {},
            const XScreen* screen = nullptr);
    ~Session();
    // Waits until the program's main window shows; false after ten seconds.
    bool WaitForMainWindow();
    // Waits until a window whose title matches `title` (a regular expression, matched without
    // regard to case: anchor it, as "Open" also matches "open-first.tro - Dravoline") shows and, if
    // it takes the focus, has it; false after `timeoutMs`.
    bool WaitForWindowTitled(const std::string& title, int timeoutMs = 15000);
    // Keys typed in turn into the active window ("alt+w", "m", "ctrl+s", "Return").
    void Keys(const std::vector<std::string>& keys);
    void Type(const std::string& text);
    // Asks the window manager to take the main window out of its maximised state, as its title
    // bar's double click does, and waits for the window to settle; nothing when it is not maximised.
    void Unmaximize();
    // Gives the main window's client area this size (after Unmaximize) and waits for it to settle.
    void ResizeMainWindow(int width, int height);
    // Puts the program's shown window whose title matches the pattern (a regular expression, as
    // xdotool takes it) above the others without activating it, and answers its client area;
    // empty when there is none.
    QRect RaiseWindowTitled(const std::string& pattern);
    // Activates the main window as a click on it would.
    void ActivateMainWindow();
    // Clicks the left button at the point `where` answers (asked anew at each try: the window
    // manager may still be placing the window) until `done` holds, each try given three seconds;
    // false after `timeoutMs`. The pointer then leaves the windows.
    bool ClickUntil(const std::function<QPoint()>& where, const std::function<bool()>& done, int timeoutMs = 60000);
    // The client area of the program's window titled `pattern` once the window manager has
    // framed it and it stands still; empty when it does not show within `timeoutMs`.
    QRect SettledWindowTitled(const std::string& pattern, int timeoutMs = 30000);
    // Makes the main window active and types the keys until a window whose title holds `title`
    // shows: a window of the program that maps a moment later may have taken the focus and the
    // keys with it. At most three tries; false when the window never shows.
    bool KeysToMainWindowUntil(const std::vector<std::string>& keys, const std::string& title);
    // Activates the program's shown window whose title matches the pattern; false when there is
    // none.
    bool ActivateWindowTitled(const std::string& pattern);
    // The rectangle of the program's shown window whose title matches the pattern, with the window
    // manager's frame, as the X server has it; empty when there is none.
    QRect FrameRectTitled(const std::string& pattern);
    // How many windows of the program show, its open lists' and menus' pop-ups among them.
    int ShownWindowCount();
    // Waits until exactly `count` windows of the program show; false after `timeoutMs`. A pop-up
    // list goes once the program has acted on the item picked, which may keep it busy a while.
    bool WaitForShownWindowCount(int count, int timeoutMs = 60000);
    // Waits until no window whose title holds `title` shows; false after five seconds.
    bool WaitUntilNoWindowTitled(const std::string& title);
    // The titles of the program's windows as the window manager stacks them, bottom first.
    std::vector<std::string> StackingTitles();
    // The main window's client area, and its rectangle with the window manager's frame.
    QRect MainWindowRect();
    QRect MainWindowFrameRect();
    // The main window's title as the window manager shows it ("Dravoline - [design.tro]").
    std::string MainWindowTitle();
    // What the program wrote to its standard error and output so far.
    std::string Log();

private:
    // Waits (at most three seconds) until the main window's frame has left `before` and stays put.
    void SettleMainWindow(const QRect& before);
    // RunTool on the program's screen.
    std::string Tool(const std::string& program, const std::vector<std::string>& args);

    QProcess m_process;
    std::string m_xdisplay; // the program's X server; empty: this process's
    std::string m_window; // the main window's X id, once found
};

} // namespace dv::screentest
