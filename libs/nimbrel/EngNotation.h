#pragma once
// Engineering notation inside the library: the reader behind ElectToNumb, usable on a piece of an
// expression without building a CString.
#include <string_view>

namespace nimbrel {

// ElectToNumb on a view: value is set to 0 first, then to what was read (see ElectToNumb).
bool ReadEngineeringNumber(std::string_view text, double& value);

} // namespace nimbrel
