/*
 * Answers for an element that offers nothing, plus the copying of values between plain lists and
 * the element's members, which pairs pointers and values by position through the virtual getters.
 */
#include "core/InputInterface.h"

#include <algorithm>

std::vector<CString> CInputInterface::GetInputNames() { return {}; }
std::vector<double*> CInputInterface::GetInputPtrs() { return {}; }
std::vector<double> CInputInterface::GetDefaultValues() { return {}; }
CInputInterface::CheckResult CInputInterface::CheckInputs() { return {0, 0}; }
std::vector<double*> CInputInterface::GetAllValuePtrs() { return {}; }
int CInputInterface::GetPictureCount() { return 0; }
bool CInputInterface::IsFixedLayout() { return false; }
std::map<int, CInputInterface::ComboOption> CInputInterface::GetComboOptions() { return {}; }
std::vector<int> CInputInterface::GetComboIds() { return {}; }
std::map<int, int> CInputInterface::GetComboSelections() { return {}; }
std::map<int, CString> CInputInterface::GetCheckOptions() { return {}; }
std::vector<int> CInputInterface::GetCheckIds() { return {}; }
std::map<int, bool> CInputInterface::GetCheckStates() { return {}; }

std::vector<double> CInputInterface::GetInputValues()
{
    std::vector<double> values;
    // A null pointer still takes a place, as 0.0, so later values keep their index and
    // SetInputValues can pair them again.
    for (double* p : GetInputPtrs()) values.push_back(p ? *p : 0.0);
    return values;
}

void CInputInterface::SetDefaults()
{
    const std::vector<double*> ptrs = GetAllValuePtrs();
    const std::vector<double> defaults = GetDefaultValues();
    // Stops at the shorter list: with five pointers and three defaults, the last two values stay
    // as they were.
    const size_t n = std::min(ptrs.size(), defaults.size());
    for (size_t i = 0; i < n; ++i)
        if (ptrs[i]) *ptrs[i] = defaults[i];
}

void CInputInterface::SetInputValues(const std::vector<double>& values)
{
    // Fetched once before writing, so a written value that alters the visible selection cannot
    // shift the pairs.
    const std::vector<double*> ptrs = GetInputPtrs();
    const size_t n = std::min(ptrs.size(), values.size());
    for (size_t i = 0; i < n; ++i)
        if (ptrs[i]) *ptrs[i] = values[i];
}
