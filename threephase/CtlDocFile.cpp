// CCtlDoc: the design file of a three-phase design.
//
//   identifier          archive string, the document's identifier (its last two digits the version)
//   active loop         int32
//   method-box loop     int32
//   design type         int32, 105
//   blocks              each block's record in type order 0..13
//   window states       per window id of WindowStateIds(): a shown byte, then the window's record
//                       (block windows: their placement record; graph windows: their rectangle as
//                       four int32, then for the transfer-function windows 14 and 21 per curve of
//                       their first graph a shown byte, the colour and the line type as int32, and
//                       for the waveforms window 15 a shown byte per graph; the schematic: nothing)
//
// A file of any other design type is the base document's file from its first byte.
#include "threephase/CtlDoc.h"

#include "blocks/Converter.h"
#include "blocks/Entity.h"
#include "platform/base/Archive.h"
#include "platform/base/Document.h"
#include "platform/base/Services.h"

#include <cstdint>

namespace {

constexpr size_t kRectBytes = 16;
// A block window's placement record: rectangle, for a block with a sweep the Sweep window's
// open byte and rectangle, then the input grid's rows, columns and by-rows byte.
constexpr size_t kSweepBytes = 1 + kRectBytes;
constexpr size_t kLayoutBytes = 4 + 4 + 1;
constexpr size_t kCurveBytes = 1 + 4 + 4;

// The curves a transfer-function window keeps per curve of its set's first graph, and the graphs
// the waveforms window keeps; the windows hold copies of the model's sets.
const CGraphicsSetData* CurveListOf(CConverter& model, int id)
{
    if (id == 14) return &model.GetBodeSet();
    if (id == 21) return &model.GetAttenuationSet();
    return nullptr;
}

size_t GraphWindowExtraBytes(CConverter& model, int id)
{
    if (const CGraphicsSetData* set = CurveListOf(model, id))
        return set->IsEmpty() ? 0 : kCurveBytes * static_cast<size_t>(set->getNumFunctions(0));
    if (id == 15) return static_cast<size_t>(model.GetWaveformSet().getNumGraphics());
    return 0;
}

// What a window never opened writes after its rectangle: the first curve shown in the set's
// colours and line types; the waveform graphs as the set shows them.
void WriteDefaultGraphWindowExtra(CArchive& ar, CConverter& model, int id)
{
    if (const CGraphicsSetData* set = CurveListOf(model, id)) {
        if (set->IsEmpty()) return;
        for (int j = 0; j < set->getNumFunctions(0); ++j)
            ar << std::uint8_t(j == 0 ? 1 : 0) << static_cast<std::int32_t>(set->getColor(0, j))
               << static_cast<std::int32_t>(set->getTipoGraf(0, j));
        return;
    }
    if (id == 15) {
        const CGraphicsSetData& set = model.GetWaveformSet();
        for (int g = 0; g < set.getNumGraphics(); ++g) ar << std::uint8_t(set.isShown(g) ? 1 : 0);
    }
}

} // namespace

const std::vector<int>& CCtlDoc::WindowStateIds()
{
    static const std::vector<int> ids{0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 14, 15, 16, 17, 18, 19, 20, 21, 22};
    return ids;
}

void CCtlDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        if (!IsThreePhase() || !m_model) {
            CCtrolDoc::Serialize(ar);
            return;
        }
        ar << m_identifier;
        ar << static_cast<std::int32_t>(m_activeLoop) << static_cast<std::int32_t>(m_methodBoxLoop)
           << static_cast<std::int32_t>(m_designType);
        m_model->Serialize(ar);
        if (!Host().SerializeConverterWindows(ar)) SerializeKeptWindowStates(ar);
        return;
    }

    const CString identifier = ar.ReadCString();
    ar.SetFormatVersion(ParseFileVersion(identifier));
    if (!SameIdentifier(identifier, m_identifier)) {
        AfxMessageBox("Format file isn't correct", MB_OK);
        // The load fails as a whole: a window under the file's name showing whatever the document
        // held would overwrite the file on its next save.
        throw CReportedLoadError();
    }
    std::int32_t activeLoop = 0, methodBoxLoop = 0, designType = 0;
    ar >> activeLoop >> methodBoxLoop >> designType;
    if (designType != kDesignThreePhasePfc) {
        ar.SeekToBegin();
        CCtrolDoc::Serialize(ar);
        return;
    }
    m_activeLoop = activeLoop;
    m_methodBoxLoop = methodBoxLoop;
    m_designType = designType;
    CreateModel();
    m_model->Serialize(ar);
    CreateWindowsAndReports();
    if (!Host().SerializeConverterWindows(ar)) SerializeKeptWindowStates(ar);
    Host().ShowAllConverterWindows(true);
}

void CCtlDoc::SerializeKeptWindowStates(CArchive& ar)
{
    if (ar.IsStoring()) {
        if (m_keptWindowStates.empty()) {
            // Every window closed at its default place: zero rectangles, no Sweep window, and a
            // grid layout of 0 × 0, which leaves each dialog its own.
            CMemFile file;
            CArchive record(&file, CArchive::store);
            for (int id : WindowStateIds()) {
                record << std::uint8_t(0);
                if (id == 22) continue;
                record << RECT{};
                if (IsGraphWindowId(id)) {
                    WriteDefaultGraphWindowExtra(record, *m_model, id);
                    continue;
                }
                CEntity* block = m_model->GetEntity(id);
                if (block && block->HasSweep()) record << false << RECT{};
                record << std::int32_t(0) << std::int32_t(0) << true;
            }
            record.Flush();
            m_keptWindowStates = file.Data();
        }
        if (!m_keptWindowStates.empty())
            ar.Write(m_keptWindowStates.data(), static_cast<UINT>(m_keptWindowStates.size()));
        return;
    }
    // The record is read by its layout, so a file cut short fails here as it does with windows.
    std::vector<std::uint8_t> bytes;
    auto take = [&](size_t count) {
        const size_t at = bytes.size();
        bytes.resize(at + count);
        ar.ReadExact(bytes.data() + at, count);
    };
    for (int id : WindowStateIds()) {
        take(1);
        if (id == 22) continue;
        take(kRectBytes);
        if (IsGraphWindowId(id)) {
            take(GraphWindowExtraBytes(*m_model, id));
            continue;
        }
        CEntity* block = m_model->GetEntity(id);
        if (block && block->HasSweep()) take(kSweepBytes);
        take(kLayoutBytes);
    }
    m_keptWindowStates = std::move(bytes);
}
