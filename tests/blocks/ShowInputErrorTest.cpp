#include "blocks/ShowInputError.h"

#include "platform/base/Services.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    int code;
    const char* text;
};

// Every code with its message as the user reads it; the index of the pair never matters.
const Case kCases[] = {
    {1, "Format is not correct."},
    {2, "Value cannot be negative."},
    {3, "Input Voltage cannot be equal to zero."},
    {4, "Inductance cannot be equal to zero."},
    {5, "Inductance resistance cannot be equal to zero."},
    {6, "Capacitor value cannot be equal to zero."},
    {7, "Resistance cannot be equal to zero."},
    {8, "Po cannot be equal to zero."},
    {9, "Frequency cannot be equal to zero."},
    {10, "IL cannot be equal to zero."},
    {11, "Io cannot be equal to zero."},
    {12, "Output voltage cannot be equal to zero."},
    {13, "Transformation ratio cannot be equal to zero."},
    {14, "n cannot be equal to zero."},
    {15, "Llk cannot be equal to zero."},
    {16, "Lm cannot be equal to zero."},
    {17, "I2avg cannot be equal to zero."},
    {18, "E cannot be greater than V2."},
    {19, "Input voltage cannot be equal to output voltage."},
    {20, "Vin should be greater than Vo."},
    {21, "Output voltage should be greater than input voltage."},
    {22, "Output resistance cannot be equal to zero."},
    {23, "Duty cycle should be less than 1."},
    {24, "The phase shift angle should be kept under 90\xBA for control reasons."},
    {25, "The combination of input parameters can not provide the required output power.\nCheck the documentation "
         "for further information."},
    {26, "Calculation error."},
    {27, "Conditions for ADC span not met. Sc"},
    {28, "Conditions for ADC span not met. Vo"},
    // Codes without a message: an empty box.
    {0, ""},
    {29, ""},
    {-1, ""},
    {1000, ""},
};

TEST(ShowInputError, ShowsTheMessageOfTheCodeWithTheOkButtonOnly)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.code);
        dv::ScriptedMessageBoxes boxes;
        dv::MessageBoxScope scope(&boxes);
        const std::pair<int, int> error{c.code, 7};
        ShowInputError(&error);
        ASSERT_EQ(boxes.log.size(), 1u);
        EXPECT_EQ(boxes.log[0].text, CString(c.text));
        EXPECT_EQ(boxes.log[0].type, static_cast<UINT>(MB_OK));
    }
}

TEST(ShowInputError, ANullPairShowsNothing)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    ShowInputError(nullptr);
    EXPECT_TRUE(boxes.log.empty());
}

} // namespace
