/*
 * Maps slider positions to values and back for the three sweeps, adjusts the range texts of swept
 * components, and composes the question asked on closing. Position 0 stands for the maximum, so
 * values fall as positions rise. The mappings from value to position truncate and do not clamp, so
 * a value outside its range can give a position outside the slider.
 */
#include "tools/SweepMaps.h"

#include "libs/nimbrel/Nimbrel.h"

#include <cmath>

namespace sweep {

double ParamValueFromPosition(double minimum, double maximum, int position)
{
    if (minimum == maximum) return minimum;
    // The product is already a double, so no integer division occurs: from 0 to 10, position 2500
    // gives 7.5.
    return maximum - (maximum - minimum) * position / kParamSteps;
}

std::optional<int> ParamPositionFromValue(double minimum, double maximum, double value)
{
    // Equal ends would divide by zero below.
    if (minimum == maximum) return std::nullopt;
    return static_cast<int>((maximum - value) / (maximum - minimum) * kParamSteps);
}

double ComponentValueFromPosition(double minimum, double maximum, int position)
{
    return maximum - (maximum - minimum) * position / kComponentSteps;
}

int ComponentPositionFromValue(double minimum, double maximum, double value)
{
    if (minimum == maximum) return 0;
    return static_cast<int>((maximum - value) * kComponentSteps / (maximum - minimum));
}

double SourceValueFromPosition(double minimum, double maximum, int position)
{
    if (position < 0 || position > kComponentSteps) position = kComponentSteps / 2;
    return (maximum - minimum) * (kComponentSteps - position) / kComponentSteps + minimum;
}

int SourcePositionFromValue(double minimum, double maximum, double value)
{
    if (minimum == maximum) return kComponentSteps / 2;
    // The cast covers the whole difference: value 1 in the range 0 to 3 gives 1000 - 333.33 =
    // 666.67, so position 666.
    return static_cast<int>(kComponentSteps - (value - minimum) * kComponentSteps / (maximum - minimum));
}

double RangeShare(int comboIndex) { return 0.1 * comboIndex + 0.1; }

void ApplyRangePercent(RangeTexts* components, int count, double share)
{
    for (int i = 0; i < count; ++i) {
        double x = 0;
        // A component whose value does not parse keeps its old range texts.
        if (!ElectToNumb(components[i].value, x)) continue;
        // A value of 100 with a share of 0.2 gets the range 80 to 120.
        components[i].minimum = NumbToElect((1 - share) * x, false);
        components[i].maximum = NumbToElect((1 + share) * x, false);
    }
}

void WidenRanges(RangeTexts* components, int count)
{
    for (int i = 0; i < count; ++i) {
        RangeTexts& c = components[i];
        double value = 0, minimum = 0, maximum = 0;
        if (!ElectToNumb(c.value, value) || !ElectToNumb(c.minimum, minimum) || !ElectToNumb(c.maximum, maximum))
            continue;
        // The range only grows: value 12 with the range 5 to 10 moves the maximum to 12 and leaves
        // the minimum alone.
        if (minimum > value) c.minimum = NumbToElect(value, false);
        if (maximum < value) c.maximum = NumbToElect(value, false);
    }
}

std::optional<CString> ConfirmCloseText(int structure, bool calculateOuter, bool calculateInner)
{
    // No text means that the window may close without asking.
    if (structure == 1 && calculateOuter) return std::nullopt;
    if (structure == 2 && calculateOuter && calculateInner) return std::nullopt;
    if (structure != 1 && structure != 2) return std::nullopt;
    CString text;
    if (structure == 1) {
        text += "Regulator isn't being updated during parametric sweep.\r\n";
    } else {
        if (!calculateOuter) text += "Outer regulator isn't being updated during parametric sweep.\r\n";
        if (!calculateInner) text += "Inner regulator isn't being updated during parametric sweep.\r\n";
    }
    // Only a double loop with both regulators left out needs the plural wording.
    const bool both = structure == 2 && !calculateOuter && !calculateInner;
    text += "\r\nClicking on:\r\n\r\nYes\r\n";
    text += both ? "This dialog box will be closed and REGULATORS WILL BE UPDATED according to current data.\r\n"
                 : "This dialog box will be closed and REGULATOR WILL BE UPDATED according to current data.\r\n";
    text += "\r\nNo\r\nThis dialog box will be closed and parameter modifications will be discarded.\r\n";
    text += "\r\nCancel\r\nTo continue sweeping parameters.\r\n";
    return text;
}

} // namespace sweep
