// Writes data/Default.tro (scripts/make-samples.sh passes the checkout's data folder): the first
// design a new user makes, through the program's own dialogs on Qt's offscreen platform.
#include "tests/inputdlg/InputDlgFixture.h"
#include "tests/inputdlg/NewBuckDesign.h"

#include "platform/ui/TestDriver.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DATA-FOLDER\n", argv[0]);
        return 2;
    }
    dv::inputdlgtest::EnsureGui();
    const std::string path = (std::filesystem::path(argv[1]) / "Default.tro").string();
    int status = 0;
    {
        auto doc = std::make_unique<CCtrolDoc>();
        const std::string problem = dv::testing::DesignNewBuck(*doc);
        if (!problem.empty()) {
            std::fprintf(stderr, "Default.tro: %s\n", problem.c_str());
            status = 1;
        } else if (!doc->OnSaveDocument(path.c_str())) {
            std::fprintf(stderr, "Default.tro: not written\n");
            status = 1;
        } else {
            std::printf("wrote %s\n", path.c_str());
        }
    }
    dv::test::ProcessEvents();
    return status;
}
