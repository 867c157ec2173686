#include "inputdlg/EquationEditorRun.h"

#include "inputdlg/DLDataInput.h"
#include "plants/Plant.h"
#include "tools/ui/EquationEditorDlg.h"

namespace {

struct Context {
    int kind = 0;
    bool plant = false, sensor = false, compensator = false;
    bool modulatorData = false, digital = false, isNew = false;
    bool tsGiven = false;
    double Ts = 0;
    double fmin = 0, fmax = 0;
    const CPlant* loopPlant = nullptr;
};

bool Run(CWnd* parent, CMetaFunci& element, const Context& c)
{
    CEquationEditorDlg editor(parent);
    editor.m_kind = c.kind;
    editor.m_editingPlant = c.plant;
    editor.m_editingSensor = c.sensor;
    editor.m_editingCompensator = c.compensator;
    editor.m_modulatorData = c.modulatorData;
    editor.m_digital = c.digital;
    editor.m_newElement = c.isNew ? 1 : 0;
    editor.m_tsGiven = c.tsGiven;
    editor.m_givenTs = c.Ts;
    editor.m_loopPlant = c.loopPlant;
    // The design's range, which the sensor and compensator editors use as their own.
    if (c.fmin > 0 && c.fmax > c.fmin) {
        editor.m_fInitial = c.fmin;
        editor.m_fEnd = c.fmax;
    }
    // A plant is edited as a plant object of the kind being made, so that its own default text,
    // output value and help topic apply.
    CMetaFunci copy = element;
    copy.m_type = c.kind;
    editor.SetFunci(copy);
    if (editor.DoModal() != IDOK) return false;
    element = *editor.GetFunci();
    return true;
}

} // namespace

bool RunEquationEditorDialog(CWnd* parent, EquationEditRequest& request)
{
    if (!request.element) return false;
    Context c;
    c.kind = request.typeId;
    c.plant = request.kind == EquationEditRequest::kPlant;
    c.sensor = request.kind == EquationEditRequest::kSensor;
    c.compensator = request.kind == EquationEditRequest::kCompensator;
    c.modulatorData = c.compensator;
    c.digital = request.digital != 0 || request.typeId == 87;
    c.isNew = request.fromDefaults;
    c.fmin = request.fmin;
    c.fmax = request.fmax;
    c.loopPlant = request.plant;
    return Run(parent, *request.element, c);
}

bool RunEquationEditorDialog(CWnd* parent, EquationEditorRequest& request, const CPlant* plant)
{
    Context c;
    c.kind = request.kind;
    c.sensor = request.kind == 85;
    c.compensator = request.kind == 86 || request.kind == 87;
    c.modulatorData = c.compensator;
    c.digital = request.kind == 87;
    c.isNew = request.isNew;
    c.tsGiven = request.tsGiven;
    c.Ts = request.Ts;
    c.fmin = request.fmin;
    c.fmax = request.fmax;
    c.loopPlant = plant;
    if (request.fswGiven) request.element.m_Fsw = request.fsw;
    return Run(parent, request.element, c);
}
