/*
 * Tests the lookup of texts by id, the prompt and tip parts of command strings, and the splitting
 * of strings into fields. A program's table counts only while its registration object lives, and
 * it is searched before the framework's own texts. Tests that need the sample table therefore
 * create a registration in their own scope, and the others see the framework's texts alone.
 */
#include "platform/base/StringTable.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT IDS_SAMPLE = 4100;
constexpr UINT ID_SAMPLE_COMMAND = 4101;
constexpr UINT ID_TIP_ONLY = 4102;

// In the command strings the text before the line break is the prompt and the text after it the
// tip. The last entry has an empty prompt.
const dv::StringResource kProgramStrings[] = {
    {AFX_IDS_APP_TITLE, "Program title"},
    {IDS_SAMPLE, "Phase 90\xBA"},
    {ID_SAMPLE_COMMAND, "Centre every window\nCentre"},
    {ID_TIP_ONLY, "\nCenter all windows"},
};

TEST(StringTable, ProgramTableWinsOverFrameworkTextsWhileRegistered)
{
    EXPECT_EQ(dv::LoadString(AFX_IDS_IDLEMESSAGE), "Ready");
    EXPECT_EQ(dv::FindString(IDS_SAMPLE), nullptr);
    {
        const dv::StringTableRegistration registration(kProgramStrings);
        EXPECT_EQ(dv::LoadString(AFX_IDS_APP_TITLE), "Program title");
        // Windows-1252 bytes come back as they were written.
        EXPECT_EQ(dv::LoadString(IDS_SAMPLE).str(), std::string("Phase 90\xBA"));
        // Ids the program's table lacks fall through to the framework's.
        EXPECT_EQ(dv::LoadString(AFX_IDS_IDLEMESSAGE), "Ready");

        CString s;
        EXPECT_TRUE(s.LoadString(ID_SAMPLE_COMMAND));
        EXPECT_EQ(s, "Centre every window\nCentre");
    }
    // The registration ended with the block, so the sample id is unknown again and the title comes
    // from the framework.
    EXPECT_EQ(dv::FindString(IDS_SAMPLE), nullptr);
    EXPECT_EQ(dv::LoadString(AFX_IDS_APP_TITLE), "Dravoline");
}

TEST(StringTable, MissingIdLoadsEmptyAndFails)
{
    // Filled beforehand to show that a failed load empties the string and does not keep the old
    // text.
    CString s("left over");
    EXPECT_FALSE(s.LoadString(4999));
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(dv::LoadString(4999), "");
}

TEST(StringTable, FrameworkIndicatorsAndFilters)
{
    // Plain numbers pin the values of the ids themselves. A test through named constants would
    // still pass if a constant and its table entry changed together.
    EXPECT_EQ(dv::LoadString(59137), "CAP");
    EXPECT_EQ(dv::LoadString(59138), "NUM");
    EXPECT_EQ(dv::LoadString(59139), "SCRL");
    EXPECT_EQ(dv::LoadString(57344), "Dravoline");
    EXPECT_EQ(dv::LoadString(57345), "Ready");
    EXPECT_EQ(dv::LoadString(AFX_IDS_ALLFILTER), "All Files (*.*)");
    CString ask;
    ask.Format(dv::LoadString(AFX_IDP_ASK_TO_SAVE).c_str(), "Control1");
    EXPECT_EQ(ask, "Save changes to Control1?");
}

TEST(StringTable, PromptAndTipOfCommandStrings)
{
    const dv::StringTableRegistration registration(kProgramStrings);
    EXPECT_EQ(dv::CommandPrompt(ID_SAMPLE_COMMAND), "Centre every window");
    EXPECT_EQ(dv::CommandTip(ID_SAMPLE_COMMAND), "Centre");
    EXPECT_EQ(dv::CommandPrompt(ID_TIP_ONLY), "");
    EXPECT_EQ(dv::CommandTip(ID_TIP_ONLY), "Center all windows");
    // A string with no "\n" is a prompt without a tip.
    EXPECT_EQ(dv::CommandPrompt(ID_FILE_MRU_FILE1), "Open this document");
    EXPECT_EQ(dv::CommandTip(ID_FILE_MRU_FILE1), "");
    // An unknown id gives an empty prompt, not an error.
    EXPECT_EQ(dv::CommandPrompt(4999), "");
}

TEST(StringTable, ExtractSubString)
{
    // The seven fields of a document template's string, two of them empty.
    const char* doc = "\nControl\nControl\nControl Files (*.tro)\n.tro\nControl.Document\nControl Document";
    struct Case {
        const char* full;
        int index;
        char separator;
        BOOL found;
        const char* expected;
    };
    // Fields count from 0, and a separator at the end opens one more empty field: "a|b|" has a, b
    // and an empty one, so index 2 is found and index 3 is not. An empty string still has one
    // field, while a null pointer has none.
    const Case cases[] = {
        {doc, 0, '\n', TRUE, ""},
        {doc, 1, '\n', TRUE, "Control"},
        {doc, 3, '\n', TRUE, "Control Files (*.tro)"},
        {doc, 4, '\n', TRUE, ".tro"},
        {doc, 6, '\n', TRUE, "Control Document"},
        {doc, 7, '\n', FALSE, ""},
        {"a\n\nb", 1, '\n', TRUE, ""},
        {"a\n\nb", 2, '\n', TRUE, "b"},
        {"a|b|", 2, '|', TRUE, ""},
        {"a|b|", 3, '|', FALSE, ""},
        {"", 0, '\n', TRUE, ""},
        {"abc", -1, '\n', FALSE, ""},
        {nullptr, 0, '\n', FALSE, ""},
    };
    for (const Case& c : cases) {
        // The old content must go in the failing cases too, where the expected text is empty.
        CString out("junk");
        EXPECT_EQ(AfxExtractSubString(out, c.full, c.index, c.separator), c.found)
            << (c.full ? c.full : "(null)") << " #" << c.index;
        EXPECT_EQ(out, c.expected) << (c.full ? c.full : "(null)") << " #" << c.index;
    }
}

} // namespace
