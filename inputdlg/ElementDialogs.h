#pragma once
// The element dialogs as the double-loop, peak-current-mode and PFC data inputs open them: the
// element parameter dialog on a request's rows, and the model plant dialog on a plant copy.
class CCtrolDoc;
class CPlant;
class CWnd;
struct ElementDialogRequest;

// True when the user confirmed; the request's rows then hold the texts typed.
bool RunElementParameterDialog(CWnd* parent, ElementDialogRequest& request);
// True when the user confirmed; the plant then holds the values typed.
bool RunModelPlantDialog(CWnd* parent, CPlant& plant, CCtrolDoc* doc, bool fromDefaults);
