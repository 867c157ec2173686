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

namespace {

constexpr UINT GM_STEP = WM_USER + 40;

class CGauge : public CWnd {};

// A gauge: a progress bar whose window text is its value; GM_STEP adds wParam and answers the
// value before.
class GaugeClass : public dv::detail::WndClassBehaviour {
public:
    QWidget* Create(DWORD style, DWORD, QWidget* parent) const override
    {
        auto* bar = new dv::detail::DvWidget<QProgressBar>(parent);
        bar->setRange(0, 100);
        bar->setOrientation((style & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
        return bar;
    }
    std::unique_ptr<CWnd> NewObject() const override { return std::make_unique<CGauge>(); }
    void SetText(dv::detail::WndLink& link, const QString& text) const override
    {
        Bar(link)->setValue(text.toInt());
    }
    bool GetText(const dv::detail::WndLink& link, CString& text) const override
    {
        text.Format("%d", Bar(link)->value());
        return true;
    }
    bool Message(dv::detail::WndLink& link, UINT message, WPARAM wParam, LPARAM, LRESULT& result) const override
    {
        if (message != GM_STEP) return false;
        result = Bar(link)->value();
        Bar(link)->setValue(Bar(link)->value() + static_cast<int>(wParam));
        return true;
    }

private:
    static QProgressBar* Bar(const dv::detail::WndLink& link) { return qobject_cast<QProgressBar*>(link.widget); }
};

DV_REGISTER_WND_CLASS("DvGauge", GaugeClass);

constexpr UINT IDD_GAUGES = 975;
constexpr int IDC_GAUGE = 1301;
constexpr int IDC_STRANGER = 1302;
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

TEST(WndClass, NamesCompareWithoutCaseAndTheFirstRegistrationStays)
{
    dv::detail::WndClassEntry again;
    again.name = "DVGAUGE";
    EXPECT_FALSE(dv::detail::RegisterWndClass(again));
    EXPECT_NE(dv::detail::BehaviourOf("dvGauge"), nullptr);
    EXPECT_FALSE(dv::detail::RegisterWndClass(dv::detail::WndClassEntry{}));
    EXPECT_EQ(dv::detail::FindWndClass("Button")->name, "Button");
}

TEST(WndClass, AnApplicationClassPaintsItsWindowsOverItsBackground)
{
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
    EXPECT_EQ(QColor(shown.pixel(20, 15)), QColor(0, 128, 128));
    panel.DestroyWindow();
}

} // namespace
