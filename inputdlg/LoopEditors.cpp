#include "inputdlg/LoopEditors.h"

#include "core/MetaFunci.h"
#include "inputdlg/DLDataInput.h"
#include "libs/nimbrel/Nimbrel.h"
#include "libs/pixoran/BmpPixs.h"
#include "plants/Plant.h"
#include "plants/PlantFactory.h"
#include "plants/PlantTiming.h"

#include "platform/base/Screen.h"
#include "platform/base/Services.h"

#include "platform/ui/Bitmap.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"

#include <algorithm>
#include <cstdlib>

#include <numbers>

namespace loop_editors {

CString Text(double value) { return NumbToElect(value, false); }

double Number(const CString& text)
{
    double value = 0;
    return ElectToNumb(text, value) ? value : 0.0;
}

bool RiseTimeExceedsPeriod(double fsw, double tr)
{
    const auto shown = [](double value) {
        CString text;
        text.Format("%g", value);
        return std::atof(text);
    };
    return shown(tr) > shown(1 / fsw);
}

double ModulatorGain(const CMetaFunci& modulator) { return modulator.m_poly[2][4]; }

void SetGainModulator(CMetaFunci& modulator, double gain)
{
    const double p[6] = {0, 0, gain, 0, 0, 1};
    modulator.SetParameters(23, 0, 6, p);
}

bool HasSensorRows(int type) { return type == 18 || type == 19 || type == 20 || type == 21 || type == 50; }

void PrefillSensorRows(const CMetaFunci& sensor, int type, double Vo, ElementDialogRequest& request)
{
    const double K = sensor.m_sensorGain;
    switch (type) {
    case 18:
    case 50:
        request.rows[0] = Text(K);
        request.rows[1] = Text(Vo);
        if (Vo != 0) request.rows[2] = Text(K * Vo);
        if (type == 50) request.rows[3] = Text(sensor.m_sensorBandwidth);
        break;
    case 20: request.rows[0] = Text(K); break;
    case 21:
        request.rows[0] = Text(K);
        // A pole never stored reads as far beyond any loop's bandwidth rather than as 1/0.
        request.rows[1] =
            sensor.m_sensorTau != 0 ? Text(1 / (2 * std::numbers::pi * sensor.m_sensorTau)) : CString("500 G");
        break;
    default: break;
    }
}

void ApplySensorRows(CMetaFunci& sensor, int type, const ElementDialogRequest& request)
{
    const double r0 = Number(request.rows[0]);
    const double r1 = Number(request.rows[1]);
    const double r3 = Number(request.rows[3]);
    switch (type) {
    case 18: {
        const double p[3] = {r0, r0 * r1, 0};
        sensor.SetParameters(18, 0, 3, p);
        break;
    }
    case 19: {
        const double p[2] = {1, 1};
        sensor.SetParameters(19, 0, 2, p);
        break;
    }
    case 20: sensor.SetParameters(20, 0, 1, &r0); break;
    case 21: {
        const double p[2] = {r0, r1};
        sensor.SetParameters(21, 0, 2, p);
        break;
    }
    case 50: {
        const double p[3] = {r0, r0 * r1, r3};
        sensor.SetParameters(50, 0, 3, p);
        break;
    }
    default: break;
    }
    sensor.m_type = type;
}

bool SetEquationModulator(const CMetaFunci& compensator, CMetaFunci& modulator, double fsw, bool carrier)
{
    double Fm = 1;
    if (compensator.m_X3) {
        Fm = compensator.m_Mn[0];
    } else if (carrier) {
        if (compensator.m_K1 - compensator.m_K2 <= 0) {
            AfxMessageBox("Peak voltage (Vp) should be greater than valley voltage (Vv).", MB_ICONERROR);
            return false;
        }
        Fm = plant_timing::CarrierGain(fsw, compensator.m_K3, compensator.m_K1, compensator.m_K2);
    }
    SetGainModulator(modulator, Fm);
    return true;
}

std::unique_ptr<CPlant> TakePlant(std::unique_ptr<CPlant>& slot)
{
    std::unique_ptr<CPlant> plant = std::move(slot);
    slot.reset(CreatePlant(0));
    return plant;
}

void CentreOnWorkArea(CWnd& dialog)
{
    const CRect work = dv::Screen().WorkArea();
    CRect own;
    dialog.GetWindowRect(&own);
    dialog.SetWindowPos(nullptr, (work.Width() - own.Width()) / 2, (work.Height() - own.Height()) / 2, 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER);
}

void ShowPicture(CWnd& dialog, int buttonId, CBitmap& bitmap, const CBmpPixs* pixels)
{
    auto* button = static_cast<CButton*>(dialog.GetDlgItem(buttonId));
    bitmap.DeleteObject();
    if (!pixels || pixels->m_nCount <= 0 || pixels->m_bm.bmWidth <= 0 || pixels->m_bm.bmHeight <= 0) {
        button->SetBitmap(nullptr);
        return;
    }
    BITMAP header = pixels->m_bm;
    header.bmBits = const_cast<BYTE*>(pixels->GetBytes());
    bitmap.CreateBitmapIndirect(&header);
    button->SetBitmap(static_cast<HBITMAP>(bitmap));
}

int SelectedId(CWnd& dialog, int comboId, const std::vector<int>& ids)
{
    const int index = static_cast<CComboBox*>(dialog.GetDlgItem(comboId))->GetCurSel();
    if (index < 0 || index >= static_cast<int>(ids.size())) return -1;
    return ids[static_cast<size_t>(index)];
}

void SelectId(CWnd& dialog, int comboId, const std::vector<int>& ids, int id)
{
    const auto it = std::find(ids.begin(), ids.end(), id);
    static_cast<CComboBox*>(dialog.GetDlgItem(comboId))->SetCurSel(it == ids.end() ? -1 : static_cast<int>(it - ids.begin()));
}

bool Ask(const char* question) { return AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES; }

int ChangeSelection(CWnd& dialog, int comboId, const std::vector<int>& ids, int previous, const char* question,
                    const std::function<bool(int id, bool isNew)>& edit)
{
    dialog.UpdateData(TRUE);
    const int id = SelectedId(dialog, comboId, ids);
    if (id < 0) return -1;
    if ((question && !Ask(question)) || !edit(id, id != previous)) {
        SelectId(dialog, comboId, ids, previous);
        return -1;
    }
    return id;
}

int ChangePlant(CWnd& dialog, int comboId, const std::vector<int>& ids, int previous, const char* question,
                std::unique_ptr<CPlant>& plant, const std::function<bool(bool isNew)>& edit)
{
    return ChangeSelection(dialog, comboId, ids, previous, question, [&](int id, bool isNew) {
        // The editor fills a new plant of the new type; the one before waits in case it is cancelled.
        std::unique_ptr<CPlant> setAside;
        if (isNew) {
            setAside = std::move(plant);
            plant.reset(CreatePlant(id));
        }
        if (edit(isNew)) return true;
        if (setAside) plant = std::move(setAside);
        return false;
    });
}

void SizeButton(CWnd& dialog, int buttonId, int cx, int cy)
{
    CWnd* button = dialog.GetDlgItem(buttonId);
    CRect r;
    button->GetWindowRect(&r);
    dialog.ScreenToClient(&r);
    button->MoveWindow(r.left, r.top, cx, cy);
}

} // namespace loop_editors
