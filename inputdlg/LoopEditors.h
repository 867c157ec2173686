#pragma once
// What the data-input dialogs of the current-controlled designs share in editing their
// elements: the sensor rows of the element dialog both ways, the gain modulator, and the
// pictures on their buttons.
#include "platform/base/String.h"

#include <memory>

class CBitmap;
class CPlant;
class CBmpPixs;
class CMetaFunci;
class CWnd;
struct ElementDialogRequest;

namespace loop_editors {

// The element dialog's rows for the sensor of the type (18, 20, 21, 50; none for the others).
void PrefillSensorRows(const CMetaFunci& sensor, int type, double Vo, ElementDialogRequest& request);
// The sensor from the confirmed rows (19 from no rows at all); the other types take only the type.
void ApplySensorRows(CMetaFunci& sensor, int type, const ElementDialogRequest& request);
// Whether the type's parameters come from the rows (for the peak-current-mode dialog's subset).
bool HasSensorRows(int type);

// The gain element (kind 23) the loop's modulator is, and its gain.
void SetGainModulator(CMetaFunci& modulator, double gain);
double ModulatorGain(const CMetaFunci& modulator);

// The number of an engineering-notation text, 0 when it does not read.
double Number(const CString& text);
CString Text(double value);

// The modulator of a compensator given as an equation: the user's modulator gain when one is
// set, else the carrier's (with a carrier) or unity. False, after the message, for a carrier
// whose peak is not above its valley.
bool SetEquationModulator(const CMetaFunci& compensator, CMetaFunci& modulator, double fsw, bool carrier);

// The plant in the slot handed over; the slot keeps an empty plant.
std::unique_ptr<CPlant> TakePlant(std::unique_ptr<CPlant>& slot);
// Centres the dialog by the work area's size alone (not its position).
void CentreOnWorkArea(CWnd& dialog);

// Shows the picture on the button; without one the button shows its caption.
void ShowPicture(CWnd& dialog, int buttonId, CBitmap& bitmap, const CBmpPixs* pixels);
// Keeps the button's corner and gives it the size of its picture.
void SizeButton(CWnd& dialog, int buttonId, int cx, int cy);

} // namespace loop_editors
