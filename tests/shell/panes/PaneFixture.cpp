#include "tests/shell/panes/PaneFixture.h"

namespace panes_test {

BEGIN_MESSAGE_MAP(CPaneHost, CFrameWnd)
    ON_COMMAND_RANGE(pane_ids::kEnhanceMagnitude, pane_ids::kEnhanceBottomRight, &CPaneHost::OnEnhance)
END_MESSAGE_MAP()

} // namespace panes_test
