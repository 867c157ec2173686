#pragma once
// What the design document hands to its data-input dialogs and reads back from them. The
// document fills an input from its records, its host runs the dialog on it (the null host
// answers IDCANCEL, leaving it as it was), and on IDOK the document stores what it holds.
#include "core/MetaFunci.h"
#include "core/Trafunci0.h"
#include "platform/base/String.h"

#include <array>
#include <memory>

class CCtrolDoc;
class CDocDat;
class CPlant;

// What OK of a data-input dialog brings back beside its data: whether the document holds them
// already. The question before earlier results are replaced is only asked for data it does not.
enum class InputChange {
    kNone,   // the data the dialog opened with, untouched: the document keeps its design as it is
    kStored, // the data the dialog itself last stored and designed into the document, untouched since
    kNew,    // data the document does not hold yet: it stores and designs them
};

// The single-loop dialog: the plant is a copy the dialog may replace (another class when the
// user picks another plant); the sensor, compensator and modulator are copies too.
struct SingleLoopInput {
    SingleLoopInput();
    ~SingleLoopInput();
    SingleLoopInput(const SingleLoopInput&) = delete;
    SingleLoopInput& operator=(const SingleLoopInput&) = delete;

    std::unique_ptr<CPlant> plant;
    CMetaFunci sensor;
    CMetaFunci compensator;
    CMetaFunci modulator;
    double fmin = 0;
    double fmax = 0;
    double fc = 0;
    double phM = 0;
    double phMmin = 0; // the minimum phase margin below which the solution maps shade
    int digital = 0;
    CString title;
    int presetKind = 99; // 99 a normal design; else the user-plant kind the design starts from
    int openMode = 0;    // handed through to the equation editor
    InputChange change = InputChange::kNew;
};

// (The inputs holding plants are not copied: the plants are owned.)

// The elements of the two loops of a double-loop dialog.
struct DoubleLoopElements {
    CMetaFunci innerSensor;
    CMetaFunci innerCompensator;
    CMetaFunci innerModulator;
    CMetaFunci outerSensor;
    CMetaFunci outerCompensator;
    CMetaFunci outerModulator;
};

// The double-loop dialog: one converter plant (the inner loop's) and the outer record's plant,
// the six elements, the range, both design points (cross frequencies as engineering-notation
// texts) and the minimum phase margin of the maps.
struct DoubleLoopInput : DoubleLoopElements {
    DoubleLoopInput();
    ~DoubleLoopInput();

    std::unique_ptr<CPlant> plant;      // the converter, seen by the inner loop
    std::unique_ptr<CPlant> outerPlant; // the outer record's plant, shown only
    double fmin = 0;
    double fmax = 0;
    CString innerFc;
    double innerPhM = 0;
    double phMmin = 0;
    CString outerFc;
    double outerPhM = 0;
    CString title;
    InputChange change = InputChange::kNew;
};

// The peak-current-mode dialog. Its outer plant is the record's plant and its inner plant the
// record's second plant (the one that carries the peak-current-mode functions).
struct PeakInput {
    PeakInput();
    ~PeakInput();

    std::unique_ptr<CPlant> outerPlant;
    std::unique_ptr<CPlant> innerPlant;
    CMetaFunci currentSensor;
    CMetaFunci pcmcModulator;
    CTrafunci0 pcmcSet;
    // Rs, Att, Se, Tsw and five further values; the last is the minimum phase margin of the map.
    std::array<double, 9> operatingValues{};
    CMetaFunci sensor;
    CMetaFunci compensator;
    CMetaFunci modulator;
    double fmin = 0;
    double fmax = 0;
    double fc = 0;
    double phM = 0;
    InputChange change = InputChange::kNew;
};

// The PFC dialog: the inner record's plant and the outer record's, the seven elements, the range
// and both design points as engineering-notation texts, the minimum phase margin of the maps.
struct PfcInput : DoubleLoopElements {
    PfcInput();
    ~PfcInput();

    std::unique_ptr<CPlant> plant;
    std::unique_ptr<CPlant> secondPlant;
    CMetaFunci multiplier;
    CString fmin;
    CString fmax;
    CString innerFc;
    CString innerPhM;
    CString outerFc;
    CString outerPhM;
    double phMmin = 0;
    InputChange change = InputChange::kNew;
};

// The digital-control settings dialog: the design type, the "Calculate digital compensator" check
// box, and the sampling frequency, bits number and accumulated delay of the outer compensator and
// (double loops) of the inner one, the frequency and delay as engineering-notation texts.
struct DigitalControlInput {
    struct Group {
        CString samplingFrequency;
        int bits = 0;
        CString delay;
    };
    int designType = 0;
    int digital = 0;
    Group outer;
    Group inner;
    double switchingFrequency = 0; // of the plant whose compensators are set
};

// The digital-factors sweep dialog: the record it sweeps, and the compensator's sampling
// frequency, bits number and accumulated delay, each with the two ends of its sweep range, as
// engineering-notation texts in that order.
struct DigitalSweepInput {
    CDocDat* record = nullptr;
    std::array<CString, 9> values;
};

// The six loop elements of a double-loop input from the inner and outer records.
template <class Record>
void CopyElementsToInput(DoubleLoopElements& input, const Record& inner, const Record& outer)
{
    input.innerSensor = inner.m_sensor;
    input.innerCompensator = inner.m_compensator;
    input.innerModulator = inner.m_modulator;
    input.outerSensor = outer.m_sensor;
    input.outerCompensator = outer.m_compensator;
    input.outerModulator = outer.m_modulator;
}

// Copies the plant into the slot, first replacing the slot's object by one of the source's type
// from the plant factory when its class or type id differs (what the dialogs' SetPlant does).
void CopyPlantInto(std::unique_ptr<CPlant>& slot, const CPlant& source);
