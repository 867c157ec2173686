#pragma once
// What the PFC data input does with an element's parameter dialog: the row texts it shows for an
// element already set, and how the confirmed texts become the element (multiplier, sensor,
// compensator with its loop modulator, and the plant's consequence for the multiplier's filter).
// Free of windows, so that the rules can be checked on plain records.
#include "core/MetaFunci.h"
#include "platform/base/String.h"

#include <map>

class CPlant;

namespace dv::pfc {

// The parameter dialog's edits: row id -> text.
using RowTexts = std::map<int, CString>;
enum RowId { kRow1 = 1121, kRow2 = 1122, kRow3 = 1123, kRow4 = 1127, kRow5 = 1130, kRow6 = 1131, kRow7 = 1133 };

// The rows of a multiplier already set (engineering notation, no blank).
RowTexts MultiplierTexts(const CMetaFunci& multiplier);
// A confirmed multiplier: 61 reads KFF, KB, Km, the ripple and the flag and gets the effective
// gain, the filter's damping 0.7 and no filter frequency yet; 62 has its fixed KFF and Km, reads
// Rac and Rmo, and KB = Rmo/Rac (kept when Rac is 0). The samples are dropped.
void StoreMultiplier(CMetaFunci& multiplier, int type, const RowTexts& texts, int useFeedForward);

// After the plant's dialog: the multiplier's feed-forward filter frequency from the plant's line
// frequency. False (the message shown by the caller) when the plant reaches discontinuous
// conduction somewhere on the line cycle; the plant keeps its values either way.
bool StorePlantConsequences(const CPlant& plant, CMetaFunci& multiplier);
inline constexpr const char* kDcmMessage =
    "The converter is reaching DCM at some points.\nIt's modelled assuming CCM at any point.\nPlease, fix the "
    "problem an try again.\nInductance value as well as switching frequency could be increased .";

// The rows of a sensor already set; vo is the plant's output voltage.
RowTexts SensorTexts(const CMetaFunci& sensor, double vo);
// A confirmed sensor: 18 (gain, gain x Vo, 0), 50 (gain, gain x Vo, pole), 21 (gain, pole
// frequency), 20 and 70 (gain); Vo is the text of row 2. Others only take the type.
void StoreSensor(CMetaFunci& sensor, int type, const RowTexts& texts);

// The rows of a compensator already set, with its modulator's gain.
RowTexts CompensatorTexts(const CMetaFunci& compensator, const CMetaFunci& modulator);
// A confirmed compensator of loop 1 (inner) or 2 (outer): the loop's modulator becomes the gain
// Fsw x tr / (Vp - Vv) (inner) or 1 (outer); R11, Vref and Vsat are read; the oscillator parts
// follow the inner compensator's ramp. False, nothing stored, when an inner ramp's peak is not
// above its valley (the caller shows kPeakValleyMessage).
bool StoreCompensator(CMetaFunci& compensator, CMetaFunci& modulator, const CMetaFunci& innerCompensator, int type,
                      int loop, double fsw, const RowTexts& texts);
inline constexpr const char* kPeakValleyMessage = "Peak voltage (Vp) should be greater than valley voltage (Vv).";

// The modulator an equation compensator drives: the user's gain when it chose one, else the
// inner loop's ramp gain g or, in the outer loop, 1.
void SetLoopModulator(CMetaFunci& modulator, double gain);

} // namespace dv::pfc
