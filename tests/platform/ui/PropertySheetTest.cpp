/*
 * Runs a property sheet of two pages under scripts and checks when an edit reaches the shared
 * Settings. Each page copies its starting value in its constructor, exchanges that copy with its
 * control, and writes it back in OnApply. A notification from the control marks the page modified,
 * which enables Apply; Apply or OK then calls OnApply on modified pages, while Cancel leaves
 * Settings as they were. A page is validated before it is left, so bad input holds the sheet on
 * its tab. The scripts run inside DoModal and end it by clicking OK or Cancel.
 */
#include "platform/base/Services.h"
#include "platform/ui/CommonControls.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/Render.h"
#include "platform/ui/TestDriver.h"
#include "tests/platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

namespace {

constexpr UINT IDD_RANGE_PAGE = 940, IDD_LAYOUT_PAGE = 941;
constexpr int IDC_MINIMUM = 1941, IDC_ORGANIZE = 1942;

using namespace dv::rc;

const dv::DialogTemplate kRangePage = {
    IDD_RANGE_PAGE, "Range", 0, 0, 200, 80, WS_CHILD | WS_CAPTION, "MS Shell Dlg", 8,
    {
        LTEXT("&Minimum (Hz)", IDC_STATIC, 7, 9, 60, 8),
        EDITTEXT(IDC_MINIMUM, 70, 7, 80, 14, ES_AUTOHSCROLL),
    }};
DV_REGISTER_DIALOG_TEMPLATE(kRangePage)

const dv::DialogTemplate kLayoutPage = {
    IDD_LAYOUT_PAGE, "Layout", 0, 0, 180, 60, WS_CHILD | WS_CAPTION, "MS Shell Dlg", 8,
    {
        AUTOCHECKBOX("&Organize after loading", IDC_ORGANIZE, 7, 7, 120, 10),
    }};
DV_REGISTER_DIALOG_TEMPLATE(kLayoutPage)

// What the pages change when applied.
struct Settings {
    double minimum = 1.0;
    int organize = 0;
};

// Keeps a reference to the Settings, which must outlive the page, and edits its own copy in
// m_minimum, so that typing alone changes nothing outside.
class RangePage : public CPropertyPage {
public:
    explicit RangePage(Settings& s) : CPropertyPage(IDD_RANGE_PAGE), m_settings(s), m_minimum(s.minimum) {}
    void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, IDC_MINIMUM, m_minimum); }
    BOOL OnApply() override
    {
        ++applied;
        // Reads the member, not the edit box: the sheet has the page exchange its data before it
        // calls OnApply, so m_minimum already holds the validated text.
        m_settings.minimum = m_minimum;
        return CPropertyPage::OnApply();
    }
    BOOL OnSetActive() override
    {
        ++activated;
        return CPropertyPage::OnSetActive();
    }
    // SetModified without an argument means TRUE. Without this call the sheet would not enable
    // Apply, nor call OnApply on OK.
    void OnEdited() { SetModified(); }
    int applied = 0;
    int activated = 0;

private:
    Settings& m_settings;
    double m_minimum;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RangePage, CPropertyPage)
    ON_EN_CHANGE(IDC_MINIMUM, &RangePage::OnEdited)
END_MESSAGE_MAP()

class LayoutPage : public CPropertyPage {
public:
    explicit LayoutPage(Settings& s) : CPropertyPage(IDD_LAYOUT_PAGE), m_settings(s), m_organize(s.organize) {}
    void DoDataExchange(CDataExchange* dx) override { DDX_Check(dx, IDC_ORGANIZE, m_organize); }
    BOOL OnApply() override
    {
        ++applied;
        m_settings.organize = m_organize;
        return CPropertyPage::OnApply();
    }
    void OnClicked() { SetModified(); }
    int applied = 0;

private:
    Settings& m_settings;
    int m_organize;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(LayoutPage, CPropertyPage)
    ON_BN_CLICKED(IDC_ORGANIZE, &LayoutPage::OnClicked)
END_MESSAGE_MAP()

struct SheetFixture : ::testing::Test {
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
    dv::ModalScripts scripts;
    // The order of these members matters: the pages read settings while they are constructed and
    // keep references to it, and the sheet holds pointers to the pages. Destruction runs the other
    // way, so the sheet goes first.
    Settings settings;
    RangePage range{settings};
    LayoutPage layout{settings};
    CPropertySheet sheet{"Settings"};

    void SetUp() override
    {
        // The order of the AddPage calls gives the tab numbers the tests use: range is 0, layout
        // is 1.
        sheet.AddPage(&range);
        sheet.AddPage(&layout);
    }
};

TEST_F(SheetFixture, ApplyRunsOnApplyOfTheModifiedPageOnly)
{
    scripts.Add([&](CDialog& d) {
        CString title;
        d.GetWindowText(title);
        EXPECT_EQ(title, "Settings");
        EXPECT_EQ(sheet.GetActivePage(), &range);
        // Opening the sheet activates its first page once; coming back from the second tab below
        // makes it 2.
        EXPECT_EQ(range.activated, 1);
        EXPECT_FALSE(dv::test::IsEnabled(d, ID_APPLY_NOW)); // nothing changed yet
        // Visit the second page so that it exists, then come back and edit the first.
        EXPECT_TRUE(dv::test::SelectTab(d, AFX_IDC_TAB_CONTROL, 1));
        EXPECT_EQ(sheet.GetActivePage(), &layout);
        EXPECT_TRUE(dv::test::SelectTab(d, AFX_IDC_TAB_CONTROL, 0));
        EXPECT_EQ(range.activated, 2);
        // The edit box is a child of the page, not of the sheet, so range is passed here, while
        // Apply and the tabs are reached through d.
        EXPECT_TRUE(dv::test::SetText(range, IDC_MINIMUM, "25"));
        EXPECT_TRUE(dv::test::IsEnabled(d, ID_APPLY_NOW));
        EXPECT_TRUE(dv::test::Click(d, ID_APPLY_NOW));
        EXPECT_EQ(range.applied, 1);
        EXPECT_EQ(layout.applied, 0);
        EXPECT_DOUBLE_EQ(settings.minimum, 25.0);
        EXPECT_FALSE(dv::test::IsEnabled(d, ID_APPLY_NOW));
        EXPECT_FALSE(d.IsEnded());
        // OK with nothing modified since applies nothing again.
        EXPECT_TRUE(dv::test::Click(d, IDOK));
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(range.applied, 1);
    EXPECT_EQ(layout.applied, 0);
    EXPECT_TRUE(scripts.Problems().empty());
}

TEST_F(SheetFixture, OkAppliesEveryModifiedPageInTabOrder)
{
    scripts.Add([&](CDialog& d) {
        // Changing the tab moves 3 into m_minimum, but the page stays marked as modified. OK
        // therefore applies it as well, although only the second page is in view by then.
        dv::test::SetText(range, IDC_MINIMUM, "3");
        dv::test::SelectTab(d, AFX_IDC_TAB_CONTROL, 1);
        dv::test::Tick(layout, IDC_ORGANIZE);
        dv::test::Click(d, IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(range.applied, 1);
    EXPECT_EQ(layout.applied, 1);
    EXPECT_DOUBLE_EQ(settings.minimum, 3.0);
    EXPECT_EQ(settings.organize, 1);
}

TEST_F(SheetFixture, APageWithBadDataKeepsTheTabAndTheFocus)
{
    scripts.Add([&](CDialog& d) {
        // The comma makes the text no number, so the exchange that runs on leaving the page fails,
        // and with it the change of tab.
        dv::test::SetText(range, IDC_MINIMUM, "12,5");
        EXPECT_FALSE(dv::test::SelectTab(d, AFX_IDC_TAB_CONTROL, 1));
        EXPECT_EQ(sheet.GetActivePage(), &range);
        EXPECT_EQ(sheet.GetTabControl()->GetCurSel(), 0);
        ASSERT_EQ(boxes.log.size(), 1u);
        // The name after "Field:" is the text of the label in front of the edit box, without its
        // &.
        EXPECT_EQ(boxes.log.back().text, "Please enter a number.\n\nField: Minimum (Hz)");
        EXPECT_EQ(QApplication::focusWidget(), dv::test::Control(range, IDC_MINIMUM));
        // Changing the page from code goes through the same validation as a click on the tab.
        EXPECT_FALSE(sheet.SetActivePage(1));
        // OK is refused the same way and applies nothing.
        dv::test::Click(d, IDOK);
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(range.applied, 0);
        EXPECT_EQ(QApplication::focusWidget(), dv::test::Control(range, IDC_MINIMUM));
        dv::test::SetText(range, IDC_MINIMUM, "12.5");
        EXPECT_TRUE(dv::test::SelectTab(d, AFX_IDC_TAB_CONTROL, 1));
        EXPECT_EQ(sheet.GetActivePage(), &layout);
        EXPECT_TRUE(dv::SavePng(&d, dv::uitest::OutputPath("property_sheet.png")));
        dv::test::Click(d, IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_DOUBLE_EQ(settings.minimum, 12.5);
}

TEST_F(SheetFixture, CancelChangesNothing)
{
    scripts.Add([&](CDialog& d) {
        dv::test::SetText(range, IDC_MINIMUM, "7");
        dv::test::SelectTab(d, AFX_IDC_TAB_CONTROL, 1);
        dv::test::Tick(layout, IDC_ORGANIZE);
        // Shows that edits were pending, so the unchanged Settings below are the work of Cancel.
        // The 7 got no further than the page's own copy, and minimum is still 1.0.
        EXPECT_TRUE(dv::test::IsEnabled(d, ID_APPLY_NOW));
        dv::test::Click(d, IDCANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(range.applied, 0);
    EXPECT_EQ(layout.applied, 0);
    EXPECT_DOUBLE_EQ(settings.minimum, 1.0);
    EXPECT_EQ(settings.organize, 0);
}

TEST_F(SheetFixture, StartsOnTheChosenPage)
{
    // There is no window yet, so this call only chooses the page that DoModal opens with.
    EXPECT_TRUE(sheet.SetActivePage(&layout));
    scripts.Add([&](CDialog& d) {
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        EXPECT_EQ(sheet.GetTabControl()->GetCurSel(), 1);
        EXPECT_TRUE(dv::test::IsVisible(layout, IDC_ORGANIZE));
        // The window of a page is made when the page is first activated. Code that reaches for a
        // page's controls has to visit its tab first.
        EXPECT_EQ(range.m_hWnd, nullptr); // never shown, never made
        dv::test::Click(d, IDCANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // The page's window goes with the sheet and its handle is null again, while the page object
    // lives on in the fixture.
    EXPECT_EQ(layout.m_hWnd, nullptr);
}

} // namespace
