// Writes the sample designs into a data folder (scripts/make-samples.sh passes the checkout's).
#include "tests/document/SampleDesigns.h"

#include <cstdio>
#include <filesystem>
#include <string>

// Writes each sample design below the folder given, going on past a design that reports a problem
// so one run names them all.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DATA-FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    int failed = 0;
    for (const dv::testing::SampleDesign& sample : dv::testing::SampleDesigns()) {
        const std::filesystem::path path = folder / sample.file;
        // Creates the data folder too when it is missing.
        std::filesystem::create_directories(path.parent_path());
        const std::string problem = dv::testing::WriteSampleDesign(sample, path.string());
        if (problem.empty()) {
            std::printf("wrote %s\n", path.c_str());
        } else {
            std::fprintf(stderr, "%s: %s\n", sample.file, problem.c_str());
            ++failed;
        }
    }
    // The count is not returned itself: an exit status keeps eight bits, so 256 failures would
    // read as 0, success.
    return failed == 0 ? 0 : 1;
}
