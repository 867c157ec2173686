#pragma once
// Compensator lists that recur in the combination tables, in the order the dialogs offer them.
#include <vector>

namespace combination {

// Type 2, Type 3, PI analog, PI, PI digital, PID digital, Equation, Equation digital.
inline const std::vector<int> kAll{17, 4, 30, 39, 56, 57, 86, 87};
// The analog ones and the equation: no digital compensator (plants given as text files or as
// equations of the voltage or current mode, and every double loop).
inline const std::vector<int> kAnalog{17, 4, 30, 39, 86};
// Behind an embedded voltage divider only the unattenuated compensators fit.
inline const std::vector<int> kUnattenuated{34, 35, 36};

} // namespace combination
