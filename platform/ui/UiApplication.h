#pragma once
// Starts the Qt side of the program: one QApplication, the numeric locale put back to "C" (Qt
// sets the process locale from the environment when it starts), the Fusion style with the
// system button-face colour for dialogs, the Liberation fonts for the Windows faces, and the
// desktop services (Qt message boxes, screen, clipboard, help pages, file and print dialogs)
// unless the caller wants the headless ones (tests).
#include <memory>

class QApplication;

namespace dv {

class MessageBoxService;
class ScreenMetrics;
class Clipboard;
class HelpViewer;
class FileDialogService;
class PrintDialogService;
class ColorPickerService;
class SimulatorLink;
class FileOpener;

// The Qt implementations of the services a person answers (message boxes, screen, clipboard,
// help pages, file, print and colour dialogs, the desktop's program for a file), installed while the object lives; the ones they replaced
// come back when it goes.
class DesktopServices {
public:
    DesktopServices();
    ~DesktopServices();
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

private:
    std::unique_ptr<MessageBoxService> m_boxes;
    std::unique_ptr<ScreenMetrics> m_screen;
    std::unique_ptr<Clipboard> m_clipboard;
    std::unique_ptr<HelpViewer> m_help;
    std::unique_ptr<FileDialogService> m_fileDialogs;
    std::unique_ptr<PrintDialogService> m_printDialogs;
    std::unique_ptr<ColorPickerService> m_colorPicker;
    std::unique_ptr<SimulatorLink> m_simulatorLink;
    std::unique_ptr<FileOpener> m_fileOpener;
    MessageBoxService* m_previousBoxes = nullptr;
    ScreenMetrics* m_previousScreen = nullptr;
    Clipboard* m_previousClipboard = nullptr;
    HelpViewer* m_previousHelp = nullptr;
    FileDialogService* m_previousFileDialogs = nullptr;
    PrintDialogService* m_previousPrintDialogs = nullptr;
    ColorPickerService* m_previousColorPicker = nullptr;
    SimulatorLink* m_previousSimulatorLink = nullptr;
    FileOpener* m_previousFileOpener = nullptr;
};

// Lets only Qt's errors (critical and fatal messages) reach standard error, unless the person
// asked for Qt's messages by setting QT_LOGGING_RULES. The program's own messages are not Qt's
// and are not touched.
void QuietQtNotices();
bool KeepsQtNotices();

class UiApplication {
public:
    enum class Services { Desktop, Headless };
    UiApplication(int& argc, char** argv, Services services = Services::Desktop);
    ~UiApplication();
    UiApplication(const UiApplication&) = delete;
    UiApplication& operator=(const UiApplication&) = delete;

    // Runs the event loop until the last window closes; answers the exit code.
    int Run();
    QApplication& Qt() { return *m_app; }
    // False when the Liberation fonts are not installed (text metrics then come from a fallback).
    static bool FontsAvailable();

private:
    std::unique_ptr<QApplication> m_app;
    std::unique_ptr<DesktopServices> m_desktop;
};

} // namespace dv
