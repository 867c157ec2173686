/*
 * Runs a sample dialog built from a template and checks what reaches its controls and what comes
 * back. A test queues a script; DoModal creates the window, loads the controls from the members
 * and hands the live dialog to the script, which types, clicks and checks. OK copies the controls
 * back into the members and Cancel leaves the members alone. The fixture holds the script queue
 * and the message box recorder, so each of its tests starts with both empty. The DialogLoop tests
 * have no script queue, so there DoModal runs an event loop that timers drive.
 */
#include "platform/base/Services.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ModalWindow.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/Render.h"
#include "platform/ui/TestDriver.h"
#include "tests/platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QTimer>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <cmath>
#include <functional>
#include <memory>

namespace {

constexpr UINT IDD_SAMPLE = 900;
constexpr int IDC_NAME = 1001, IDC_COUNT = 1002, IDC_GAIN = 1003, IDC_PLANT = 1004, IDC_DIGITAL = 1005;
constexpr int IDC_VOLTAGE = 1006, IDC_CURRENT = 1007, IDC_PEAK = 1008, IDC_APPLY = 1009;

using namespace dv::rc;

// A small dialog with the kinds of controls the design dialogs use.
const dv::DialogTemplate kSample = {
    IDD_SAMPLE, "Sample", 0, 0, 220, 140, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, "MS Shell Dlg", 8,
    {
        LTEXT("&Name:", IDC_STATIC, 7, 9, 40, 8),
        EDITTEXT(IDC_NAME, 50, 7, 100, 14, ES_AUTOHSCROLL),
        LTEXT("&Count:", IDC_STATIC, 7, 27, 40, 8),
        EDITTEXT(IDC_COUNT, 50, 25, 40, 14, ES_AUTOHSCROLL),
        LTEXT("&Gain:", IDC_STATIC, 7, 45, 40, 8),
        EDITTEXT(IDC_GAIN, 50, 43, 60, 14, ES_AUTOHSCROLL),
        LTEXT("P&lant:", IDC_STATIC, 7, 63, 40, 8),
        COMBOBOX(IDC_PLANT, 50, 61, 100, 60, CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL),
        AUTOCHECKBOX("&Digital", IDC_DIGITAL, 7, 81, 60, 10),
        GROUPBOX("Mode", IDC_STATIC, 7, 95, 146, 28),
        AUTORADIOBUTTON("&Voltage", IDC_VOLTAGE, 14, 107, 42, 10, WS_GROUP | WS_TABSTOP),
        AUTORADIOBUTTON("C&urrent", IDC_CURRENT, 58, 107, 42, 10),
        AUTORADIOBUTTON("P&eak", IDC_PEAK, 102, 107, 42, 10),
        DEFPUSHBUTTON("OK", IDOK, 163, 7, 50, 14, WS_GROUP),
        PUSHBUTTON("Cancel", IDCANCEL, 163, 25, 50, 14),
        PUSHBUTTON("&Apply", IDC_APPLY, 163, 43, 50, 14),
    }};
// Makes the template findable by its id, which is all that the CSampleDlg constructor passes to
// CDialog.
DV_REGISTER_DIALOG_TEMPLATE(kSample)

class CSampleDlg : public CDialog {
public:
    explicit CSampleDlg(CWnd* parent = nullptr) : CDialog(IDD_SAMPLE, parent) {}

    CString m_name = "buck";
    int m_count = 3;
    double m_gain = 0.5;
    CString m_plant = "Boost";
    int m_digital = 0;
    // An index into the radio group, not a control id: 0 is Voltage, 1 Current, 2 Peak.
    int m_mode = 1;
    // Also counts the notifications that the program causes when UpdateData writes new text, so
    // the tests compare differences and not totals.
    int m_nameChanges = 0;
    int m_plantChanges = 0;
    int m_applied = 0;

protected:
    // One list serves both directions: UpdateData(FALSE) writes the members to the controls,
    // UpdateData(TRUE) and OK read them back. A new control therefore needs one line here and not
    // two.
    void DoDataExchange(CDataExchange* dx) override
    {
        CDialog::DoDataExchange(dx);
        DDX_Text(dx, IDC_NAME, m_name);
        DDX_Text(dx, IDC_COUNT, m_count);
        DDX_Text(dx, IDC_GAIN, m_gain);
        DDX_CBString(dx, IDC_PLANT, m_plant);
        DDX_Check(dx, IDC_DIGITAL, m_digital);
        // Names the first button of the group; the group ends before the next control with
        // WS_GROUP, here the OK button. Without that flag on OK the group would have no clear end.
        DDX_Radio(dx, IDC_VOLTAGE, m_mode);
    }

    BOOL OnInitDialog() override
    {
        // The list is filled before the base call because the base call runs the exchange, and
        // that can select m_plant only when its text is already in the list.
        auto* plants = static_cast<CComboBox*>(GetDlgItem(IDC_PLANT));
        for (const char* p : {"Buck", "Flyback", "Boost", "Buck-boost"}) plants->AddString(p);
        return CDialog::OnInitDialog();
    }

    afx_msg void OnNameChange() { ++m_nameChanges; }
    afx_msg void OnPlantChange() { ++m_plantChanges; }
    afx_msg void OnApply()
    {
        // UpdateData answers FALSE when a field is refused, so m_applied counts the successful
        // exchanges only.
        if (UpdateData(TRUE)) ++m_applied;
    }
    DECLARE_MESSAGE_MAP()
};

// OK and Cancel have no entry here, so they are left to CDialog. The handlers for Name and Plant
// just count, which lets a test see whether a notification was sent.
BEGIN_MESSAGE_MAP(CSampleDlg, CDialog)
    ON_EN_CHANGE(IDC_NAME, &CSampleDlg::OnNameChange)
    ON_CBN_SELCHANGE(IDC_PLANT, &CSampleDlg::OnPlantChange)
    ON_BN_CLICKED(IDC_APPLY, &CSampleDlg::OnApply)
END_MESSAGE_MAP()

class DialogTest : public ::testing::Test {
protected:
    dv::ScriptedMessageBoxes boxes;
    // Takes the address of boxes and so is declared after it: members are destroyed in reverse
    // order, which ends the scope while the recorder still exists.
    dv::MessageBoxScope boxScope{&boxes};
    dv::ModalScripts scripts;
};

TEST_F(DialogTest, ValuesGoInAndComeBackAfterOk)
{
    CSampleDlg dlg;
    // Expect ties the script to dialog 900, whereas Add in the other tests names no dialog. The
    // lambda runs inside DoModal, so capturing dlg by reference is valid.
    scripts.Expect(IDD_SAMPLE, [&](CDialog& d) {
        using namespace dv::test;
        // What OnInitDialog put into the controls.
        EXPECT_EQ(Text(d, IDC_NAME), "buck");
        EXPECT_EQ(Text(d, IDC_COUNT), "3");
        EXPECT_EQ(Text(d, IDC_GAIN), "0.5");
        EXPECT_EQ(Text(d, IDC_PLANT), "Boost");
        EXPECT_FALSE(IsChecked(d, IDC_DIGITAL));
        EXPECT_FALSE(IsChecked(d, IDC_VOLTAGE));
        EXPECT_TRUE(IsChecked(d, IDC_CURRENT));
        // A sorted combo box keeps its items in order.
        auto* plants = static_cast<CComboBox*>(d.GetDlgItem(IDC_PLANT));
        ASSERT_EQ(plants->GetCount(), 4);
        CString item;
        // The items were added as Buck, Flyback, Boost, Buck-boost. CBS_SORT gives this order,
        // with "Buck" ahead of the longer "Buck-boost".
        const char* order[] = {"Boost", "Buck", "Buck-boost", "Flyback"};
        for (int i = 0; i < 4; ++i) {
            plants->GetLBText(i, item);
            EXPECT_EQ(item, order[i]);
        }
        int changesBefore = dlg.m_nameChanges;
        EXPECT_TRUE(SetText(d, IDC_NAME, "flyback design"));
        EXPECT_GT(dlg.m_nameChanges, changesBefore);
        EXPECT_TRUE(SetText(d, IDC_COUNT, "12"));
        // Blanks around a number and an exponent are both accepted; the text arrives in m_gain as
        // 0.0025.
        EXPECT_TRUE(SetText(d, IDC_GAIN, " 2.5e-3 "));
        EXPECT_TRUE(Choose(d, IDC_PLANT, CString("Flyback")));
        // Exactly 1, counted from the start of the dialog, so filling the list and selecting
        // "Boost" at the beginning must not have sent a selection change.
        EXPECT_EQ(dlg.m_plantChanges, 1);
        EXPECT_TRUE(Tick(d, IDC_DIGITAL));
        EXPECT_TRUE(Click(d, IDC_PEAK));
        EXPECT_FALSE(IsChecked(d, IDC_CURRENT)) << "the radio buttons of a group exclude each other";
        EXPECT_TRUE(Click(d, IDOK));
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_name, "flyback design");
    EXPECT_EQ(dlg.m_count, 12);
    EXPECT_EQ(dlg.m_gain, 0.0025);
    EXPECT_EQ(dlg.m_plant, "Flyback");
    EXPECT_EQ(dlg.m_digital, 1);
    EXPECT_EQ(dlg.m_mode, 2);
    EXPECT_TRUE(boxes.log.empty());
    EXPECT_TRUE(scripts.Problems().empty());
    EXPECT_EQ(dlg.m_hWnd, nullptr) << "the window is gone after DoModal";
}

TEST_F(DialogTest, AMalformedNumberKeepsTheDialogOpenWithTheFrameworkMessage)
{
    // One bad text for one field. The number field refuses a decimal comma, empty text, a unit
    // after the number and "inf"; the integer field refuses trailing letters, a fraction and
    // 99999999999, which is above the 2147483647 that a 32-bit int can hold.
    struct Case {
        int id;
        const char* text;
        const char* message;
    };
    // The message names the field by the label before it in the template.
    const Case cases[] = {
        {IDC_GAIN, "2,5", "Please enter a number.\n\nField: Gain"},
        {IDC_GAIN, "", "Please enter a number.\n\nField: Gain"},
        {IDC_GAIN, "1.5 V", "Please enter a number.\n\nField: Gain"},
        {IDC_GAIN, "inf", "Please enter a number.\n\nField: Gain"},
        {IDC_COUNT, "3x", "Please enter an integer.\n\nField: Count"},
        {IDC_COUNT, "4.0", "Please enter an integer.\n\nField: Count"},
        {IDC_COUNT, "99999999999", "Please enter an integer.\n\nField: Count"},
    };
    for (const Case& c : cases) {
        // The recorder belongs to the fixture and outlives the loop pass, so the message of the
        // previous case has to go before the count of 1 below means anything.
        boxes.log.clear();
        CSampleDlg dlg;
        scripts.Add([&](CDialog& d) {
            using namespace dv::test;
            EXPECT_TRUE(SetText(d, c.id, c.text));
            EXPECT_TRUE(Click(d, IDOK));
            EXPECT_FALSE(d.IsEnded()) << c.text;
            EXPECT_TRUE(d.IsWindowVisible());
            // Guards the [0] in the next lines. An ASSERT leaves only this lambda, not the test,
            // so DoModal still returns and the checks after it still run.
            ASSERT_EQ(boxes.log.size(), 1u) << c.text;
            EXPECT_EQ(boxes.log[0].text, c.message);
            EXPECT_EQ(boxes.log[0].type, MB_OK | MB_ICONEXCLAMATION);
            // The focus goes to the offending edit.
            CWnd* focus = CWnd::GetFocus();
            ASSERT_NE(focus, nullptr);
            EXPECT_EQ(focus->GetDlgCtrlID(), c.id);
            // Fixing the value lets the dialog close.
            EXPECT_TRUE(SetText(d, c.id, "7"));
            // "7" is valid both as an integer and as a number, so one text repairs each case. The
            // log still holding one entry afterwards shows that this second OK raised no message.
            EXPECT_TRUE(Click(d, IDOK));
        });
        EXPECT_EQ(dlg.DoModal(), IDOK) << c.text;
        EXPECT_EQ(boxes.log.size(), 1u);
        if (c.id == IDC_GAIN) {
            EXPECT_EQ(dlg.m_gain, 7.0);
        } else {
            EXPECT_EQ(dlg.m_count, 7);
        }
    }
}

TEST_F(DialogTest, CancelLeavesTheDataUntouched)
{
    for (bool escape : {false, true}) {
        CSampleDlg dlg;
        scripts.Add([&](CDialog& d) {
            using namespace dv::test;
            SetText(d, IDC_NAME, "changed");
            // Text that OK would refuse with a message. The empty log below shows that Cancel does
            // not read the controls at all.
            SetText(d, IDC_GAIN, "not a number");
            Choose(d, IDC_PLANT, 0);
            Tick(d, IDC_DIGITAL);
            if (escape) PressEscape(d);
            else Click(d, IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(dlg.m_name, "buck");
        EXPECT_EQ(dlg.m_gain, 0.5);
        EXPECT_EQ(dlg.m_plant, "Boost");
        EXPECT_EQ(dlg.m_digital, 0);
        EXPECT_EQ(dlg.m_mode, 1);
        EXPECT_TRUE(boxes.log.empty());
    }
}

TEST_F(DialogTest, EnterClicksTheDefaultButton)
{
    CSampleDlg dlg;
    scripts.Add([&](CDialog& d) {
        dv::test::SetText(d, IDC_COUNT, "5");
        dv::test::PressEnter(d);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_count, 5);
}

// Enter goes to the default button when it is enabled, shown or not (a window may hide its OK
// and still close with Enter); a disabled default button takes no Enter.
TEST_F(DialogTest, EnterReachesAHiddenDefaultButtonButNotADisabledOne)
{
    // The flags show and enable the OK button, and closes is the expected effect of Enter. Hidden
    // but enabled closes the dialog; disabled keeps it open, whether shown or hidden.
    const struct {
        bool shown, enabled;
        bool closes;
    } cases[] = {{false, true, true}, {true, false, false}, {false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "shown " << c.shown << " enabled " << c.enabled);
        CSampleDlg dlg;
        bool ended = false;
        scripts.Add([&](CDialog& d) {
            d.GetDlgItem(IDOK)->ShowWindow(c.shown ? SW_SHOW : SW_HIDE);
            d.GetDlgItem(IDOK)->EnableWindow(c.enabled);
            dv::test::SetText(d, IDC_COUNT, "6");
            dv::test::PressEnter(d);
            // Read before the EndDialog below, which would make the answer true in each case. That
            // call is there so that the dialog is not left open by its script.
            ended = d.IsEnded();
            if (!ended) d.EndDialog(IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), c.closes ? IDOK : IDCANCEL);
        EXPECT_EQ(ended, c.closes);
        // 3 is the member's start value: without OK the typed 6 stays in the control.
        EXPECT_EQ(dlg.m_count, c.closes ? 6 : 3);
    }
}

TEST_F(DialogTest, UpdateDataInsideTheDialogAndEndDialogWithAnId)
{
    CSampleDlg dlg;
    scripts.Add([&](CDialog& d) {
        dv::test::SetText(d, IDC_COUNT, "8");
        dv::test::Click(d, IDC_APPLY);
        EXPECT_EQ(dlg.m_applied, 1);
        EXPECT_EQ(dlg.m_count, 8);
        EXPECT_FALSE(d.IsEnded());
        // The number becomes the result of DoModal as it is, even though no control has that id.
        d.EndDialog(4321);
    });
    EXPECT_EQ(dlg.DoModal(), 4321);
}

TEST_F(DialogTest, UpdateDataLeavesAnEditThatShowsItsValueAsTheUserLeftIt)
{
    CSampleDlg dlg;
    scripts.Add([&](CDialog& d) {
        auto* name = static_cast<CEdit*>(d.GetDlgItem(IDC_NAME));
        // Selection, modify flag and change count stand for what the user has done to the edit.
        // Rewriting the same text would lose them, so UpdateData(FALSE) has to leave the text
        // alone when it already matches.
        name->SetSel(1, 3);
        name->SetModify(TRUE);
        const int changes = dlg.m_nameChanges;
        int start = -1, end = -1;

        d.UpdateData(FALSE); // "buck" is shown already
        name->GetSel(start, end);
        EXPECT_EQ(start, 1);
        EXPECT_EQ(end, 3);
        EXPECT_TRUE(name->GetModify());
        EXPECT_EQ(dlg.m_nameChanges, changes);

        dlg.m_name = "boost";
        d.UpdateData(FALSE);
        CString shown;
        name->GetWindowText(shown);
        EXPECT_EQ(shown, "boost");
        // One write gives exactly one change notification, and the text now counts as unmodified
        // because the program set it.
        EXPECT_EQ(dlg.m_nameChanges, changes + 1);
        EXPECT_FALSE(name->GetModify());
        name->GetSel(start, end);
        EXPECT_EQ(start, end) << "new text comes without a selection";
        d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(DialogTest, ADialogWithoutAScriptIsReported)
{
    CSampleDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(scripts.Problems().size(), 1u);
    EXPECT_EQ(scripts.Problems()[0], "no script for dialog 900");
    CSampleDlg dlg2;
    // An empty script returns with the dialog still open. DoModal then ends it as Cancel and
    // records the problem, so a forgotten click cannot hang the test run.
    scripts.Add([](CDialog&) {});
    EXPECT_EQ(dlg2.DoModal(), IDCANCEL);
    EXPECT_EQ(scripts.Problems().back(), "dialog 900 was left open by its script");
    // No template is registered under this number, so there is no window to run and DoModal
    // answers -1, which differs from a cancelled dialog.
    CDialog missing(12345);
    EXPECT_EQ(missing.DoModal(), -1);
}

TEST_F(DialogTest, ControlsSitWhereTheTemplatePutsThem)
{
    // 6 x 13 pixels per 4 x 8 dialog units, rounded to the nearest pixel.
    auto px = [](int x) { return static_cast<int>(std::lround(x * 6 / 4.0)); };
    // lround takes halves away from zero: the template height of 140 units is 227.5 pixels and
    // becomes the 228 checked below.
    auto py = [](int y) { return static_cast<int>(std::lround(y * 13 / 8.0)); };
    CSampleDlg dlg;
    scripts.Add([&](CDialog& d) {
        QWidget* dialog = dv::QtWidget(&d);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->width(), 330);
        EXPECT_EQ(dialog->height(), 228);
        EXPECT_EQ(dialog->objectName(), "dialog900");
        CRect client;
        d.GetClientRect(&client);
        EXPECT_EQ(client, CRect(0, 0, 330, 228));
        std::vector<QWidget*> children;
        // Keeps the child widgets that belong to a window object, in order of creation. That is
        // the order of the template, so child i can be compared with control i; names would not
        // do, since the labels share IDC_STATIC.
        for (QObject* o : dialog->children())
            if (auto* w = qobject_cast<QWidget*>(o); w && dv::WndFromWidget(w)) children.push_back(w);
        ASSERT_EQ(children.size(), kSample.controls.size());
        for (size_t i = 0; i < children.size(); ++i) {
            const dv::DialogControl& c = kSample.controls[i];
            QWidget* w = children[i];
            EXPECT_EQ(w->objectName(), QString::number(c.id));
            QRect g = w->geometry();
            EXPECT_EQ(g.x(), px(c.x)) << c.id;
            EXPECT_EQ(g.y(), py(c.y)) << c.id;
            // Sizes follow from the rounded edges. The Count edit at y 25 with height 14 runs from
            // 41 to 63 and is 22 pixels high, while 14 units rounded by themselves would give 23.
            EXPECT_EQ(g.width(), px(c.x + c.cx) - px(c.x)) << c.id;
            if (c.id == IDC_PLANT)
                EXPECT_LE(g.height(), py(c.y + c.cy) - py(c.y)) << "a combo box is as high as its closed box";
            else
                EXPECT_EQ(g.height(), py(c.y + c.cy) - py(c.y)) << c.id;
        }
        // Ids are Qt object names, so a test or a screenshot finds every control.
        EXPECT_NE(dialog->findChild<QWidget*>("1003"), nullptr);
        auto* ok = qobject_cast<QPushButton*>(dialog->findChild<QWidget*>(QString::number(IDOK)));
        ASSERT_NE(ok, nullptr);
        EXPECT_TRUE(ok->isDefault());
        // A label with a mnemonic hands the focus to the control after it.
        for (auto* label : dialog->findChildren<QLabel*>()) {
            if (label->text() == "&Gain:") {
                EXPECT_EQ(label->buddy(), dialog->findChild<QWidget*>("1003"));
            }
        }
        EXPECT_TRUE(dv::SavePng(&d, dv::uitest::OutputPath("sample_dialog.png")));
        QImage picture = dv::RenderWindow(&d);
        EXPECT_EQ(picture.size(), QSize(330, 228));
        // The dialog face has the button-face colour.
        EXPECT_EQ(QColor(picture.pixel(320, 220)), QColor(240, 240, 240));
        dv::test::Click(d, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// A dialog without a sizing border (the sample) tells the window manager its size is fixed, the
// size its template gives it and any size the program gives it later, so that no sizing handle
// is drawn under it; one with a sizing border can be sized by the person.
TEST_F(DialogTest, OnlyADialogWithASizingBorderCanBeSizedByThePerson)
{
    // Passed to CreateIndirect directly, so it needs no registration.
    static const dv::DialogTemplate sizable = {
        IDD_SAMPLE + 1, "Sizable", 0, 0, 220, 140, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, "MS Shell Dlg",
        8, {PUSHBUTTON("Cancel", IDCANCEL, 163, 25, 50, 14)}};
    struct Case {
        const dv::DialogTemplate* t;
        bool fixed;
    };
    for (const Case& c : {Case{&kSample, true}, Case{&sizable, false}}) {
        SCOPED_TRACE(c.t->caption);
        CDialog dlg;
        ASSERT_TRUE(dlg.CreateIndirect(*c.t, nullptr));
        QWidget* w = dv::QtWidget(&dlg);
        ASSERT_NE(w, nullptr);
        // 220 x 140 dialog units at 6 x 13 pixels per 4 x 8.
        EXPECT_EQ(w->size(), QSize(330, 228));
        // Qt treats a window as fixed when its minimum and maximum both equal its size, so this
        // expression is true just for the dialog without a sizing border.
        EXPECT_EQ(w->minimumSize() == w->size() && w->maximumSize() == w->size(), c.fixed);
        CRect outer;
        dlg.GetWindowRect(&outer);
        // Growing the outer rectangle by 40 and 30 grows the client area by as much, whatever the
        // frame takes: 330 x 228 becomes 370 x 258. The fixed dialog has to move its limits along,
        // or its old maximum would hold it back.
        dlg.MoveWindow(outer.left, outer.top, outer.Width() + 40, outer.Height() + 30);
        EXPECT_EQ(w->size(), QSize(370, 258)) << "the program sizes it";
        EXPECT_EQ(w->minimumSize() == w->size() && w->maximumSize() == w->size(), c.fixed);
        dlg.DestroyWindow();
    }
}

TEST(DialogLoop, DoModalRunsARealModalLoopWithoutScripts)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope(&boxes);
    CSampleDlg dlg;
    // Something outside the dialog works it while its modal loop runs.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(dlg.IsWindowVisible());
        dv::test::SetText(dlg, IDC_COUNT, "64");
        dv::test::Click(dlg, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_count, 64);
    CSampleDlg closed;
    QTimer::singleShot(0, [&] {
        QCloseEvent close;
        QCoreApplication::sendEvent(dv::QtWidget(&closed), &close);
    });
    EXPECT_EQ(closed.DoModal(), IDCANCEL) << "closing the window is Cancel";
}

// A call put off until a modal dialog shows runs once, inside its loop with the dialog on screen,
// and not at all when the window it was left for is gone by then (the call would reach a window
// object that no longer exists).
TEST(DialogLoop, ACallWhenTheDialogShowsRunsOnceWhileItsOwnerLives)
{
    class InitDlg : public CSampleDlg {
    public:
        std::function<void()> atInit;

    protected:
        BOOL OnInitDialog() override
        {
            const BOOL focus = CSampleDlg::OnInitDialog();
            // Runs when the window and its controls exist but the dialog is not on screen yet,
            // which is the moment at which a call has to be put off.
            atInit();
            return focus;
        }
    };
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope(&boxes);
    for (const bool ownerStays : {true, false}) {
        SCOPED_TRACE(ownerStays ? "owner stays" : "owner gone");
        auto owner = std::make_unique<CSampleDlg>();
        ASSERT_TRUE(owner->CreateIndirect(kSample));
        InitDlg dlg;
        int calls = 0;
        bool shownAtTheCall = false;
        dlg.atInit = [&] {
            dv::WhenShown(dlg, *owner, [&] {
                ++calls;
                shownAtTheCall = dlg.IsWindowVisible() != FALSE;
            });
            if (!ownerStays) {
                // Comes after WhenShown has taken the call and before the dialog shows, so the
                // pending call must notice that its owner is gone.
                owner->DestroyWindow();
                owner.reset();
            }
        };
        // Well after the show: a few rounds of events inside the modal loop.
        QTimer::singleShot(50, [&] { dv::test::Click(dlg, IDOK); });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        // Another round of events after the loop, so that a call arriving late or a second time
        // would still be counted.
        dv::test::ProcessEvents();
        EXPECT_EQ(calls, ownerStays ? 1 : 0);
        EXPECT_EQ(shownAtTheCall, ownerStays);
        if (owner) owner->DestroyWindow();
    }
}

} // namespace
