#pragma once
// The modal dialog that runs now, for windows that must keep clear of it.
class CWnd;

namespace dv {

// The innermost modal dialog running now; null when none.
CWnd* ModalWindow();

} // namespace dv
