/*
 * Turns a numeric input-error code into its text and shows that text in a message box. Codes count
 * from 1 while the table counts from 0, and InputErrorText is the one place that converts between
 * them; both forms of ShowInputError go through it. A message's position in the table is its code,
 * so a new message belongs at the end: an insertion would renumber those after it.
 */
#include "blocks/ShowInputError.h"

#include "platform/base/FieldRefusal.h"
#include "platform/base/Services.h"

#include <iterator>

namespace {

// Message of code i + 1.
const char* const kMessages[] = {
    "Format is not correct.",
    "Value cannot be negative.",
    "Input Voltage cannot be equal to zero.",
    "Inductance cannot be equal to zero.",
    "Inductance resistance cannot be equal to zero.",
    "Capacitor value cannot be equal to zero.",
    "Resistance cannot be equal to zero.",
    "Po cannot be equal to zero.",
    "Frequency cannot be equal to zero.",
    "IL cannot be equal to zero.",
    "Io cannot be equal to zero.",
    "Output voltage cannot be equal to zero.",
    "Transformation ratio cannot be equal to zero.",
    "n cannot be equal to zero.",
    "Llk cannot be equal to zero.",
    "Lm cannot be equal to zero.",
    "I2avg cannot be equal to zero.",
    "E cannot be greater than V2.",
    "Input voltage cannot be equal to output voltage.",
    "Vin should be greater than Vo.",
    "Output voltage should be greater than input voltage.",
    "Output resistance cannot be equal to zero.",
    "Duty cycle should be less than 1.",
    // The degree sign is 0xBA in the program's code page.
    "The phase shift angle should be kept under 90\xBA for control reasons.",
    "The combination of input parameters can not provide the required output power.\n"
    "Check the documentation for further information.",
    "Calculation error.",
    "Conditions for ADC span not met. Sc",
    "Conditions for ADC span not met. Vo",
};

} // namespace

CString InputErrorText(int code)
{
    // The table's size sets the upper limit, so an appended message is known without another edit.
    // With 28 messages, code 28 reads entry 27, while 0 and 29 give the empty text.
    const bool known = code >= 1 && code <= static_cast<int>(std::size(kMessages));
    return CString(known ? kMessages[code - 1] : "");
}

void ShowInputError(const std::pair<int, int>* error)
{
    if (!error) return;
    AfxMessageBox(InputErrorText(error->first), MB_OK);
}

void ShowInputError(const std::pair<int, int>* error, const CString& field)
{
    if (!error) return;
    AfxMessageBox(dv::NameTheField(InputErrorText(error->first), field), MB_OK);
}
