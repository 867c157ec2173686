// File > Export > To Zelt > Schematic in the program, on the Type 3 design with a simulator
// listening: the ramp question answered No, the schematic chosen, the exporting options confirmed,
// and then the two files beside the schematic, the simulator told the transfer file's path, and
// the result box.
#include "document/CtrolDoc.h"
#include "export/ui/RgExWay.h"
#include "shell/app/AppResources.h"
#include "shell/app/DesignHost.h"
#include "tests/document/Type3Design.h"
#include "tests/document/UserFolders.h"
#include "tests/document/ui/ThreadPeer.h"
#include "tests/shell/app/ShellAppFixture.h"

#include "platform/base/FileDialogs.h"
#include "platform/base/GlobalAtoms.h"
#include "platform/base/ProgramRunner.h"
#include "platform/base/Registry.h"
#include "platform/base/Services.h"
#include "platform/base/SimulatorLink.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Menu.h"
#include "platform/ui/QtSimulatorLink.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/WindowLink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Binary mode leaves every carriage return in place, which the searches for "\r\n" depend on. A
// file that can't be opened gives an empty string, so those searches fail with a message instead
// of the test throwing.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The command at a path of the design window's menu bar; 0 when a step is missing.
UINT MenuCommand(const std::vector<CString>& path)
{
    CMenu bar;
    if (!bar.LoadMenu(IDR_CONTROLTYPE)) return 0;
    CMenu* menu = &bar;
    // Each round goes one level down: a match before the last step supplies the submenu for the
    // next round, a match on the last step gives the command. An empty path runs no round and
    // gives 0.
    for (size_t step = 0; step < path.size(); ++step) {
        CMenu* next = nullptr;
        for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
            CString text;
            menu->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
            // The whole label must match, with its ampersand and, after a tab, its shortcut text,
            // so a reworded menu entry makes the lookup give 0.
            if (text != path[step]) continue;
            if (step + 1 == path.size()) return menu->GetMenuItemID(i);
            next = menu->GetSubMenu(i);
            break;
        }
        // Null both when no entry had the label and when the entry that had it opens no submenu.
        if (!next) return 0;
        menu = next;
    }
    return 0;
}

// The simulator's installation as its setup records it in the settings store.
void Install(const std::string& folder)
{
    fs::create_directories(folder);
    // The unnamed stream is closed at the end of this statement, so the file is complete on disk
    // before the settings name its folder.
    std::ofstream(folder + "/zelt.exe") << "installed\n";
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Tavrenox\\Folders", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                             &key, nullptr),
              ERROR_SUCCESS);
    // LAST doesn't hold the folder itself but the name of the value that does: LAST gives
    // ZELT9.3.7, and ZELT9.3.7 gives the folder. The size passed counts the terminating null,
    // which REG_SZ data includes.
    for (const auto& [name, value] : {std::pair<std::string, std::string>{"LAST", "ZELT9.3.7"}, {"ZELT9.3.7", folder}})
        ASSERT_EQ(RegSetValueEx(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                static_cast<DWORD>(value.size() + 1)),
                  ERROR_SUCCESS);
    RegCloseKey(key);
}

// The member order matters: each scope is declared after the object whose address it takes, so it
// is built later and destroyed earlier than that object. The destructor body runs before any
// member goes, so the environment variable stops naming the folder of `users` while that object
// still exists.
class ZeltExportEndToEnd : public ::testing::Test {
protected:
    ZeltExportEndToEnd() : boxScope(&boxes), fileScope(&files), linkScope(&link), runnerScope(&runner)
    {
        shelltest::EnsureGui();
        // The sockets of this test's own: no running program's windows are reached.
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        // Unset and set to an empty string are different states, and the flag tells them apart on
        // restoring. The value is copied because the pointer from getenv may not survive the
        // setenv below.
        hadRuntime = old != nullptr;
        oldRuntime = old ? old : "";
        setenv("XDG_RUNTIME_DIR", users.root.c_str(), 1);
    }
    ~ZeltExportEndToEnd() override
    {
        if (hadRuntime) setenv("XDG_RUNTIME_DIR", oldRuntime.c_str(), 1);
        else unsetenv("XDG_RUNTIME_DIR");
    }

    TempUserFolders users;
    bool hadRuntime = false;
    std::string oldRuntime;
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope;
    dv::ScriptedFileDialogs files;
    dv::FileDialogScope fileScope;
    dv::QtSimulatorLink link;
    dv::SimulatorLinkScope linkScope;
    dv::RecordingProgramRunner runner;
    dv::ProgramRunnerScope runnerScope;
    dv::ModalScripts scripts;
};

TEST_F(ZeltExportEndToEnd, SchematicExportReachesTheListeningSimulator)
{
    const UINT command = MenuCommand({"&File", "&Export", "To &Zelt", "&Schematic\tCtrl + Shift + S"});
    ASSERT_NE(command, 0u);
    Install(users.root + "/zelt");
    const std::string work = users.root + "/work";
    fs::create_directories(work);
    const std::string schematic = work + "/buck.zeltsch";
    std::ofstream(schematic) << "schematic\n";
    files.Choose(schematic.c_str());

    auto doc = dv::testing::Type3Doc();
    doc->SetHost(std::make_unique<CDesignHost>(*doc));
    // The Type 3's ramp rises over the whole switching period: the export asks first.
    boxes.Answer(IDNO);
    // The file choice, the box answer and this script are all queued before the command runs,
    // because the dialogs come up inside OnCmdMsg, where the test can no longer step in.
    scripts.Expect(CRgExWay::IDD, [](CDialog& d) {
        EXPECT_TRUE(dv::test::IsChecked(d, CRgExWay::IDC_COMPONENTS));
        dv::test::Click(d, IDOK);
    });

    // The listener must exist before the command is sent, and its path is asked for only now that
    // the fixture has redirected the runtime folder.
    dv::testing::ThreadPeer peer(dv::WindowSocketPath("TarvikFrame9").str());
    ASSERT_TRUE(peer.ok());
    EXPECT_TRUE(doc->OnCmdMsg(command, CN_COMMAND, nullptr, nullptr));
    // The message may arrive after the command has returned, so this waits up to 100 times 20 ms,
    // two seconds, and stops at the first message. Running out of time isn't reported here; the
    // count checked below then fails.
    for (int i = 0; i < 100 && peer.messages == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));

    EXPECT_TRUE(scripts.Problems().empty());
    EXPECT_EQ(scripts.Remaining(), 0u);
    // An assertion that stops the test, since the next lines index both entries.
    ASSERT_EQ(boxes.log.size(), 2u);
    EXPECT_NE(boxes.log[0].text.Find("Do you wish to go back and fix this problem?"), -1);
    // Both names come from the schematic's own with its extension dropped: buck.zeltsch gives
    // buck_param.txt and buck_transfer.txt in the same folder.
    EXPECT_EQ(boxes.log[1].text, CString(("OK\n\nWritten beside the schematic " + schematic + ":\n" + work +
                                          "/buck_param.txt\n" + work + "/buck_transfer.txt")
                                             .c_str()));
    EXPECT_EQ(boxes.log[1].type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));

    // Directory order is unspecified, so the names go into a set. Comparing the whole set also
    // catches any extra file the export might leave behind.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(work)) names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"buck.zeltsch", "buck_param.txt", "buck_transfer.txt"}));
    const std::string param = ReadFile(work + "/buck_param.txt");
    // The line breaks on both sides pin the entry to a whole line, so a longer name ending in C2
    // or a value with more digits doesn't match.
    EXPECT_NE(param.find("\r\nC2 = 549.637p F\r\n"), std::string::npos) << param;
    EXPECT_NE(param.find("\r\nIC_L = 757.576m A\r\n"), std::string::npos) << param;
    const std::string transfer = ReadFile(work + "/buck_transfer.txt");
    EXPECT_NE(transfer.find("Schematic file path = " + schematic + "\r\n"), std::string::npos) << transfer;
    EXPECT_NE(transfer.find("Parameters file path = " + work + "/buck_param.txt\r\n"), std::string::npos);

    // The running simulator got the transfer file's path once; nothing was started.
    const int messages = peer.messages;
    const unsigned number = peer.number;
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(number, dv::RegisteredMessageNumber("DRAVOLINE_ZELT_MSG"));
    EXPECT_EQ(peer.path, work + "/buck_transfer.txt");
    EXPECT_TRUE(runner.launches.empty());
}

} // namespace
