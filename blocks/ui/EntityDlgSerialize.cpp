// CEntityDlg: the placement record saved with the document.
//
//   window rectangle   4 int32: left, top, right, bottom of the saved rectangle
//   sweep open         1 byte, only for a block with a sweep
//   sweep rectangle    4 int32, only for a block with a sweep: the Sweep window's saved rectangle
//                      while it is open, else zeros
//   layout rows        int32: rows of the input grid
//   layout columns     int32: its columns
//   layout by rows     1 byte: 1 when the rows are fixed, 0 when the columns are
#include "blocks/Entity.h"
#include "blocks/ui/EntityDlg.h"
#include "blocks/ui/SweepDlg.h"
#include "platform/base/Archive.h"

#include <cstdint>

void CEntityDlg::Serialize(CArchive& ar)
{
    const bool hasSweep = m_entity && m_entity->HasSweep();
    if (ar.IsStoring()) {
        ar << static_cast<const RECT&>(GetSavedRect());
        if (hasSweep) {
            ar << m_sweepOpen;
            const RECT sweepRect = m_sweepOpen && m_sweepDlg ? RECT(m_sweepDlg->GetSavedRect()) : RECT{};
            ar << sweepRect;
        }
        ar << std::int32_t(m_rowCount) << std::int32_t(m_columnCount) << m_byRows;
        return;
    }

    // The whole record is read before anything changes: a short record leaves the window as it was.
    RECT windowRect{}, sweepRect{};
    bool sweepOpen = false;
    ar >> windowRect;
    if (hasSweep) ar >> sweepOpen >> sweepRect;
    std::int32_t rows = 0, columns = 0;
    bool byRows = true;
    ar >> rows >> columns >> byRows;

    SetWindowRect(windowRect.left, windowRect.top, windowRect.right, windowRect.bottom);
    if (sweepOpen) {
        CreateSweepWindow();
        UpdateSweepRanges();
        m_sweepDlg->ShowValues();
        m_sweepDlg->SetWindowRect(sweepRect.left, sweepRect.top, sweepRect.right, sweepRect.bottom);
        if (m_sweepDlg->m_hWnd) m_sweepDlg->FitInWorkArea();
        // The toggle shows the window and sets the open flag; the flag read only asked for it.
        if (!m_sweepOpen) ToggleSweepWindow();
    }
    if (m_hWnd) FitInWorkArea();
    // A grid of 0 × 0 is the record of a window never laid out (a design saved without windows):
    // the dialog keeps its own layout.
    if (rows > 0 && columns > 0) {
        m_rowCount = rows;
        m_columnCount = columns;
        m_byRows = byRows;
    }
    if (m_hWnd) Refresh();
}
