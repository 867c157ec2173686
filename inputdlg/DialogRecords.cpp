// The data-input dialogs' working records and the images of their data (see DialogRecords.h).
#include "inputdlg/DialogRecords.h"

#include "core/AppState.h"
#include "core/MetaFunci.h"
#include "document/CtrolDoc.h"
#include "loopdesign/DocDat.h"

#include "platform/base/Archive.h"
#include "platform/base/File.h"

WorkingRecords::WorkingRecords() = default;
WorkingRecords::~WorkingRecords() = default;

int WorkingRecords::Run(CCtrolDoc& doc, const std::function<int()>& calculation)
{
    CDocDat shownInner, shownOuter;
    // The design records tell the status bar what they compute; it keeps telling the design shown.
    const StatusFiguresKept status;
    CCtrolDoc::CopyLoopRecord(shownInner, doc.m_innerRecord);
    CCtrolDoc::CopyLoopRecord(shownOuter, doc.m_outerRecord);
    const int shownType = doc.m_designType;
    const int shownActiveLoop = doc.m_activeLoop;
    if (m_inner) {
        CCtrolDoc::CopyLoopRecord(doc.m_innerRecord, *m_inner);
        CCtrolDoc::CopyLoopRecord(doc.m_outerRecord, *m_outer);
        doc.m_activeLoop = m_activeLoop;
    } else {
        m_inner = std::make_unique<CDocDat>();
        m_outer = std::make_unique<CDocDat>();
    }
    const int result = calculation();
    CCtrolDoc::CopyLoopRecord(*m_inner, doc.m_innerRecord);
    CCtrolDoc::CopyLoopRecord(*m_outer, doc.m_outerRecord);
    m_activeLoop = doc.m_activeLoop;
    CCtrolDoc::CopyLoopRecord(doc.m_innerRecord, shownInner);
    CCtrolDoc::CopyLoopRecord(doc.m_outerRecord, shownOuter);
    doc.m_designType = shownType;
    doc.m_activeLoop = shownActiveLoop;
    return result;
}

void WorkingRecords::Forget()
{
    m_inner.reset();
    m_outer.reset();
    m_activeLoop = -1;
}

const CDocDat* WorkingRecords::ActiveRecord(CCtrolDoc& doc) const
{
    if (!m_inner) return doc.GetActiveDocDat();
    return m_activeLoop == 1 ? m_inner.get() : m_outer.get();
}

void WorkingRecords::HandOver(CCtrolDoc& doc) const
{
    if (!m_inner) return;
    doc.m_innerRecord.m_values.showLoop = m_inner->m_values.showLoop;
    doc.m_outerRecord.m_values.showLoop = m_outer->m_values.showLoop;
    doc.m_activeLoop = m_activeLoop;
}

// ---- Images ----

InputImage& InputImage::Add(const CMetaFunci& element)
{
    CMemFile file;
    {
        // A copy stores what the element holds (a plant's values are the element's own fields).
        CMetaFunci copy(element);
        CArchive ar(&file, CArchive::store);
        copy.Serialize(ar);
        ar.Close();
    }
    const std::vector<std::uint8_t>& bytes = file.Data();
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

InputImage& InputImage::Add(const CString& text)
{
    const char* p = text.c_str();
    m_bytes.insert(m_bytes.end(), p, p + text.GetLength() + 1);
    return *this;
}

InputImage& InputImage::Add(double value)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
    m_bytes.insert(m_bytes.end(), p, p + sizeof value);
    return *this;
}

void InputChanges::Opened(InputImage image)
{
    m_held = std::move(image);
    m_stored = false;
}

void InputChanges::Stored(InputImage image)
{
    m_held = std::move(image);
    m_stored = true;
}

void InputChanges::StoreRefused()
{
    m_held.reset();
    m_stored = false;
}

InputChange InputChanges::On(const InputImage& now) const
{
    if (!m_held || !(*m_held == now)) return InputChange::kNew;
    return m_stored ? InputChange::kStored : InputChange::kNone;
}
