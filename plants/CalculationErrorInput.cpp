/*
 * Finds the input behind a failed calculation by trial: one shown input at a time takes its
 * default, the plant is validated again, and the typed values go back before the next trial.
 */
#include "plants/CalculationErrorInput.h"

#include "plants/Plant.h"

#include <algorithm>
#include <vector>

int InputBehindCalculationError(CPlant& plant)
{
    const std::vector<double*> stored = plant.GetAllValuePtrs();
    const std::vector<double> defaults = plant.GetDefaultValues();
    const std::vector<double*> shown = plant.GetInputPtrs();
    std::vector<double> typed;
    typed.reserve(stored.size());
    for (const double* p : stored) typed.push_back(*p);
    int found = -1;
    for (size_t i = 0; i < shown.size() && found < 0; ++i) {
        const auto at = std::find(stored.begin(), stored.end(), shown[i]);
        const size_t k = static_cast<size_t>(at - stored.begin());
        // An input already at its default is skipped, as its trial would repeat the failing
        // calculation.
        if (at == stored.end() || k >= defaults.size() || *shown[i] == defaults[k]) continue;
        *shown[i] = defaults[k];
        if (plant.ValidateInputs().first != CPlant::kErrorCalculation) found = static_cast<int>(i);
        for (size_t j = 0; j < stored.size(); ++j) *stored[j] = typed[j];
    }
    // The models go back to what the typed values give (or fail to give).
    plant.ValidateInputs();
    return found;
}
