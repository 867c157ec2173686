// The loop record in files. Members are written in place, without class headers, in a fixed
// order: a tag, a version text (never used for a decision), then the items below. What a reader
// expects depends on the format version of the document being read (the archive's format version); the writer
// always produces the version-50 layout.
#include "loopdesign/DocDat.h"

#include "core/AppState.h"
#include "plants/Plant.h"
#include "platform/base/Services.h"

#include <cstring>

namespace {

// Only the first 16 characters of the tag are compared ("CONTROL_PROG_ID_").
constexpr int kTagCompareLength = 16;
// The format version the writer produces.
constexpr int kWriteVersion = 50;

class RecordIo {
public:
    explicit RecordIo(CArchive& ar) : m_ar(ar), m_storing(ar.IsStoring()) {}
    bool storing() const { return m_storing; }

    template <class T>
    void operator()(T& v)
    {
        if (m_storing) m_ar << v;
        else m_ar >> v;
    }
    template <class T, size_t N>
    void operator()(std::array<T, N>& a, size_t first = 0, size_t last = N)
    {
        for (size_t k = first; k < last; ++k) (*this)(a[k]);
    }
    // Items older versions carry and nothing reads any more.
    void skip(size_t bytes)
    {
        if (m_storing) return;
        m_ar.EnsureAvailable(bytes);
        std::uint8_t buffer[64];
        while (bytes > 0) {
            const size_t n = bytes < sizeof buffer ? bytes : sizeof buffer;
            m_ar.ReadExact(buffer, n);
            bytes -= n;
        }
    }

private:
    CArchive& m_ar;
    bool m_storing;
};

} // namespace

// The 26 peak-current-mode values are stored as positions 1-9, 18-20, 10-16, 17, 21-26.
static constexpr int kPcmcFileOrder[26] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  17, 18, 19, 9,
                                           10, 11, 12, 13, 14, 15, 16, 20, 21, 22, 23, 24, 25};

void CDocDat::serializeSourceVariables(CArchive& ar)
{
    SourceCodeVariables& sv = m_values.sourceVariables;
    if (ar.IsStoring()) {
        const int n = sv.count < 0 ? 0 : (sv.count > SourceCodeVariables::kCapacity ? SourceCodeVariables::kCapacity
                                                                                   : sv.count);
        ar << sv.selection << n << sv.text;
        for (int k = 0; k < n; ++k) ar << sv.equations[k] << sv.values[k];
        return;
    }
    int selection = 0;
    int n = 0;
    ar >> selection >> n;
    // The record has room for 22 variables: a file announcing more is read whole and its first 22
    // are kept; a negative count is no record of ours.
    if (n < 0) throw CArchiveException(CArchiveException::genericException);
    CString text;
    ar >> text;
    ar.EnsureAvailable(static_cast<unsigned>(n), 1 + sizeof(double));
    sv.selection = selection;
    sv.text = text;
    for (int k = 0; k < n; ++k) {
        CString equation;
        double value = 0;
        ar >> equation >> value;
        if (k < SourceCodeVariables::kCapacity) {
            sv.equations[k] = equation;
            sv.values[k] = value;
        }
    }
    sv.count = n < SourceCodeVariables::kCapacity ? n : SourceCodeVariables::kCapacity;
}

void CDocDat::Serialize(CArchive& ar)
{
    RecordIo io(ar);
    const bool storing = ar.IsStoring();
    const int v = storing ? kWriteVersion : ar.GetFormatVersion();
    DocDatValues& d = m_values;

    // Tag and version text.
    if (storing) {
        ar << CString(kTag) << CString(kVersionText);
    } else {
        CString tag;
        ar >> tag;
        if (tag.Left(kTagCompareLength) != CString(kTag).Left(kTagCompareLength)) {
            // Reading on would take the rest of the file for other data.
            AfxMessageBox("File doesn't have format required.", MB_ICONERROR);
            throw CArchiveException(CArchiveException::genericException);
        }
        CString versionText;
        ar >> versionText;
    }

    // Eleven display flags, in an order of their own.
    io(d.showG);
    io(d.showK);
    io(d.showM);
    for (int k : {DocDatValues::kShowR, DocDatValues::kShowKR, DocDatValues::kShowA, DocDatValues::kShowT,
                  DocDatValues::kShowCL, DocDatValues::kShowDigitalR, DocDatValues::kShowDigitalT,
                  DocDatValues::kShowDigitalCL})
        io(d.showLoop[static_cast<size_t>(k)]);
    // Group values, report texts, pane values, design results and the Nyquist view.
    io(d.plantGroup);
    io(d.sensorGroup, 0, 6);
    io(d.modulatorGroup);
    io(d.resultsReport);
    io(d.inputReport);
    io(d.solutionMapStatus);
    io(d.paneValues);
    io(d.sensorGroup, 6, 8);
    io(d.kFactor);
    io(d.piGain);
    io(d.phaseCrossover);
    io(d.gainMargin);
    io(d.bodePoints);
    io(d.nyquistPoints);
    io(d.nyquistScale);
    io(d.nyquistCursor);
    // The design method with its values; version 49 and older carry two ints more.
    if (v < 50) io.skip(4);
    io(d.designMethod);
    io(d.kPlus);
    io(d.manualFreqs);
    io(d.methodBoxFlag);
    if (v < 50) io.skip(4);
    io(d.savedManualFreqs);
    io(d.noSolution);
    // The four step enables, in an order of their own.
    io(d.vinStepEnable);
    io(d.ioStepEnable);
    io(d.refStepEnable);
    io(d.rampEnable);
    io(d.calculated);
    io(d.loopKind);
    io(m_own.storedPairs);
    io(d.limitCycleIndex);
    m_A.Serialize(ar);

    // The plant's element part. A plant read is rebuilt as the class its type id belongs to;
    // an old document's type 24 is rebuilt later by the document reader. Writing leaves the
    // plant object alone: windows may hold it.
    m_plant->CMetaFunci::Serialize(ar);
    if (!storing && !(v < 50 && m_plant->m_type == 24)) {
        std::unique_ptr<CPlant> fresh = makePlant(m_plant->m_type);
        *fresh = *m_plant;
        fresh->m_pDoc = m_plant->m_pDoc;
        m_plant = std::move(fresh);
        if (!m_plant->IsEmpty()) m_plant->BuildModels(0);
    }

    // Elements, design point, components, the first graphs, the responses and merged curves; version
    // 49 and older carry 21 doubles after the compensator. Version 4 ends here.
    m_sensor.Serialize(ar);
    m_modulator.Serialize(ar);
    m_compensator.Serialize(ar);
    if (v < 50) io.skip(21 * sizeof(double));
    m_dat.Serialize(ar);
    m_ccc.Serialize(ar);
    for (int k : {kGraphBodeMagnitude, kGraphBodePhase, kGraphNyquist, kGraphTransients})
        m_graphs[static_cast<size_t>(k)].Serialize(ar);
    m_vinStep.Serialize(ar);
    m_ioStep.Serialize(ar);
    m_refStep.Serialize(ar);
    m_refRamp.Serialize(ar);
    m_mergedCurves.Serialize(ar);
    if (v < 5) return;

    // The PFC part, transient settings and shapes, the function set and the first show flags.
    io(d.pfcLine);
    m_multiplier.Serialize(ar);
    for (int k : {kGraphWaveform1, kGraphDesignWaveform1, kGraphDesignWaveform2})
        m_graphs[static_cast<size_t>(k)].Serialize(ar);
    if (v >= 6) {
        io(d.transientShown);
        io(d.transientPoints);
        io(d.transientTimeStep);
        io(d.showTransientParams);
    }
    if (v >= 7) {
        m_refStepShape.Serialize(ar);
        m_vinStepShape.Serialize(ar);
        m_ioStepShape.Serialize(ar);
    }
    if (v >= 9) io(d.transientMode);
    if (v >= 10) io(d.transientBandwidth);
    if (v >= 12) m_trafunci.Serialize(ar);
    if (v >= 13) io(d.additionalShow, 0, 9);

    // The source-code variables.
    if (v >= 20) serializeSourceVariables(ar);

    // The peak-current-mode part. A second plant whose type id changes is rebuilt as the
    // class of its new id.
    if (v >= 22) {
        const int oldType = m_secondPlant->m_type;
        m_secondPlant->CMetaFunci::Serialize(ar);
        if (!storing && m_secondPlant->m_type != oldType) {
            std::unique_ptr<CPlant> fresh = makePlant(m_secondPlant->m_type);
            *fresh = *m_secondPlant;
            fresh->m_pDoc = m_secondPlant->m_pDoc;
            m_secondPlant = std::move(fresh);
        }
        m_currentSensor.Serialize(ar);
        m_pcmcModulator.Serialize(ar);
        m_pcmcSet.Serialize(ar);
        for (int k : kPcmcFileOrder) io(d.pcmcValues[static_cast<size_t>(k)]);
    }

    // The last graphs, the additional show flags, the losses and the digital choice.
    if (v >= 24) {
        m_graphs[kGraphWaveform3].Serialize(ar);
        m_graphs[kGraphWaveform2].Serialize(ar);
    }
    // Flags 1-9 come a second time; this later copy is the one that stays.
    if (v >= 28) {
        io(d.additionalShow, 0, 9);
        io(d.additionalShow[DocDatValues::kShowImported]);
    }
    if (v >= 30) m_losses.Serialize(ar);
    if (v >= 35) io(d.additionalShow[DocDatValues::kShowZi]);
    if (v >= 41) io(d.digitalChoice);
    if (v >= 42) io(d.additionalShow[DocDatValues::kShowZiOl]);
    if (v == 42) io.skip(4);
    if (v >= 50) {
        io(d.additionalShow[DocDatValues::kShowGi2viOl]);
        io(d.additionalShow[DocDatValues::kShowGi2viCl]);
    }
}
