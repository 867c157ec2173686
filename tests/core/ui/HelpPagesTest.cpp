// The help pages under data/help: every topic opens an existing page, every link and picture of every
// page resolves, and the pages that describe a family of elements name what their dialogs show.
#include "libs/common/HelpTopics.h"

#include "platform/base/Services.h"
#include "platform/ui/HelpWindow.h"
#include "platform/ui/QtServices.h"
#include "tests/core/ui/CoreUi.h"
#include "tests/TestData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// CTest points the data folder at the source tree's data/.
fs::path DataFolder()
{
    const char* dir = std::getenv("DRAVOLINE_DATA_DIR");
    return dir ? fs::path(dir) : fs::path();
}

fs::path HelpFolder() { return DataFolder() / "help"; }

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A file of that exact name in its folder: the pages are opened on systems that tell case apart.
bool ExistsExactly(const fs::path& path)
{
    if (!fs::exists(path.parent_path())) return false;
    for (const auto& entry : fs::directory_iterator(path.parent_path()))
        if (entry.path().filename() == path.filename()) return true;
    return false;
}

// One tag of a page: its name and its attributes (names in lower case, values unescaped of quotes).
struct Tag {
    std::string name;
    std::map<std::string, std::string> attrs;
};

std::vector<Tag> Tags(const std::string& html)
{
    static const std::regex tagRe(R"(<([a-zA-Z][a-zA-Z0-9]*)((?:\s+[^>]*)?)>)");
    static const std::regex attrRe(R"(([a-zA-Z-]+)(?:\s*=\s*(?:"([^"]*)\"|'([^']*)'|([^\s>]+)))?)");
    std::vector<Tag> tags;
    for (std::sregex_iterator it(html.begin(), html.end(), tagRe), end; it != end; ++it) {
        Tag tag;
        tag.name = (*it)[1];
        for (auto& c : tag.name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::string rest = (*it)[2];
        for (std::sregex_iterator a(rest.begin(), rest.end(), attrRe); a != end; ++a) {
            std::string name = (*a)[1];
            for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            tag.attrs[name] = (*a)[2].matched ? (*a)[2] : (*a)[3].matched ? (*a)[3] : (*a)[4];
        }
        tags.push_back(std::move(tag));
    }
    return tags;
}

std::set<std::string> Ids(const std::vector<Tag>& tags)
{
    std::set<std::string> ids;
    for (const auto& tag : tags)
        if (auto it = tag.attrs.find("id"); it != tag.attrs.end()) ids.insert(it->second);
    return ids;
}

// The picture library's ids, by kind, that a page may link before the drawing itself lands.
std::map<std::string, std::string> PlannedPictures()
{
    std::map<std::string, std::string> kinds;
    std::ifstream in(dv::testing::TestDataPath("help/picture_ids.tsv"));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const auto tab = line.find('\t');
        kinds[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return kinds;
}

// A link into the picture library: ../pixoran/bmp/<id>.png for a bitmap, ../pixoran/emf/<id>.svg for a
// metafile. Returns an empty text when the link names a known drawing, else why it does not.
std::string CheckPictureLink(const std::string& link, const std::map<std::string, std::string>& planned)
{
    static const std::regex pictureRe(R"(\.\./pixoran/(bmp|emf)/([0-9]+)\.(png|svg))");
    std::smatch m;
    if (!std::regex_match(link, m, pictureRe)) return "not a picture-library path";
    const bool bitmap = m[1] == "bmp";
    if ((m[3] == "png") != bitmap) return "wrong extension for its folder";
    if (ExistsExactly(HelpFolder() / link)) return "";
    auto it = planned.find(m[2]);
    if (it == planned.end()) return "no such picture id";
    if (it->second != (bitmap ? "bitmap" : "metafile")) return "picture " + it->first + " is a " + it->second;
    return "";
}

std::vector<fs::path> Pages()
{
    std::vector<fs::path> pages;
    for (const auto& entry : fs::directory_iterator(HelpFolder()))
        if (entry.path().extension() == ".htm") pages.push_back(entry.path());
    return pages;
}

// The text a reader sees of a page: tags dropped, the few entities the pages use decoded.
std::string ReaderText(const fs::path& page)
{
    std::string text = std::regex_replace(ReadFile(page), std::regex("<[^>]*>"), "");
    text = std::regex_replace(text, std::regex("&amp;"), "&");
    text = std::regex_replace(text, std::regex("&lt;"), "<");
    return text;
}

// Every topic opens the help window at its page (the default page for the ids without one), a page
// of that exact name: the pages are opened on systems that tell case apart.
TEST(HelpPages, EveryTopicOpensItsPageInTheHelpWindow)
{
    ASSERT_TRUE(fs::is_directory(HelpFolder())) << HelpFolder();
    dv::coretest::EnsureQApplication();
    dv::QtHelpViewer viewer;
    dv::HelpScope scope{&viewer};
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
    std::vector<int> ids;
    for (int id = 0; id <= 113; ++id) ids.push_back(id);
    ids.push_back(500);
    for (int id : ids) {
        SCOPED_TRACE("topic " + std::to_string(id));
        const std::string page = HelpTopicMap().count(id) && !HelpTopicMap()[id].IsEmpty()
                                     ? std::string(HelpTopicMap()[id].c_str())
                                     : std::string("index.htm");
        OpenHelpTopic(id);
        ASSERT_NE(viewer.Window(), nullptr);
        EXPECT_EQ(viewer.Window()->CurrentPage().toStdString(), page);
        EXPECT_TRUE(ExistsExactly(HelpFolder() / page)) << page;
        // The page's own title names the window, and does not say the help's name again.
        const QString title = viewer.Window()->windowTitle();
        EXPECT_EQ(title.toStdString().rfind("Dravoline Help - ", 0), 0u);
        EXPECT_FALSE(title.mid(17).contains("Dravoline help", Qt::CaseInsensitive)) << title.toStdString();
    }
    EXPECT_TRUE(boxes.log.empty());
}

TEST(HelpPages, EveryLinkAndPictureResolves)
{
    const auto planned = PlannedPictures();
    ASSERT_FALSE(planned.empty());
    std::set<std::string> topicPages;
    for (const auto& [id, page] : HelpTopicMap())
        if (!page.IsEmpty()) topicPages.insert(page.c_str());

    const auto pages = Pages();
    ASSERT_FALSE(pages.empty());
    std::set<std::string> linkedFromIndex;
    for (const auto& path : pages) {
        const std::string name = path.filename().string();
        SCOPED_TRACE(name);
        EXPECT_TRUE(name == "index.htm" || topicPages.count(name)) << "a page that no topic opens";
        const std::string html = ReadFile(path);
        EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
        const auto tags = Tags(html);

        int stylesheets = 0;
        bool linksHome = name == "index.htm";
        bool charset = false;
        bool english = false;
        for (const auto& tag : tags) {
            if (tag.name == "html") english = tag.attrs.count("lang") && tag.attrs.at("lang") == "en";
            if (tag.name == "meta" && tag.attrs.count("charset")) charset = tag.attrs.at("charset") == "utf-8";
            if (tag.name == "link") {
                EXPECT_EQ(tag.attrs.count("rel") ? tag.attrs.at("rel") : "", "stylesheet");
                EXPECT_EQ(tag.attrs.count("href") ? tag.attrs.at("href") : "", "help.css");
                ++stylesheets;
            }
            if (tag.name == "img") {
                for (const char* attr : {"alt", "width", "height"})
                    EXPECT_TRUE(tag.attrs.count(attr) && !tag.attrs.at(attr).empty())
                        << "<img> without " << attr << ": " << (tag.attrs.count("src") ? tag.attrs.at("src") : "");
            }
            for (const char* attr : {"href", "src"}) {
                auto it = tag.attrs.find(attr);
                if (it == tag.attrs.end() || tag.name == "link") continue;
                const std::string& link = it->second;
                SCOPED_TRACE(link);
                ASSERT_FALSE(link.empty());
                // Only links relative to the help folder: a page must work wherever the data is installed
                // and never reach out of it.
                EXPECT_EQ(link.find(':'), std::string::npos) << "a link with a scheme";
                EXPECT_NE(link[0], '/') << "an absolute link";
                if (link.rfind("../", 0) == 0) {
                    EXPECT_EQ(CheckPictureLink(link, planned), "");
                    continue;
                }
                const auto hash = link.find('#');
                const std::string file = link.substr(0, hash);
                const std::string target = file.empty() ? name : file;
                if (!ExistsExactly(HelpFolder() / target)) {
                    ADD_FAILURE() << "no such page";
                    continue;
                }
                if (hash != std::string::npos) {
                    const auto ids = Ids(Tags(ReadFile(HelpFolder() / target)));
                    EXPECT_TRUE(ids.count(link.substr(hash + 1))) << "no such element id";
                }
                if (target == "index.htm" && name != "index.htm") linksHome = true;
                if (name == "index.htm") linkedFromIndex.insert(target);
            }
        }
        EXPECT_EQ(stylesheets, 1);
        EXPECT_TRUE(linksHome) << "no link back to index.htm";
        EXPECT_TRUE(charset) << "no <meta charset=\"utf-8\">";
        EXPECT_TRUE(english) << "no lang=\"en\"";
    }
    for (const auto& page : topicPages) EXPECT_TRUE(linkedFromIndex.count(page)) << page << " is not in the index";
}

// Each family's page must name the fields and choices its dialog shows, as the dialog labels them.
TEST(HelpPages, FamilyPagesNameWhatTheirDialogsShow)
{
    struct Case {
        const char* page;
        std::vector<const char*> names;
    };
    const Case cases[] = {
        {"buck.htm",
         {"Vin(V)", "RL(Ohms)", "L(H)", "Rc(Ohms)", "C(F)", "Po(W)", "Fsw(Hz)", "Vo(V)", "Conduction mode",
          "Duty cycle", "IL avg(A)", "IL max(A)", "IL min(A)", "Io avg(A)"}},
        {"type-3-SL-DLI.htm",
         {"R1", "C1", "R2", "C2", "C3", "R11(ohms)", "Vp(V)", "Vv(V)", "tr(s)", "K factor method", "K plus method",
          "Manual method"}},
        {"multiplier.htm", {"KB", "Km", "KFF", "Use feedforward"}},
        {"modulator-peak-current-mode-control.htm", {"Se(V/s)", "Sn(V/s)", "Sf(V/s)", "Att", "Tsw(s)"}},
        {"inductor-current-sensor.htm",
         {"Kct:Sensitivity (V/A)", "Fct:Bandwidth (Hz)", "Voffset (V)", "Oversampling", "Ns:No. of samples"}},
        {"emi-filter-structure-2.htm",
         {"Ldm1 (H)", "Cdm1 (F)", "Lcm1 (H)", "Ccm1 (F)", "rCdamp (Ohms)", "Cdamp (F)"}},
        {"digitalcompensatordata.htm",
         {"Vmin(V)", "Vmax(V)", "Nbits", "Fsamp(Hz)", "Nsteps", "tsync(s)", "Gmod", "tdelay(s)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        // Compare against the text a reader sees.
        const std::string text = ReaderText(HelpFolder() / c.page);
        ASSERT_FALSE(text.empty());
        for (const char* n : c.names) EXPECT_NE(text.find(n), std::string::npos) << n;
    }
}

// Every window the help describes is in the program: no page, and no entry of the index, may say
// that its window is still to come.
TEST(HelpPages, NoPageIsMarkedAsNotInTheProgram)
{
    const auto pages = Pages();
    ASSERT_FALSE(pages.empty());
    for (const auto& path : pages) {
        SCOPED_TRACE(path.filename().string());
        const std::string html = ReadFile(path);
        EXPECT_EQ(ReaderText(path).find("not in the program yet"), std::string::npos);
        for (const auto& tag : Tags(html)) {
            const auto cls = tag.attrs.find("class");
            if (cls == tag.attrs.end()) continue;
            EXPECT_EQ(cls->second.find("planned"), std::string::npos) << "<" << tag.name << " class=\"" << cls->second << "\">";
        }
    }
    const std::string css = ReadFile(HelpFolder() / "help.css");
    EXPECT_EQ(css.find("planned"), std::string::npos) << "a style for pages of windows still to come";
}

// The gain of the sensor and the compensator at the switching frequency has one name, the one the
// method panel, the "Set..." dialog and the status bar give it: the pages that explain those
// windows use it, and no page calls it an attenuation or by the formula the dialog once showed.
TEST(HelpPages, TheRippleGainHasOneName)
{
    const std::string name = "Ripple gain K\u00B7R at fsw (dB)";
    for (const char* page : {"k-method.htm", "kplus-method.htm", "manual.htm", "pi-tuning.htm", "i-tuning.htm",
                             "Solutionsmap.htm"})
        EXPECT_NE(ReaderText(HelpFolder() / page).find(name), std::string::npos) << page;
    for (const auto& path : Pages()) {
        const std::string text = ReaderText(path);
        for (const char* other : {"Attenuation (fsw)", "|K(s)*R(s)| at Fsw", "attenuation at the switching",
                                  "attenuates at the switching"})
            EXPECT_EQ(text.find(other), std::string::npos) << path.filename().string() << ": " << other;
    }
}

// PhM is the loop's phase margin: a page that writes the symbol says so, for the reader who opens
// that page alone.
TEST(HelpPages, PagesThatWritePhmNameItThePhaseMargin)
{
    int pagesWithPhm = 0;
    for (const auto& path : Pages()) {
        const std::string text = ReaderText(path);
        if (text.find("PhM") == std::string::npos) continue;
        ++pagesWithPhm;
        EXPECT_NE(text.find("phase margin"), std::string::npos) << path.filename().string();
    }
    EXPECT_GE(pagesWithPhm, 5);
}

} // namespace
