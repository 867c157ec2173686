#pragma once
// Helpers shared by the UI tests.
#include "tests/TestOutput.h"
#include "platform/base/String.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <utility>

namespace dv::uitest {

// The comma-decimal locale the tests run under, empty when the machine has none.
extern std::string g_commaLocale;

// A file in the test output folder.
inline CString OutputPath(const char* name)
{
    return CString(dv::testing::TestOutputFolder() + "/" + name);
}

// A file's bytes (empty when it cannot be read).
inline std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The number of pages of a PDF file's bytes.
inline int PdfPageCount(const std::string& pdf)
{
    static const std::regex page(R"(/Type\s*/Page[^s])");
    return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

// The first page's size in points from its media box, {0, 0} when there is none.
inline std::pair<double, double> PdfMediaBox(const std::string& pdf)
{
    static const std::regex box(R"(/MediaBox\s*\[\s*0\s+0\s+([0-9.]+)\s+([0-9.]+)\s*\])");
    std::smatch m;
    if (!std::regex_search(pdf, m, box)) return {0, 0};
    return {std::stod(m[1]), std::stod(m[2])};
}

// Counts every top-level window that is shown while it lives.
class ShownWindows : public QObject {
public:
    ShownWindows() { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow()) ++count;
        return false;
    }
};

} // namespace dv::uitest
