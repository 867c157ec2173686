#pragma once
// Where a window meets its Qt widget, for tests and for the parts of the program that must
// reach Qt directly (the application frame).
class CWnd;
class QWidget;

namespace dv {

// The widget of a window (null when it has none).
QWidget* QtWidget(const CWnd* wnd);
// The window object of a widget the layer made (null for other widgets).
CWnd* WndFromWidget(const QWidget* widget);
// Gives a window a client widget inside its outer widget (a frame's area between its bars, the
// inner widget of an MDI child or the viewport of a scroll view): client rectangle, painting,
// mouse messages, client coordinates and child windows then belong to it. Null: the outer
// widget is the client again.
void SetClientWidget(CWnd* wnd, QWidget* client);
// The client widget of a window (its own widget unless SetClientWidget gave it another).
QWidget* QtClientWidget(const CWnd* wnd);

} // namespace dv
