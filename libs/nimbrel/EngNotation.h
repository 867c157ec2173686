#pragma once
// Engineering notation inside the library: the reader behind ElectToNumb, usable on a piece of an
// expression without building a CString.
#include <string_view>

namespace nimbrel {

// ElectToNumb on a view: value is set to 0 first, then to what was read (see ElectToNumb).
// A number whose suffix scales it beyond the double range ("2e305M") is refused as a typed value;
// with scaledMayOverflow it is read as the infinity of its sign, as equation literals are.
bool ReadEngineeringNumber(std::string_view text, double& value, bool scaledMayOverflow = false);

} // namespace nimbrel
