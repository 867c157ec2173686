// The ends of the two modeless sweeps and the digital-factors sweep. A sweep saved the loop
// records and closed the method box when it started; its end puts the records back when the user
// asks for it, and brings the method box back when it was open.
#include "document/CtrolDoc.h"
#include "document/DesignInputs.h"

#include "libs/nimbrel/Nimbrel.h"
#include "plants/Plant.h"

namespace {

bool HasPlant(const CDocDat& record) { return record.GetPlant() && !record.GetPlant()->IsEmpty(); }

// What "restore" means at the end of a sweep.
constexpr int kSweepRestore = 2;

} // namespace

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
    if (m_methodBoxWasShown) ShowMethodBox(TRUE);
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
    if (m_methodBoxWasShown) ShowMethodBox(TRUE);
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
