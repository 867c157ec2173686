#pragma once
// The one road every keyboard and mouse message takes from the queue, inside modal loops too:
// PreTranslateMessage of the target window and of its parents up to its top-level window, then
// the application object, then the accelerator table of the frame that holds the focus; F1 that
// none of them takes asks for help (the command ID_HELP, from the window with the focus up to its
// top-level window; a dialog that does not answer it has its Help button clicked). What none of
// them takes goes on to the window: as the very message its PreTranslateMessage saw (WM_KEYDOWN
// and WM_KEYUP, or WM_SYSKEYDOWN and WM_SYSKEYUP with Alt or F10, with the repeat count, Alt,
// previous-state and transition bits in lParam). While the queue is empty the application object
// gets its idle time (OnIdle with a count that starts again at 0 after each input, timer, posted
// message and change of the active window).
// A message posted to a window (PostMessage) is offered to the application object's
// PreTranslateMessage on the same road, and goes no further when it takes it.
#include "platform/ui/WinDefs.h"

#include <optional>

class CWnd;

// An accelerator: a key (a virtual-key code with FVIRTKEY, else a character) with the state of
// Shift, Ctrl and Alt it needs, and the command it sends.
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct ACCEL {
    BYTE fVirt = 0;
    WORD key = 0;
    WORD cmd = 0;
};
using LPACCEL = ACCEL*;
struct AcceleratorTable;
using HACCEL = AcceleratorTable*;

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// Sends WM_COMMAND (high word 1) of the entry that matches a key-down message to window;
// answers whether one matched.
int TranslateAccelerator(HWND window, HACCEL table, const MSG* msg);

namespace dv {

// What the application object adds to the road (the application class derives from it).
class ApplicationHooks {
public:
    virtual ~ApplicationHooks() = default;
    // Answers TRUE when it handled the message, which then goes no further.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Idle time: count is 0 after input and grows while the queue stays empty; answer TRUE for
    // more idle time, FALSE when there is nothing left to do until the next input.
    virtual BOOL OnIdle(LONG count);
};

// What a key press taken from the queue tells about the lock keys the status bar shows (CAP,
// NUM, SCRL). `platformState` is the keyboard state the platform sends with its key events where
// it sends one (X11: Lock for Caps Lock, Mod2 for Num Lock; it holds the state before the key):
// Caps Lock and Num Lock are then read from it. Scroll Lock, and every lock on a platform that
// sends no state, is known only by its presses, each turning it over.
void NoteLockKeys(UINT virtualKey, const std::optional<unsigned>& platformState);

// The application object of the road (null: none); answers the previous one.
ApplicationHooks* SetApplicationHooks(ApplicationHooks* hooks);
// Idle time starts again from its first pass, as after a message: for a change that reaches the
// event loop as no message of its own (the active MDI child changing inside its frame).
void RestartIdle();

// The accelerator table of a top-level window (a frame): its keys act while the focus is in it
// or in its children, never in another top-level window such as a modeless dialog. Null removes
// it; the window does not own the table.
void SetFrameAccelerators(CWnd* frame, HACCEL table);

} // namespace dv
