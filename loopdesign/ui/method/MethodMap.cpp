// The solution map of the panel, and the design points picked on it or on the Bode pane.
#include "loopdesign/ui/method/Method.h"

#include "core/AppState.h"
#include "core/GraphPresets.h"
#include "document/CtrolDoc.h"
#include "libs/nimbrel/Nimbrel.h"
#include "loopdesign/CrossingLimit.h"
#include "loopdesign/KeptDesign.h"
#include "loopdesign/method/MethodRules.h"
#include "plants/Plant.h"

#include "platform/base/Services.h"
#include "platform/ui/ModalWindow.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kMapPoints = 100;

// The designs of the records a panel's calculation can change: the outer one, and the inner one
// of a double loop.
struct KeptDesigns {
    KeptDesigns(CCtrolDoc& d, bool twoLoops)
        : doc(d), both(twoLoops), outer(d.m_outerRecord), inner(d.m_innerRecord)
    {
    }
    void PutBack() const
    {
        outer.PutBack(doc.m_outerRecord);
        if (both) inner.PutBack(doc.m_innerRecord);
    }
    CCtrolDoc& doc;
    bool both;
    KeptDesign outer, inner;
};

} // namespace

void CMethod::OnOpenMap() { OpenSolutionMap(); }

void CMethod::OpenSolutionMap()
{
    if (!m_record || method::IsEquationKind(CompensatorType())) return;
    if (m_solutionMap && m_solutionMap->GetSafeHwnd()) {
        // A map hidden on the way (its design window went inactive) or minimised comes back.
        m_solutionMap->ShowWindow(m_solutionMap->IsIconic() ? SW_RESTORE : SW_SHOW);
        dv::KeepClearOfModalDialog(*m_solutionMap);
        m_solutionMap->SetActiveWindow();
        ShowItem(IDC_MAP, false);
    } else {
        m_solutionMap = std::make_unique<CSolutionMapDlg>();
        m_mapPlace.SetRectEmpty();
        m_solutionMap->ShowStatusLine();
        if (CWnd* button = GetDlgItem(IDC_MAP)) {
            CRect rect;
            button->GetWindowRect(&rect);
            m_solutionMap->m_buttonBottom = rect.bottom;
        }
        // A map with no place of its own opens beside the panel, to its left at the top of the
        // work area, clear of the panel's controls.
        CRect panel;
        GetWindowRect(&panel);
        RECT work{};
        SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
        m_solutionMap->m_topOffset = work.top;
        m_solutionMap->m_rightMargin = std::max<int>(0, work.right - panel.left);
        const RECT& saved = m_doc.m_solutionMapRect;
        m_solutionMap->SetWindowRect(saved.left, saved.top, saved.right, saved.bottom);
        m_solutionMap->m_doc = &m_doc;
        if (m_solutionMap->Create(TRUE)) {
            ShowItem(IDC_MAP, false);
        } else {
            m_solutionMap.reset();
            return;
        }
        // A modal dialog the person works in beside the map (Modify Data after a complete design)
        // finds the map beside it rather than under it.
        dv::KeepClearOfModalDialog(*m_solutionMap);
        // The design window makes room for the map as it does for the panel.
        if (GetOrganizeOnChange() == 1) m_doc.OrganizeAll();
    }
    FillSolutionMap();
    MarkDesignPoint();
    // A map opened again over a loop kept as placed says where that loop crosses, as it did when
    // the loop was made.
    CString status = m_pendingMessage;
    if (status.IsEmpty() && m_record) status = CrossingLimitNote(*m_record);
    m_solutionMap->SetStatusText(status);
}

void CMethod::FillSolutionMap()
{
    const int type =
        m_doc.m_methodBoxLoop == 1 ? m_doc.m_innerRecord.m_compensator.m_type : m_doc.m_outerRecord.m_compensator.m_type;
    std::vector<double> f(kMapPoints), lower(kMapPoints), upper(kMapPoints), extra(kMapPoints);
    if (!m_doc.CalcRegulatorResponse(kMapPoints, f.data(), lower.data(), upper.data(), extra.data(), type)) return;
    FillSolutionMapFrom(f.data(), lower.data(), upper.data(), extra.data(), kMapPoints, type);
    if (m_solutionMap) m_mapBandsKey = CurrentMapBandsKey();
}

CMethod::MapBandsKey CMethod::CurrentMapBandsKey() const
{
    if (!m_record) return {};
    const int method = m_record->SolutionMapMethod();
    return {m_record, method, method == 1 ? m_record->m_values.kPlus : 0.0};
}

void CMethod::FollowDesignOnMap(bool inputsChanged)
{
    if (!m_solutionMap || !m_solutionMap->GetSafeHwnd() || !m_record) return;
    if (!inputsChanged && CurrentMapBandsKey() == m_mapBandsKey) return;
    FillSolutionMap();
    MarkDesignPoint();
}

void CMethod::FollowDesign()
{
    if (!m_calculating) FollowDesignOnMap(true);
}

void CMethod::FillSolutionMapFrom(const double* frequencies, const double* lower, const double* upper,
                                  const double* extra, int count, int compensatorType)
{
    if (!m_record) return;
    CGraphicsSetData& set = m_solutionMapGraphs;
    set.RemoveAll();
    const int g = AddGraphSolutionMap(set);
    const std::vector<double> x(frequencies, frequencies + count);
    const auto curve = [&](int c, const double* y) {
        *set.getXptr(g, c) = x;
        *set.getYptr(g, c) = std::vector<double>(y, y + count);
    };
    curve(AddFunctionFMin(g, count, set), lower);
    curve(AddFunctionFMax(g, count, set), upper);
    if (compensatorType == 56 || compensatorType == 57 || compensatorType == 87)
        curve(AddFunctionF2(g, count, set), extra);
    if (!m_solutionMap) return;
    m_solutionMap->m_set = set;

    const bool outerOfDouble =
        (m_designType == CCtrolDoc::kDesignDoubleLoop || m_designType == CCtrolDoc::kDesignPfc) && m_panelLoop == 0;
    std::vector<SolutionMapShading> shading;
    shading.push_back({m_record->m_dat.PhMmin, 0, method::kShadingLow});
    if (outerOfDouble) shading.push_back({m_doc.m_innerRecord.m_dat.getFc(), 1, method::kShadingInner});
    const CPlant* plant = outerOfDouble ? m_doc.m_innerRecord.GetPlant() : m_record->GetPlant();
    shading.push_back({plant ? plant->GetFsw() : 0.0, 1, method::kShadingFsw});
    m_solutionMap->SetShading(shading);
    m_solutionMap->RefreshGraphs();
}

void CMethod::MarkDesignPoint()
{
    if (!m_solutionMap || !m_solutionMap->GetSafeHwnd() || !m_record) return;
    m_solutionMap->SetDesignPoint(m_record->m_dat.getFc(), m_record->m_dat.getPhM());
    m_solutionMap->ShowDesignPoint();
    m_solutionMap->RedrawNow();
}

void CMethod::ShowSolutionMap(bool show)
{
    if (!m_solutionMap || !m_solutionMap->GetSafeHwnd()) return;
    m_solutionMap->ShowWindow(show ? SW_SHOWNA : SW_HIDE);
    // While the map is out of sight the Map button brings it back.
    ShowItem(IDC_MAP, !show);
}

void CMethod::SolutionMapMinimised(bool minimised)
{
    if (m_solutionMap && m_solutionMap->GetSafeHwnd()) ShowItem(IDC_MAP, minimised);
}

void CMethod::CloseSolutionMap()
{
    m_mapPlace.SetRectEmpty();
    if (m_solutionMap) {
        if (m_solutionMap->GetSafeHwnd()) m_solutionMap->DestroyWindow();
        m_solutionMap.reset();
    }
    ShowItem(IDC_MAP, true);
}

void CMethod::LendToDialog(CWnd& dialog)
{
    if (!GetSafeHwnd()) return;
    dv::LendToDialog(*this, dialog);
    // The map the panel opened with it is opened again once the dialog shows, as a window of the
    // dialog's beside it: lent before, it would stand under the main window the dialog brings up.
    // A map out of sight stays closed; the panel's Map button opens it beside the dialog.
    if (m_solutionMap && m_solutionMap->GetSafeHwnd()) {
        const bool shown = m_solutionMap->IsWindowVisible() != FALSE;
        CloseSolutionMap();
        if (shown) dv::WhenShown(dialog, *this, [this] { OpenSolutionMap(); });
    }
}

bool CMethod::GetSolutionMapRect(RECT& rect) const
{
    if (!m_solutionMap || !m_solutionMap->GetSafeHwnd()) return false;
    CRect r;
    m_solutionMap->GetWindowRect(&r);
    rect = r;
    return true;
}

void CMethod::MoveSolutionMap(const RECT& rect)
{
    if (!m_solutionMap || !m_solutionMap->GetSafeHwnd()) return;
    m_solutionMap->MoveWindow(&rect, TRUE);
    m_mapPlace = rect;
    // Arranged while a dialog the person works in is up (Modify Data), the map still stands
    // beside that dialog rather than under it.
    dv::KeepClearOfModalDialog(*m_solutionMap);
}

bool CMethod::SolutionMapPlacedByUser() const
{
    if (m_mapPlace.IsRectEmpty() || !m_solutionMap || !m_solutionMap->GetSafeHwnd() || m_solutionMap->IsIconic())
        return false;
    CRect now;
    m_solutionMap->GetWindowRect(&now);
    // A few pixels are the window manager's (a frame a little other than the one expected); a
    // person moving or sizing the map moves it further.
    constexpr int kSlack = 8;
    return std::abs(now.left - m_mapPlace.left) > kSlack || std::abs(now.top - m_mapPlace.top) > kSlack ||
           std::abs(now.right - m_mapPlace.right) > kSlack || std::abs(now.bottom - m_mapPlace.bottom) > kSlack;
}

void CMethod::SetSolutionMapStatus(const CString& status)
{
    // The text may be the pending message itself, which is cleared first.
    const CString text = status;
    m_pendingMessage = "";
    if (!m_solutionMap || !m_solutionMap->GetSafeHwnd()) return;
    m_solutionMap->SetStatusText(text);
    if (m_record) m_record->m_values.solutionMapStatus = text;
}

bool CMethod::SetSolutionPoint(double fc, double phM, int showMessages, int& result)
{
    if (!m_record) return false;
    const int tab = SelectedTab();
    if (tab == 2) {
        AfxMessageBox(method::kTextManualSelected, MB_OK);
        return false;
    }
    const int outerType = m_doc.m_outerRecord.m_compensator.m_type;
    const bool noTabs = m_tabs.GetItemCount() == 0;
    if (tab == 0 || tab == 1 || (noTabs && (outerType == 56 || outerType == 57 || outerType == 87))) {
        if (RefuseCrossFrequency(fc)) {
            MarkDesignPoint();
            return false;
        }
        // A point picked that no design meets (the map's shaded area) is refused as a typed one
        // is: the design, its panes, the status bar and the panel stay as they were, and the
        // map's status line says why.
        const CString keptFc = m_fc, keptPhM = m_phM;
        result = CalculateKeeping(0, [&] {
            m_record->m_dat.setFc(fc);
            m_record->m_dat.setPhM(phM);
            m_fc = NumbToElect(fc);
            m_phM = NumbToElect(phM);
            UpdateData(FALSE);
            SetSliderPositionsGuarded();
        });
        if (result == 0) {
            m_fc = keptFc;
            m_phM = keptPhM;
            UpdateData(FALSE);
            SetSliderPositionsGuarded();
            if (showMessages) SetSolutionMapStatus(method::PickedPointRefusal(fc, phM, m_record->DesignRefusal()));
            SyncKpTi();
            MarkDesignPoint();
            return true;
        }
        UpdateData(FALSE);
        if (showMessages) m_doc.UpdateAllWindows();
        SyncKpTi();
    }
    MarkDesignPoint();
    return true;
}

int CMethod::CalculateTypedPoint()
{
    // The fields keep what was typed, for the user to correct; the design, its panes and the
    // status bar stay those of the last design, as after a point picked on the map.
    return CalculateKeeping(1);
}

int CMethod::CalculateKeeping(int showMessages, const std::function<void()>& change)
{
    if (!m_record) return 0;
    // What a design changes is kept to be put back.
    const KeptDesigns kept(m_doc, DesignsTwoLoops());
    if (change) change();
    const int result = Calculate(showMessages);
    if (result == 0) {
        kept.PutBack();
        ShowResults(m_record->m_values.noSolution ? 0 : 1);
        m_doc.UpdateStatusBar(TRUE);
        // The method put back may not be the one the calculation filled the map for.
        FollowDesignOnMap(false);
    }
    return result;
}

bool CMethod::DesignsTwoLoops() const
{
    return m_designType == CCtrolDoc::kDesignDoubleLoop || m_designType == CCtrolDoc::kDesignPfc;
}

void CMethod::SetSliderPositionsGuarded()
{
    const int saved = m_sliderGuard;
    m_sliderGuard = 1;
    SetSliderPositions();
    m_sliderGuard = saved;
}

void CMethod::SetManualFrequency(int index, double value)
{
    if (!m_record || index < 0 || index > 4) return;
    UpdateData(TRUE);
    DocDatValues& v = m_record->m_values;
    std::array<double, 4> f{v.manualFreqs[0], v.manualFreqs[1], v.manualFreqs[2], v.manualFreqs[3]};
    // A Type 2 keeps its two zeros and its two poles equal, whichever of a pair was picked.
    const bool paired = method::IsPairedType2(CompensatorType());
    const int partner = index < 4 && paired ? (index ^ 1) : -1;
    if (index < 4) f[static_cast<size_t>(index)] = value;
    if (partner >= 0) f[static_cast<size_t>(partner)] = value;
    if (!method::ManualOrderHasSolution(f)) {
        SetSolutionMapStatus(method::kTextManualOrder);
        UpdateData(FALSE);
        return;
    }
    SetSolutionMapStatus("");
    UpdateData(FALSE);
    m_method = v.designMethod = 2;
    CString* edits[] = {&m_fz1, &m_fz2, &m_fp1, &m_fp2, &m_fi};
    *edits[index] = NumbToElect(value);
    if (partner >= 0) *edits[partner] = NumbToElect(value);
    UpdateData(FALSE);
    Calculate(1);
    MarkDesignPoint();
}
