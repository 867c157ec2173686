/*
 * Runs a virtual X server with a window manager, starts the program on it, and drives and observes
 * that program through command-line X tools. An XScreen launches Xvfb, learns its display number,
 * then launches openbox and waits until it is ready. A Session starts the program on such a screen
 * and reaches its windows through Tool and RunTool, whose text output is parsed into ids, titles
 * and rectangles. WaitForMainWindow stores the id in m_window that the main window calls share, so
 * it has to succeed before them. StopScreens must be called to end the servers, as XScreen has no
 * destructor that does it.
 */
#include "tests/screen/XSession.h"

#include "platform/ui/UiApplication.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <sys/wait.h>

#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace dv::screentest {

// The condition is tested before the clock, so one that already holds returns without sleeping,
// and even a limit of 0 gives it one test. The limit is looked at only between tests: a slow
// `done` can overrun it.
bool WaitFor(const std::function<bool()>& done, int timeoutMs, int stepMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() >= timeoutMs) return false;
        QThread::msleep(static_cast<unsigned long>(stepMs));
    }
    return true;
}

std::string FreshHome(const std::string& folder, const std::string& name)
{
    const std::string home = folder + "/home-" + name;
    // Whatever an earlier run left here is deleted, so a name must not be reused while a program
    // still runs on that folder. A path that does not exist yet is no error.
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    return home;
}

namespace {

// Starts a program with the display set, its output thrown away; answers its process id.
pid_t Spawn(const std::vector<std::string>& argv, const std::string& display, int keepFd = -1)
{
    const pid_t pid = fork();
    // The parent leaves here with the child's id, or with -1 when the fork failed, which End
    // treats as nothing to stop. Everything below runs in the child.
    if (pid != 0) return pid;
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    // Descriptors inherited from the test process would otherwise stay open in the new program for
    // its whole life. Only keepFd survives, for a program that has to write back through it.
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != keepFd) close(fd);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // On success this does not return, so the strings that args points into live as long as they
    // are needed.
    execvp(args[0], args.data());
    // Reached only when the program could not be run. _exit skips the exit handlers and static
    // destructors copied from the parent, which must run in the parent alone.
    _exit(127);
}

// Asks the process to end, gives it about a second (50 tries of 20 ms), then kills it. Both ways
// collect it with waitpid, so no zombie remains, and pid becomes -1 so that a second call does
// nothing.
void End(int& pid)
{
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        usleep(20000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// Reads the labelled numbers in xwininfo's text. A label that is not found counts as 0, so the
// empty output of a failed call gives an empty rectangle. Positions may be negative, for a window
// partly off the screen.
QRect ParseGeometry(const std::string& info)
{
    auto field = [&](const char* name) {
        const QRegularExpression re(QString::fromLatin1(name) + QStringLiteral(":\\s+(-?\\d+)"));
        const QRegularExpressionMatch m = re.match(QString::fromStdString(info));
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    };
    return {field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height")};
}

} // namespace

QRect FrameRectOf(const std::string& id, const std::string& display)
{
    const QRect client = ParseGeometry(RunTool("xwininfo", {"-id", id}, nullptr, display));
    const QString extents = QString::fromStdString(RunTool("xprop", {"-id", id, "_NET_FRAME_EXTENTS"}, nullptr, display));
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("=\\s*(\\d+),\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)")).match(extents);
    // Without the property there is no frame to add, and the client area is the answer.
    if (!m.hasMatch()) return client;
    // The property lists left, right, top, bottom, while adjusted takes left, top, right, bottom;
    // hence the order 1, 3, 2, 4. A client of 800 x 600 at (100, 120) with extents 1, 1, 20, 5
    // gives a frame of 802 x 625 at (99, 100).
    return client.adjusted(-m.captured(1).toInt(), -m.captured(3).toInt(), m.captured(2).toInt(), m.captured(4).toInt());
}

namespace {

// Empty lines are dropped, so the newline that ends a tool's output adds no entry and empty output
// gives an empty list: "12\n34\n" becomes "12" and "34".
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    for (const QString& l : QString::fromStdString(text).split('\n', Qt::SkipEmptyParts)) out.push_back(l.toStdString());
    return out;
}

} // namespace

std::string RunTool(const std::string& program, const std::vector<std::string>& args, int* status,
                    const std::string& display)
{
    QProcess p;
    if (!display.empty()) {
        // The process environment set on a QProcess replaces the inherited one, so it starts as a
        // full copy with only DISPLAY changed.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", QString::fromStdString(display));
        p.setProcessEnvironment(env);
    }
    QStringList list;
    for (const std::string& a : args) list << QString::fromStdString(a);
    p.start(QString::fromStdString(program), list);
    // Also false when the program could not be started, not just after 15 seconds.
    const bool done = p.waitForFinished(15000);
    if (!done) {
        p.kill();
        p.waitForFinished();
    }
    // -1 stands for a program that did not start, ran out of time or crashed; otherwise it is the
    // exit code. The output read below is returned in each case, even if it is partial.
    if (status) *status = done && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAllStandardOutput().toStdString();
}

XScreen& Screen()
{
    static XScreen screen;
    return screen;
}

bool XScreen::StartServer()
{
    // Checked up front, so that a missing tool is reported by name instead of showing up later as
    // a wait that runs out.
    for (const char* tool : {"Xvfb", "openbox", "xdotool", "xwininfo", "xprop"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            m_error = std::string(tool) + " is not installed (scripts/setup.sh installs it)";
            return false;
        }
    }
    // Xvfb picks a free display and writes its number to the pipe.
    int fds[2];
    if (pipe(fds) != 0) {
        m_error = "no pipe for Xvfb";
        return false;
    }
    const std::string size = std::to_string(m_width) + "x" + std::to_string(m_height) + "x24";
    // The write end of the pipe is passed both as an argument and as the descriptor to keep, since
    // Spawn closes the others before Xvfb can use it.
    m_xvfb = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", size, "-nolisten", "tcp"}, "", fds[1]);
    // The parent's copy of the write end has to go: while it is open, the read below would see no
    // end of file if Xvfb died without writing.
    close(fds[1]);
    std::string number;
    pollfd waitFor{fds[0], POLLIN, 0};
    // Reads byte by byte up to the newline, waiting at most ten seconds for each byte. "99\n"
    // leaves number as "99" and the display as ":99".
    while (poll(&waitFor, 1, 10000) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        m_error = "Xvfb did not start";
        return false;
    }
    m_display = ":" + number;
    return true;
}

// Qt's application object of this process, made once and kept to the process's end (its windows'
// objects outlive the tests).
dv::UiApplication* g_screenTestQt = nullptr;

bool XScreen::Start(int& argc, char** argv)
{
    if (!StartServer()) return false;
    // The program and this process see the same server with the same settings.
    setenv("DISPLAY", m_display.c_str(), 1);
    // These settings must be in place before the application object is made, as Qt picks its
    // platform and connects to the display at that point.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    unsetenv("QT_FONT_DPI");
    unsetenv("WAYLAND_DISPLAY");
    if (!g_screenTestQt) g_screenTestQt = new dv::UiApplication(argc, argv, dv::UiApplication::Services::Headless);
    // From here on Rect and Grab ask this process's Qt instead of treating the screen as another
    // server's.
    m_ownQt = true;
    return StartBeside();
}

bool XScreen::StartBeside()
{
    // Coming from Start, the display is already set and only the window manager is still to be
    // started.
    if (m_display.empty() && !StartServer()) return false;
    m_wm = Spawn({"openbox", "--sm-disable"}, m_display);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000) {
        // The window manager names itself on the root window early in its start; it manages the
        // windows that map once it has also set up its desktops and theme.
        const std::string root =
            RunTool("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK", "_NET_CURRENT_DESKTOP", "_OB_THEME"}, nullptr, m_display);
        // A property that is not set yet is still named in xprop's output, but without its type in
        // brackets; searching for name and type together tells the two apart.
        if (root.find("window id") != std::string::npos && root.find("_NET_CURRENT_DESKTOP(CARDINAL)") != std::string::npos &&
            root.find("_OB_THEME(UTF8_STRING)") != std::string::npos) {
            // The pointer in a corner, over no window the program will show.
            RunTool("xdotool", {"mousemove", "0", "0"}, nullptr, m_display);
            m_ready = true;
            return true;
        }
        QThread::msleep(50);
    }
    m_error = "openbox did not start";
    return false;
}

void XScreen::Stop()
{
    // The window manager goes first because it is a client of the server and would lose its
    // connection if the server ended before it.
    End(m_wm);
    End(m_xvfb);
}

QRect XScreen::Rect() const
{
    // Qt knows only the display it is connected to, so another server's screen answers with the
    // size it was started with.
    return m_ownQt ? QGuiApplication::primaryScreen()->geometry() : QRect(0, 0, m_width, m_height);
}

QImage XScreen::Grab() const
{
    // Window 0 is the root window. Both ways of grabbing end in the same pixel format, so pictures
    // from either can be compared.
    if (m_ownQt) return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    // Another server's screen, through the grab helper run there.
    const std::string png = std::filesystem::temp_directory_path().string() + "/dv-grab-" +
                            std::to_string(getpid()) + m_display.substr(1) + ".png";
    int status = -1;
    // The file name carries this process's id and the display number, so test processes and
    // screens running side by side do not overwrite each other's picture.
    RunTool(DV_GRAB_PATH, {png}, &status, m_display);
    QImage image(QString::fromStdString(png));
    std::filesystem::remove(png);
    // A null image tells the caller that the helper failed; the file has been removed either way.
    return status == 0 ? image.convertToFormat(QImage::Format_RGB32) : QImage();
}

QImage XScreen::SettledGrab(int stillMs, int timeoutMs) const
{
    QElapsedTimer clock, still;
    clock.start();
    // `clock` limits the whole wait, while `still` measures the time since the last change and
    // starts again with each differing grab. If the last change is seen at 200 ms, the default of
    // 300 ms ends the wait at about 500 ms.
    still.start();
    QImage last = Grab();
    while (clock.elapsed() < timeoutMs) {
        QThread::msleep(100);
        QImage now = Grab();
        if (now != last) {
            still.restart();
            last = std::move(now);
        } else if (still.elapsed() >= stillMs) {
            break;
        }
    }
    return last;
}

namespace {

// Held by pointer so that the references ScreenOfSize hands out stay valid when the vector grows.
std::vector<std::unique_ptr<XScreen>>& OtherScreens()
{
    static std::vector<std::unique_ptr<XScreen>> screens;
    return screens;
}

} // namespace

XScreen& ScreenOfSize(int width, int height)
{
    const QRect own = Screen().Rect();
    if (own.width() == width && own.height() == height) return Screen();
    for (const auto& other : OtherScreens())
        if (other->Rect().width() == width && other->Rect().height() == height) return *other;
    OtherScreens().push_back(std::make_unique<XScreen>(width, height));
    // A screen that fails to start stays in the list and is returned all the same; Ready() and
    // Error() tell how the start went.
    OtherScreens().back()->StartBeside();
    return *OtherScreens().back();
}

void StopScreens()
{
    for (const auto& other : OtherScreens()) other->Stop();
    Screen().Stop();
}

Session::Session(const std::string& home, const std::vector<std::string>& args, const Environment& more,
                 const XScreen* screen)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // For this process's own screen m_xdisplay stays empty, and the program inherits the DISPLAY
    // that XScreen::Start set.
    if (screen && screen != &Screen()) {
        m_xdisplay = screen->Display();
        env.insert("DISPLAY", QString::fromStdString(m_xdisplay));
    }
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(home + "/config"));
    env.insert("XDG_DATA_HOME", QString::fromStdString(home + "/data"));
    // Inserted last, so a caller's variable wins over the settings folders and the display set
    // above.
    for (const auto& [name, value] : more) env.insert(QString::fromStdString(name), QString::fromStdString(value));
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    QStringList list;
    for (const std::string& a : args) list << QString::fromStdString(a);
    // Returns before the program is up; WaitForMainWindow checks that it really started.
    m_process.start(QString::fromUtf8(DV_PROGRAM_PATH), list);
}

Session::~Session()
{
    // The program gets three seconds to close by itself before it is killed. Waiting after the
    // kill keeps the QProcess from being destroyed while its process still runs.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
}

bool Session::WaitForMainWindow()
{
    if (!m_process.waitForStarted(5000)) return false;
    const std::string pid = std::to_string(m_process.processId());
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000) {
        // The largest window the program shows under its own name ("Dravoline", or the design's
        // name before it) is its main window; a design's method panel may show before it.
        long bestArea = 0;
        // With --all a window must match both the process id and the name; otherwise xdotool
        // accepts a match on either.
        for (const std::string& id :
             Lines(Tool("xdotool", {"search", "--all", "--onlyvisible", "--pid", pid, "--name", "Dravoline$"}))) {
            const QRect r = ParseGeometry(Tool("xwininfo", {"-id", id}));
            if (static_cast<long>(r.width()) * r.height() > bestArea) {
                bestArea = static_cast<long>(r.width()) * r.height();
                m_window = id;
            }
        }
        // Anything up to 120000 pixels in area is taken as a smaller window that came first, and
        // polling goes on: a panel of 300 x 380 has 114000 and does not pass.
        if (bestArea > 400 * 300) {
            Tool("xdotool", {"windowactivate", "--sync", m_window});
            return true;
        }
        QThread::msleep(50);
    }
    return false;
}

bool Session::WaitForWindowTitled(const std::string& title, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // Generous by default: on a machine busy with other builds a dialog can take seconds to map.
    while (clock.elapsed() < timeoutMs) {
        // The search covers the whole screen and is not limited to the program's process id.
        const std::vector<std::string> shown = Lines(Tool("xdotool", {"search", "--onlyvisible", "--name", title}));
        if (!shown.empty()) {
            // A dialog takes the focus as it shows, a moment after it maps; keys sent before then
            // would go to the window under it. A window that never takes it (a map beside a
            // dialog) is given up on after two seconds.
            WaitFor(
                [&] {
                    // The active window's id comes with a line end, which has to go before it can
                    // equal an entry of `shown`. The outcome of this wait is ignored, so a window
                    // that shows without the focus still counts as found.
                    std::string active = Tool("xdotool", {"getactivewindow"});
                    while (!active.empty() && (active.back() == '\n' || active.back() == '\r')) active.pop_back();
                    return std::find(shown.begin(), shown.end(), active) != shown.end();
                },
                2000);
            return true;
        }
        QThread::msleep(50);
    }
    return false;
}

void Session::Keys(const std::vector<std::string>& keys)
{
    for (const std::string& k : keys) {
        // Modifiers that are still held are released for the key, so they cannot turn it into
        // another shortcut. The pause afterwards lets the program act on one key before the next
        // arrives.
        Tool("xdotool", {"key", "--clearmodifiers", k});
        QThread::msleep(150);
    }
}

void Session::Type(const std::string& text) { Tool("xdotool", {"type", "--delay", "20", text}); }

QRect Session::RaiseWindowTitled(const std::string& pattern)
{
    const std::string pid = std::to_string(m_process.processId());
    for (const std::string& id : Lines(Tool("xdotool", {"search", "--all", "--onlyvisible", "--pid", pid, "--name", pattern}))) {
        Tool("xdotool", {"windowraise", id});
        // Returning inside the loop means that only the first match is raised.
        return ParseGeometry(Tool("xwininfo", {"-id", id}));
    }
    return {};
}

void Session::ActivateMainWindow() { Tool("xdotool", {"windowactivate", "--sync", m_window}); }

// At least one try is made, and `done` is first asked after it, so a click happens even if the
// condition held from the start. As clicks are repeated, the target should be one that bears a
// second click.
bool Session::ClickUntil(const std::function<QPoint()>& where, const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    do {
        const QPoint at = where();
        // A null point, which is also (0, 0), means the target has no place yet: nothing is
        // clicked and `where` is asked again after a short wait.
        if (!at.isNull()) {
            Tool("xdotool", {"mousemove", std::to_string(at.x()), std::to_string(at.y()), "click", "1"});
            Tool("xdotool", {"mousemove", "0", "0"});
            if (WaitFor(done, 3000)) return true;
        } else if (WaitFor(done, 200)) {
            return true;
        }
    } while (clock.elapsed() < timeoutMs);
    return done();
}

QRect Session::SettledWindowTitled(const std::string& pattern, int timeoutMs)
{
    const std::string pid = std::to_string(m_process.processId());
    QRect last;
    int alike = 0;
    // Framed (its frame extents set) and in the same place three polls in a row.
    const bool settled = WaitFor(
        [&] {
            const std::vector<std::string> ids =
                Lines(Tool("xdotool", {"search", "--all", "--onlyvisible", "--pid", pid, "--name", pattern}));
            if (ids.empty()) return false;
            const QRect client = ParseGeometry(Tool("xwininfo", {"-id", ids.front()}));
            const bool framed = Tool("xprop", {"-id", ids.front(), "_NET_FRAME_EXTENTS"}).find('=') != std::string::npos;
            // The first sight of a place counts 0, the next two equal ones 1 and 2, which makes
            // three polls alike. A move or a missing frame starts the count again.
            alike = framed && client == last ? alike + 1 : 0;
            last = client;
            return alike >= 2;
        },
        timeoutMs, 100);
    return settled ? last : QRect();
}

bool Session::KeysToMainWindowUntil(const std::vector<std::string>& keys, const std::string& title)
{
    // The keys are typed afresh on each try, so they should do no harm when a slow first try has
    // already worked. Each try waits up to eight seconds.
    for (int attempt = 0; attempt < 3; ++attempt) {
        ActivateMainWindow();
        Keys(keys);
        if (WaitForWindowTitled(title, 8000)) return true;
    }
    return false;
}

// Takes the window ids after the '#' in the root window's list and asks for each one's name. The
// list holds the windows of the whole screen, so those of other programs there are included.
std::vector<std::string> Session::StackingTitles()
{
    std::string list = Tool("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
    const size_t hash = list.find('#');
    std::vector<std::string> titles;
    if (hash == std::string::npos) return titles;
    std::string ids = list.substr(hash + 1);
    // With the commas turned to spaces, the stream below splits "0xa00003, 0xc00007" into two ids.
    for (char& c : ids)
        if (c == ',') c = ' ';
    std::istringstream in(ids);
    for (std::string id; in >> id;) {
        // WM_NAME(STRING) = "title"
        const std::string name = Tool("xprop", {"-id", id, "WM_NAME"});
        // First and last quote, so quotes inside a title are kept. A window without a name has
        // none and is skipped, which can make the result shorter than the list of ids.
        const size_t open = name.find('"'), close = name.rfind('"');
        if (open != std::string::npos && close > open) titles.push_back(name.substr(open + 1, close - open - 1));
    }
    return titles;
}

QRect Session::MainWindowRect() { return ParseGeometry(Tool("xwininfo", {"-id", m_window})); }

QRect Session::MainWindowFrameRect() { return FrameRectOf(m_window, m_xdisplay); }

std::string Session::MainWindowTitle()
{
    std::string title = Tool("xdotool", {"getwindowname", m_window});
    while (!title.empty() && (title.back() == '\n' || title.back() == '\r')) title.pop_back();
    return title;
}

bool Session::ActivateWindowTitled(const std::string& pattern)
{
    const std::string pid = std::to_string(m_process.processId());
    for (const std::string& id : Lines(Tool("xdotool", {"search", "--all", "--onlyvisible", "--pid", pid, "--name", pattern}))) {
        // Unlike RaiseWindowTitled this moves the focus too, and --sync waits until the window is
        // active. Only the first match is used.
        Tool("xdotool", {"windowactivate", "--sync", id});
        return true;
    }
    return false;
}

QRect Session::FrameRectTitled(const std::string& pattern)
{
    const std::string pid = std::to_string(m_process.processId());
    for (const std::string& id : Lines(Tool("xdotool", {"search", "--all", "--onlyvisible", "--pid", pid, "--name", pattern})))
        return FrameRectOf(id, m_xdisplay);
    return {};
}

int Session::ShownWindowCount()
{
    const std::string pid = std::to_string(m_process.processId());
    // No name is asked for, so windows without a title, such as pop-ups, count as well.
    return static_cast<int>(Lines(Tool("xdotool", {"search", "--all", "--onlyvisible", "--pid", pid})).size());
}

bool Session::WaitForShownWindowCount(int count, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // The count must match exactly: more windows than `count` keep it waiting just as fewer do.
    while (ShownWindowCount() != count) {
        if (clock.elapsed() >= timeoutMs) return false;
        QThread::msleep(100);
    }
    return true;
}

bool Session::WaitUntilNoWindowTitled(const std::string& title)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
        // A window that has not shown yet counts as gone, so call this only once the window has
        // been seen.
        if (Lines(Tool("xdotool", {"search", "--onlyvisible", "--name", title})).empty()) return true;
        QThread::msleep(50);
    }
    return false;
}

void Session::SettleMainWindow(const QRect& before)
{
    QElapsedTimer clock;
    clock.start();
    QRect last;
    while (clock.elapsed() < 3000) {
        QThread::msleep(250);
        const QRect now = MainWindowFrameRect();
        // Two readings 250 ms apart must agree and differ from `before`, so the earliest return is
        // after about half a second. If the frame never changes, the full three seconds pass and
        // the method returns without a word.
        if (now == last && now != before) break;
        last = now;
    }
}

void Session::Unmaximize()
{
    // A design opened with the program is arranged beside its method panel, not maximised: the
    // double click would maximise it.
    if (m_window.empty() && !WaitForMainWindow()) return;
    if (Tool("xprop", {"-id", m_window, "_NET_WM_STATE"}).find("MAXIMIZED") == std::string::npos) return;
    // A double click on the middle of the title bar, which openbox takes as maximise and restore.
    const QRect frame = MainWindowFrameRect();
    const QRect client = MainWindowRect();
    // Halfway between the top of the frame and the top of the client area: with the frame at 0 and
    // the client at 20, the click lands at y = 10.
    const int x = frame.center().x(), y = frame.top() + (client.top() - frame.top()) / 2;
    Tool("xdotool", {"mousemove", std::to_string(x), std::to_string(y), "click", "--repeat", "2", "--delay", "80", "1"});
    // Moved out of the way again, so the pointer is in no picture and hovers over nothing.
    Tool("xdotool", {"mousemove", "0", "0"});
    // Needs the frame as it was before the double click, which is why it was read above.
    SettleMainWindow(frame);
}

void Session::ResizeMainWindow(int width, int height)
{
    if (m_window.empty() && !WaitForMainWindow()) return;
    // Read before the resize so that SettleMainWindow can tell the new frame from the old. Asking
    // for the size the window already has therefore costs the full three seconds.
    const QRect frame = MainWindowFrameRect();
    Tool("xdotool", {"windowsize", m_window, std::to_string(width), std::to_string(height)});
    SettleMainWindow(frame);
}

// Reading takes the output out of the process's buffer, so each call answers only what was written
// since the one before.
std::string Session::Log() { return m_process.readAll().toStdString(); }

// The exit status is dropped: callers notice a failed tool only by output that is empty or lacks
// what they look for.
std::string Session::Tool(const std::string& program, const std::vector<std::string>& args)
{
    return RunTool(program, args, nullptr, m_xdisplay);
}

} // namespace dv::screentest
