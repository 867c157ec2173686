// The window-free document base: saving never destroys the file it replaces, views are told of
// changes.
#include "platform/base/Archive.h"
#include "platform/base/Document.h"
#include "platform/base/SafeWrite.h"
#include "platform/base/Services.h"

#include "tests/TestOutput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

// A document of one int32; it can be told to fail half-way through writing.
class NumberDoc : public CDocument {
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << value;
            if (failWriting)
                throw CArchiveException(CArchiveException::genericException);
        } else {
            ar >> value;
        }
    }
    std::int32_t value = 0;
    bool failWriting = false;
};

std::string Folder()
{
    const std::string dir = dv::testing::TestOutputFolder("document-base-" + std::to_string(::getpid()));
    return dir;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

size_t FilesIn(const std::string& dir)
{
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir))
        ++n;
    return n;
}

TEST(DocumentBase, SaveThenOpenAndAFailedSaveKeepsTheFile)
{
    const std::string dir = Folder() + "/save";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/a.bin";
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);

    NumberDoc doc;
    doc.value = 0x01020304;
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(ReadAll(path), std::string("\x04\x03\x02\x01", 4));

    // Serialising fails after some bytes: the old file stays whole, one message, still modified.
    doc.value = 7;
    doc.failWriting = true;
    doc.SetModifiedFlag();
    EXPECT_FALSE(doc.OnSaveDocument(path.c_str()));
    EXPECT_EQ(ReadAll(path), std::string("\x04\x03\x02\x01", 4));
    EXPECT_EQ(boxes.log.size(), 1u);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(FilesIn(dir), 1u); // no temporary file left behind

    NumberDoc other;
    other.SetPathName(CString(path.c_str()));
    EXPECT_EQ(other.GetTitle(), CString("a.bin"));
    ASSERT_TRUE(other.OnOpenDocument(path.c_str()));
    EXPECT_EQ(other.value, 0x01020304);

    // A truncated file: one message, FALSE.
    { std::ofstream(dir + "/short.bin", std::ios::binary) << "ab"; }
    EXPECT_FALSE(other.OnOpenDocument((dir + "/short.bin").c_str()));
    EXPECT_FALSE(other.OnOpenDocument((dir + "/missing.bin").c_str()));
    EXPECT_EQ(boxes.log.size(), 3u);
}

TEST(DocumentBase, SafeWriteFailuresLeaveTheTarget)
{
    const std::string dir = Folder() + "/safe";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/sub");
    const std::vector<std::uint8_t> bytes{'x', 'y'};
    CString error;
    // A folder in the target's place cannot be replaced by a file.
    EXPECT_FALSE(dv::WriteFileSafely(CString((dir + "/sub").c_str()), bytes, &error));
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/sub"));
    EXPECT_FALSE(dv::WriteFileSafely(CString((dir + "/nofolder/f.bin").c_str()), bytes, &error));
    EXPECT_EQ(FilesIn(dir), 1u);
    // Windows separators are accepted.
    EXPECT_TRUE(dv::WriteFileSafely(CString((dir + "\\f.bin").c_str()), bytes, &error));
    EXPECT_EQ(ReadAll(dir + "/f.bin"), "xy");
}

class ProbeView : public CDocumentView {
public:
    void OnUpdate(CDocumentView* sender, long hint, CObject*) override
    {
        ++calls;
        lastSender = sender;
        lastHint = hint;
    }
    int calls = 0;
    CDocumentView* lastSender = nullptr;
    long lastHint = -1;
};

TEST(DocumentBase, UpdateAllViewsSkipsTheSender)
{
    ProbeView a, b; // made first, so the document goes before its views
    NumberDoc doc;
    doc.UpdateAllViews(nullptr, 3); // no views: nothing happens
    doc.AddView(&a);
    doc.AddView(&b);
    doc.AddView(&a);
    EXPECT_EQ(doc.GetViews().size(), 2u);
    doc.UpdateAllViews(&a, 5);
    EXPECT_EQ(a.calls, 0);
    EXPECT_EQ(b.calls, 1);
    EXPECT_EQ(b.lastSender, &a);
    EXPECT_EQ(b.lastHint, 5);
    doc.RemoveView(&b);
    doc.UpdateAllViews(nullptr);
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 1);
}

} // namespace
