// make_pictures: draws the picture library's bitmaps (PNG) and metafiles (SVG), the toolbar
// strips and the program icon from the catalogue, and optionally contact sheets of them all.
//
//   make_pictures DATA_DIR [--sheet DIR] [--only ID]... [--labels FILE]
//
// DATA_DIR is the data folder: pictures go to pixoran/bmp and pixoran/emf, toolbars to bitmaps,
// the icon to bitmaps/dravoline.png and icons/hicolor. --labels writes where every label of the
// picture library stands, for the test that keeps them whole, apart and readable.
#include "drawings/Catalogue.h"
#include "drawings/Output.h"

#include "platform/ui/UiApplication.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::getenv("QT_FONT_DPI")) setenv("QT_FONT_DPI", "96", 1);
    std::string data, sheets, labels;
    std::set<UINT> only;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--sheet") && i + 1 < argc) sheets = argv[++i];
        else if (!std::strcmp(argv[i], "--only") && i + 1 < argc) only.insert(static_cast<UINT>(std::atoi(argv[++i])));
        else if (!std::strcmp(argv[i], "--labels") && i + 1 < argc) labels = argv[++i];
        else if (data.empty() && argv[i][0] != '-') data = argv[i];
        else {
            std::fprintf(stderr, "make_pictures: unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    if (data.empty()) {
        std::fprintf(stderr, "usage: make_pictures DATA_DIR [--sheet DIR] [--only ID]... [--labels FILE]\n");
        return 2;
    }
    int qtArgc = 1;
    dv::UiApplication app(qtArgc, argv, dv::UiApplication::Services::Headless);
    int failures = 0;
    if (!labels.empty()) pictures::NoteLabels();
    for (const pictures::Entry& e : pictures::Catalogue()) {
        if (!only.empty() && !only.count(e.id)) continue;
        if (!pictures::WritePicture(e, data)) {
            std::fprintf(stderr, "make_pictures: cannot write picture %u\n", e.id);
            ++failures;
        }
    }
    if (only.empty()) failures += pictures::WriteShellPictures(data) ? 0 : 1;
    if (only.empty()) failures += pictures::WriteTimingPictures(data) ? 0 : 1;
    if (only.empty()) failures += pictures::WriteDialogPictures(data) ? 0 : 1;
    if (!sheets.empty()) failures += pictures::WriteContactSheets(data, sheets) ? 0 : 1;
    if (!labels.empty() && !pictures::WriteLabelReport(labels)) {
        std::fprintf(stderr, "make_pictures: cannot write %s\n", labels.c_str());
        ++failures;
    }
    return failures ? 1 : 0;
}
