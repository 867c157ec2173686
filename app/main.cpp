// Dravoline: the Qt side, the application object, and the framework's start and event loop.
#include "shell/app/CtrolApp.h"
#include "shell/app/FirstPaintReport.h"
#include "shell/app/HeadlessPrint.h"
#include "shell/app/ShellWindows.h"
#include "shell/app/UpdateHostCommand.h"

#include "platform/base/Network.h"
#include "platform/ui/QtHttp.h"
#include "platform/ui/QtSerialPorts.h"

#include "platform/ui/UiApplication.h"

int main(int argc, char** argv)
{
    // Settings commands run without any window.
    if (const int status = RunUpdateHostCommand(argc, argv); status >= 0) return status;
    dv::shell::UseOffscreenForHeadlessPrint(argc, argv);
    dv::UiApplication ui(argc, argv);
    // The program's own windows, the network, the browser and the serial ports; tests keep the
    // headless ones.
    ProgramShellWindows windows;
    SetShellWindows(&windows);
    dv::QtHttpService http;
    dv::HttpScope httpScope(&http);
    dv::DesktopUrlOpener browser;
    dv::UrlOpenerScope browserScope(&browser);
    dv::QtSerialPorts serialPorts;
    dv::SerialPortsScope serialScope(&serialPorts);
    CCtrolApp app;
    dv::shell::ReportFirstPaintIfAsked();
    return AfxWinMain();
}
