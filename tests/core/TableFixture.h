#pragma once
// Reads the tab-separated tables under tests/data/core/tables: one row per line, fields split at
// tabs, lines starting with '#' skipped. The texts are taken byte for byte.
#include "tests/TestData.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace tables {

using Row = std::vector<std::string>;

inline std::vector<Row> ReadTable(const std::string& name)
{
    std::string path = dv::testing::TestDataPath("core/tables/" + name);
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot open " << path;
    std::vector<Row> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        Row row;
        size_t start = 0;
        for (;;) {
            size_t tab = line.find('\t', start);
            row.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace tables
