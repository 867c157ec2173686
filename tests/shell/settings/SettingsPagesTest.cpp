// The Settings sheet of a design document: the frequency-range repairs with their messages, what
// OK, Cancel and Set defaults leave in the settings file, and that the open design keeps its range.
#include "tests/document/UserFolders.h"
#include "tests/shell/app/ShellAppFixture.h"

#include "document/CtrolDoc.h"
#include "shell/app/DesignHost.h"
#include "shell/settings/MultiMonitor.h"
#include "shell/settings/ProPagFrecRange.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/TestDriver.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

TEST(FrequencyRangePage, RepairsWhatItCannotTakeAndSaysSo)
{
    struct Case {
        const char* minimum;
        const char* maximum;
        std::vector<const char*> messages;
        const char* repairedMinimum;
        const char* repairedMaximum;
    };
    const Case cases[] = {
        {"0.0001", "1e11", {}, "0.0001", "1e11"},
        {"abc", "999000",
         {"Minimum frequency format is not correct.\nThe value introduced was abc. It will be replaced by 1"}, "1",
         "999000"},
        {"1", "x",
         {"Maximum frequency format is not correct.\nThe value introduced was x. It will be replaced by 999k"}, "1",
         "999k"},
        {"0.00001", "999000",
         {"Minimum frequency (Hz) should be between 100u and 100G.\nThe value introduced was 10u. It will be "
          "replaced by 1"},
         "1", "999000"},
        {"1", "2e11",
         {"Maximum frequency (Hz) should be between 100u and 100G.\nThe value introduced was 200G. It will be "
          "replaced by 999k"},
         "1", "999k"},
        {"2k", "1k",
         {"Maximum frequency should be greater than minimum one, but... \nMinimum frequency = 2k and \nMaximum "
          "frequency = 1k, \nSo they will be replaced by 1 and 999k respectively"},
         "1", "999k"},
        {"1k", "1k",
         {"Maximum frequency should be greater than minimum one, but... \nMinimum frequency = 1k and \nMaximum "
          "frequency = 1k, \nSo they will be replaced by 1 and 999k respectively"},
         "1", "999k"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.minimum) + " " + c.maximum);
        dv::ScriptedMessageBoxes boxes;
        dv::MessageBoxScope scope(&boxes);
        CString minimum = c.minimum;
        CString maximum = c.maximum;
        EXPECT_EQ(CProPagFrecRange::ValidateRange(minimum, maximum), c.messages.empty());
        ASSERT_EQ(boxes.log.size(), c.messages.size());
        for (size_t i = 0; i < c.messages.size(); ++i) {
            EXPECT_EQ(boxes.log[i].text, CString(c.messages[i]));
            // An OK button and no icon.
            EXPECT_EQ(boxes.log[i].type, static_cast<UINT>(MB_OK));
        }
        EXPECT_EQ(minimum, CString(c.repairedMinimum));
        EXPECT_EQ(maximum, CString(c.repairedMaximum));
    }
}

class SettingsSheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        shelltest::EnsureGui();
        AttachDesignHost(doc);
        // The file another design window saved: 3 Hz to 30 kHz, re-arranging after changes only.
        CCtrolDoc writer;
        writer.m_defaultFmin = 3;
        writer.m_defaultFmax = 30000;
        SetOrganizeOptions(0, 1);
        writer.SaveSettings();
        SetOrganizeOptions(1, 1);
        // The open design's own range.
        doc.m_outerRecord.m_dat.fmin = 7;
        doc.m_outerRecord.m_dat.fmax = 70000;
    }
    void TearDown() override { SetOrganizeOptions(1, 1); }

    static void SetOrganizeOptions(int load, int change)
    {
        SetOrganizeOnLoad(load);
        SetOrganizeOnChange(change);
    }
    static std::vector<char> FileBytes()
    {
        std::ifstream in(CCtrolDoc::SettingsFilePath().c_str(), std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    }
    // What a document made now reads from the file.
    struct Saved {
        double fmin, fmax;
        int load, change;
        bool operator==(const Saved&) const = default;
    };
    static Saved Read()
    {
        CCtrolDoc reader;
        reader.ReadSettings();
        return {reader.m_defaultFmin, reader.m_defaultFmax, GetOrganizeOnLoad(), GetOrganizeOnChange()};
    }

    TempUserFolders folders;
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
    dv::ModalScripts scripts;
    CCtrolDoc doc;
};

TEST_F(SettingsSheet, ThePagesShowTheFileAndCancelChangesNothing)
{
    const std::vector<char> before = FileBytes();
    CString caption, minimum, maximum;
    bool afterLoading = true, afterChanges = false;
    scripts.Add([&](CDialog& d) {
        auto& sheet = static_cast<CPropertySheet&>(d);
        d.GetWindowText(caption);
        minimum = dv::test::Text(*sheet.GetPage(0), CProPagFrecRange::IDC_MINIMUM);
        maximum = dv::test::Text(*sheet.GetPage(0), CProPagFrecRange::IDC_MAXIMUM);
        dv::test::SelectTab(d, AFX_IDC_TAB_CONTROL, 1);
        afterLoading = dv::test::IsChecked(*sheet.GetPage(1), CMultiMonitor::IDC_AFTER_LOADING);
        afterChanges = dv::test::IsChecked(*sheet.GetPage(1), CMultiMonitor::IDC_AFTER_CHANGES);
        dv::test::SetText(*sheet.GetPage(0), CProPagFrecRange::IDC_MINIMUM, "5");
        dv::test::Click(d, IDCANCEL);
    });
    doc.OnSettings();
    EXPECT_TRUE(scripts.Problems().empty());
    EXPECT_EQ(caption, CString("Settings"));
    EXPECT_EQ(minimum, CString("3"));
    EXPECT_EQ(maximum, CString("30k"));
    EXPECT_FALSE(afterLoading);
    EXPECT_TRUE(afterChanges);
    EXPECT_EQ(FileBytes(), before);
    // Opening the sheet leaves the open design's range alone.
    EXPECT_EQ(doc.m_outerRecord.m_dat.fmin, 7);
    EXPECT_EQ(doc.m_outerRecord.m_dat.fmax, 70000);
    EXPECT_TRUE(boxes.log.empty());
}

TEST_F(SettingsSheet, OkSavesWhatThePagesHoldRepairedFirst)
{
    struct Case {
        const char* name;
        std::function<void(CPropertySheet&)> work;
        Saved saved;
        size_t messages;
    };
    const Case cases[] = {
        {"a range in the wrong order",
         [](CPropertySheet& s) {
             dv::test::SetText(*s.GetPage(0), CProPagFrecRange::IDC_MINIMUM, "2k");
             dv::test::SetText(*s.GetPage(0), CProPagFrecRange::IDC_MAXIMUM, "1k");
         },
         {1, 999000, 0, 1}, 1},
        {"a minimum that is not a number",
         [](CPropertySheet& s) { dv::test::SetText(*s.GetPage(0), CProPagFrecRange::IDC_MINIMUM, "abc"); },
         {1, 30000, 0, 1}, 1},
        {"both pages set to their defaults",
         [](CPropertySheet& s) {
             dv::test::Click(*s.GetPage(0), CProPagFrecRange::IDC_SET_DEFAULTS);
             dv::test::SelectTab(s, AFX_IDC_TAB_CONTROL, 1);
             dv::test::Click(*s.GetPage(1), CMultiMonitor::IDC_SET_DEFAULTS);
         },
         {1, 999000, 1, 0}, 0},
        {"the layout boxes clicked",
         [](CPropertySheet& s) {
             dv::test::SelectTab(s, AFX_IDC_TAB_CONTROL, 1);
             dv::test::Tick(*s.GetPage(1), CMultiMonitor::IDC_AFTER_LOADING, true);
             dv::test::Tick(*s.GetPage(1), CMultiMonitor::IDC_AFTER_CHANGES, false);
         },
         {3, 30000, 1, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        boxes.log.clear();
        scripts.Add([&](CDialog& d) {
            c.work(static_cast<CPropertySheet&>(d));
            dv::test::Click(d, IDOK);
        });
        doc.OnSettings();
        EXPECT_EQ(boxes.log.size(), c.messages);
        EXPECT_EQ(Read(), c.saved);
        // The new range is for the designs made from now on.
        EXPECT_EQ(doc.m_outerRecord.m_dat.fmin, 7);
    }
    EXPECT_TRUE(scripts.Problems().empty());
}

} // namespace
