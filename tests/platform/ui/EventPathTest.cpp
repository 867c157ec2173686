// The road of keyboard and mouse messages: PreTranslateMessage of the windows, the application
// object and a frame's accelerators; idle time while the queue is empty.
#include "platform/ui/CmdUI.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/EventPath.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TestDriver.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTimer>

#include <optional>
#include <tuple>
#include <vector>

namespace {

// The dialogs of these tests use the ids 951 to 955, each once: Create, DoModal and the modal
// scripts name a dialog by this number alone, so a new template here needs a number of its own.
constexpr UINT IDD_KEYS = 951;
constexpr int IDC_COMBO = 1001, IDC_NOTES = 1002, IDC_LIST = 1003;
// Three kinds of control stand for three ways of receiving a key: CBS_DROPDOWN gives the combo box
// an inner line edit, the notes are a multiline edit, and the list box takes no text. The OK
// button is what the script clicks to end the modal loop.
const dv::DialogTemplate kKeys = {
    IDD_KEYS, "Keys", 0, 0, 200, 120, DS_MODALFRAME | WS_POPUP | WS_CAPTION, "MS Shell Dlg", 8,
    {dv::rc::COMBOBOX(IDC_COMBO, 7, 7, 100, 60, CBS_DROPDOWN | WS_VSCROLL),
     dv::rc::EDITTEXT(IDC_NOTES, 7, 25, 100, 40, ES_MULTILINE | ES_WANTRETURN),
     dv::rc::LISTBOX(IDC_LIST, 7, 70, 100, 40, LBS_NOTIFY),
     dv::rc::DEFPUSHBUTTON("OK", IDOK, 143, 99, 50, 14)}};
DV_REGISTER_DIALOG_TEMPLATE(kKeys)

// A dialog that records every key-down message offered to it.
class CKeysDlg : public CDialog {
public:
    CKeysDlg() : CDialog(IDD_KEYS) {}
    std::vector<MSG> keyDowns;
    BOOL PreTranslateMessage(MSG* msg) override
    {
        // The message is copied, as the test reads it after this call has returned. The base class
        // then decides about it as usual, so recording changes nothing on its way and the
        // character still arrives in the control.
        if (msg->message == WM_KEYDOWN) keyDowns.push_back(*msg);
        return CDialog::PreTranslateMessage(msg);
    }
};

// Sends a press and its release straight to the given widget, whichever widget has the focus.
// sendEvent delivers at once and does not take ownership, so the events may live on the stack and
// the results can be checked as soon as this returns.
void Type(QWidget* w, Qt::Key key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QCoreApplication::sendEvent(w, &release);
}

TEST(EventPath, AKeyInAnyControlOfAModalDialogReachesItsPreTranslateMessageOnce)
{
    // The script has to be set up before DoModal, which does not return until the dialog is
    // closed. It runs while the dialog is open and closes it itself with the click on OK;
    // Problems() is read once the loop is over.
    dv::ModalScripts scripts;
    CKeysDlg dlg;
    scripts.Expect(IDD_KEYS, [&](CDialog& d) {
        // The cast yields null for anything but a QComboBox, and lineEdit() is null when the combo
        // box is not editable, so the assertion also proves that CBS_DROPDOWN gave it a place to
        // type.
        auto* combo = qobject_cast<QComboBox*>(dv::test::Control(d, IDC_COMBO));
        ASSERT_TRUE(combo && combo->lineEdit());
        struct Case {
            int id;
            QWidget* receiver; // the widget a person types into
        };
        // Only for the combo box do id and receiver differ in kind: the key goes to the inner line
        // edit, yet the message must carry the window handle of the combo box around it.
        const Case cases[] = {{IDC_COMBO, combo->lineEdit()},
                              {IDC_NOTES, dv::test::Control(d, IDC_NOTES)},
                              {IDC_LIST, dv::test::Control(d, IDC_LIST)}};
        for (const Case& c : cases) {
            // Emptied for each control, so that a size of 1 means one message for this key and not
            // a sum over the cases.
            dlg.keyDowns.clear();
            Type(c.receiver, Qt::Key_X, "x");
            ASSERT_EQ(dlg.keyDowns.size(), 1u) << "control " << c.id;
            // The text typed is a small "x", but wParam holds a virtual key code, and for letters
            // that is the capital's character code whether or not Shift is held.
            EXPECT_EQ(dlg.keyDowns[0].wParam, static_cast<WPARAM>('X'));
            EXPECT_EQ(dlg.keyDowns[0].hwnd, d.GetDlgItem(c.id)->m_hWnd) << "addressed to the control " << c.id;
        }
        EXPECT_EQ(dv::test::Text(d, IDC_COMBO), CString("x")) << "the key went on to the combo box's line edit";
        dv::test::Click(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(scripts.Problems().empty());
}

// The key messages a window saw on the road (PreTranslateMessage) and those its handlers were
// given, each only when addressed to the window itself.
struct KeyLog {
    std::vector<MSG> offered, received;
    void Offer(const CWnd& w, const MSG* msg)
    {
        const bool key = msg->message == WM_KEYDOWN || msg->message == WM_KEYUP || msg->message == WM_SYSKEYDOWN ||
                         msg->message == WM_SYSKEYUP;
        // Windows further up the road are offered the messages of their children as well. Without
        // the comparison of handles, a key typed in the pane could be logged by the frame too and
        // look like a second message.
        if (key && msg->hwnd == w.m_hWnd) offered.push_back(*msg);
    }
    // Builds a message again from what a handler was given, so that both lists can be compared
    // field by field. Handlers get no window handle, hence the window's own is filled in; the time
    // and the position are left alone and must not be compared.
    void Receive(const CWnd& w, UINT message, WPARAM key, LPARAM data)
    {
        MSG m;
        m.hwnd = w.m_hWnd;
        m.message = message;
        m.wParam = key;
        m.lParam = data;
        received.push_back(m);
    }
};

// The layer's key handlers split lParam into the repeat count and the flags word; the system
// keys are taken as they come.
#define DV_KEY_LOG_HANDLERS                                                                                   \
    KeyLog log;                                                                                               \
    BOOL PreTranslateMessage(MSG* msg) override                                                               \
    {                                                                                                         \
        log.Offer(*this, msg);                                                                                \
        return FALSE;                                                                                         \
    }                                                                                                         \
    afx_msg void OnKeyDown(UINT k, UINT r, UINT f) { log.Receive(*this, WM_KEYDOWN, k, MAKELONG(r, f)); }     \
    afx_msg void OnKeyUp(UINT k, UINT r, UINT f) { log.Receive(*this, WM_KEYUP, k, MAKELONG(r, f)); }         \
    afx_msg LRESULT OnSysKeyDown(WPARAM k, LPARAM data)                                                       \
    {                                                                                                         \
        log.Receive(*this, WM_SYSKEYDOWN, k, data);                                                           \
        return 0;                                                                                             \
    }                                                                                                         \
    afx_msg LRESULT OnSysKeyUp(WPARAM k, LPARAM data)                                                         \
    {                                                                                                         \
        log.Receive(*this, WM_SYSKEYUP, k, data);                                                             \
        return 0;                                                                                             \
    }

// A frame or a pane, and a modeless dialog, that log their key messages.
class CKeyWnd : public CWnd {
public:
    // PreTranslateMessage returns FALSE after logging, so the message goes on to the handlers and
    // appears in both lists. MAKELONG undoes the split of lParam: for a release, repeat count 1
    // and flags 0xC000 give 0xC0000001 again.
    DV_KEY_LOG_HANDLERS
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CKeyWnd, CWnd)
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_MESSAGE(WM_SYSKEYDOWN, &CKeyWnd::OnSysKeyDown)
    ON_MESSAGE(WM_SYSKEYUP, &CKeyWnd::OnSysKeyUp)
END_MESSAGE_MAP()

constexpr UINT IDD_KEY_LOG = 954;
// The list of controls is empty because the test sends its keys to the dialog's own widget: the
// dialog is here the window addressed, not a parent on the road of some control.
const dv::DialogTemplate kKeyLog = {IDD_KEY_LOG, "Key log", 0, 0, 120, 40, WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                    "MS Shell Dlg", 8, {}};
DV_REGISTER_DIALOG_TEMPLATE(kKeyLog)

class CKeyDlg : public CDialog {
public:
    CKeyDlg() : CDialog(IDD_KEY_LOG) {}
    DV_KEY_LOG_HANDLERS
    DECLARE_MESSAGE_MAP()
};
// The entries repeat those of CKeyWnd because they point to member functions of this class; the
// shared macro supplies the handlers but not the map.
BEGIN_MESSAGE_MAP(CKeyDlg, CDialog)
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_MESSAGE(WM_SYSKEYDOWN, &CKeyDlg::OnSysKeyDown)
    ON_MESSAGE(WM_SYSKEYUP, &CKeyDlg::OnSysKeyUp)
END_MESSAGE_MAP()
#undef DV_KEY_LOG_HANDLERS

TEST(EventPath, AKeyGivesOneMessageWhicheverWindowHasTheFocus)
{
    // The frame comes first, since the pane is created as its child and the dialog is given it as
    // parent. Between them the three cover a top-level window, a child window and a modeless
    // dialog.
    CKeyWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               CRect(0, 0, 300, 200), nullptr, 0));
    CKeyWnd pane;
    ASSERT_TRUE(pane.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 150, 100), &frame,
                              1040));
    CKeyDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_KEY_LOG, &frame));

    // lParam: repeat count 1; bit 29 Alt held; bit 30 the key was down before; bit 31 released.
    constexpr LPARAM kPress = 1, kRepeat = 0x40000001, kRelease = 0xC0000001;
    // The values are sums of the bits above: a release is 0x80000000 + 0x40000000 + 1 =
    // 0xC0000001, since a released key was down before, and Alt adds 0x20000000, which makes
    // 0xE0000001.
    constexpr LPARAM kAltPress = 0x20000001, kAltRelease = 0xE0000001;
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool autoRepeat;        // a held key's repeat: its release stands for no message
        UINT down, up;          // the messages of the press and of the release (up 0: none)
        WPARAM vk;
        LPARAM downFlags, upFlags;
    };
    // Alt turns a key into a system key, with or without Ctrl, and sets bit 29. F10 is a system
    // key by itself, so its messages are the WM_SYS ones while the flags stay those of a key
    // without Alt. Shift and Ctrl change neither the message nor the key code. The held Alt+Down
    // has 0x40000001 | 0x20000000 = 0x60000001.
    const Case cases[] = {
        {"A", Qt::Key_A, Qt::NoModifier, false, WM_KEYDOWN, WM_KEYUP, 'A', kPress, kRelease},
        {"Shift+A", Qt::Key_A, Qt::ShiftModifier, false, WM_KEYDOWN, WM_KEYUP, 'A', kPress, kRelease},
        {"Ctrl+S", Qt::Key_S, Qt::ControlModifier, false, WM_KEYDOWN, WM_KEYUP, 'S', kPress, kRelease},
        {"Alt+X", Qt::Key_X, Qt::AltModifier, false, WM_SYSKEYDOWN, WM_SYSKEYUP, 'X', kAltPress, kAltRelease},
        {"Ctrl+Alt+X", Qt::Key_X, Qt::ControlModifier | Qt::AltModifier, false, WM_SYSKEYDOWN, WM_SYSKEYUP, 'X',
         kAltPress, kAltRelease},
        {"F5", Qt::Key_F5, Qt::NoModifier, false, WM_KEYDOWN, WM_KEYUP, 0x74, kPress, kRelease},
        {"Shift+F1", Qt::Key_F1, Qt::ShiftModifier, false, WM_KEYDOWN, WM_KEYUP, 0x70, kPress, kRelease},
        {"F10", Qt::Key_F10, Qt::NoModifier, false, WM_SYSKEYDOWN, WM_SYSKEYUP, 0x79, kPress, kRelease},
        {"Alt+F4", Qt::Key_F4, Qt::AltModifier, false, WM_SYSKEYDOWN, WM_SYSKEYUP, 0x73, kAltPress, kAltRelease},
        {"held Down", Qt::Key_Down, Qt::NoModifier, true, WM_KEYDOWN, 0, 0x28, kRepeat, 0},
        {"held Alt+Down", Qt::Key_Down, Qt::AltModifier, true, WM_SYSKEYDOWN, 0, 0x28, kRepeat | (1 << 29), 0},
    };
    // The log is pointed to separately because CKeyWnd and CKeyDlg each declare their own through
    // the macro; CWnd, the base they share here, has none.
    struct Holder {
        const char* name;
        CWnd* wnd;
        KeyLog* log;
    };
    const Holder holders[] = {{"frame", &frame, &frame.log}, {"pane", &pane, &pane.log}, {"dialog", &dialog, &dialog.log}};
    for (const Holder& h : holders) {
        for (const Case& c : cases) {
            // All three logs are emptied, not just that of the window under test, because the
            // others are checked for strays after the key.
            for (const Holder& other : holders) *other.log = KeyLog();
            QWidget* w = dv::QtWidget(h.wnd);
            // The repeat flag goes on both events, as Qt reports a held key as pairs of press and
            // release that are all marked as repeats. Only the presses may become messages.
            QKeyEvent press(QEvent::KeyPress, c.key, c.mods, QString(), c.autoRepeat);
            QCoreApplication::sendEvent(w, &press);
            QKeyEvent release(QEvent::KeyRelease, c.key, c.mods, QString(), c.autoRepeat);
            QCoreApplication::sendEvent(w, &release);

            // The press always stands first; the release follows only where the case names a
            // message for it. For "A" the list is WM_KEYDOWN with 1, then WM_KEYUP with
            // 0xC0000001; for the held Down key it has one entry.
            std::vector<std::tuple<UINT, WPARAM, LPARAM>> expected = {{c.down, c.vk, c.downFlags}};
            if (c.up) expected.emplace_back(c.up, c.vk, c.upFlags);
            // Turns messages into tuples, which compare with ==, and checks the address of each on
            // the way. It has to use EXPECT here: a fatal ASSERT needs a function returning void,
            // and this one returns the list.
            auto seen = [&](const std::vector<MSG>& msgs) {
                std::vector<std::tuple<UINT, WPARAM, LPARAM>> out;
                for (const MSG& m : msgs) {
                    EXPECT_EQ(m.hwnd, h.wnd->m_hWnd) << h.name << ", " << c.what;
                    out.emplace_back(m.message, m.wParam, m.lParam);
                }
                return out;
            };
            // Comparing whole lists checks the number and the order as well as the values: a
            // message offered or received twice makes its list too long.
            EXPECT_EQ(seen(h.log->offered), expected) << "offered to the " << h.name << ": " << c.what;
            EXPECT_EQ(seen(h.log->received), expected) << "received by the " << h.name << ": " << c.what;
            // A key the pane leaves goes up to its Qt parents, never as a second message to the frame.
            for (const Holder& other : holders) {
                // The address of the log tells the holders apart. Only the received lists are
                // checked for the other windows; what they were offered is not looked at.
                if (other.log != h.log) {
                    EXPECT_TRUE(other.log->received.empty()) << other.name << " for " << h.name;
                }
            }
        }
    }
    // The dialog is destroyed before the frame it was given as parent. The pane needs no call of
    // its own, as a child window goes with its parent.
    dialog.DestroyWindow();
    frame.DestroyWindow();
}

// A dialog with a Help button, as the design dialogs have, that counts its clicks.
constexpr UINT IDD_HELP_BUTTON = 955;
constexpr int IDC_HELP_BUTTON = 1286, IDC_HELP_EDIT = 1050;
const dv::DialogTemplate kHelpButton = {
    IDD_HELP_BUTTON, "Data", 0, 0, 160, 50, DS_MODALFRAME | WS_POPUP | WS_CAPTION, "MS Shell Dlg", 8,
    {dv::rc::EDITTEXT(IDC_HELP_EDIT, 7, 7, 80, 14), dv::rc::PUSHBUTTON("&Help", IDC_HELP_BUTTON, 7, 29, 50, 14),
     dv::rc::DEFPUSHBUTTON("OK", IDOK, 103, 29, 50, 14)}};
DV_REGISTER_DIALOG_TEMPLATE(kHelpButton)

class CHelpButtonDlg : public CDialog {
public:
    CHelpButtonDlg() : CDialog(IDD_HELP_BUTTON) {}
    // A running total that is not reset between keys; the steps in the test state their expected
    // values accordingly.
    int helps = 0;

protected:
    afx_msg void OnHelpButton() { ++helps; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CHelpButtonDlg, CDialog)
    ON_BN_CLICKED(IDC_HELP_BUTTON, &CHelpButtonDlg::OnHelpButton)
END_MESSAGE_MAP()

TEST(EventPath, TheHelpKeyInADialogClicksItsHelpButton)
{
    dv::ModalScripts scripts;
    CHelpButtonDlg dlg;
    scripts.Expect(IDD_HELP_BUTTON, [&](CDialog& d) {
        QWidget* edit = dv::test::Control(d, IDC_HELP_EDIT);
        // Plain F1 raises the count to 1, F1 with Shift or with Ctrl leaves it there, and the last
        // plain F1 makes it 2. That last step shows that the dialog still answers the key after
        // the two it ignored.
        const struct {
            Qt::KeyboardModifiers mods;
            int helps; // clicks after the key
        } steps[] = {{Qt::NoModifier, 1}, {Qt::ShiftModifier, 1}, {Qt::ControlModifier, 1}, {Qt::NoModifier, 2}};
        for (const auto& s : steps) {
            Type(edit, Qt::Key_F1, QString(), s.mods);
            EXPECT_EQ(dlg.helps, s.helps) << "modifiers " << int(s.mods);
        }
        // The button is disabled only after the four steps, so the count must stay at the 2 they
        // left.
        d.GetDlgItem(IDC_HELP_BUTTON)->EnableWindow(FALSE);
        Type(edit, Qt::Key_F1, QString());
        EXPECT_EQ(dlg.helps, 2) << "a greyed Help button is not clicked";
        dv::test::Click(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(scripts.Problems().empty());
}

// A frame with an edit and three accelerators, as the main frame has.
constexpr UINT ID_RUN = 32771, ID_ADD = 32772, ID_SAVE = 32773;
class CKeysFrame : public CWnd {
public:
    // The commands in the order they ran; each handler adds its own id, so a command run twice
    // shows up as two entries.
    std::vector<UINT> commands;
    // Read whenever the update handler is asked, so a test can switch it between two keys. It
    // starts as TRUE, which lets the Save accelerator work in tests that do not touch it.
    BOOL saveEnabled = TRUE;

protected:
    afx_msg void OnRun() { commands.push_back(ID_RUN); }
    afx_msg void OnUpdateSave(CCmdUI* ui) { ui->Enable(saveEnabled); }
    afx_msg void OnAdd() { commands.push_back(ID_ADD); }
    afx_msg void OnSave() { commands.push_back(ID_SAVE); }
    DECLARE_MESSAGE_MAP()
};

// Only ID_SAVE has an update handler. ID_RUN is without one on purpose of the greyed-command test,
// which checks that such a command runs in any case.
BEGIN_MESSAGE_MAP(CKeysFrame, CWnd)
    ON_COMMAND(ID_RUN, &CKeysFrame::OnRun)
    ON_COMMAND(ID_ADD, &CKeysFrame::OnAdd)
    ON_COMMAND(ID_SAVE, &CKeysFrame::OnSave)
    ON_UPDATE_COMMAND_UI(ID_SAVE, &CKeysFrame::OnUpdateSave)
END_MESSAGE_MAP()

constexpr UINT IDD_MODELESS = 952;
const dv::DialogTemplate kModeless = {IDD_MODELESS, "Design", 0, 0, 120, 40, WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                      "MS Shell Dlg", 8, {dv::rc::EDITTEXT(1010, 7, 7, 100, 14)}};
DV_REGISTER_DIALOG_TEMPLATE(kModeless)

TEST(EventPath, FrameAcceleratorsActInTheFrameButNotInAModelessDialog)
{
    CKeysFrame frame;
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               CRect(0, 0, 300, 200), nullptr, 0));
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 30), &frame, 1020));
    // With FVIRTKEY an entry matches the key code and exactly the modifiers it names: Shift+A runs
    // ID_ADD, but A alone does not, and Ctrl+Shift+S does not match the entry for Shift+S.
    const ACCEL keys[] = {{FVIRTKEY, VK_RETURN, static_cast<WORD>(ID_RUN)},
                          {FVIRTKEY | FSHIFT, 'A', static_cast<WORD>(ID_ADD)},
                          {FVIRTKEY | FSHIFT, 'S', static_cast<WORD>(ID_SAVE)}};
    HACCEL table = CreateAcceleratorTable(keys, 3);
    // From here on the frame uses the table, but the test still owns it and destroys it at the
    // end, after the frame is gone.
    dv::SetFrameAccelerators(&frame, table);
    CDialog design;
    // The frame is the dialog's parent, which is what makes the second half of the test
    // meaningful: keys typed in the dialog must not find their way to the accelerators of that
    // parent.
    ASSERT_TRUE(design.Create(IDD_MODELESS, &frame));

    struct Case {
        Qt::Key key;
        const char* text;
        Qt::KeyboardModifiers mods;
        UINT frameCommand; // 0: none
    };
    // The first three cases match an entry. Plain "a" lacks Shift and is typed into the edit;
    // Ctrl+Shift+S matches nothing and, although the event carries the text "S", types nothing
    // either. The edit therefore holds just "a" after the loop.
    const Case cases[] = {{Qt::Key_Return, "\r", Qt::NoModifier, ID_RUN},
                          {Qt::Key_A, "A", Qt::ShiftModifier, ID_ADD},
                          {Qt::Key_S, "S", Qt::ShiftModifier, ID_SAVE},
                          {Qt::Key_A, "a", Qt::NoModifier, 0},
                          {Qt::Key_S, "S", Qt::ShiftModifier | Qt::ControlModifier, 0}};
    for (const Case& c : cases) {
        frame.commands.clear();
        Type(dv::QtWidget(&edit), c.key, c.text, c.mods);
        std::vector<UINT> expected;
        if (c.frameCommand) expected.push_back(c.frameCommand);
        EXPECT_EQ(frame.commands, expected) << "in the frame: " << c.text;
    }
    EXPECT_EQ(dv::test::Text(frame, 1020), CString("a")) << "keys taken by accelerators do not reach the edit";

    frame.commands.clear();
    QWidget* designEdit = dv::test::Control(design, 1010);
    // The same three keys that ran commands in the frame. Here the two letters must become text,
    // "AS", and Return must run no command of the frame.
    Type(designEdit, Qt::Key_A, "A", Qt::ShiftModifier);
    Type(designEdit, Qt::Key_S, "S", Qt::ShiftModifier);
    Type(designEdit, Qt::Key_Return, "\r");
    EXPECT_TRUE(frame.commands.empty()) << "the frame's keys do not act in a modeless dialog";
    EXPECT_EQ(dv::test::Text(design, 1010), CString("AS")) << "the typing reaches the dialog's edit";

    design.DestroyWindow();
    frame.DestroyWindow();
    DestroyAcceleratorTable(table);
}

TEST(EventPath, AGreyedCommandRunsNeitherFromItsKeyNorFromAMenuMessage)
{
    CKeysFrame frame;
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               CRect(0, 0, 300, 200), nullptr, 0));
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 30), &frame, 1020));
    const ACCEL keys[] = {{FVIRTKEY | FSHIFT, 'S', static_cast<WORD>(ID_SAVE)}};
    HACCEL table = CreateAcceleratorTable(keys, 1);
    dv::SetFrameAccelerators(&frame, table);

    // The disabled round alone would also pass if the key or the message never reached the frame.
    // The enabled round uses the same two ways and must give two commands, which rules that out.
    for (BOOL enabled : {FALSE, TRUE}) {
        frame.saveEnabled = enabled;
        frame.commands.clear();
        Type(dv::QtWidget(&edit), Qt::Key_S, "S", Qt::ShiftModifier);
        // A high word of 0 in wParam together with an lParam of 0 is how WM_COMMAND marks a choice
        // from a menu, so this takes the second way to the command, past the accelerator table.
        frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_SAVE, 0), 0);
        // When enabled, ID_SAVE is expected twice: once from Shift+S and once from the menu
        // message.
        const std::vector<UINT> expected = enabled ? std::vector<UINT>{ID_SAVE, ID_SAVE} : std::vector<UINT>{};
        EXPECT_EQ(frame.commands, expected) << "enabled " << enabled;
    }
    frame.saveEnabled = FALSE;
    frame.commands.clear();
    frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_RUN, 0), 0);
    EXPECT_EQ(frame.commands, std::vector<UINT>{ID_RUN}) << "a command without an update handler still runs";

    frame.DestroyWindow();
    DestroyAcceleratorTable(table);
}

TEST(EventPath, CharacterAcceleratorsMatchTheCharacterTyped)
{
    CKeysFrame frame;
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               CRect(0, 0, 300, 200), nullptr, 0));
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 30), &frame, 1020));
    // Entries without FVIRTKEY name a character: "+" whichever keys make it, "r" but not "R",
    // and "S" only with Alt.
    const ACCEL keys[] = {{0, '+', static_cast<WORD>(ID_RUN)},
                          {0, 'r', static_cast<WORD>(ID_ADD)},
                          {FALT, 'S', static_cast<WORD>(ID_SAVE)}};
    HACCEL table = CreateAcceleratorTable(keys, 3);
    // Without FVIRTKEY the typed character is compared instead of the key code, so Shift counts
    // only through the character it makes: "+" typed with Shift matches an entry that does not
    // name Shift.
    dv::SetFrameAccelerators(&frame, table);

    struct Case {
        Qt::Key key;
        const char* text;
        Qt::KeyboardModifiers mods;
        UINT frameCommand; // 0: none
    };
    // Both ways of typing "+" run the same command. "R" differs from the entry 'r' and stays text.
    // "S" matches only while Alt is held, so of the last two cases the first runs ID_SAVE and the
    // second is typed.
    const Case cases[] = {{Qt::Key_Plus, "+", Qt::ShiftModifier, ID_RUN},
                          {Qt::Key_Plus, "+", Qt::KeypadModifier, ID_RUN},
                          {Qt::Key_R, "r", Qt::NoModifier, ID_ADD},
                          {Qt::Key_R, "R", Qt::ShiftModifier, 0},
                          {Qt::Key_S, "S", Qt::ShiftModifier | Qt::AltModifier, ID_SAVE},
                          {Qt::Key_S, "S", Qt::ShiftModifier, 0}};
    for (const Case& c : cases) {
        frame.commands.clear();
        Type(dv::QtWidget(&edit), c.key, c.text, c.mods);
        std::vector<UINT> expected;
        if (c.frameCommand) expected.push_back(c.frameCommand);
        EXPECT_EQ(frame.commands, expected) << "typed: " << c.text << " with modifiers " << int(c.mods);
    }
    // Of the six keys only "R" and the "S" without Alt were left over, and they arrive in the
    // order typed.
    EXPECT_EQ(dv::test::Text(frame, 1020), CString("RS")) << "only the characters no entry took reach the edit";

    frame.DestroyWindow();
    DestroyAcceleratorTable(table);
}

// A dialog whose PreTranslateMessage records the mouse messages of its controls and swallows
// those addressed to the control `swallowed` (0: none).
constexpr UINT IDD_MOUSE = 953;
constexpr int IDC_TICK = 1030;
const dv::DialogTemplate kMouse = {IDD_MOUSE, "Mouse", 0, 0, 120, 50, DS_MODALFRAME | WS_POPUP | WS_CAPTION,
                                   "MS Shell Dlg", 8,
                                   {dv::rc::AUTOCHECKBOX("Tick", IDC_TICK, 7, 7, 60, 10),
                                    dv::rc::DEFPUSHBUTTON("OK", IDOK, 63, 30, 50, 14)}};
DV_REGISTER_DIALOG_TEMPLATE(kMouse)

class CMouseDlg : public CDialog {
public:
    explicit CMouseDlg(int swallowed) : CDialog(IDD_MOUSE), m_swallowed(swallowed) {}
    std::vector<MSG> mouse;
    BOOL PreTranslateMessage(MSG* msg) override
    {
        // The button messages run from WM_LBUTTONDOWN (0x201) to WM_MBUTTONDBLCLK (0x209).
        if (msg->message < WM_LBUTTONDOWN || msg->message > 0x0209)
            return CDialog::PreTranslateMessage(msg);
        // Recorded before the decision to swallow, so a swallowed click is in the list just like
        // one let through; the test expects two messages in both rounds.
        mouse.push_back(*msg);
        // A value of 0 means no control, so nothing is looked up for it. A null result also means
        // that nothing is swallowed.
        CWnd* swallowed = m_swallowed ? GetDlgItem(m_swallowed) : nullptr;
        // Returning TRUE ends the message's way before the control gets it. Only the chosen
        // control is affected, so the OK button still works and can close the dialog.
        if (swallowed && msg->hwnd == swallowed->m_hWnd) return TRUE;
        return CDialog::PreTranslateMessage(msg);
    }

private:
    int m_swallowed;
};

TEST(EventPath, AMouseClickPassesThroughTheDialogsPreTranslateMessage)
{
    // The round with a swallowed click shows that the dialog can stop it; the round with 0 shows
    // that the same click, left alone, does tick the box.
    for (int swallowed : {IDC_TICK, 0}) {
        dv::ModalScripts scripts;
        CMouseDlg dlg(swallowed);
        scripts.Expect(IDD_MOUSE, [&](CDialog& d) {
            QWidget* tick = dv::test::Control(d, IDC_TICK);
            ASSERT_NE(tick, nullptr);
            const QPoint at(5, 5);
            for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                // The fifth argument is the state of the buttons after the event, in Qt's way: the
                // left button is down after the press and none is after the release. The local and
                // global points must describe the same place, hence mapToGlobal.
                QMouseEvent e(t, QPointF(at), QPointF(tick->mapToGlobal(at)), Qt::LeftButton,
                              t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(tick, &e);
            }
            ASSERT_EQ(dlg.mouse.size(), 2u) << "the press and the release, once each";
            EXPECT_EQ(dlg.mouse[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
            EXPECT_EQ(dlg.mouse[1].message, static_cast<UINT>(WM_LBUTTONUP));
            EXPECT_EQ(dlg.mouse[0].hwnd, d.GetDlgItem(IDC_TICK)->m_hWnd) << "addressed to the check box";
            // MAKELPARAM puts x in the low word and y in the high word, so the point (5, 5) is
            // 0x00050005.
            EXPECT_EQ(dlg.mouse[0].lParam, MAKELPARAM(5, 5)) << "in the check box's client coordinates";
            EXPECT_EQ(dv::test::IsChecked(d, IDC_TICK), swallowed == 0)
                << (swallowed ? "a swallowed click never reaches the box" : "a click let through ticks the box");
            dv::test::Click(d, IDOK);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_TRUE(scripts.Problems().empty());
    }
}

// An application object that records its idle calls and wants idle time up to a count.
class CountingIdle : public dv::ApplicationHooks {
public:
    explicit CountingIdle(LONG last) : m_last(last) {}
    std::vector<LONG> counts;
    BOOL OnIdle(LONG count) override
    {
        counts.push_back(count);
        // TRUE asks for another idle call with the next count. With a last value of 3, the counts
        // 0, 1 and 2 ask for more and 3 does not, which makes four calls in all.
        return count < m_last;
    }

private:
    LONG m_last;
};

// Runs a real event loop for about the given time, since idle time comes only while a loop finds
// its queue empty. The timer is tied to the loop object and ends it through quit.
void RunLoopFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(EventPath, IdleTimeCountsFromZeroAfterInputAndStopsWhenTheApplicationIsDone)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50), nullptr, 0));
    // The window's activation as it shows starts idle time again too: it is over before the rounds.
    RunLoopFor(50);
    CountingIdle idle(3);
    // The application hooks are shared by the whole program. The earlier ones are kept and put
    // back before the local object goes out of scope, or later messages would reach a destroyed
    // object.
    dv::ApplicationHooks* previous = dv::SetApplicationHooks(&idle);
    // The second round shows that new input starts the count at 0 again; a count that went on from
    // the first round would begin with 4.
    for (int round = 0; round < 2; ++round) {
        idle.counts.clear();
        Type(dv::QtWidget(&wnd), Qt::Key_Space, " ");
        // A busy machine may take a while to reach the idle rounds; once four have run, a
        // further while without input must bring no fifth.
        for (int waited = 0; idle.counts.size() < 4 && waited < 2000; waited += 10) RunLoopFor(10);
        RunLoopFor(30);
        EXPECT_EQ(idle.counts, (std::vector<LONG>{0, 1, 2, 3})) << "round " << round;
    }
    dv::SetApplicationHooks(previous);
    wnd.DestroyWindow();
}

// An application object that takes every F2 key before the windows see it.
class TakesF2 : public dv::ApplicationHooks {
public:
    int taken = 0;
    BOOL PreTranslateMessage(MSG* msg) override
    {
        // The function keys have consecutive codes, so VK_F1 + 1 is F2. Only the key-down message
        // is taken; the release passes, which is why one typed F2 counts as 1.
        if (msg->message != WM_KEYDOWN || msg->wParam != VK_F1 + 1) return FALSE;
        ++taken;
        return TRUE;
    }
};

TEST(EventPath, TheApplicationObjectSeesWhatTheWindowsLeft)
{
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 60), nullptr, 0));
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(5, 5, 150, 25), &frame, 1030));
    TakesF2 app;
    dv::ApplicationHooks* previous = dv::SetApplicationHooks(&app);
    Type(dv::QtWidget(&edit), Qt::Key_F2, QString());
    // The second key shows that the hook takes only what it returns TRUE for: "b" passes it and
    // ends up in the edit.
    Type(dv::QtWidget(&edit), Qt::Key_B, "b");
    dv::SetApplicationHooks(previous);
    EXPECT_EQ(app.taken, 1);
    EXPECT_EQ(dv::test::Text(frame, 1030), CString("b"));
    frame.DestroyWindow();
}

// An application object that takes one posted message number and leaves the rest.
class TakesPosted : public dv::ApplicationHooks {
public:
    static constexpr UINT kTaken = WM_USER + 40;
    std::vector<MSG> seen;
    BOOL PreTranslateMessage(MSG* msg) override
    {
        // Notes every message offered, including ones the test did not post, so the test picks out
        // those from WM_USER upwards before comparing.
        seen.push_back(*msg);
        return msg->message == kTaken;
    }
};

// A window that notes the messages it gets.
class CNotingWnd : public CWnd {
public:
    std::vector<UINT> received;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Creating the window already sends it system messages, which lie below WM_USER; leaving
        // them out keeps the list to what the test posted. All messages still go to the base
        // class, which the window needs to work.
        if (message >= WM_USER) received.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(EventPath, PostedMessagesReachTheApplicationObjectFirst)
{
    CNotingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 100, 40), nullptr, 0));
    TakesPosted app;
    dv::ApplicationHooks* previous = dv::SetApplicationHooks(&app);
    // PostMessage only queues, so nothing is delivered until ProcessEvents runs, and the hooks
    // must stay in place until then. The differing parameters show that wParam and lParam arrive
    // unchanged with their own message.
    wnd.PostMessage(TakesPosted::kTaken, 7, 0x1234);
    wnd.PostMessage(WM_USER + 41, 8, 0);
    dv::test::ProcessEvents();
    dv::SetApplicationHooks(previous);
    std::vector<std::tuple<HWND, UINT, WPARAM, LPARAM>> seen;
    for (const MSG& m : app.seen) {
        if (m.message >= WM_USER) seen.emplace_back(m.hwnd, m.message, m.wParam, m.lParam);
    }
    EXPECT_EQ(seen, (std::vector<std::tuple<HWND, UINT, WPARAM, LPARAM>>{
                        {wnd.m_hWnd, TakesPosted::kTaken, 7, 0x1234}, {wnd.m_hWnd, WM_USER + 41, 8, 0}}));
    // What the application took goes no further.
    EXPECT_EQ(wnd.received, (std::vector<UINT>{WM_USER + 41}));
    wnd.DestroyWindow();
}

TEST(EventPath, LockKeysFollowThePressesOrThePlatformsKeyboardState)
{
    // The lock states outlive a single test, so all three are switched off first; each row of the
    // table below builds on the row before it.
    for (UINT vk : {VK_CAPITAL, VK_NUMLOCK, VK_SCROLL}) dv::SetLockKeyOn(vk, false);
    constexpr unsigned kLock = 0x02, kMod2 = 0x10; // X11's Caps Lock and Num Lock bits
    struct Step {
        UINT key;
        std::optional<unsigned> state; // none: the platform sends no keyboard state
        bool cap, num, scrl;           // what the status bar shows afterwards
    };
    // With no state given, a lock key turns its own lock over and other keys change nothing. A
    // given state first sets Caps and Num as they were before the press, then the key acts: with
    // 0x12 both are on, and VK_CAPITAL leaves Caps off and Num on. A state of 0 is not the same as
    // none, as it says that both are off.
    const Step steps[] = {
        {VK_CAPITAL, std::nullopt, true, false, false},
        {'A', std::nullopt, true, false, false},
        {VK_CAPITAL, std::nullopt, false, false, false},
        {VK_SCROLL, std::nullopt, false, false, true},
        {VK_NUMLOCK, std::nullopt, false, true, true},
        {'A', kLock, true, false, true},          // the state says Caps on, Num off
        {VK_NUMLOCK, kLock, true, true, true},    // Num was off before its own press
        {VK_CAPITAL, kLock | kMod2, false, true, true},
        {'B', 0u, false, false, true},            // Scroll Lock is never in the state
        {VK_SCROLL, 0u, false, false, false},
    };
    int i = 0;
    for (const Step& s : steps) {
        dv::NoteLockKeys(s.key, s.state);
        EXPECT_EQ(dv::LockKeyOn(VK_CAPITAL), s.cap) << "step " << i;
        EXPECT_EQ(dv::LockKeyOn(VK_NUMLOCK), s.num) << "step " << i;
        EXPECT_EQ(dv::LockKeyOn(VK_SCROLL), s.scrl) << "step " << i;
        ++i;
    }
}

TEST(EventPath, ALockKeyPressedInAWindowTurnsItsStateOver)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 60), nullptr, 0));
    dv::SetLockKeyOn(VK_CAPITAL, false);
    // Sends a press and a release, and the lock must change once: if the release counted too, the
    // state would be off again here.
    Type(dv::QtWidget(&wnd), Qt::Key_CapsLock, QString());
    EXPECT_TRUE(dv::LockKeyOn(VK_CAPITAL));
    // A key held down repeats its press: that turns nothing over.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_CapsLock, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(dv::QtWidget(&wnd), &repeat);
    EXPECT_TRUE(dv::LockKeyOn(VK_CAPITAL));
    // A second full press turns the lock off, which also confirms that the repeat before it was
    // not counted.
    Type(dv::QtWidget(&wnd), Qt::Key_CapsLock, QString());
    EXPECT_FALSE(dv::LockKeyOn(VK_CAPITAL));
    wnd.DestroyWindow();
}

} // namespace
