#pragma once
// Dialogs and their templates. A template is a table in code beside the dialog class: caption,
// size and font, and for every control its kind, text, id, rectangle and styles, in dialog units.
// A dialog unit is a quarter of the dialog font's average character width horizontally and an
// eighth of its height vertically; for the 8-point dialog font at 96 dots per inch that is
// 6 x 13 pixels per 4 x 8 units (scaled with the screen's dots per inch). Control ids become the
// widgets' Qt object names.
#include "platform/ui/Wnd.h"

#include <functional>
#include <string>
#include <vector>

class CDialog;

namespace dv {

struct DialogControl {
    const char* className; // "Button", "Edit", "Static", "ComboBox", ... (see CWnd::Create)
    const char* text;
    int id;
    int x, y, cx, cy;      // dialog units
    DWORD style;           // the whole style, WS_CHILD and WS_VISIBLE included
    DWORD exStyle = 0;

    // The resource script's "NOT style": this control without those style bits.
    DialogControl Not(DWORD bits) const
    {
        DialogControl c = *this;
        c.style &= ~bits;
        return c;
    }
    DialogControl Ex(DWORD bits) const
    {
        DialogControl c = *this;
        c.exStyle |= bits;
        return c;
    }
};

struct DialogTemplate {
    UINT id;
    const char* caption;
    int x, y, cx, cy;      // dialog units; cx and cy are the client area
    DWORD style;
    const char* fontFace;  // "MS Shell Dlg", "MS Sans Serif", ...
    int fontPoints;
    std::vector<DialogControl> controls;
    DWORD exStyle = 0;
};

// Templates are found by id, as resources are. The template object must outlive its use.
void RegisterDialogTemplate(const DialogTemplate* dialogTemplate);
const DialogTemplate* FindDialogTemplate(UINT id);

struct DialogTemplateRegistrar {
    explicit DialogTemplateRegistrar(const DialogTemplate& t) { RegisterDialogTemplate(&t); }
};

// Pixels per 4 horizontal and per 8 vertical dialog units for a dialog font of `points`.
CSize DialogBaseUnits(int points);
// A rectangle in dialog units converted to pixels with those base units.
CRect DialogUnitsToPixels(const RECT& dialogUnits, int points = 8);

// Constructors named after the resource script statements. Styles given are added to each
// statement's usual styles; use .Not(...) to take one away.
namespace rc {
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
inline DialogControl CONTROL(const char* text, int id, const char* className, DWORD style, int x, int y, int cx, int cy,
                             DWORD exStyle = 0)
{
    return {className, text, id, x, y, cx, cy, kChild | style, exStyle};
}
inline DialogControl LTEXT(const char* text, int id, int x, int y, int cx, int cy, DWORD style = 0)
{
    return {WC_STATIC, text, id, x, y, cx, cy, kChild | WS_GROUP | SS_LEFT | style};
}
inline DialogControl RTEXT(const char* text, int id, int x, int y, int cx, int cy, DWORD style = 0)
{
    return {WC_STATIC, text, id, x, y, cx, cy, kChild | WS_GROUP | SS_RIGHT | style};
}
inline DialogControl CTEXT(const char* text, int id, int x, int y, int cx, int cy, DWORD style = 0)
{
    return {WC_STATIC, text, id, x, y, cx, cy, kChild | WS_GROUP | SS_CENTER | style};
}
inline DialogControl GROUPBOX(const char* text, int id, int x, int y, int cx, int cy, DWORD style = 0)
{
    return {WC_BUTTON, text, id, x, y, cx, cy, kChild | BS_GROUPBOX | style};
}
inline DialogControl PUSHBUTTON(const char* text, int id, int x, int y, int cx, int cy, DWORD style = 0)
{
    return {WC_BUTTON, text, id, x, y, cx, cy, kChild | WS_TABSTOP | BS_PUSHBUTTON | style};
}
inline DialogControl DEFPUSHBUTTON(const char* text, int id, int x, int y, int cx, int cy, DWORD style = 0)
{
    return {WC_BUTTON, text, id, x, y, cx, cy, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON | style};
}
inline DialogControl CHECKBOX(const char* text, int id, int x, int y, int cx, int cy, DWORD style = 0)
{
    return {WC_BUTTON, text, id, x, y, cx, cy, kChild | WS_TABSTOP | BS_CHECKBOX | style};
}
inline DialogControl AUTOCHECKBOX(const char* text, int id, int x, int y, int cx, int cy, DWORD style = 0)
{
    return {WC_BUTTON, text, id, x, y, cx, cy, kChild | WS_TABSTOP | BS_AUTOCHECKBOX | style};
}
inline DialogControl RADIOBUTTON(const char* text, int id, int x, int y, int cx, int cy, DWORD style = 0)
{
    return {WC_BUTTON, text, id, x, y, cx, cy, kChild | BS_RADIOBUTTON | style};
}
inline DialogControl AUTORADIOBUTTON(const char* text, int id, int x, int y, int cx, int cy, DWORD style = 0)
{
    return {WC_BUTTON, text, id, x, y, cx, cy, kChild | BS_AUTORADIOBUTTON | style};
}
inline DialogControl EDITTEXT(int id, int x, int y, int cx, int cy, DWORD style = 0)
{
    return {WC_EDIT, "", id, x, y, cx, cy, kChild | WS_TABSTOP | WS_BORDER | ES_LEFT | style};
}
// The height is that of the open list. The box type comes from the style (CBS_SIMPLE when none).
inline DialogControl COMBOBOX(int id, int x, int y, int cx, int cy, DWORD style = 0)
{
    DWORD type = (style & 0x3) ? 0 : CBS_SIMPLE;
    return {WC_COMBOBOX, "", id, x, y, cx, cy, kChild | WS_TABSTOP | type | style};
}
inline DialogControl LISTBOX(int id, int x, int y, int cx, int cy, DWORD style = 0)
{
    return {WC_LISTBOX, "", id, x, y, cx, cy, kChild | WS_TABSTOP | WS_BORDER | LBS_NOTIFY | style};
}
} // namespace rc

// The test hook of DoModal. While a ModalScripts object lives, DoModal does not run a modal
// loop: it creates the dialog, runs OnInitDialog, shows it, and runs the next script with it.
// The script works the controls (dv::test helpers) and ends the dialog by clicking a button or
// calling EndDialog; DoModal then returns what the dialog ended with. A dialog its script leaves
// open is ended with IDCANCEL and reported in Problems(), and so is a DoModal with no script left.
class ModalScripts {
public:
    using Script = std::function<void(CDialog& dialog)>;
    ModalScripts();
    ~ModalScripts();
    ModalScripts(const ModalScripts&) = delete;
    ModalScripts& operator=(const ModalScripts&) = delete;

    // The script of the next DoModal.
    void Add(Script script);
    // The same, checking that the dialog uses the given template.
    void Expect(UINT templateId, Script script);
    size_t Remaining() const { return m_scripts.size(); }
    // Templates of the dialogs run so far, in order.
    const std::vector<UINT>& Opened() const { return m_opened; }
    const std::vector<std::string>& Problems() const { return m_problems; }

    static ModalScripts* Active();

private:
    friend class ::CDialog;
    struct Entry {
        UINT templateId;
        Script script;
    };
    std::vector<Entry> m_scripts;
    std::vector<UINT> m_opened;
    std::vector<std::string> m_problems;
    ModalScripts* m_previous;
};

} // namespace dv

class QEventLoop;

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    using CWnd::Create;
    CDialog();
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Runs the dialog modally; answers IDOK, IDCANCEL or what EndDialog was given (-1 when the
    // dialog could not be created).
    virtual INT_PTR DoModal();
    // Creates the dialog modeless; it shows itself when its template has WS_VISIBLE.
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    // The same from a template the caller keeps alive while the dialog exists (not looked up by id).
    BOOL CreateIndirect(const dv::DialogTemplate& dialogTemplate, CWnd* parent = nullptr);
    // DoModal then runs from this template instead of the registered one (kept alive by the caller).
    void InitModalIndirect(const dv::DialogTemplate* dialogTemplate) { m_indirectTemplate = dialogTemplate; }
    virtual BOOL OnInitDialog();
    void EndDialog(int result);
    void MapDialogRect(LPRECT rect) const;
    void GotoDlgCtrl(CWnd* control);
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void SetDefID(UINT id);
    DWORD GetDefID() const;
    // The template the dialog was made from (null before creation).
    const dv::DialogTemplate* GetTemplate() const { return m_template; }
    BOOL IsEnded() const { return m_ended ? TRUE : FALSE; }

    UINT m_nIDHelp = 0;
    CWnd* m_pParentWnd = nullptr;
    LPCTSTR m_lpszTemplateName = nullptr;

protected:
    virtual void OnOK();
    virtual void OnCancel();
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    bool CreateFromTemplate(const dv::DialogTemplate& t, CWnd* parent, bool modal);
    const dv::DialogTemplate* m_template = nullptr;
    const dv::DialogTemplate* m_indirectTemplate = nullptr;
    CSize m_baseUnits{6, 13};
    bool m_modal = false;
    bool m_ended = false;
    int m_result = -1;
    QEventLoop* m_loop = nullptr;
};

#define DV_CONCAT_INNER(a, b) a##b
#define DV_CONCAT(a, b) DV_CONCAT_INNER(a, b)
// Registers a dialog template (a dv::DialogTemplate object) when the library loads.
#define DV_REGISTER_DIALOG_TEMPLATE(t) \
    static const ::dv::DialogTemplateRegistrar DV_CONCAT(dvDialogTemplate_, __LINE__)(t);
