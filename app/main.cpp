// Dravoline: the Qt side, the application object, and the framework's start and event loop.
#include "shell/app/CtrolApp.h"
#include "shell/app/FirstPaintReport.h"

#include "platform/ui/UiApplication.h"

int main(int argc, char** argv)
{
    dv::UiApplication ui(argc, argv);
    CCtrolApp app;
    dv::shell::ReportFirstPaintIfAsked();
    return AfxWinMain();
}
