// A dialog field in engineering notation as one exchange line: the value written into its edit,
// read back on OK, and a text that is no number refused with the dialog's own message and the
// focus on the field.
#include "shell/dialogkit/ElectExchange.h"
#include "tests/shell/dialogkit/DialogKitTest.h"

#include "platform/base/Services.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/TestDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr UINT IDD_ELECT = 960;
constexpr int IDC_VIN = 1001, IDC_FSW = 1002;
const char* const kVinRefused = "Vin format isn't correct.\nFix the problem and try again.";
const char* const kFswRefused = "Fsw format isn't correct.\nFix the problem and try again.";

const dv::DialogTemplate kElect = {
    IDD_ELECT, "Converter", 0, 0, 160, 70, DS_MODALFRAME | WS_POPUP | WS_CAPTION, "MS Shell Dlg", 8,
    {dv::rc::EDITTEXT(IDC_VIN, 7, 7, 80, 14, ES_AUTOHSCROLL), dv::rc::EDITTEXT(IDC_FSW, 7, 25, 80, 14, ES_AUTOHSCROLL),
     dv::rc::DEFPUSHBUTTON("OK", IDOK, 103, 49, 50, 14)}};
DV_REGISTER_DIALOG_TEMPLATE(kElect)

// Vin kept as a number; Fsw kept as the text the user typed and its number.
class CElectDlg : public CDialog {
public:
    CElectDlg() : CDialog(IDD_ELECT) {}
    double m_vin = 0.0047;
    CString m_fswText = "100 k";
    double m_fsw = 0.0;

protected:
    void DoDataExchange(CDataExchange* dx) override
    {
        CDialog::DoDataExchange(dx);
        DDX_Elect(dx, IDC_VIN, m_vin, kVinRefused);
        DDX_Elect(dx, IDC_FSW, m_fswText, m_fsw, kFswRefused);
    }
};

class ElectExchange : public ::testing::Test {
protected:
    void SetUp() override { dv::dialogkittest::EnsureGui(); }
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
    dv::ModalScripts scripts;
};

TEST_F(ElectExchange, TheEditsShowTheValuesAndOkReadsThemBack)
{
    CElectDlg dlg;
    scripts.Expect(IDD_ELECT, [&](CDialog& d) {
        EXPECT_EQ(dv::test::Text(d, IDC_VIN), CString("4.7m"));
        EXPECT_EQ(dv::test::Text(d, IDC_FSW), CString("100 k")) << "a kept text goes in as it is";
        dv::test::SetText(d, IDC_VIN, "2.2u");
        dv::test::SetText(d, IDC_FSW, "250k");
        dv::test::Click(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(boxes.log.empty());
    EXPECT_DOUBLE_EQ(dlg.m_vin, 2.2e-6);
    EXPECT_DOUBLE_EQ(dlg.m_fsw, 250e3);
    EXPECT_EQ(dlg.m_fswText, CString("250k"));
}

TEST_F(ElectExchange, ATextThatIsNoNumberIsRefusedWithTheFieldsMessageAndFocus)
{
    struct Case {
        const char* vin;
        const char* fsw;
        const char* message; // the one refusal shown: the first field that fails
        int focus;
    };
    const Case cases[] = {
        {"12 volts", "100k", kVinRefused, IDC_VIN},
        {"12", "k", kFswRefused, IDC_FSW},
        {"1..2", "x", kVinRefused, IDC_VIN},
        {"12", "3kk", kFswRefused, IDC_FSW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.vin) + " / " + c.fsw);
        boxes.log.clear();
        CElectDlg dlg;
        dlg.m_fsw = 7.0;
        scripts.Expect(IDD_ELECT, [&](CDialog& d) {
            dv::test::SetText(d, IDC_VIN, c.vin);
            dv::test::SetText(d, IDC_FSW, c.fsw);
            d.GetDlgItem(IDOK)->SetFocus();
            dv::test::Click(d, IDOK);
            EXPECT_FALSE(d.IsEnded()) << "the dialog stays open";
            ASSERT_EQ(boxes.log.size(), 1u);
            EXPECT_EQ(boxes.log[0].text, CString(c.message));
            EXPECT_EQ(boxes.log[0].type, static_cast<UINT>(MB_OK)) << "a plain box, as the dialogs' own";
            CWnd* focus = CWnd::GetFocus();
            ASSERT_NE(focus, nullptr);
            EXPECT_EQ(focus->GetDlgCtrlID(), c.focus);
            EXPECT_EQ(dlg.m_fsw, 7.0) << "a refused or unread field keeps its value";
            // Put right, the same OK closes the dialog.
            dv::test::SetText(d, IDC_VIN, "5");
            dv::test::SetText(d, IDC_FSW, "1M");
            dv::test::Click(d, IDOK);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(boxes.log.size(), 1u);
        EXPECT_DOUBLE_EQ(dlg.m_vin, 5.0);
        EXPECT_DOUBLE_EQ(dlg.m_fsw, 1e6);
    }
}

} // namespace
