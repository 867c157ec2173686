#pragma once
// One page of a property sheet: a dialog template shown as a child of the sheet under its tab.
#include "platform/ui/Dialog.h"

#include <memory>

class CPropertySheet;

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    // The tab shows the template's caption, or the text given.
    explicit CPropertyPage(UINT templateId, LPCTSTR caption = nullptr);
    ~CPropertyPage() override;

    // Marks the page as changed (its OnApply then runs on OK or Apply) and enables Apply.
    void SetModified(BOOL changed = TRUE);
    BOOL IsModified() const { return m_modified ? TRUE : FALSE; }
    CPropertySheet* GetSheet() const { return m_sheet; }
    // The text of the page's tab.
    CString GetCaption() const;

    // The page becomes the visible one; FALSE is taken as TRUE (the page shows anyway).
    virtual BOOL OnSetActive();
    // The page is about to be left (another tab, OK, Apply); FALSE keeps it. The base reads the
    // controls back (UpdateData), so a malformed value keeps the page and the focus on that control.
    virtual BOOL OnKillActive();
    // OK or Apply with this page modified; FALSE keeps the sheet open on this page. The base calls
    // OnOK and answers TRUE.
    virtual BOOL OnApply();
    // Cancel of the sheet, for every page that was shown.
    virtual BOOL OnQueryCancel();
    void OnOK() override;
    void OnCancel() override;

private:
    friend class CPropertySheet;
    // Creates the page's window inside the sheet (once, when it is first shown).
    bool CreatePage(CWnd* sheet);

    UINT m_templateId;
    CString m_caption;
    CPropertySheet* m_sheet = nullptr;
    bool m_modified = false;
    std::unique_ptr<dv::DialogTemplate> m_childTemplate;
};
