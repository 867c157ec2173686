/*
 * Chooses the control diagram from the converter's present state and asks for a dialog refresh
 * when a setting behind that choice changes; no copy of those settings is kept here.
 */
#include "threephase/Control.h"

#include "blocks/Converter.h"
#include "blocks/EntityEvents.h"

namespace {

constexpr int kDialogRefresh = 65;
constexpr int kPLLAlignmentSet = 34;

} // namespace

CControl::CControl(CConverter* owner) : CEntity(7, owner)
{
    Observe(0, entity_event::kMainFilterChanged, {kDialogRefresh});
    Observe(0, entity_event::kControlChanged, {kDialogRefresh});
    Observe(0, entity_event::kDigitalChanged, {kDialogRefresh});
    Observe(6, kPLLAlignmentSet, {kDialogRefresh});
}

CString CControl::GetName() { return "Control Structure"; }

int CControl::GetHelpId() { return 38; }

// The pictures come in blocks of four per filter: active damping, then undamped or passive LCL
// (one drawing), then L.
int CControl::GetPictureId()
{
    CConverter* c = GetOwner();
    if (!c)
        return kDefaultPictureId;
    // Offset of the filter's block of four, 0 standing for active damping. Digital P-resonant
    // control with an L filter gives 319 + 8 = 327.
    int f = 0;
    if (c->IsFilterL())
        f = 8;
    else if (c->IsFilterLCL() || c->IsFilterLCLPassive())
        f = 4;
    const bool digital = c->IsDigital();
    if (c->IsAlphaBetaPI())
        return (digital ? 321 : 322) + f;
    if (c->IsAlphaBetaPR())
        return (digital ? 319 : 320) + f;
    // Whatever is neither alpha-beta scheme is drawn as dq, where the alignment also counts.
    const bool alignD = c->IsPLLAlignD();
    if (digital)
        return (alignD ? 332 : 331) + f;
    return (alignD ? 334 : 333) + f;
}
