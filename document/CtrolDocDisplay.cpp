// The display commands of the design window: which curves of the active loop are drawn, the
// additional functions the plant offers, and the transient switches of the outer loop.
#include "document/CtrolDoc.h"

#include "loopdesign/DocDat.h"
#include "plants/Plant.h"

#include "platform/base/Services.h"

namespace {

bool IsDoubleLoop(int type) { return type == CCtrolDoc::kDesignDoubleLoop || type == CCtrolDoc::kDesignPfc; }

bool PlantLoaded(const CDocDat& r) { return r.GetPlant() && !r.GetPlant()->IsEmpty(); }

// A curve needs an element of the record before it can be drawn; these are the checks, in order,
// with the message that refuses the toggle.
struct Need {
    bool (*present)(const CDocDat&);
    const char* refusal;
};
constexpr Need kPlant{PlantLoaded, "G(s) hasn't been loaded as yet"};
constexpr Need kSensor{[](const CDocDat& r) { return !r.m_sensor.IsEmpty(); }, "K(s) hasn't been loaded as yet"};
constexpr Need kCompensator{[](const CDocDat& r) { return !r.m_compensator.IsEmpty(); }, "R(s) hasn't been loaded as yet"};
// The curves computed from the compensator say "calculated".
constexpr Need kCalculatedR{[](const CDocDat& r) { return !r.m_compensator.IsEmpty(); }, "R(s) hasn't been calculated as yet"};
constexpr Need kCalculatedK{[](const CDocDat& r) { return !r.m_sensor.IsEmpty(); }, "K(s) hasn't been calculated as yet"};

// A display flag flips between drawn (1) and not drawn; any value but 0 counts as drawn.
void Flip(int& flag) { flag = flag == 0 ? 1 : 0; }

// The display toggle of a curve of the active record.
void ToggleCurve(CCtrolDoc& doc, int& (*flag)(DocDatValues&), std::initializer_list<Need> needs)
{
    CDocDat* record = doc.GetActiveDocDat();
    if (!record) return;
    for (const Need& need : needs) {
        if (!need.present(*record)) {
            AfxMessageBox(need.refusal, MB_OK);
            return;
        }
    }
    Flip(flag(record->m_values));
    doc.RefreshGraphs();
    doc.UpdateAllWindows();
}

template <int Curve>
int& LoopFlag(DocDatValues& v)
{
    return v.showLoop[Curve];
}
template <int Curve>
int& AdditionalFlag(DocDatValues& v)
{
    return v.additionalShow[Curve];
}

} // namespace

void CCtrolDoc::ToggleShowG()
{
    ToggleCurve(*this, [](DocDatValues& v) -> int& { return v.showG; }, {kPlant});
}
void CCtrolDoc::ToggleShowK()
{
    ToggleCurve(*this, [](DocDatValues& v) -> int& { return v.showK; }, {kSensor});
}
void CCtrolDoc::ToggleShowR() { ToggleCurve(*this, LoopFlag<DocDatValues::kShowR>, {kCompensator}); }
void CCtrolDoc::ToggleShowKR() { ToggleCurve(*this, LoopFlag<DocDatValues::kShowKR>, {kCalculatedR, kCalculatedK}); }
void CCtrolDoc::ToggleShowA() { ToggleCurve(*this, LoopFlag<DocDatValues::kShowA>, {kCalculatedR}); }
void CCtrolDoc::ToggleShowT() { ToggleCurve(*this, LoopFlag<DocDatValues::kShowT>, {kCalculatedR}); }
void CCtrolDoc::ToggleShowCL() { ToggleCurve(*this, LoopFlag<DocDatValues::kShowCL>, {kCalculatedR}); }
void CCtrolDoc::ToggleShowDigitalR() { ToggleCurve(*this, LoopFlag<DocDatValues::kShowDigitalR>, {}); }
void CCtrolDoc::ToggleShowDigitalT() { ToggleCurve(*this, LoopFlag<DocDatValues::kShowDigitalT>, {}); }
void CCtrolDoc::ToggleShowDigitalCL() { ToggleCurve(*this, LoopFlag<DocDatValues::kShowDigitalCL>, {}); }
void CCtrolDoc::ToggleShowImported() { ToggleCurve(*this, AdditionalFlag<DocDatValues::kShowImported>, {}); }
void CCtrolDoc::ToggleShowZi() { ToggleCurve(*this, AdditionalFlag<DocDatValues::kShowZi>, {}); }
void CCtrolDoc::ToggleShowZiOl() { ToggleCurve(*this, AdditionalFlag<DocDatValues::kShowZiOl>, {}); }

bool CCtrolDoc::IsPlantFunctionOffered(int functionId)
{
    // The inner loop of a double loop has its own curves; the plant's extra functions belong to
    // the converter as a whole.
    if (IsDoubleLoop(m_designType) && m_activeLoop == 1) return false;
    const bool innerPlant = m_activeLoop == 1 && m_designType != kDesignSingleLoop && m_designType != kDesignPeakCurrentMode;
    CPlant* plant = innerPlant ? m_innerRecord.GetPlant() : m_outerRecord.GetPlant();
    return plant && !plant->IsEmpty() && plant->HasTransferFunction(functionId);
}

namespace {

// The additional-function toggle: the flag of the active record; a function the plant may lack
// is asked first (0: none asked) and refused with its message.
void ToggleAdditional(CCtrolDoc& doc, int curve, int functionId, const char* refusal)
{
    CDocDat* record = IsDoubleLoop(doc.m_designType) ? (doc.m_activeLoop == 0   ? &doc.m_outerRecord
                                                        : doc.m_activeLoop == 1 ? &doc.m_innerRecord
                                                                                : nullptr)
                                                     : &doc.m_outerRecord;
    if (!record) return;
    if (functionId != 0 && !doc.IsPlantFunctionOffered(functionId)) {
        AfxMessageBox(refusal, MB_OK);
        return;
    }
    Flip(record->m_values.additionalShow[static_cast<size_t>(curve)]);
    doc.RefreshGraphs();
    doc.UpdateAllWindows();
}

} // namespace

void CCtrolDoc::ToggleShowGvv() { ToggleAdditional(*this, DocDatValues::kShowGvv, 0, nullptr); }
void CCtrolDoc::ToggleShowGvi() { ToggleAdditional(*this, DocDatValues::kShowGvi, 0, nullptr); }
void CCtrolDoc::ToggleShowGiLvi() { ToggleAdditional(*this, DocDatValues::kShowGiLvi, 4, "Gilvi(s) connot be shown!"); }
void CCtrolDoc::ToggleShowGiLio() { ToggleAdditional(*this, DocDatValues::kShowGiLio, 5, "Gilio(s) connot be shown!"); }
void CCtrolDoc::ToggleShowGiDvi() { ToggleAdditional(*this, DocDatValues::kShowGiDvi, 6, "Gidvi(s) connot be shown!"); }
void CCtrolDoc::ToggleShowGi2viOl() { ToggleAdditional(*this, DocDatValues::kShowGi2viOl, 0, nullptr); }
void CCtrolDoc::ToggleShowGtvvi() { ToggleAdditional(*this, DocDatValues::kShowGtvvi, 0, nullptr); }
void CCtrolDoc::ToggleShowGtvio() { ToggleAdditional(*this, DocDatValues::kShowGtvio, 0, nullptr); }
void CCtrolDoc::ToggleShowGtivi() { ToggleAdditional(*this, DocDatValues::kShowGtivi, 44, "Gtivi(s) connot be shown!"); }
void CCtrolDoc::ToggleShowGtiio() { ToggleAdditional(*this, DocDatValues::kShowGtiio, 45, "Gtiio(s) connot be shown!"); }
void CCtrolDoc::ToggleShowGi2viCl() { ToggleAdditional(*this, DocDatValues::kShowGi2viCl, 0, nullptr); }

namespace {

// The input-voltage and output-current step switches: only a built-in model can make them.
void ToggleStep(CCtrolDoc& doc, int& flag)
{
    if (!doc.m_outerRecord.IsPlantBuiltIn()) {
        AfxMessageBox("Transients aren't available for tabulated plants", MB_OK);
        return;
    }
    if (flag != 0) {
        flag = 0;
    } else {
        flag = 1;
        // The recalculation marks the document modified; switching off only redraws.
        switch (doc.m_designType) {
        case CCtrolDoc::kDesignSingleLoop:
        case CCtrolDoc::kDesignPeakCurrentMode: doc.CalcSingleLoop(0, 1); break;
        case CCtrolDoc::kDesignDoubleLoop: doc.CalcDoubleLoop(0, 0, 1, doc.m_activeLoop); break;
        default: break;
        }
    }
    doc.RefreshGraphs();
    doc.UpdateAllWindows();
}

} // namespace

void CCtrolDoc::ToggleInputVoltageStep() { ToggleStep(*this, m_outerRecord.m_values.vinStepEnable); }
void CCtrolDoc::ToggleOutputCurrentStep() { ToggleStep(*this, m_outerRecord.m_values.ioStepEnable); }

BOOL CCtrolDoc::HasTransients()
{
    const DocDatValues& v = m_outerRecord.m_values;
    return v.refStepEnable || v.vinStepEnable || v.ioStepEnable ? TRUE : FALSE;
}
