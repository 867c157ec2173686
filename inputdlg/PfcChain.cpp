// The PFC data input's chain: which levels are open, what a change clears, the combos filled
// from the PFC combination table, and the element pictures.
#include "inputdlg/Pfc.h"

#include "core/CompensatorKinds.h"
#include "core/NameTables.h"
#include "document/CtrolDoc.h"
#include "inputdlg/LoopEditors.h"
#include "libs/nimbrel/Nimbrel.h"
#include "libs/pixoran/BmpPixs.h"
#include "libs/pixoran/Pixoran.h"
#include "plants/Plant.h"
#include "plants/PlantFactory.h"

#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"

namespace {

// The combo and the picture button of each element, in chain order.
constexpr int kCombo[CPfc::kElements] = {CPfc::IDC_MULTIPLIER_COMBO,        CPfc::IDC_INNER_SENSOR_COMBO,
                                         CPfc::IDC_PLANT_COMBO,             CPfc::IDC_INNER_COMPENSATOR_COMBO,
                                         CPfc::IDC_OUTER_SENSOR_COMBO,      CPfc::IDC_OUTER_COMPENSATOR_COMBO};
constexpr int kButton[CPfc::kElements] = {CPfc::IDC_MULTIPLIER_BUTTON,       CPfc::IDC_INNER_SENSOR_BUTTON,
                                          CPfc::IDC_PLANT_BUTTON,            CPfc::IDC_INNER_COMPENSATOR_BUTTON,
                                          CPfc::IDC_OUTER_SENSOR_BUTTON,     CPfc::IDC_OUTER_COMPENSATOR_BUTTON};
constexpr int kEquationSensor = 85;

bool Parses(const CString& text, double& value) { return ElectToNumb(text, value); }

} // namespace

CMetaFunci& CPfc::ElementOf(Element e)
{
    switch (e) {
    case kMultiplier: return m_multiplier;
    case kInnerSensor: return m_innerSensor;
    case kInnerCompensator: return m_innerCompensator;
    case kOuterSensor: return m_outerSensor;
    case kOuterCompensator: return m_outerCompensator;
    default: break;
    }
    // The plant is no element record; callers never ask for it here.
    static CMetaFunci none;
    return none;
}

int CPfc::TypeOf(Element e) const
{
    switch (e) {
    case kMultiplier: return m_multiplier.m_type;
    case kInnerSensor: return m_innerSensor.m_type;
    case kPlant: return m_pPlant ? m_pPlant->m_type : 0;
    case kInnerCompensator: return m_innerCompensator.m_type;
    case kOuterSensor: return m_outerSensor.m_type;
    case kOuterCompensator: return m_outerCompensator.m_type;
    default: return 0;
    }
}

int CPfc::SelectedId(Element e)
{
    auto* combo = static_cast<CComboBox*>(GetDlgItem(kCombo[e]));
    const int i = combo ? combo->GetCurSel() : -1;
    return i >= 0 && i < static_cast<int>(m_ids[e].size()) ? m_ids[e][static_cast<size_t>(i)] : 0;
}

void CPfc::SelectId(Element e, int id)
{
    const auto& ids = m_ids[e];
    const auto it = std::find(ids.begin(), ids.end(), id);
    // An element that is not in the list (or none) leaves the combo without a selection.
    const int item = it == ids.end() || id == 0 ? -1 : static_cast<int>(it - ids.begin());
    static_cast<CComboBox*>(GetDlgItem(kCombo[e]))->SetCurSel(item);
}

bool CPfc::InnerDesignPointEntered()
{
    // An equation compensator has no design point of its own, so it counts as one given.
    if (IsEquationCompensator(m_innerCompensator.m_type)) return true;
    double fc = 0, phM = 0;
    const bool fcSet = Parses(m_innerFcText, fc) && fc != 0;
    const bool phMSet = Parses(m_innerPhMText, phM) && phM != 0;
    return fcSet || phMSet;
}

void CPfc::EmptyCombo(Element e)
{
    static_cast<CComboBox*>(GetDlgItem(kCombo[e]))->ResetContent();
    m_ids[e].clear();
}

void CPfc::FillCombo(Element e)
{
    EmptyCombo(e);
    if (!m_pDoc) return;
    const CTcPFC& table = m_pDoc->m_tcPFC;
    const int m = m_multiplier.m_type, is = m_innerSensor.m_type, p = TypeOf(kPlant),
              ic = m_innerCompensator.m_type, os = m_outerSensor.m_type;
    // Below the plant a list is only offered under a chosen element; the plant always asks.
    std::vector<int> ids;
    switch (e) {
    case kMultiplier: ids = table.GetMultipliers(); break;
    case kInnerSensor:
        if (m) ids = table.GetInnerSensors(m);
        break;
    case kPlant: ids = table.GetPlants(m, is); break;
    case kInnerCompensator:
        if (p) ids = table.GetInnerCompensators(m, is, p);
        break;
    case kOuterSensor:
        if (ic) ids = table.GetOuterSensors(m, is, p, ic);
        break;
    case kOuterCompensator:
        if (os) ids = table.GetOuterCompensators(m, is, p, ic, os);
        break;
    default: break;
    }
    auto* combo = static_cast<CComboBox*>(GetDlgItem(kCombo[e]));
    for (int id : ids) {
        CString name;
        switch (e) {
        case kMultiplier: name = m_pDoc->GetMultiplierComboName(id); break;
        case kInnerSensor:
        case kOuterSensor: name = m_pDoc->GetSensorComboName(id); break;
        case kPlant: name = GetPlantName(id); break;
        default: name = m_pDoc->GetRegulatorComboName(id); break;
        }
        combo->AddString(name);
        m_ids[e].push_back(id);
    }
}

void CPfc::EnableLevel(Element e, bool enable)
{
    GetDlgItem(kCombo[e])->EnableWindow(enable);
    GetDlgItem(kButton[e])->EnableWindow(enable);
}

void CPfc::ResetInnerDesignPoint()
{
    m_innerFcText = m_innerPhMText = "0";
    SetDlgItemText(IDC_INNER_FC, "0");
    SetDlgItemText(IDC_INNER_PHM, "0");
    m_innerMap.m_shown = 0;
    Invalidate();
}

void CPfc::ResetOuterDesignPoint()
{
    m_outerFcText = m_outerPhMText = "0";
    SetDlgItemText(IDC_OUTER_FC, "0");
    SetDlgItemText(IDC_OUTER_PHM, "0");
    m_outerMap.m_shown = 0;
    Invalidate();
}

void CPfc::RefreshControls()
{
    const bool multiplier = !m_multiplier.IsEmpty();
    const bool innerSensor = multiplier && !m_innerSensor.IsEmpty();
    const bool plant = innerSensor && !m_pPlant->IsEmpty();
    const bool innerCompensator = plant && !m_innerCompensator.IsEmpty();
    const bool innerPoint = innerCompensator && InnerDesignPointEntered();
    const bool outerSensor = innerPoint && !m_outerSensor.IsEmpty();
    const bool outerCompensator = outerSensor && !m_outerCompensator.IsEmpty();

    // From the end of the chain to its start, so that a cleared element closes what follows it
    // before its own level is looked at.
    auto mapLevel = [&](bool open, const CMetaFunci& compensator, SmallSolutionMap& map, int button,
                        void (CPfc::*reset)()) {
        if (open) {
            map.m_shown = map.m_enabled = !IsEquationCompensator(compensator.m_type);
            GetDlgItem(button)->EnableWindow(map.m_shown);
        } else {
            (this->*reset)();
            map.m_shown = map.m_enabled = 0;
            GetDlgItem(button)->EnableWindow(FALSE);
        }
    };
    auto elementLevel = [&](Element e, bool open) {
        if (open) {
            EnableLevel(e, true);
            if (static_cast<CComboBox*>(GetDlgItem(kCombo[e]))->GetCount() == 0) FillCombo(e);
        } else {
            ElementOf(e).Clear();
            EmptyCombo(e);
            EnableLevel(e, false);
        }
    };
    mapLevel(outerCompensator, m_outerCompensator, m_outerMap, IDC_OUTER_MAP_BUTTON, &CPfc::ResetOuterDesignPoint);
    elementLevel(kOuterCompensator, outerSensor);
    elementLevel(kOuterSensor, innerPoint);
    // The inner design point is picked on the inner map, so the map opens with the compensator.
    mapLevel(innerCompensator, m_innerCompensator, m_innerMap, IDC_INNER_MAP_BUTTON, &CPfc::ResetInnerDesignPoint);
    elementLevel(kInnerCompensator, plant);
    // The plant is no element record: closing its level empties the dialog's plant. Beside its
    // closed combo the dialog says what opens it.
    GetDlgItem(IDC_PLANT_HINT)->ShowWindow(innerSensor ? SW_HIDE : SW_SHOW);
    if (innerSensor) {
        EnableLevel(kPlant, true);
        if (static_cast<CComboBox*>(GetDlgItem(IDC_PLANT_COMBO))->GetCount() == 0) FillCombo(kPlant);
    } else {
        m_pPlant.reset(CreatePlant(0));
        EmptyCombo(kPlant);
        EnableLevel(kPlant, false);
    }
    elementLevel(kInnerSensor, multiplier);
    EnableLevel(kMultiplier, true);
    if (static_cast<CComboBox*>(GetDlgItem(IDC_MULTIPLIER_COMBO))->GetCount() == 0) FillCombo(kMultiplier);
    SetAllPictures();
}

void CPfc::ResetBelow(Element changed)
{
    auto clear = [&](Element e) {
        if (e == kPlant) m_pPlant.reset(CreatePlant(0));
        else ElementOf(e).Clear();
        EmptyCombo(e);
    };
    if (changed > kOuterSensor) return;
    ResetOuterDesignPoint();
    clear(kOuterCompensator);
    if (changed == kOuterSensor) return;
    clear(kOuterSensor);
    ResetInnerDesignPoint();
    if (changed == kInnerCompensator) return;
    clear(kInnerCompensator);
    if (changed == kPlant) return;
    clear(kPlant);
    if (changed == kInnerSensor) return;
    clear(kInnerSensor);
}

void CPfc::SetElementPicture(int type, int a, int b, int buttonId)
{
    auto* button = static_cast<CButton*>(GetDlgItem(buttonId));
    const int index = static_cast<int>(std::find(std::begin(kButton), std::end(kButton), buttonId) - std::begin(kButton));
    if (!button || index >= kElements) return;
    CBitmap& bitmap = m_pictures[static_cast<size_t>(index)];
    bitmap.DeleteObject();
    if (type == 0 || type == -1) {
        const int placeholder = buttonId == IDC_PLANT_BUTTON ? kNoPlantPicture
                                : buttonId == IDC_INNER_SENSOR_BUTTON || buttonId == IDC_OUTER_SENSOR_BUTTON
                                    ? kNoSensorPicture
                                : buttonId == IDC_INNER_COMPENSATOR_BUTTON || buttonId == IDC_OUTER_COMPENSATOR_BUTTON
                                    ? kNoCompensatorPicture
                                : buttonId == IDC_MULTIPLIER_BUTTON ? kNoMultiplierPicture
                                                                    : kNoElementPicture;
        button->SetBitmap(bitmap.LoadBitmap(placeholder) ? static_cast<HBITMAP>(bitmap) : nullptr);
        return;
    }
    int code = type;
    if (type == kEquationSensor) code = IsEquationOnZ(m_outerSensor.m_equation) ? 104 : 103;
    if (IsEquationCompensator(type)) {
        const CMetaFunci& c = buttonId == IDC_INNER_COMPENSATOR_BUTTON ? m_innerCompensator : m_outerCompensator;
        code = IsEquationOnZ(c.m_equation) ? 102 : 101;
    }
    loop_editors::ShowPicture(*this, buttonId, bitmap, getBMPPixs(code, a, b, 0, SelectedId(kMultiplier)));
}

void CPfc::SetAllPictures()
{
    SetElementPicture(SelectedId(kMultiplier), 0, 0, IDC_MULTIPLIER_BUTTON);
    SetElementPicture(SelectedId(kPlant), 0, 0, IDC_PLANT_BUTTON);
    SetElementPicture(SelectedId(kInnerSensor), 0, 0, IDC_INNER_SENSOR_BUTTON);
    SetElementPicture(SelectedId(kInnerCompensator), 1, 0, IDC_INNER_COMPENSATOR_BUTTON);
    SetElementPicture(SelectedId(kOuterSensor), 0, 1, IDC_OUTER_SENSOR_BUTTON);
    SetElementPicture(SelectedId(kOuterCompensator), 0, 1, IDC_OUTER_COMPENSATOR_BUTTON);
}
