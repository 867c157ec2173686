#pragma once
// The window rectangle inside the layer (see WindowRect.cpp). Not for code outside platform/ui.
#include <QEvent>
#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace dv::detail {

class WndLink;

// Makes `wrapper` carry the window's rectangle: the sub-window an MDI child sits in.
void SetRectWidget(WndLink& link, QWidget* wrapper);
// The widget whose geometry is the window's rectangle: the window's own, or its wrapper.
QWidget* RectWidgetOf(const WndLink& link);
// The frame the window system draws around a top-level window, as far as it is known now.
QMargins FrameMarginsOf(const QWidget* w);
// The window rectangle, frame included, in screen coordinates.
QRect WindowRectOnScreen(const WndLink& link);
// The window rectangle in the coordinates MoveWindow takes: the screen's for a top-level window,
// the parent's client for a child.
QRect WindowRectInParent(const WndLink& link);
// Places the window so that WindowRectInParent answers rect (its place alone, or its size alone,
// when only one of them is to change).
void PlaceWindowRect(WndLink& link, const QRect& rect, bool move = true, bool size = true);
// Centres a top-level window on the area, frame included, inside `bounds` (unless they are empty);
// a window not framed yet is centred again when its frame is known.
void CentreWindowRect(WndLink& link, const QRect& area, const QRect& bounds);
// A top-level dialog without a sizing border (WS_THICKFRAME) has the size the program gives it:
// the window manager is told that size is fixed, and draws no sizing handle or grips for it (a
// handle with grips reads as a frame line cut by tick marks under the dialog). SetClientSize sizes
// the client and keeps such a dialog fixed at the new size.
bool HasFixedSize(const WndLink& link);
void SetClientSize(WndLink& link, QWidget* w, const QSize& client);
// Called for the window's own Qt events: after some of them a frame that was not known may be.
void NoteWindowEvent(WndLink& link, QEvent::Type type);
// The window's link goes: what this file kept for it goes too.
void ForgetWindowRect(const WndLink& link);

} // namespace dv::detail
