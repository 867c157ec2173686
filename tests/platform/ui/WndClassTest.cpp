// A control kind registered from outside the layer: its factory and behaviour serve a control
// of a dialog template that names the class.
#include "platform/ui/Dialog.h"
#include "platform/ui/GdiObject.h"
#include "platform/ui/Render.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/WndClass.h"
#include <gtest/gtest.h>
#include <QColor>
#include <QImage>
#include <QProgressBar>

#include <utility>
#include <vector>

namespace {

// Registers a progress-bar control kind under a class name and drives it through dialogs, to show
// that creation, text, messages and simulated user actions all end in the kind's behaviour object.
// That object holds no state: its hooks reach the bar through the link passed in, and the bar's
// value is the gauge's whole state. A user action sets the value and then notifies the parent,
// which a recording dialog collects. The scripts run while DoModal is active and finish by
// clicking OK, which ends it. The last two tests cover the registry's rules for names and a window
// class that paints its own background.
constexpr UINT GM_STEP = WM_USER + 40;
// The gauge's notifications to its parent.
constexpr UINT GN_TYPED = 0x301, GN_CLICKED = 0x302, GN_CHOSEN = 0x303, GN_DRAGGED = 0x304;

// Adds nothing to CWnd; the distinct type lets a dynamic_cast prove that the dialog holds the
// object from NewObject.
class CGauge : public CWnd {};

// A gauge: a progress bar whose window text is its value; GM_STEP adds wParam and answers the
// value before.
class GaugeClass : public dv::detail::WndClassBehaviour {
public:
    QWidget* Create(DWORD style, DWORD, QWidget* parent) const override
    {
        auto* bar = new dv::detail::DvWidget<QProgressBar>(parent);
        // QProgressBar ignores a value outside its range instead of clamping it: with 95 shown, a
        // request for 105 leaves 95.
        bar->setRange(0, 100);
        bar->setOrientation((style & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
        return bar;
    }
    std::unique_ptr<CWnd> NewObject() const override { return std::make_unique<CGauge>(); }
    // toInt gives 0 for text that is not a number, so such text sets the gauge to 0. Unlike
    // TypeText, this path sends no notification.
    void SetText(dv::detail::WndLink& link, const QString& text) const override
    {
        Bar(link)->setValue(text.toInt());
    }
    // The text is made from the bar on each call, so it also follows changes made by GM_STEP or by
    // a user action.
    bool GetText(const dv::detail::WndLink& link, CString& text) const override
    {
        text.Format("%d", Bar(link)->value());
        return true;
    }
    bool Message(dv::detail::WndLink& link, UINT message, WPARAM wParam, LPARAM, LRESULT& result) const override
    {
        // False means the message was not handled here, and result is left untouched.
        if (message != GM_STEP) return false;
        // The answer must be read before the bar moves: at 30 with wParam 5 the result is 30 and
        // the bar then shows 35.
        result = Bar(link)->value();
        Bar(link)->setValue(Bar(link)->value() + static_cast<int>(wParam));
        return true;
    }


    // What a person does to a gauge: typing sets the value, a click adds ten, the items are the
    // tens ("0", "10" ... "100") and dragging moves the value. Each tells the parent.
    bool TypeText(dv::detail::WndLink& link, const QString& text) const override
    {
        return Set(link, text.toInt(), GN_TYPED);
    }
    bool Click(dv::detail::WndLink& link) const override { return Set(link, Bar(link)->value() + 10, GN_CLICKED); }
    // Index 8 sets 80. The range test comes first, so index 11 returns false with neither a new
    // value nor a notification.
    bool ChooseItem(dv::detail::WndLink& link, int index) const override
    {
        return index >= 0 && index <= 10 && Set(link, index * 10, GN_CHOSEN);
    }
    // The inverse of ChooseItem: "80" gives 8, "85" gives -1. Without ok, text such as "abc" would
    // read as 0 and pass for the first item.
    int ItemIndex(const dv::detail::WndLink&, const QString& text) const override
    {
        bool ok = false;
        int v = text.toInt(&ok);
        return ok && v % 10 == 0 && v >= 0 && v <= 100 ? v / 10 : -1;
    }
    bool DragTo(dv::detail::WndLink& link, int position) const override { return Set(link, position, GN_DRAGGED); }

private:
    // Gives null for any other widget type, and callers use the result untested, so the link must
    // hold the widget that Create made.
    static QProgressBar* Bar(const dv::detail::WndLink& link) { return qobject_cast<QProgressBar*>(link.widget); }
    // The value is set before the parent is told, so a parent that reads the gauge while handling
    // the code sees the new value.
    static bool Set(dv::detail::WndLink& link, int value, UINT code)
    {
        Bar(link)->setValue(value);
        dv::detail::NotifyParent(link.widget, code);
        return true;
    }
};

DV_REGISTER_WND_CLASS("DvGauge", GaugeClass);

constexpr UINT IDD_GAUGES = 975;
constexpr int IDC_GAUGE = 1301;
constexpr int IDC_STRANGER = 1302;
// The gauge is spelled in another case than its registration, and its text "30" becomes its first
// value.
const dv::DialogTemplate kGauges = {
    IDD_GAUGES, "Gauges", 0, 0, 120, 80, WS_POPUP | WS_CAPTION, "MS Shell Dlg", 8,
    {dv::rc::CONTROL("30", IDC_GAUGE, "dvgauge", PBS_VERTICAL, 7, 7, 10, 50),
     dv::rc::CONTROL("", IDC_STRANGER, "NoSuchClass", 0, 30, 7, 20, 20),
     dv::rc::DEFPUSHBUTTON("OK", IDOK, 63, 60, 50, 14)}};
DV_REGISTER_DIALOG_TEMPLATE(kGauges)

TEST(WndClass, AKindRegisteredOutsideTheLayerServesATemplateControl)
{
    dv::ModalScripts scripts;
    CDialog dlg(IDD_GAUGES);
    scripts.Add([&](CDialog& d) {
        CWnd* gauge = d.GetDlgItem(IDC_GAUGE);
        EXPECT_NE(dynamic_cast<CGauge*>(gauge), nullptr) << "the kind's own object";
        auto* bar = qobject_cast<QProgressBar*>(dv::test::Control(d, IDC_GAUGE));
        ASSERT_NE(bar, nullptr) << "the kind's own widget";
        EXPECT_EQ(bar->orientation(), Qt::Vertical) << "made with the template's style";
        EXPECT_EQ(bar->value(), 30) << "the template's text went through the kind";
        EXPECT_EQ(gauge->SendMessage(GM_STEP, 5), 30);
        CString text;
        gauge->GetWindowText(text);
        EXPECT_EQ(text, "35");
        gauge->SetWindowText("70");
        EXPECT_EQ(bar->value(), 70);
        // GM_STEP has a meaning only for the gauge; the button leaves it unhandled and the answer
        // is 0.
        EXPECT_EQ(d.GetDlgItem(IDOK)->SendMessage(GM_STEP, 5), 0) << "a button does not know the gauge's message";

        // A class no one registered still gives a window, which keeps its text.
        CWnd* stranger = d.GetDlgItem(IDC_STRANGER);
        ASSERT_NE(stranger, nullptr);
        stranger->SetWindowText("kept");
        stranger->GetWindowText(text);
        EXPECT_EQ(text, "kept");
        dv::test::Click(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

// Records the notifications of the dialog's controls.
class CGaugesDlg : public CDialog {
public:
    CGaugesDlg() : CDialog(IDD_GAUGES) {}
    std::vector<std::pair<int, UINT>> seen;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The low word is the control's id and the high word its notification code. The filter
        // keeps the OK click out of the record, while the base call below still lets OK close the
        // dialog.
        if (LOWORD(wParam) == IDC_GAUGE) seen.emplace_back(LOWORD(wParam), HIWORD(wParam));
        return CDialog::OnCommand(wParam, lParam);
    }
};

TEST(WndClass, TheTestDriverWorksAKindThroughItsBehaviour)
{
    dv::ModalScripts scripts;
    CGaugesDlg dlg;
    scripts.Add([&](CDialog& d) {
        auto* bar = qobject_cast<QProgressBar*>(dv::test::Control(d, IDC_GAUGE));
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(dv::test::SetText(d, IDC_GAUGE, "42"));
        EXPECT_EQ(bar->value(), 42);
        EXPECT_TRUE(dv::test::Click(d, IDC_GAUGE));
        EXPECT_EQ(bar->value(), 52);
        EXPECT_TRUE(dv::test::Choose(d, IDC_GAUGE, CString("80")));
        EXPECT_EQ(bar->value(), 80);
        EXPECT_FALSE(dv::test::Choose(d, IDC_GAUGE, CString("85"))) << "no such item";
        EXPECT_FALSE(dv::test::Choose(d, IDC_GAUGE, 11));
        EXPECT_TRUE(dv::test::MoveSlider(d, IDC_GAUGE, 7));
        EXPECT_EQ(bar->value(), 7);
        // Four entries for six actions: the two refused choices, "85" and index 11, must not
        // notify.
        const std::vector<std::pair<int, UINT>> expected = {
            {IDC_GAUGE, GN_TYPED}, {IDC_GAUGE, GN_CLICKED}, {IDC_GAUGE, GN_CHOSEN}, {IDC_GAUGE, GN_DRAGGED}};
        EXPECT_EQ(dlg.seen, expected) << "each action reached the dialog as the kind's notification";

        // A disabled control takes nothing; a kind without the hooks (the unknown class) neither.
        d.GetDlgItem(IDC_GAUGE)->EnableWindow(FALSE);
        EXPECT_FALSE(dv::test::Click(d, IDC_GAUGE));
        EXPECT_FALSE(dv::test::SetText(d, IDC_GAUGE, "1"));
        EXPECT_EQ(bar->value(), 7);
        // The template gives this control no visible style; showing it leaves the missing hooks as
        // the reason for the refusals.
        d.GetDlgItem(IDC_STRANGER)->ShowWindow(SW_SHOW);
        EXPECT_FALSE(dv::test::Click(d, IDC_STRANGER));
        EXPECT_FALSE(dv::test::SetText(d, IDC_STRANGER, "1"));
        dv::test::Click(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST(WndClass, NamesCompareWithoutCaseAndTheFirstRegistrationStays)
{
    // Only the name is filled in, in capitals; that alone clashes with "DvGauge", and the gauge's
    // behaviour must still be found afterwards.
    dv::detail::WndClassEntry again;
    again.name = "DVGAUGE";
    EXPECT_FALSE(dv::detail::RegisterWndClass(again));
    EXPECT_NE(dv::detail::BehaviourOf("dvGauge"), nullptr);
    EXPECT_FALSE(dv::detail::RegisterWndClass(dv::detail::WndClassEntry{}));
    EXPECT_EQ(dv::detail::FindWndClass("Button")->name, "Button");
}

TEST(WndClass, AnApplicationClassPaintsItsWindowsOverItsBackground)
{
    // Declared before the panel, so the brush outlives the window that is painted with it.
    CBrush teal(RGB(0, 128, 128));
    WNDCLASS wc;
    wc.lpszClassName = "DvTestPanel";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(teal.m_hObject);
    EXPECT_NE(RegisterClass(&wc), 0);
    EXPECT_EQ(RegisterClass(&wc), 0) << "a name is registered once";
    wc.lpszClassName = "BUTTON";
    EXPECT_EQ(RegisterClass(&wc), 0) << "nor may it take a control kind's name";

    CWnd panel;
    ASSERT_TRUE(panel.CreateEx(0, "dvtestpanel", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 40, 30), nullptr, 0));
    QImage shown = dv::RenderWindow(&panel);
    // The middle of the 40 by 30 window, where only the class background can give this colour.
    EXPECT_EQ(QColor(shown.pixel(20, 15)), QColor(0, 128, 128));
    panel.DestroyWindow();
}

} // namespace
