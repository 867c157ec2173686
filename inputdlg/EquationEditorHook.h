#pragma once
// The equation editor as the data-input dialogs reach it. The dialogs fill a request and ask
// the editor set here; while none is set (or the editor declines) nothing is shown and the edit
// counts as not confirmed, so a combo change only returns.
#include "core/MetaFunci.h"

#include <functional>

class CPlant;

struct EquationEditRequest {
    enum Kind { kPlant, kSensor, kCompensator };
    CMetaFunci* element = nullptr; // copied in; the edited element comes back in it
    int typeId = 0;
    Kind kind = kPlant;
    const CPlant* plant = nullptr; // the plant copy, for compensators
    double delay = 0.0;
    bool delayOn = false;
    bool fromDefaults = false;
    int presetKind = 0;
    int openMode = 0;
    double fmin = 0.0, fmax = 0.0;
    int digital = 0;
};

using EquationEditor = std::function<bool(EquationEditRequest&)>;

// Sets the editor (an empty function unsets it).
void SetEquationEditor(EquationEditor editor);
// Runs the editor; true when the user confirmed.
bool RunEquationEditor(EquationEditRequest& request);
