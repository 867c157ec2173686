#pragma once
// CEditor_Rich: the modal editor of an equation text: a rich edit whose variables and comments
// are coloured while the user types, and a key pad that inserts numbers, operators, constants
// and functions at the caret. The caller sets the title and the text, runs DoModal and reads the
// text back on IDOK.
#include "platform/base/String.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/RichEditCtrl.h"

class CEditor_Rich : public CDialog {
public:
    enum {
        IDD = 327,
        IDC_EDITOR = 1448,
        IDC_GUIDE_ORIGIN = 1501, // hidden, at the client origin
        IDC_GUIDE_EDITOR = 1665, // hidden, at the editor's left edge
        IDC_HELP_BUTTON = 1660,
    };
    static constexpr UINT_PTR kRecolourTimer = 21;
    static constexpr UINT kRecolourPeriod = 2000; // ms

    explicit CEditor_Rich(CWnd* parent = nullptr);

    // One key of the pad: its caption, what it inserts, and how far the caret then goes back
    // (into the parentheses it inserted).
    struct Key {
        int id;
        const char* caption;
        const char* text;
        int back;
    };
    static const Key kKeys[];
    static const int kKeyCount;

    // Fits the editor to a window rectangle (screen coordinates).
    void ResizeEditor(const RECT& window);

    CString m_title;
    bool m_modified = false;
    CRichEditCtrl m_editor;
    CString m_text;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnSizing(UINT side, LPRECT rect);
    afx_msg void OnEditorChange();
    afx_msg void OnHelpButton();
    afx_msg void OnKey(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    void Recolour();
};
