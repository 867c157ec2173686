// The sweeps of the design. The two modeless sweeps save the loop records and close the method
// box when they start; their end puts the records back when the user asks for it, and brings the
// method box back when it was open. The source-code and digital-factors sweeps are modal.
#include "document/CtrolDoc.h"
#include "document/LoopOnView.h"
#include "document/DesignInputs.h"

#include "libs/nimbrel/Nimbrel.h"
#include "plants/Plant.h"

#include "platform/base/Services.h"

namespace {

bool HasPlant(const CDocDat& record) { return record.GetPlant() && !record.GetPlant()->IsEmpty(); }

// What "restore" means at the end of a sweep.
constexpr int kSweepRestore = 2;

} // namespace

void CCtrolDoc::OnSweepInputParameters()
{
    if (m_completeDesignDone == 1 && m_completeDesignFresh != 0) {
        if (AfxMessageBox(kCompleteDesignQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
        m_completeDesignFresh = 0;
    }
    StartParamSweep();
}

namespace {

// A sweep starts with the method box closed; its end brings it back when it was open.
void CloseMethodBoxForSweep(CCtrolDoc& doc)
{
    // 1: the box was shown; 2: with its solution map open.
    doc.m_methodBoxWasShown = doc.m_outerRecord.m_values.methodBoxFlag == 0 ? 0 : loop_view::SolutionMapShown(doc) ? 2 : 1;
    if (doc.m_methodBoxWasShown) doc.ShowMethodBox(FALSE);
}

} // namespace

void CCtrolDoc::StartParamSweep()
{
    if (!HasPlant(m_outerRecord)) return;
    const int loops = HasPlant(m_innerRecord) ? 2 : 1;
    if (m_paramSweepActive && Host().HasFloatingWindow(DocFloatingWindow::ParamSweep)) {
        Host().ActivateFloatingWindow(DocFloatingWindow::ParamSweep);
        return;
    }
    CloseMethodBoxForSweep(*this);
    Host().PostMainFrameCommand(kCommandMaximizeActiveWindow);
    CopyLoopRecord(m_savedOuterRecord, m_outerRecord);
    if (loops == 2) CopyLoopRecord(m_savedInnerRecord, m_innerRecord);
    if (Host().OpenParamSweepWindow(loops, m_activeLoop)) m_paramSweepActive = 1;
}

void CCtrolDoc::OnSweepCompensator()
{
    if (!HasPlant(m_outerRecord)) return;
    if (m_regulatorSweepActive && Host().HasFloatingWindow(DocFloatingWindow::RegulatorSweep)) {
        Host().ActivateFloatingWindow(DocFloatingWindow::RegulatorSweep);
        return;
    }
    m_regulatorSweepLoop = m_activeLoop;
    CloseMethodBoxForSweep(*this);
    Host().PostMainFrameCommand(kCommandMaximizeActiveWindow);
    switch (m_designType) {
    case kDesignDoubleLoop:
    case kDesignPfc:
        CopyLoopRecord(m_savedOuterRecord, m_outerRecord);
        CopyLoopRecord(m_savedInnerRecord, m_innerRecord);
        break;
    case kDesignSingleLoop:
    case kDesignPeakCurrentMode: CopyLoopRecord(m_savedOuterRecord, m_outerRecord); break;
    default: break;
    }
    if (Host().OpenRegulatorSweepWindow()) m_regulatorSweepActive = 1;
}

void CCtrolDoc::OnSweepSourceCode()
{
    CString text;
    if (m_sourceSweepMode == 0 && m_outerRecord.GetPlant()) text = m_outerRecord.GetPlant()->m_equation;
    else if (m_sourceSweepMode == 1) text = m_outerRecord.m_sensor.m_equation;
    int source = m_sourceSweepMode;
    Host().RunSourceSweep(source, text);
    m_sourceSweepMode = source;
}

void CCtrolDoc::EndParamSweep(int result)
{
    m_paramSweepActive = 0;
    if (HasPlant(m_outerRecord)) {
        m_activeLoop = 0;
        if (!HasPlant(m_innerRecord)) {
            if (result == kSweepRestore) CopyLoopRecord(m_outerRecord, m_savedOuterRecord);
            CalcSingleLoop(0, 1);
        } else {
            if (result == kSweepRestore) {
                CopyLoopRecord(m_outerRecord, m_savedOuterRecord);
                CopyLoopRecord(m_innerRecord, m_savedInnerRecord);
            }
            CalcDoubleLoop(0, 0, 1, 1);
        }
    }
    if (m_methodBoxWasShown) loop_view::ShowMethodBoxAgain(*this, m_methodBoxWasShown == 2);
    Host().PostMainFrameCommand(kCommandMaximizeActiveWindow);
}

void CCtrolDoc::EndRegulatorSweep(int result)
{
    m_regulatorSweepActive = 0;
    // Keeping the swept components recalculates nothing: the records hold the last sweep step.
    if (result == kSweepRestore) {
        switch (m_designType) {
        case kDesignSingleLoop:
        case kDesignPeakCurrentMode:
            m_activeLoop = 0;
            CopyLoopRecord(m_outerRecord, m_savedOuterRecord);
            break;
        case kDesignDoubleLoop:
        case kDesignPfc:
            CopyLoopRecord(m_outerRecord, m_savedOuterRecord);
            CopyLoopRecord(m_innerRecord, m_savedInnerRecord);
            break;
        default: break;
        }
        RefreshGraphs();
        MakeInputReport();
        MakeOutputReport();
        SetModifiedFlag(TRUE);
        UpdateAllWindows(nullptr, 0, nullptr);
    }
    if (m_methodBoxWasShown) loop_view::ShowMethodBoxAgain(*this, m_methodBoxWasShown == 2);
    Host().PostMainFrameCommand(kCommandMaximizeActiveWindow);
}

void CCtrolDoc::OnSweepDigitalFactors()
{
    CDocDat* record = GetActiveDocDat();
    if (!record) return;
    const CMetaFunci& c = record->m_compensator;
    DigitalSweepInput input;
    input.record = record;
    input.values = {NumbToElect(c.m_fs, false),
                    NumbToElect(c.m_fsStart, false),
                    NumbToElect(c.m_fsEnd, false),
                    NumbToElect(static_cast<double>(c.m_bits), false),
                    NumbToElect(static_cast<double>(c.m_bitsStart), false),
                    NumbToElect(static_cast<double>(c.m_bitsEnd), false),
                    NumbToElect(c.m_td, false),
                    NumbToElect(c.m_tdStart, false),
                    NumbToElect(c.m_tdEnd, false)};
    // The dialog applies and stores what the user changes itself.
    Host().RunDigitalSweep(input);
}
