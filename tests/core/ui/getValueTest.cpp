#include "tests/TestOutput.h"
#include "core/ui/getValue.h"

#include "platform/base/Services.h"
#include "platform/ui/Render.h"
#include "platform/ui/UiApplication.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The core tests have no QApplication of their own: the dialog tests start one on first use (on
// the offscreen platform that the test environment selects); it is closed after the last test.
std::unique_ptr<dv::UiApplication>& UiApp()
{
    static std::unique_ptr<dv::UiApplication> app;
    return app;
}

class UiEnvironment : public testing::Environment {
public:
    void TearDown() override { UiApp().reset(); }
};
[[maybe_unused]] testing::Environment* const g_uiEnvironment = testing::AddGlobalTestEnvironment(new UiEnvironment);

void EnsureUi()
{
    static int argc = 1;
    static char name[] = "test_core";
    static char* argv[] = {name, nullptr};
    // Another test of this program may have started one already; there can be only one.
    if (!UiApp() && !QCoreApplication::instance()) UiApp() = std::make_unique<dv::UiApplication>(argc, argv, dv::UiApplication::Services::Headless);
}

CString OutputPath(const char* name)
{
    return CString(dv::testing::TestOutputFolder("core") + "/" + name);
}

// Types a text into the value edit and clicks OK; answers whether the dialog closed.
bool TryValue(CDialog& d, const char* text)
{
    d.SetDlgItemText(CgetValue::IDC_VALUE_EDIT, text);
    d.SendDlgItemMessage(IDOK, BM_CLICK);
    return d.IsEnded() != FALSE;
}

// The dialog as the plant dialog uses it for the bias voltage, between 3 and 1000.
struct VccDialog {
    VccDialog()
    {
        EnsureUi();
        dlg.m_min = 3.0;
        dlg.m_max = 1000.0;
        dlg.m_label = "Vcc(V)";
        dlg.m_caption = "Vcc (operational amplifier bias voltage)";
        dlg.m_value = "12";
    }
    CgetValue dlg;
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
    dv::ModalScripts scripts;
};

TEST(getValue, RefusesValuesOutsideTheBoundsAndAcceptsOneInside)
{
    VccDialog v;
    v.scripts.Expect(CgetValue::IDD, [&](CDialog& d) {
        CString text;
        d.GetDlgItemText(CgetValue::IDC_VALUE_LABEL, text);
        EXPECT_EQ(text, "Vcc(V)");
        d.GetWindowText(text);
        EXPECT_EQ(text, "Vcc (operational amplifier bias voltage)");
        d.GetDlgItemText(CgetValue::IDC_VALUE_EDIT, text);
        EXPECT_EQ(text, "12");
        EXPECT_TRUE(dv::SavePng(&d, OutputPath("getvalue.png")));

        EXPECT_FALSE(TryValue(d, "2.5"));
        EXPECT_FALSE(TryValue(d, "1.5k"));
        EXPECT_FALSE(TryValue(d, "12 volts"));
        CWnd* focus = CWnd::GetFocus();
        EXPECT_TRUE(focus && focus->GetDlgCtrlID() == CgetValue::IDC_VALUE_EDIT) << "a text refused keeps the focus";
        EXPECT_FALSE(TryValue(d, ""));
        EXPECT_TRUE(TryValue(d, "1k"));
    });
    EXPECT_EQ(v.dlg.DoModal(), IDOK);
    EXPECT_TRUE(v.scripts.Problems().empty());
    EXPECT_EQ(v.dlg.m_value, "1k");

    const std::vector<std::string> expected = {
        "Value just introduced (2.5) should be greater than 3",
        "Value just introduced (1.5k) should be less than 1k", // as typed and as the edit shows the bound
        // The format refusals name the field.
        "Value just introduced hasn't a correct format\n\nField: Vcc(V)",
        "Value just introduced hasn't a correct format\n\nField: Vcc(V)",
    };
    ASSERT_EQ(v.boxes.log.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(v.boxes.log[i].text.str(), expected[i]);
        EXPECT_EQ(v.boxes.log[i].type, static_cast<UINT>(MB_OK)); // plain boxes, no icon
    }
}

TEST(getValue, BoundsThemselvesAreAccepted)
{
    for (const char* text : {"3", "1000", "1 k"}) {
        SCOPED_TRACE(text);
        VccDialog v;
        v.scripts.Add([&](CDialog& d) { EXPECT_TRUE(TryValue(d, text)); });
        EXPECT_EQ(v.dlg.DoModal(), IDOK);
        EXPECT_EQ(v.dlg.m_value, text);
        EXPECT_TRUE(v.boxes.log.empty());
    }
}

TEST(getValue, CancelClosesWithoutAnyCheck)
{
    VccDialog v;
    v.scripts.Add([&](CDialog& d) {
        d.SetDlgItemText(CgetValue::IDC_VALUE_EDIT, "not a number");
        d.SendDlgItemMessage(IDCANCEL, BM_CLICK);
    });
    EXPECT_EQ(v.dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(v.boxes.log.empty());
    EXPECT_TRUE(v.scripts.Problems().empty());
}

} // namespace
