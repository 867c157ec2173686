// The start dialogs, the generic-topology pickers, the About box and the quick help: the codes
// their buttons answer, their do-not-open state files, their placement and their texts.
#include "tests/HelpFolderFixture.h"
#include "tests/document/UserFolders.h"
#include "tests/shell/app/ShellAppFixture.h"

#include "shell/app/AppResources.h"
#include "shell/app/DesignHost.h"
#include "core/AppState.h"
#include "shell/startdlg/AboutDlg.h"
#include "shell/startdlg/ImportTrafunct.h"
#include "shell/startdlg/InitialDlg.h"
#include "shell/startdlg/QuickHelpDlg.h"
#include "shell/startdlg/WhatIsNewDlg.h"

#include "platform/base/Network.h"
#include "platform/base/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/TestDriver.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
}

class StartDialogs : public ::testing::Test {
protected:
    void SetUp() override { shelltest::EnsureGui(); }
    std::string State(const char* name) const { return folders.ConfigDir() + "/" + name; }

    TempUserFolders folders;
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
    dv::RecordingHelpViewer help;
    dv::HelpScope helpScope{&help};
    dv::ModalScripts scripts;
};

TEST_F(StartDialogs, EachChoiceButtonAnswersItsCodeAndCloseCancels)
{
    const std::pair<int, int> kButtons[] = {{1589, 14}, {1286, 1},  {1713, 8},  {1408, 2}, {1409, 3},  {1411, 5},
                                            {1410, 4},  {1742, 12}, {1660, 9},  {1719, 10}, {1474, 7}, {1412, 6}};
    for (const auto& [button, code] : kButtons) {
        SCOPED_TRACE(button);
        scripts.Expect(CInitialDlg::IDD, [button = button](CDialog& d) { dv::test::Click(d, button); });
        CInitialDlg dialog;
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.m_choice, code);
    }
    scripts.Expect(CInitialDlg::IDD, [](CDialog& d) { dv::test::Click(d, CInitialDlg::IDC_CLOSE); });
    CInitialDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.m_choice, -1);
    EXPECT_TRUE(scripts.Problems().empty());
    EXPECT_EQ(CString(dialog.GetTemplate()->caption), CString("Initial dialog"));
}

// The pictures are files of the data folder, registered by number when the program starts.
TEST_F(StartDialogs, EveryChoiceButtonShowsItsPicture)
{
    dv::shell::RegisterShellResources();
    scripts.Expect(CInitialDlg::IDD, [](CDialog& d) {
        for (const CInitialDlg::Choice& c : CInitialDlg::kChoices) {
            auto* button = static_cast<CButton*>(d.GetDlgItem(c.buttonId));
            ASSERT_NE(button, nullptr) << c.buttonId;
            EXPECT_NE(button->GetBitmap(), nullptr) << c.buttonId << " picture " << c.bitmapId;
        }
        dv::test::Click(d, CInitialDlg::IDC_CLOSE);
    });
    CInitialDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(scripts.Problems().empty());
}

// What each state file makes of the next start, for both dialogs.
TEST_F(StartDialogs, OnlyAStoredOneKeepsADialogFromOpening)
{
    struct Case {
        const char* name;
        std::optional<Bytes> file;
        bool opens;
    };
    const Case cases[] = {
        {"no file", std::nullopt, true},
        {"two", Bytes{2, 0, 0, 0}, true},
        {"too short to hold the flag", Bytes{1, 0}, true},
        {"one", Bytes{1, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {CInitialDlg::kStateFileName, CWhatIsNewDlg::kStateFileName}) {
            std::filesystem::remove(State(name));
            if (c.file) WriteBytes(State(name), *c.file);
        }
        CInitialDlg initial;
        EXPECT_EQ(initial.ShouldOpen(), c.opens);
        CWhatIsNewDlg whatIsNew;
        EXPECT_EQ(whatIsNew.ShouldOpen(), c.opens);
    }
}

TEST_F(StartDialogs, CloseSavesTheTickAndADesignButtonSavesNothing)
{
    // Ticked and closed: written; the menu then shows the dialog with its box ticked.
    scripts.Expect(CInitialDlg::IDD, [](CDialog& d) {
        dv::test::Tick(d, CInitialDlg::IDC_DO_NOT_OPEN);
        dv::test::Click(d, CInitialDlg::IDC_CLOSE);
    });
    {
        CInitialDlg dialog;
        ASSERT_TRUE(dialog.ShouldOpen());
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    EXPECT_EQ(ReadBytes(State(CInitialDlg::kStateFileName)), (Bytes{1, 0, 0, 0}));
    bool shownTicked = false;
    scripts.Expect(CInitialDlg::IDD, [&](CDialog& d) {
        shownTicked = dv::test::IsChecked(d, CInitialDlg::IDC_DO_NOT_OPEN);
        dv::test::Click(d, CInitialDlg::IDC_CLOSE);
    });
    {
        CInitialDlg dialog;
        EXPECT_FALSE(dialog.ShouldOpen());
        dialog.DoModal();
    }
    EXPECT_TRUE(shownTicked);

    // Ticked, then a design: the state stays as it was (here: missing).
    std::filesystem::remove(State(CInitialDlg::kStateFileName));
    scripts.Expect(CInitialDlg::IDD, [](CDialog& d) {
        dv::test::Tick(d, CInitialDlg::IDC_DO_NOT_OPEN);
        dv::test::Click(d, 1286);
    });
    {
        CInitialDlg dialog;
        dialog.ShouldOpen();
        EXPECT_EQ(dialog.DoModal(), IDOK);
    }
    EXPECT_FALSE(std::filesystem::exists(State(CInitialDlg::kStateFileName)));

    // What is new: Close writes its box and answers IDOK.
    scripts.Expect(CWhatIsNewDlg::IDD, [](CDialog& d) {
        dv::test::Tick(d, CWhatIsNewDlg::IDC_DO_NOT_OPEN);
        dv::test::Click(d, CWhatIsNewDlg::IDC_CLOSE);
    });
    {
        CWhatIsNewDlg dialog;
        EXPECT_EQ(dialog.DoModal(), IDOK);
    }
    EXPECT_EQ(ReadBytes(State(CWhatIsNewDlg::kStateFileName)), (Bytes{1, 0, 0, 0}));
    // Untick it again: 0 is written over the 1.
    scripts.Expect(CWhatIsNewDlg::IDD, [](CDialog& d) {
        dv::test::Tick(d, CWhatIsNewDlg::IDC_DO_NOT_OPEN, false);
        dv::test::Click(d, CWhatIsNewDlg::IDC_CLOSE);
    });
    {
        CWhatIsNewDlg dialog;
        dialog.ShouldOpen();
        dialog.DoModal();
    }
    EXPECT_EQ(ReadBytes(State(CWhatIsNewDlg::kStateFileName)), (Bytes{0, 0, 0, 0}));
    EXPECT_TRUE(scripts.Problems().empty());
}

TEST_F(StartDialogs, TheInitialDialogIsCentredOnTheWorkAreaWhereverTheTaskBarIs)
{
    const CRect kAreas[] = {{0, 0, 1920, 1040}, {0, 40, 1920, 1080}, {60, 0, 1920, 1080}};
    for (const CRect& area : kAreas) {
        dv::HeadlessScreen screen;
        screen.workArea = area;
        dv::ScreenScope scope(&screen);
        CRect placed;
        scripts.Expect(CInitialDlg::IDD, [&](CDialog& d) {
            dv::test::ProcessEvents();
            d.GetWindowRect(&placed);
            d.EndDialog(IDCANCEL);
        });
        CInitialDlg dialog;
        dialog.DoModal();
        // The outer size of a 383 x 350 unit dialog; the position by integer division.
        const int width = placed.Width();
        const int height = placed.Height();
        EXPECT_EQ(placed.left, area.left + (area.Width() - width) / 2);
        EXPECT_EQ(placed.top, area.top + (area.Height() - height) / 2);
    }
}

TEST_F(StartDialogs, WhatIsNewShowsItsTextsInTheProgramsCodePageAndOpensTheWebsite)
{
    dv::RecordingUrlOpener browser;
    dv::UrlOpenerScope browserScope(&browser);
    // The website is the update server's, once one is set.
    const CString previousHost = GetDownloadHost();
    SetDownloadHost("updates.example.org");
    std::map<int, CString> texts;
    scripts.Expect(CWhatIsNewDlg::IDD, [&](CDialog& d) {
        for (int id : {2074, 1922, 1923, 2069, 2075, 2076, 2073}) texts[id] = dv::test::Text(d, id);
        dv::test::Click(d, CWhatIsNewDlg::IDC_WEBSITE);
        dv::test::Click(d, CWhatIsNewDlg::IDC_CLOSE);
    });
    CWhatIsNewDlg dialog;
    dialog.DoModal();
    EXPECT_EQ(texts[2074], CString("New AC-DC converter topology: Three-Phase PFC Boost Converter."));
    EXPECT_EQ(texts[1922], CString("\x95 Two different control structures are fully supported:"));
    EXPECT_EQ(texts[1923], CString("- Alpha-Beta control"));
    EXPECT_EQ(texts[2069], CString("\x95 System level stability analysis tool has been developed."));
    EXPECT_EQ(texts[2075], CString("Output Impedance of EMI filter vs Input Impedance of the controlled converter."));
    EXPECT_EQ(texts[2076], CString("It is recommended to set a high display resolution and 100% scaling in order to "
                                   "achieve optimal results."));
    EXPECT_EQ(texts[2073], CString("\x95 Automated C-code generation."));
    EXPECT_EQ(browser.opened, (std::vector<CString>{"https://updates.example.org/"}));
    SetDownloadHost(previousHost);
}

TEST_F(StartDialogs, ThePickersAlwaysOpenInVoltageModeAndHaveTheirOwnHelp)
{
    struct Case {
        bool txt;
        UINT templateId;
        int currentRadio;
        const char* page;
    };
    const Case cases[] = {{false, CImportTrafunct::IDD, CImportTrafunct::IDC_CURRENT_MODE, "designgenerictopology.htm"},
                          {true, CImportTrafunct1::IDD, CImportTrafunct1::IDC_CURRENT_MODE,
                           "import_frequency_response_data_from_txt_file.htm"}};
    // A data folder with a help folder, wherever the test runs.
    const std::string data = folders.root + "/share";
    dv::testing::FillHelpFolder(data + "/help");
    const char* previousData = std::getenv("DRAVOLINE_DATA_DIR");
    const std::string previous = previousData ? previousData : "";
    setenv("DRAVOLINE_DATA_DIR", data.c_str(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateId);
        help.requests.clear();
        CImportTrafunct sDomain;
        CImportTrafunct1 txt;
        CImportTrafunct& dialog = c.txt ? static_cast<CImportTrafunct&>(txt) : sDomain;
        // A current-mode run, then a second run of the same object: voltage mode again.
        scripts.Expect(c.templateId, [&](CDialog& d) {
            dv::test::Tick(d, c.currentRadio);
            dv::test::Click(d, IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.m_controlMode, 1);
        bool voltageShown = false;
        scripts.Expect(c.templateId, [&](CDialog& d) {
            voltageShown = dv::test::IsChecked(d, c.currentRadio - 1) && !dv::test::IsChecked(d, c.currentRadio);
            dv::test::Click(d, CImportTrafunct::IDC_HELP_BUTTON);
            dv::test::Click(d, IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_TRUE(voltageShown);
        ASSERT_EQ(help.requests.size(), 1u);
        EXPECT_EQ(help.requests[0].page, CString(c.page));
    }
    if (previousData) setenv("DRAVOLINE_DATA_DIR", previous.c_str(), 1);
    else unsetenv("DRAVOLINE_DATA_DIR");
}

TEST_F(StartDialogs, TheAboutBoxNamesTheProgramAndItsBuild)
{
    CString product, build;
    scripts.Expect(CAboutDlg::IDD, [&](CDialog& d) {
        product = dv::test::Text(d, CAboutDlg::IDC_PRODUCT);
        build = dv::test::Text(d, CAboutDlg::IDC_BUILD);
        d.EndDialog(IDOK);
    });
    CAboutDlg about;
    about.DoModal();
    EXPECT_EQ(product, GetProductVersionText());
    EXPECT_TRUE(std::regex_match(product.str(), std::regex(R"(Dravoline 2024\.1\.0 \(Linux [a-z0-9_]+\))"))) << product.str();
    EXPECT_TRUE(std::regex_match(build.str(), std::regex(R"(Build: [A-Z][a-z]{2} [ 123][0-9] [0-9]{4})"))) << build.str();
    EXPECT_EQ(CAboutDlg::BuildLine("Dec  5 2025"), CString("Build: Dec  5 2025"));
}

TEST_F(StartDialogs, QuickHelpFillsTheRowsOfItsKindAndNothingElse)
{
    struct Case {
        int kind;
        const char* caption;
        std::vector<const char*> boxes; // 1510 .. 1521
    };
    const std::vector<const char*> kMeasure = {"Ctrl + mouse move", "Measure on any point", "Shift + mouse move",
                                               "Measure particular function.", "Shift + mouse click",
                                               "Select the function to measure"};
    const Case cases[] = {
        {11, "Quick help for Bode (Magnitudes)",
         {"Ctrl + mouse move", "Measure on any point", "Shift + mouse move", "Measure particular function.", "",
          "Click near the function to select it."}},
        {12, "Quick help for Nyquist",
         {"Ctrl + mouse move", "Measure on any point", "Shift + mouse move (On Bode(Mod) panel)",
          "Measure on the function.", "Shift + mouse move (Left button down)", "Zoom."}},
        {21, "Quick help for Bode(Phase)",
         {"Ctrl + mouse move", "Measure on any point", "Ctrl + Shift + sweep with left button down",
          "Zoom in region sweeped", "Ctrl + Shift + right button up", "Disable zoom in region"}},
        {22, "Quick help for transient panel", {"Ctrl + mouse move", "Measure on any point"}},
        {30, "Quick help for Equation Editor",
         {"Ctrl + mouse move", "Measure on any point", "Shift + mouse move", "Measure particular function.",
          "Shift + mouse click", "Select the function to measure", "Alt + sweep with left button down",
          "Zoom in region sweeped", "Alt + right click", "Zoom keeping abscissa and adjusting ordinate",
          "Alt + double click", "Disable zoom"}},
        {31, "Quick help for Transfer Functions", kMeasure},
        {32, "Quick help for Waveforms", kMeasure},
        {0, "Quick help", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CString caption;
        std::vector<CString> shown;
        scripts.Expect(CQuickHelpDlg::IDD, [&](CDialog& d) {
            d.GetWindowText(caption);
            for (int id = 1510; id <= 1521; ++id) shown.push_back(dv::test::Text(d, id));
            dv::test::Click(d, IDCANCEL);
        });
        // What the design document's quick-help commands reach through its host.
        CCtrolDoc doc;
        AttachDesignHost(doc);
        doc.Host().ShowQuickHelp(c.kind);
        EXPECT_EQ(caption, CString(c.caption));
        std::vector<CString> expected(12);
        for (size_t i = 0; i < c.boxes.size(); ++i) expected[i] = c.boxes[i];
        EXPECT_EQ(shown, expected);
    }
    EXPECT_TRUE(scripts.Problems().empty());
}

// The program's windows behind the shell's start choices.
class StartFlows : public shelltest::ShellApp {
protected:
    void SetUp() override
    {
        ShellApp::SetUp();
        m_previous = SetShellWindows(&windows);
    }
    void TearDown() override
    {
        SetShellWindows(m_previous);
        ShellApp::TearDown();
    }
    // These flows begin at the menus. The start-up sequence would open its own dialogs inside
    // their modal loops when a loaded machine lets its timer come due first: it is stopped.
    BOOL Start()
    {
        const BOOL started = ShellApp::Start();
        if (frame) frame->KillTimer(kStartupTimerId);
        return started;
    }
    TempUserFolders folders;
    ProgramShellWindows windows;
    dv::ModalScripts scripts;

private:
    ShellWindows* m_previous = nullptr;
};

TEST_F(StartFlows, TheMenusGenericTopologiesDesignWithTheModeChosen)
{
    ASSERT_TRUE(Start());
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_NEW, 0), 0);
    struct Case {
        bool txt;
        bool current;
        const char* design;
    };
    const Case cases[] = {{false, true, "singleLoop 27 1"}, {true, false, "singleLoop 2 0"}};
    for (const Case& c : cases) {
        shelltest::Log().clear();
        scripts.Expect(c.txt ? UINT(CImportTrafunct1::IDD) : UINT(CImportTrafunct::IDD), [&](CDialog& d) {
            if (c.current) dv::test::Tick(d, c.txt ? int(CImportTrafunct1::IDC_CURRENT_MODE) : int(CImportTrafunct::IDC_CURRENT_MODE));
            dv::test::Click(d, IDOK);
        });
        if (c.txt)
            frame->NewTxtFileDesign(false);
        else
            frame->NewSDomainDesign(false);
        EXPECT_EQ(shelltest::HookCalls(), (std::vector<std::string>{c.design}));
    }
}

TEST_F(StartFlows, FromTheInitialDialogATxtFileInCurrentModeMakesADocumentAskingForItsPlant)
{
    ASSERT_TRUE(Start());
    scripts.Expect(CInitialDlg::IDD, [](CDialog& d) { dv::test::Click(d, 1742); });
    scripts.Expect(CImportTrafunct1::IDD, [](CDialog& d) {
        dv::test::Tick(d, CImportTrafunct1::IDC_CURRENT_MODE);
        dv::test::Click(d, IDOK);
    });
    shelltest::Log().clear();
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_INITIAL_DIALOG, 0), 0);
    dv::test::ProcessEvents();
    EXPECT_EQ(scripts.Opened(), (std::vector<UINT>{CInitialDlg::IDD, CImportTrafunct1::IDD}));
    // The design hook here only notes its call: the window it was made for, left without a
    // design, closes again.
    EXPECT_EQ(DocumentCount(), 0);
    EXPECT_EQ(shelltest::HookCalls(), (std::vector<std::string>{"singleLoop 38 0"}));
    EXPECT_TRUE(scripts.Problems().empty());
}

} // namespace
