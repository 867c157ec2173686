/*
 * Stores a converter graph window's rectangle in an archive and answers its close requests,
 * notifying observers when a model link is set.
 */
#include "shell/graphwin/ConverterGraphicsDlg.h"

#include "blocks/EntityEvents.h"

#include "platform/base/Archive.h"

#include <cstdint>

IMPLEMENT_DYNAMIC(CConverterGraphicsDlg, CGraphicsDlg)

CConverterGraphicsDlg::~CConverterGraphicsDlg() = default;

bool CConverterGraphicsDlg::RequestClose()
{
    if (!m_modelLink) return false;
    Notify(entity_event::kGraphWindowClosed);
    return true;
}

void CConverterGraphicsDlg::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const CRect r = GetSavedRect();
        // Copying into fixed-width integers keeps the record the same size whatever type the
        // rectangle's fields have.
        const std::int32_t v[4] = {r.left, r.top, r.right, r.bottom};
        ar.Write(v, sizeof v);
        return;
    }
    std::int32_t v[4];
    ar.ReadExact(v, sizeof v);
    SetWindowRect(v[0], v[1], v[2], v[3]);
    if (GetSafeHwnd() && IsInitialised()) FitInWorkArea();
}
