/*
 * Works out a field's name from the order and geometry of the controls in the dialog's template,
 * while the running dialog supplies only the current text of the label and group box picked there.
 */
#include "platform/ui/FieldName.h"

#include "platform/ui/Dialog.h"

#include <strings.h>

#include <vector>

namespace {

bool IsClass(const dv::DialogControl& c, const char* name)
{
    return c.className && strcasecmp(c.className, name) == 0;
}

// A label is a static text control: a picture, an icon or a frame names nothing.
bool IsLabel(const dv::DialogControl& c)
{
    const DWORD kind = c.style & SS_TYPEMASK;
    return IsClass(c, WC_STATIC) && (kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT ||
                                     kind == SS_SIMPLE || kind == SS_LEFTNOWORDWRAP);
}

bool IsGroupBox(const dv::DialogControl& c)
{
    return IsClass(c, "Button") && (c.style & BS_TYPEMASK) == BS_GROUPBOX;
}

// Shared edges count as inside; both rectangles must be in the same template coordinates.
bool Holds(const dv::DialogControl& outer, const dv::DialogControl& inner)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.cx <= outer.x + outer.cx &&
           inner.y + inner.cy <= outer.y + outer.cy;
}

// The control's text as the dialog shows it now, as a name.
CString TextOf(CDialog& dialog, const dv::DialogControl& c)
{
    CString text = c.text ? c.text : "";
    // Controls with IDC_STATIC can't be told apart by id, so they keep their template text.
    if (c.id != IDC_STATIC)
        if (CWnd* shown = dialog.GetDlgItem(c.id)) shown->GetWindowText(text);
    text.Remove('&');
    text.Replace('\n', ' ');
    text.Trim();
    // Trimming again removes a space that stood before the colon: "&Min :" becomes "Min :", then
    // "Min ", then "Min".
    text.TrimRight(':');
    text.Trim();
    return text;
}

} // namespace

CString dv::FieldNameOf(CWnd* window, int id)
{
    auto* dialog = dynamic_cast<CDialog*>(window);
    const dv::DialogTemplate* t = dialog ? dialog->GetTemplate() : nullptr;
    if (!t) return CString();
    const std::vector<dv::DialogControl>& controls = t->controls;
    for (size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].id != id) continue;
        const dv::DialogControl* label = i > 0 && IsLabel(controls[i - 1]) ? &controls[i - 1] : nullptr;
        // Without a label the field's own rectangle is placed, and the group title alone becomes
        // the name.
        const dv::DialogControl& placed = label ? *label : controls[i];
        CString group;
        // The last match wins, so an inner box listed after its outer one gives the title.
        for (size_t g = 0; g < i; ++g)
            if (IsGroupBox(controls[g]) && Holds(controls[g], placed)) group = TextOf(*dialog, controls[g]);
        const CString name = label ? TextOf(*dialog, *label) : CString();
        if (group.IsEmpty()) return name;
        return name.IsEmpty() ? group : group + ": " + name;
    }
    return CString();
}
