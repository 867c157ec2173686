#pragma once
// Modeless windows that keep clear of the modal dialog that runs beside them.
#include <QPoint>
#include <QRect>

#include <functional>

class CWnd;
class QWidget;

namespace dv {

// The program's modal dialog running now (if any; not a file dialog or message box) finds
// `window` beside it rather than under it, now and whenever either shows again while the dialog
// runs: the window stays where the program put it (a tool window at its place in the layout of the
// design window, clear of the main window's menus), the dialog moves off it (PlaceClearOf), whole
// inside the work area. The window and the dialog may show in either order.
void KeepClearOfModalDialog(CWnd& window);

// Lends the modeless `window` to the modal `dialog` (before or while it runs) as a window made
// while the dialog runs belongs to it: the person can use it beside the dialog, which blocks
// every other window; when the dialog ends the window goes on as a window of its own, where it
// was and shown as it was.
void LendToDialog(CWnd& window, CWnd& dialog);

// Runs `then` once when `dialog` next shows (a dialog about to run modal), if `owner` still has
// its window by then.
void WhenShown(CWnd& dialog, CWnd& owner, std::function<void()> then);

// Where a window of frame `window` stands whole inside `work`, moved in by as little as it takes
// (a window larger than `work` at its left and top edges).
QPoint InsideArea(const QRect& window, const QRect& work);

// Where a window of frame `window` goes so as to leave the frame `other` free, within `work`:
// left of `other`, else right of it, else above or below it, at the window's own height or place
// along that side; where none of these is clear, the one that covers least of `other`. A window
// that covers nothing of `other` stays where it is.
QPoint PlaceClearOf(const QRect& window, const QRect& other, const QRect& work);

namespace detail {

// Places a modal dialog about to map (its size final, its place the one it asked for) whole
// inside the work area of its screen and, where the work area has room, clear of the tool window
// standing over the main window (the solution map), which the person reads beside the dialog.
void PlaceModalDialog(QWidget* dialog);
// Watches every dialog of the program as it shows (Dialog.cpp): owned by the program's group of
// windows, a modal one placed as above and put above every window of the program. Installed once
// with the application.
void WatchDialogsShowing();

} // namespace detail

} // namespace dv
