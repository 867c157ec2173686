// The design window host's part of the Settings sheet: the sheet with its two pages.
#include "shell/app/DesignHost.h"

#include "document/CtrolDoc.h"
#include "shell/settings/MultiMonitor.h"
#include "shell/settings/ProPagFrecRange.h"

#include "platform/ui/PropertySheet.h"

void CDesignHost::ShowSettings() { m_doc.OnSettings(); }

bool CDesignHost::HasSettings() { return true; }

int CDesignHost::RunSettingsSheet(CCtrolDoc& doc, const SettingsSheetInput& input)
{
    CPropertySheet sheet("Settings");
    CProPagFrecRange range;
    CMultiMonitor layout;
    range.m_doc = &doc;
    range.m_minimum = input.minimumFrequency;
    range.m_maximum = input.maximumFrequency;
    layout.m_doc = &doc;
    layout.m_afterLoading = input.organizeOnLoad;
    layout.m_afterChanges = input.organizeOnChange;
    sheet.AddPage(&range);
    sheet.AddPage(&layout);
    return static_cast<int>(sheet.DoModal());
}
