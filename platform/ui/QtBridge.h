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

} // namespace dv
