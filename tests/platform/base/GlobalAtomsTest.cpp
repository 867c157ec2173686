/*
 * Tests the global atom table, which gives names numbers from 0xC000 up, counts how often each was
 * added and keeps them in a file that the user's processes share. The fixture points
 * XDG_RUNTIME_DIR at a new temporary folder before each test and restores it afterwards. Every
 * test therefore starts with an empty table, which is why fixed numbers such as 0xC000 can be
 * expected.
 */
#include "platform/base/GlobalAtoms.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Each test gets its own runtime folder, so that runs in parallel never share a table.
struct AtomsTest : ::testing::Test {
    std::string saved;
    bool had = false;
    std::string root;

    void SetUp() override
    {
        if (const char* r = std::getenv("XDG_RUNTIME_DIR")) {
            had = true;
            saved = r;
        }
        // mkdtemp replaces the six X's in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/dvatomsXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
    }
    void TearDown() override
    {
        // A variable that was not set before is removed, not set to an empty string, which would
        // be a different state.
        if (had) setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
        else unsetenv("XDG_RUNTIME_DIR");
        std::system(("rm -rf '" + root + "'").c_str());
    }
    std::string Name(ATOM atom)
    {
        // 300 bytes hold the longest accepted name, 255 characters, with its terminator. An
        // unknown atom gives length 0 and so an empty string.
        char buffer[300];
        UINT n = GlobalGetAtomName(atom, buffer, sizeof buffer);
        return std::string(buffer, n);
    }
};

TEST_F(AtomsTest, AddFindReadAndDeleteByCount)
{
    ATOM a = GlobalAddAtom("/home/u/Designs/Buck.dvl");
    EXPECT_EQ(a, 0xC000);
    // This second addition returns the same number and raises its count to 2, so two deletions are
    // needed below.
    EXPECT_EQ(GlobalAddAtom("/home/u/designs/BUCK.dvl"), a); // ASCII case does not count
    EXPECT_EQ(GlobalAddAtom("other"), 0xC001);
    EXPECT_EQ(GlobalFindAtom("OTHER"), 0xC001);
    EXPECT_EQ(Name(a), "/home/u/Designs/Buck.dvl");
    char small[5];
    // Five bytes take four characters and the terminator; the result counts the characters only.
    EXPECT_EQ(GlobalGetAtomName(a, small, sizeof small), 4u);
    EXPECT_STREQ(small, "/hom");
    EXPECT_EQ(GlobalDeleteAtom(a), 0);      // one of two additions
    EXPECT_EQ(GlobalFindAtom("/home/u/Designs/Buck.dvl"), a);
    EXPECT_EQ(GlobalDeleteAtom(a), 0);      // the last one
    EXPECT_EQ(GlobalFindAtom("/home/u/Designs/Buck.dvl"), 0);
    // GlobalDeleteAtom returns 0 on success and the atom itself on failure.
    EXPECT_EQ(GlobalDeleteAtom(a), a);      // no such atom any more
    EXPECT_EQ(GlobalAddAtom("again"), 0xC000); // the freed number is used again
    EXPECT_EQ(GlobalGetAtomName(0xC005, small, sizeof small), 0u);
}

TEST_F(AtomsTest, RefusesEmptyAndOverlongNames)
{
    EXPECT_EQ(GlobalAddAtom(""), 0);
    EXPECT_EQ(GlobalAddAtom(nullptr), 0);
    // 255 characters is the longest name accepted; 0 is the failure value, as it is no valid atom.
    EXPECT_EQ(GlobalAddAtom(std::string(256, 'x').c_str()), 0);
    EXPECT_NE(GlobalAddAtom(std::string(255, 'x').c_str()), 0);
    EXPECT_EQ(dv::RegisteredMessageNumber(""), 0u);
}

TEST_F(AtomsTest, AnotherProcessOfTheUserSeesTheSameAtomsAndMessages)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The child inherits the XDG_RUNTIME_DIR set by the fixture, so both processes use the same
    // table.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        unsigned numbers[2] = {GlobalAddAtom("/srv/shared/Boost.dvl"), dv::RegisteredMessageNumber("DvOpenDesign")};
        ssize_t n = write(fds[1], numbers, sizeof numbers);
        // _exit leaves at once; returning would run TearDown in the child and delete the folder
        // the parent still needs.
        _exit(n == static_cast<ssize_t>(sizeof numbers) ? 0 : 1);
    }
    // With the parent's write end closed, read sees end of file instead of blocking if the child
    // dies before writing.
    close(fds[1]);
    unsigned numbers[2] = {0, 0};
    ASSERT_EQ(read(fds[0], numbers, sizeof numbers), static_cast<ssize_t>(sizeof numbers));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The child has ended by now, so its atom must outlive the process that added it.
    EXPECT_EQ(GlobalFindAtom("/srv/shared/Boost.dvl"), numbers[0]);
    EXPECT_EQ(Name(static_cast<ATOM>(numbers[0])), "/srv/shared/Boost.dvl");
    EXPECT_EQ(dv::RegisteredMessageNumber("DvOpenDesign"), numbers[1]);
    EXPECT_GE(numbers[1], 0xC000u);
    EXPECT_NE(dv::RegisteredMessageNumber("DvOtherMessage"), numbers[1]);
}

TEST_F(AtomsTest, DamagedTableStartsAfresh)
{
    // This addition also creates the folder and the table file that is overwritten next.
    ASSERT_NE(GlobalAddAtom("first"), 0);
    // A record that claims more name bytes than the file holds.
    FILE* f = std::fopen((root + "/dravoline/atoms").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // 49152 is 0xC000. Had the record been accepted, "short" would be found and "second" would get
    // the next number.
    std::fputs("DVATOMS1\n49152 1 200\nshort\n", f);
    std::fclose(f);
    EXPECT_EQ(GlobalFindAtom("short"), 0);
    EXPECT_EQ(GlobalAddAtom("second"), 0xC000);
    EXPECT_EQ(Name(0xC000), "second");
}

TEST_F(AtomsTest, AFolderOthersCanWriteToIsNotUsed)
{
    // The folder must exist before chmod can change it.
    ASSERT_FALSE(dv::RuntimeFolder().IsEmpty());
    ASSERT_EQ(chmod((root + "/dravoline").c_str(), 0777), 0);
    // The same process gets a different answer after the chmod, so the permissions are checked
    // again on each call.
    EXPECT_TRUE(dv::RuntimeFolder().IsEmpty());
    EXPECT_EQ(GlobalAddAtom("anything"), 0);
}

} // namespace
