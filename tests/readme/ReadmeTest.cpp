// The README shows only commands that run and pictures that exist: every script, program, option,
// fuzz target and file its code blocks name, and every picture it names, is held against the
// source tree and the build.
#include "tests/readme/ReadmeCheck.h"

#include "tests/TestOutput.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using dv::readme::Tree;

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines) text += "  " + l + "\n";
    return text;
}

// The programs of the build folder this test program lies in.
std::set<std::string> BuiltPrograms()
{
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(DV_BINARY_DIR "/bin"))
        if (e.is_regular_file()) names.insert(e.path().filename().string());
    return names;
}

TEST(Readme, NamesOnlyCommandsAndPicturesThatExist)
{
    std::ifstream in(DV_SOURCE_DIR "/README.md");
    ASSERT_TRUE(in) << "no README.md in " DV_SOURCE_DIR;
    std::ostringstream text;
    text << in.rdbuf();
    const Tree tree{DV_SOURCE_DIR, BuiltPrograms()};
    ASSERT_TRUE(tree.programs.count("dravoline")) << "the program is not built in " DV_BINARY_DIR "/bin";

    // The README is read at all: its code blocks hold the two commands a newcomer needs.
    const std::vector<std::string> lines = dv::readme::CodeLines(text.str());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "scripts/run.sh"), lines.end()) << Joined(lines);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "scripts/test.sh"), lines.end()) << Joined(lines);

    const std::vector<std::string> problems = dv::readme::Problems(text.str(), tree);
    EXPECT_TRUE(problems.empty()) << "README.md names what does not exist:\n" << Joined(problems);
}

TEST(ReadmeCheck, CutsCodeBlocksAndCommandsAsTheShellDoes)
{
    const std::string markdown = "Text `not/code.sh` and a list:\n"
                                 "\n"
                                 "- an item\n"
                                 "\n"
                                 "    continued item, not code\n"
                                 "\n"
                                 "```sh\n"
                                 "A=1 scripts/a.sh --x   # a comment\n"
                                 "tool one \\\n"
                                 "  two; other 'three four' && last \"five six\"\n"
                                 "```\n"
                                 "\n"
                                 "Paragraph.\n"
                                 "\n"
                                 "    indented/code.sh\n";
    const std::vector<std::string> lines = dv::readme::CodeLines(markdown);
    ASSERT_EQ(lines, (std::vector<std::string>{"A=1 scripts/a.sh --x   # a comment",
                                               "tool one two; other 'three four' && last \"five six\"",
                                               "indented/code.sh"}));
    using Words = std::vector<std::vector<std::string>>;
    EXPECT_EQ(dv::readme::Commands(lines[0]), (Words{{"A=1", "scripts/a.sh", "--x"}}));
    EXPECT_EQ(dv::readme::Commands(lines[1]),
              (Words{{"tool", "one", "two"}, {"other", "three four"}, {"last", "five six"}}));
}

// A small tree: a script that takes --fast, a picture, a fuzz target's source, a sample.
class ReadmeFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = dv::testing::TestOutputFolder("tree");
        fs::create_directories(root / "scripts");
        fs::create_directories(root / "docs");
        fs::create_directories(root / "fuzz");
        fs::create_directories(root / "data/examples");
        Write("scripts/run.sh", "#!/bin/sh\nif [ \"$1\" = \"--fast\" ]; then :; fi\n");
        fs::permissions(root / "scripts/run.sh", fs::perms::owner_all, fs::perm_options::add);
        Write("scripts/plain.sh", "#!/bin/sh\n");
        Write("docs/shown.png", std::string("\x89PNG\r\n\x1a\n", 8) + "rest of the picture");
        Write("docs/text.png", "not a picture");
        Write("fuzz/archive.cpp", "");
        Write("data/examples/Buck (voltage mode).tro", "");
    }
    void Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(root / name, std::ios::binary) << bytes;
    }
    std::vector<std::string> Check(const std::string& markdown)
    {
        return dv::readme::Problems(markdown, Tree{root, {"dravoline", "test_core"}});
    }
    fs::path root;
};

TEST_F(ReadmeFaults, EachMissingThingIsNamed)
{
    const struct {
        const char* markdown;
        const char* problem; // nullptr: none
    } cases[] = {
        // What exists passes.
        {"```\nscripts/run.sh --fast\n```\n![w](docs/shown.png)\n", nullptr},
        {"```\nQT_QPA_PLATFORM=offscreen build/bin/dravoline /pt design.tro design.pdf\n```\n", nullptr},
        {"```\nbuild/bin/dravoline -p design.tro\n```\n", nullptr},
        {"```\nbuild/bin/dravoline --update-host updates.example.com\n```\n", nullptr},
        {"```\nscripts/run.sh fuzz_archive 60\n```\n", nullptr},
        {"```\nscripts/run.sh \"data/examples/Buck (voltage mode).tro\"\n```\n", nullptr},
        {"```\ncmake --build build\n```\n", nullptr},
        {"Pictures land in `build/test-output/x/a.png`.\n", nullptr},
        // A script that is gone, or cannot be run.
        {"```\nscripts/gone.sh\n```\n", "scripts/gone.sh: no such file in the tree"},
        {"    scripts/gone.sh --fast\n", "scripts/gone.sh: no such file in the tree"},
        {"```\nscripts/plain.sh\n```\n", "scripts/plain.sh: is not executable"},
        // An option the script or the program does not take.
        {"```\nscripts/run.sh --slow\n```\n", "scripts/run.sh --slow: the script handles no option --slow"},
        {"```\nbuild/bin/dravoline /zz design.tro\n```\n", "build/bin/dravoline /zz: the program ignores /zz"},
        {"```\nbuild/bin/dravoline --update-hots h.example.com\n```\n",
         "build/bin/dravoline --update-hots: the program ignores --update-hots"},
        // A program the build does not make, a tool that is not installed.
        {"```\nbuild/bin/nothing\n```\n", "build/bin/nothing: the build makes no program nothing"},
        {"```\nno-such-tool-here --help\n```\n", "no-such-tool-here: not found on PATH"},
        // A fuzz target or a file of the tree that does not exist.
        {"```\nscripts/run.sh fuzz_gone 60\n```\n", "scripts/run.sh fuzz_gone: no fuzz target fuzz_gone (fuzz/gone.cpp)"},
        {"```\nscripts/run.sh data/examples/gone.tro\n```\n",
         "scripts/run.sh data/examples/gone.tro: no such file or folder in the tree"},
        // A picture that is gone, or is no picture.
        {"![w](docs/gone.png)\n", "docs/gone.png: no such picture"},
        {"<img src=\"docs/gone.png\" alt=\"w\">\n", "docs/gone.png: no such picture"},
        {"The picture `docs/gone.png` shows it.\n", "docs/gone.png: no such picture"},
        {"![w](docs/text.png)\n", "docs/text.png: is not a .png picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markdown);
        const std::vector<std::string> problems = Check(c.markdown);
        if (!c.problem) {
            EXPECT_TRUE(problems.empty()) << Joined(problems);
        } else {
            EXPECT_EQ(problems, std::vector<std::string>{c.problem});
        }
    }
}

} // namespace
