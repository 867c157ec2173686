#pragma once
// What the data-input dialogs of the current-controlled designs share in editing their
// elements: the sensor rows of the element dialog both ways, the gain modulator, and the
// pictures on their buttons.
#include "platform/base/String.h"

#include <functional>
#include <memory>
#include <vector>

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

// Whether the carrier's rise time tr is longer than the switching period 1/fsw, compared as the
// refusal shows both (%g): a carrier that rises over the whole period (a sawtooth) is valid, and
// the rounding left in 1/fsw must not refuse what reads as equal.
bool RiseTimeExceedsPeriod(double fsw, double tr);

// The plant in the slot handed over; the slot keeps an empty plant.
std::unique_ptr<CPlant> TakePlant(std::unique_ptr<CPlant>& slot);
// Centres the dialog by the work area's size alone (not its position).
void CentreOnWorkArea(CWnd& dialog);

// ---- The element chain's combo boxes ----

// The id of the combo's selection in ids (-1: none); the combo shows id (nothing when absent).
int SelectedId(CWnd& dialog, int comboId, const std::vector<int>& ids);
void SelectId(CWnd& dialog, int comboId, const std::vector<int>& ids, int id);
// A Yes/No question; true for Yes.
bool Ask(const char* question);
// A selection change of one level of the chain, from the combo's new selection: the question
// (null: none, nothing below to lose) answered No, or the element's editor (told the id and
// whether it is a new one) not confirming, puts the previous id back in the combo and answers
// -1; otherwise the chosen id. -1 too when nothing is selected.
int ChangeSelection(CWnd& dialog, int comboId, const std::vector<int>& ids, int previous, const char* question,
                    const std::function<bool(int id, bool isNew)>& edit);
// The plant's change: as ChangeSelection, the editor working on a new plant of the chosen type
// when the type changes; not confirmed, the plant before comes back.
int ChangePlant(CWnd& dialog, int comboId, const std::vector<int>& ids, int previous, const char* question,
                std::unique_ptr<CPlant>& plant, const std::function<bool(bool isNew)>& edit);

// Shows the picture on the button; without one the button shows its caption.
void ShowPicture(CWnd& dialog, int buttonId, CBitmap& bitmap, const CBmpPixs* pixels);
// Keeps the button's corner and gives it the size of its picture.
void SizeButton(CWnd& dialog, int buttonId, int cx, int cy);

// The refusal of a number field that does not read in engineering notation.
constexpr const char* kFormatRefusal = "Value just introduced hasn't a correct format";

} // namespace loop_editors
