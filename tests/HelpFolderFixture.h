#pragma once
// A scratch help folder that holds every page of the topic table and the contents page, so that
// a help request finds its page there as it does in the installed help.
#include "libs/common/HelpTopics.h"
#include "platform/base/HelpPages.h"

#include <filesystem>
#include <fstream>

namespace dv::testing {

inline void FillHelpFolder(const std::filesystem::path& help)
{
    std::filesystem::create_directories(help);
    std::ofstream(help / kHelpDefaultPage) << "<html></html>";
    for (const auto& [id, page] : HelpTopicMap())
        if (!page.IsEmpty()) std::ofstream(help / page.c_str()) << "<html></html>";
}

} // namespace dv::testing
