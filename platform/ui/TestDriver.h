#pragma once
// Working a window's controls as a person would, for tests (inside a dv::ModalScripts script or
// on a modeless window). Each action goes through the control itself, so the window receives the
// same notifications as on screen; an action a person could not do (the control is hidden or
// disabled, the item does not exist) changes nothing and answers false.
#include "platform/base/String.h"

class CWnd;
class QWidget;

namespace dv::test {

// The Qt widget of control `id` of wnd (null when there is none).
QWidget* Control(CWnd& wnd, int id);
// Types text into an edit or an editable combo box, replacing what it held.
bool SetText(CWnd& wnd, int id, const CString& text);
CString Text(CWnd& wnd, int id);
// Clicks a button, a check box or a radio button.
bool Click(CWnd& wnd, int id);
// Sets a check box to the state (clicking it as often as needed).
bool Tick(CWnd& wnd, int id, bool checked = true);
bool IsChecked(CWnd& wnd, int id);
// Chooses an item of a combo box or list box by index or by its text.
bool Choose(CWnd& wnd, int id, int index);
bool Choose(CWnd& wnd, int id, const CString& itemText);
// List views: Ctrl+click adds a row to the selection (or takes it out); a double click on a row
// selects and activates it; a click on a column heading.
bool ChooseAlso(CWnd& wnd, int id, int index);
bool ActivateItem(CWnd& wnd, int id, int index);
bool ClickColumn(CWnd& wnd, int id, int column);
// Drags a trackbar to a position; clicks a tab of a tab control.
bool MoveSlider(CWnd& wnd, int id, int position);
bool SelectTab(CWnd& wnd, int id, int index);
// Presses Enter or Escape in the window (the default button, or cancel).
bool PressEnter(CWnd& wnd);
bool PressEscape(CWnd& wnd);
// Whether the control shows on screen, and whether it takes input.
bool IsVisible(CWnd& wnd, int id);
bool IsEnabled(CWnd& wnd, int id);
// Delivers posted messages and finishes windows destroyed from inside their own events.
void ProcessEvents();

} // namespace dv::test
