#include "platform/base/CommandLineInfo.h"
#include "platform/base/Services.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CommandLine, TableOfCommandLines)
{
    struct Case {
        std::vector<const char*> args; // after the program's name
        CCommandLineInfo::ShellCommand command;
        const char* file;
        const char* printer;
    };
    const Case cases[] = {
        {{}, CCommandLineInfo::FileNew, "", ""},
        {{"design.tro"}, CCommandLineInfo::FileOpen, "design.tro", ""},
        {{"/home/ana/my designs/buck 2.tro"}, CCommandLineInfo::FileOpen, "/home/ana/my designs/buck 2.tro", ""},
        {{"/p", "/data/a.tro"}, CCommandLineInfo::FilePrint, "/data/a.tro", ""},
        {{"-P", "a.tro"}, CCommandLineInfo::FilePrint, "a.tro", ""},
        {{"/pt", "a.tro", "/tmp/out/report.pdf"}, CCommandLineInfo::FilePrintTo, "a.tro", "/tmp/out/report.pdf"},
        {{"/PT", "a.tro", "Office Laser"}, CCommandLineInfo::FilePrintTo, "a.tro", "Office Laser"},
        // Flags this program does not know are ignored, wherever they stand.
        {{"/Embedding", "-x", "a.tro", "--verbose"}, CCommandLineInfo::FileOpen, "a.tro", ""},
        {{"/dde"}, CCommandLineInfo::FileNew, "", ""},
        // The first file counts; a second one is not a printer unless /pt asked for one.
        {{"a.tro", "b.tro"}, CCommandLineInfo::FileOpen, "a.tro", ""},
        // Windows-1252 characters are fine (UTF-8 "é" and "º"), and the bytes stay as given.
        {{"/data/dise\xC3\xB1o 90\xC2\xBA.tro"}, CCommandLineInfo::FileOpen, "/data/dise\xC3\xB1o 90\xC2\xBA.tro", ""},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = {"dravoline"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        dv::ScriptedMessageBoxes boxes;
        const dv::MessageBoxScope scope(&boxes);
        CCommandLineInfo info;
        ParseCommandLine(static_cast<int>(argv.size()), argv.data(), info);
        const std::string line = c.args.empty() ? "(none)" : c.args.front();
        EXPECT_EQ(info.m_nShellCommand, c.command) << line;
        EXPECT_EQ(info.m_strFileName.str(), c.file) << line;
        EXPECT_EQ(info.m_strPrinterName.str(), c.printer) << line;
        EXPECT_TRUE(boxes.log.empty()) << line;
    }
}

TEST(CommandLine, APathWindows1252CannotHoldIsNamedAndNothingHappens)
{
    struct Case {
        std::vector<const char*> args;
        const char* shown; // the name as the message shows it
    };
    const Case cases[] = {
        {{"/data/\xD0\xBF\xD1\x80.tro"}, "/data/??.tro"},             // Cyrillic
        {{"/p", "/data/\xE2\x82\xAC\xE2\x88\x9A.tro"}, "/data/\x80?.tro"}, // the euro sign is fine, the root sign is not
        {{"bad\xFF.tro"}, "bad?.tro"},                                  // not UTF-8 at all
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = {"dravoline"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        dv::ScriptedMessageBoxes boxes;
        const dv::MessageBoxScope scope(&boxes);
        CCommandLineInfo info;
        ParseCommandLine(static_cast<int>(argv.size()), argv.data(), info);
        EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileNothing) << c.shown;
        EXPECT_TRUE(info.m_strFileName.IsEmpty()) << c.shown;
        ASSERT_EQ(boxes.log.size(), 1u) << c.shown;
        EXPECT_EQ(boxes.log[0].text.str(), std::string(c.shown) +
                                               "\nThe name holds characters that this program cannot store, so "
                                               "nothing was done with it.");
    }
}

} // namespace
