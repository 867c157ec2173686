/*
 * Gives a page its window and links it to the sheet that shows it. The sheet calls CreatePage on
 * first showing, OnKillActive before leaving the page and OnApply when its changes are to be
 * taken. Page and sheet clear the m_sheet link from either end, so either one may be destroyed
 * first.
 */
#include "platform/ui/PropertyPage.h"

#include "platform/ui/PropertySheet.h"

#include <cstdio>

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

CPropertyPage::CPropertyPage(UINT templateId, LPCTSTR caption)
    : CDialog(templateId), m_templateId(templateId), m_caption(caption ? caption : "")
{
}

CPropertyPage::~CPropertyPage()
{
    if (m_sheet) m_sheet->ForgetPage(this);
}

CString CPropertyPage::GetCaption() const
{
    if (!m_caption.IsEmpty()) return m_caption;
    const dv::DialogTemplate* t = dv::FindDialogTemplate(m_templateId);
    return CString(t && t->caption ? t->caption : "");
}

bool CPropertyPage::CreatePage(CWnd* sheet)
{
    if (m_hWnd) return true;
    const dv::DialogTemplate* t = dv::FindDialogTemplate(m_templateId);
    if (!t) {
        std::fprintf(stderr, "dialog template %u is not registered\n", m_templateId);
        return false;
    }
    // The page lives inside the sheet: a child without caption or frame, placed by the sheet.
    m_childTemplate = std::make_unique<dv::DialogTemplate>(*t);
    // Only the copy is altered, so the registered template stays as it was. Position zero is
    // provisional, since ShowPage moves the new window into the tab's page area.
    m_childTemplate->x = 0;
    m_childTemplate->y = 0;
    // Without WS_VISIBLE the page stays hidden until ShowPage has placed it.
    m_childTemplate->style = (t->style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE |
                                           DS_MODALFRAME)) |
                             WS_CHILD;
    return CreateIndirect(*m_childTemplate, sheet) != FALSE;
}

void CPropertyPage::SetModified(BOOL changed)
{
    m_modified = changed != FALSE;
    if (m_sheet) m_sheet->UpdateApplyButton();
}

BOOL CPropertyPage::OnSetActive() { return TRUE; }

BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

BOOL CPropertyPage::OnQueryCancel() { return TRUE; }

// A page does not end anything itself: the sheet's buttons do.
void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}
