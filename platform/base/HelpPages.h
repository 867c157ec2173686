#pragma once
// The help is a folder of HTML pages; its default page is its contents, what an empty page name
// opens.
namespace dv {

inline constexpr const char* kHelpDefaultPage = "index.htm";

} // namespace dv
