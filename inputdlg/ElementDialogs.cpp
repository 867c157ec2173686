#include "inputdlg/ElementDialogs.h"

#include "inputdlg/DLDataInput.h"
#include "inputdlg/Planta.h"
#include "plants/ui/PlantDlg.h"

#include <algorithm>

bool RunElementParameterDialog(CWnd* parent, ElementDialogRequest& request)
{
    CPlanta dlg(parent);
    dlg.m_type = request.type;
    dlg.m_name = request.name;
    dlg.m_designType = request.designType;
    dlg.m_pDoc = request.doc;
    dlg.m_position = request.loopPosition;
    dlg.m_setDefaults = request.fromDefaults;
    dlg.m_plantType = request.plantType;
    dlg.m_Fsw = request.fsw;
    dlg.m_Vo = request.Vo;
    dlg.m_digital = request.digital;
    // The peak-current modulator's slopes: input voltage, turns ratio, sense resistance, the
    // inductor whose current is reflected into the sensed one, Vo; then the transformer's
    // magnetising inductance, whose current adds to the sensed one (0 without a transformer).
    dlg.m_pcmcValues = {request.Vin, request.Nt, request.Rs, request.L, request.Vo, request.Lm};
    dlg.m_pcmcMode = request.mode;
    const size_t rows = std::min(request.rows.size(), dlg.m_texts.size());
    for (size_t i = 0; i < rows; ++i) dlg.m_texts[i] = request.rows[i];
    if (dlg.DoModal() != IDOK) return false;
    for (size_t i = 0; i < rows; ++i) request.rows[i] = dlg.m_texts[i];
    return true;
}

bool RunModelPlantDialog(CWnd* parent, CPlant& plant, CCtrolDoc* doc, bool fromDefaults)
{
    CPlantDlg dlg(&plant, doc, parent);
    dlg.m_newPlant = fromDefaults;
    return dlg.DoModal() == IDOK;
}
