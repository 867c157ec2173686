#pragma once
// The equation editor as the data-input dialogs open it: a request describes the element (a
// copy, edited in place) and what the editor needs to know of the loop; the run shows the
// editor and, on OK, leaves the edited element in the request.
#include "core/MetaFunci.h"

class CPlant;
class CWnd;
struct EquationEditorRequest;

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

// The editor on request.element; true (with the element edited) when the user confirmed.
bool RunEquationEditorDialog(CWnd* parent, EquationEditRequest& request);
// The same for the double-loop and peak-current dialogs' requests (sensor 85, compensators 86
// and 87), whose compensators carry their modulator settings.
bool RunEquationEditorDialog(CWnd* parent, EquationEditorRequest& request, const CPlant* plant);
