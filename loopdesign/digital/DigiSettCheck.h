#pragma once
// The checks of the "Digital control settings", one per field, each refusal naming the field and
// the range its values lie in: a sampling frequency must read as a number, lie in the range a
// controller samples at (a hundredth to a hundred times the switching frequency) and be a whole
// multiple or submultiple of the switching frequency; a bits number is a whole number a word can
// be rounded to; an accumulated delay is a time from 0 up to far beyond what a converter's ADC,
// computation and modulator take.
#include "libs/common/ValueRange.h"
#include "platform/base/String.h"

namespace digital_settings {

// One bit is the sign, and a word longer than 64 bits holds nothing a double does not.
constexpr int kMinBits = 2;
constexpr int kMaxBits = 64;
inline constexpr dv::ValueRange kBitsRange{kMinBits, kMaxBits, true, "", false};
// A negative delay is a typing error, and so is one of more than 10 ms: a converter's loop takes
// microseconds.
inline constexpr dv::ValueRange kDelayRange{0, 10e-3, true, "s"};

// The range of a sampling frequency in words: "from 1 kHz to 10 MHz, a whole multiple or
// submultiple of the switching frequency (100 kHz)"; "above 0 Hz" where fsw is not known.
CString SamplingRangeText(double fsw);
// The whole multiple or submultiple of fsw that fs stands for: fs itself when its ratio to fsw is
// whole, or the ratio a written value stands for (83.333k is fsw/3 on 250 kHz: the text cannot
// hold a third). False when fs is no whole ratio of fsw.
bool WholeRatioFrequency(double fs, double fsw, double& exact);

// Each field's check: empty when the text is a value of the field's range (given in `value`),
// else the refusal, with `field` (the field as the dialog names it) and the range.
// `prefix` names the frequency in the reason ("Sampling", "Outer loop sampling", ...).
CString CheckSamplingField(const char* prefix, const CString& field, const CString& text, double fsw, double& fs);
CString CheckBitsField(const CString& field, const CString& text, int& bits);
CString CheckDelayField(const CString& field, const CString& text, double& td);

} // namespace digital_settings

// The refusal for the design type's sampling-frequency texts, or an empty text when they pass.
// Design types other than single loop, peak current mode and the two double loops pass unchecked.
// A refusal sets *innerRefused (when given) to whether it is about the inner loop's frequency.
CString CheckDigitalSettings(int designType, const CString& outerFs, const CString& innerFs, double fsw,
                             bool* innerRefused = nullptr);

// The refusal of a sampling frequency fs outside that range, with the range: `prefix` names the
// frequency ("Sampling", "Outer loop sampling", ...).
CString SamplingRangeRefusal(const char* prefix, double fs, double fsw);
// The refusal of a sampling frequency that is no whole ratio of fsw.
CString WholeRatioRefusal(const char* prefix, double fs, double fsw);
