// Idle updates of the bars' items through the command handlers of their frame.
#include "platform/ui/StatusBar.h"
#include "platform/ui/ToolBar.h"

void CToolBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {}
void CStatusBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {}
