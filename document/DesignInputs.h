#pragma once
// What the design document hands to its data-input dialogs and reads back from them. The
// document fills an input from its records, its host runs the dialog on it (the null host
// answers IDCANCEL, leaving it as it was), and on IDOK the document stores what it holds.
#include "core/MetaFunci.h"
#include "platform/base/String.h"

#include <memory>

class CCtrolDoc;
class CPlant;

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
};
