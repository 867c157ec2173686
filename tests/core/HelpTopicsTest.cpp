#include "tests/TestOutput.h"
#include "libs/common/HelpTopics.h"

#include "platform/base/Paths.h"
#include "platform/base/Services.h"
#include "tests/core/TableFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// help_topics.tsv: the published help-topic table (topic id, page; ids 0 and 1 have no page).
TEST(HelpTopics, EveryTopicMatchesThePublishedTable)
{
    auto rows = tables::ReadTable("help_topics.tsv");
    ASSERT_EQ(rows.size(), 114u);
    for (const auto& r : rows) {
        ASSERT_EQ(r.size(), 2u);
        SCOPED_TRACE("topic " + r[0]);
        int id = std::stoi(r[0]);
        ASSERT_EQ(HelpTopicMap().count(id), 1u);
        EXPECT_EQ(HelpTopicMap().at(id).str(), r[1]);
    }
    for (const auto& [id, page] : HelpTopicMap()) EXPECT_TRUE(page.IsEmpty() || id <= 113) << id;
}

// Points the installed data folder at a scratch folder for the life of a test, with or without a
// help folder in it.
class DataFolder {
public:
    explicit DataFolder(bool withHelp)
    {
        m_root = std::filesystem::path(dv::testing::TestOutputFolder("core")) /
                 (withHelp ? "data-with-help" : "data-without-help");
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
        if (withHelp) std::filesystem::create_directories(m_root / "help");
        const char* old = std::getenv("DRAVOLINE_DATA_DIR");
        m_hadOld = old != nullptr;
        if (old) m_old = old;
        setenv("DRAVOLINE_DATA_DIR", m_root.c_str(), 1);
    }
    ~DataFolder()
    {
        if (m_hadOld) setenv("DRAVOLINE_DATA_DIR", m_old.c_str(), 1);
        else unsetenv("DRAVOLINE_DATA_DIR");
    }
    std::string Help() const { return (m_root / "help").string(); }
    // Puts a page of that name into the help folder.
    void AddPage(const char* name) const { std::ofstream((m_root / "help" / name).string()) << "<html></html>"; }

private:
    std::filesystem::path m_root;
    std::string m_old;
    bool m_hadOld = false;
};

// The help viewer and the message boxes, recorded for the life of a test.
struct RecordedServices {
    dv::RecordingHelpViewer viewer;
    dv::ScriptedMessageBoxes boxes;
    dv::HelpScope helpScope{&viewer};
    dv::MessageBoxScope boxScope{&boxes};
};

TEST(HelpTopics, OpensThePageOfTheTopicOrTheDefaultPage)
{
    DataFolder data(true);
    data.AddPage("buck.htm");
    data.AddPage("index.htm");
    RecordedServices services;
    auto& viewer = services.viewer;

    OpenHelpTopic(28);
    OpenHelpTopic(0);
    OpenHelpTopic(500);
    ASSERT_EQ(viewer.requests.size(), 3u);
    EXPECT_EQ(viewer.requests[0].helpPath.str(), data.Help());
    EXPECT_EQ(viewer.requests[0].page, "buck.htm");
    EXPECT_TRUE(viewer.requests[1].page.IsEmpty());
    EXPECT_TRUE(viewer.requests[2].page.IsEmpty());
    EXPECT_EQ(HelpTopicMap().count(500), 1u); // the unknown id was recorded, empty
    EXPECT_TRUE(services.boxes.log.empty());
}

TEST(HelpTopics, MissingHelpIsReportedWithItsPath)
{
    DataFolder data(false);
    RecordedServices services;
    auto& boxes = services.boxes;

    OpenHelpTopic(28);
    EXPECT_TRUE(services.viewer.requests.empty());
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(boxes.log[0].text.str(), "Help file\n" + data.Help() +
                                           "/buck.htm\ndoesn't exist.\nPlease, save buck.htm in the help folder " +
                                           data.Help() + " and try again.");
    EXPECT_EQ(boxes.log[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
}

// A help folder without the topic's page (or without the default page) tells the user which file
// is missing, in the words of the missing help, and asks the viewer for nothing.
TEST(HelpTopics, MissingPageIsReportedWithItsPath)
{
    DataFolder data(true);
    data.AddPage("boost.htm");
    RecordedServices services;
    auto& boxes = services.boxes;

    OpenHelpTopic(28); // buck.htm
    OpenHelpTopic(0);  // index.htm
    OpenHelpTopic(29); // boost.htm is there
    ASSERT_EQ(services.viewer.requests.size(), 1u);
    EXPECT_EQ(services.viewer.requests[0].page, "boost.htm");
    ASSERT_EQ(boxes.log.size(), 2u);
    const char* missing[] = {"buck.htm", "index.htm"};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(boxes.log[i].text.str(), "Help file\n" + data.Help() + "/" + missing[i] +
                                               "\ndoesn't exist.\nPlease, save " + missing[i] +
                                               " in the help folder " + data.Help() + " and try again.");
        // Nothing of a Windows help file or program folder.
        EXPECT_EQ(boxes.log[i].text.Find(".chm"), -1);
        EXPECT_EQ(boxes.log[i].text.Find(".exe"), -1);
        EXPECT_EQ(boxes.log[i].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    }
}

} // namespace
