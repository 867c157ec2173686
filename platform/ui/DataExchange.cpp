/*
 * Moves values between dialog controls and variables, in the direction given by
 * m_bSaveAndValidate: true reads the controls, false fills them. An exchange function first calls
 * PrepareCtrl or PrepareEditCtrl, which finds the control and records its id and whether it holds
 * editable text. Complain and Fail rely on that record to name the field, return the focus to it
 * and select its text, and the DDV checks use it too, so a check must directly follow the exchange
 * of its own field. A refused value ends in an exception from Fail, which abandons the rest of the
 * exchange.
 */
#include "platform/ui/DataExchange.h"
#include "platform/base/FieldRefusal.h"
#include "platform/ui/FieldName.h"
#include "platform/base/CLocale.h"
#include "platform/base/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommonControls.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/WndClass.h"
#include "platform/ui/WndInternal.h"

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// The class library's messages for values it cannot take.
const char* const kEnterInteger = "Please enter an integer.";
const char* const kEnterPositiveInteger = "Please enter a positive integer.";
const char* const kEnterNumber = "Please enter a number.";
const char* const kEnterByte = "Please enter an integer between 0 and 255.";

// Does not return: Fail throws after the message box closes. Callers rely on this, as the
// assignment after a failed check is then never reached and the variable keeps its old value.
void Complain(CDataExchange* dx, const CString& text)
{
    AfxMessageBox(dv::NameTheField(text, dv::FieldNameOf(dx->m_pDlgWnd, dx->m_idLastControl)),
                  MB_OK | MB_ICONEXCLAMATION);
    dx->Fail();
}

// Fills %1 and %2 in the message. A format without %2 ignores high, so DDV_MaxChars passes an
// empty string for it.
CString Range(const char* format, const CString& low, const CString& high)
{
    CString s(format);
    s.Replace("%1", low);
    s.Replace("%2", high);
    return s;
}

CString TextOf(CDataExchange* dx, int id)
{
    CString text;
    if (CWnd* c = CWnd::FromHandle(dx->PrepareEditCtrl(id))) c->GetWindowText(text);
    return text;
}

// A text already shown is not set again: the control is not repainted, and its caret, selection
// and undo stay as the user left them.
void SetTextOf(CDataExchange* dx, int id, const CString& text)
{
    CWnd* c = CWnd::FromHandle(dx->PrepareEditCtrl(id));
    if (!c) return;
    CString shown;
    c->GetWindowText(shown);
    if (shown != text) c->SetWindowText(text);
}

// True also at the end of the string, so a number with nothing after it passes. The cast matters
// because isspace is undefined for negative char values.
bool OnlySpaceFrom(const char* p)
{
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    return *p == '\0';
}

// Whole-number text: optional blanks, a sign, digits, optional blanks.
bool ParseInteger(const CString& text, long long& value)
{
    const char* p = text.c_str();
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    // Empty or blank text is refused, not read as 0.
    if (!*p) return false;
    char* end = nullptr;
    // The conversion sets errno only on failure, so a stale ERANGE from an earlier call would make
    // a good number look out of range.
    errno = 0;
    value = dv::CStrtol(p, &end, 10);
    if (end == p || errno == ERANGE) return false;
    // Rejects trailing text: "12 " gives 12, but "12.5" stops at the point and fails.
    return OnlySpaceFrom(end);
}

// A number in the C locale: optional blanks, the number, optional blanks; no "inf" or "nan".
bool ParseReal(const CString& text, double& value) { return dv::ParseWholeReal(text.c_str(), value); }

// Works in long long so that the limits of the target type can be tested before narrowing. For a
// short, "70000" parses as 70000, exceeds 32767 and is refused, where a direct cast would have
// stored another number.
template <class T>
void ExchangeInteger(CDataExchange* dx, int id, T& value, const char* format, long long low, long long high,
                     const char* message)
{
    if (dx->m_bSaveAndValidate) {
        long long v = 0;
        if (!ParseInteger(TextOf(dx, id), v) || v < low || v > high) Complain(dx, message);
        value = static_cast<T>(v);
    } else {
        CString s;
        s.Format(format, value);
        SetTextOf(dx, id, s);
    }
}

// Digits is the count of decimal digits the type holds reliably, which keeps conversion noise off
// the screen: a float 0.1 widens to about 0.10000000149, but six digits show "0.1". The limit
// stops a number too large for a float before the cast.
template <class T>
void ExchangeReal(CDataExchange* dx, int id, T& value, int digits, double limit)
{
    if (dx->m_bSaveAndValidate) {
        double v = 0;
        if (!ParseReal(TextOf(dx, id), v) || std::fabs(v) > limit) Complain(dx, kEnterNumber);
        value = static_cast<T>(v);
    } else {
        CString s;
        s.Format("%.*g", digits, static_cast<double>(value));
        SetTextOf(dx, id, s);
    }
}

} // namespace

// A missing control raises the exception in both directions, so the returned handle comes from a
// control that was found and callers need not handle a missing id.
HWND CDataExchange::PrepareCtrl(int id)
{
    CWnd* c = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(id) : nullptr;
    if (!c) {
        std::fprintf(stderr, "dialog data exchange: no control with id %d\n", id);
        Fail();
    }
    m_idLastControl = id;
    m_bEditLastControl = FALSE;
    return c->m_hWnd;
}

// The flag is set after PrepareCtrl because that call clears it.
HWND CDataExchange::PrepareEditCtrl(int id)
{
    HWND h = PrepareCtrl(id);
    m_bEditLastControl = TRUE;
    return h;
}

void CDataExchange::Fail()
{
    // Focus moves only while saving, when the user has input to correct. An id of 0 means no
    // control has been prepared yet.
    if (m_bSaveAndValidate && m_pDlgWnd && m_idLastControl) {
        if (CWnd* c = m_pDlgWnd->GetDlgItem(m_idLastControl)) {
            c->SetFocus();
            if (m_bEditLastControl) {
                if (dv::detail::WndLink* l = dv::detail::LinkOf(c)) dv::detail::BehaviourOf(*l).SelectAllText(*l);
            }
        }
    }
    // Thrown by value, so a handler must catch the object or a reference, not a pointer.
    throw CUserException();
}

void DDX_Text(CDataExchange* dx, int id, CString& value)
{
    if (dx->m_bSaveAndValidate) value = TextOf(dx, id);
    else SetTextOf(dx, id, value);
}

void DDX_Text(CDataExchange* dx, int id, int& value)
{
    ExchangeInteger(dx, id, value, "%d", INT_MIN, INT_MAX, kEnterInteger);
}

void DDX_Text(CDataExchange* dx, int id, UINT& value)
{
    ExchangeInteger(dx, id, value, "%u", 0, UINT_MAX, kEnterPositiveInteger);
}

void DDX_Text(CDataExchange* dx, int id, long& value)
{
    ExchangeInteger(dx, id, value, "%ld", LONG_MIN, LONG_MAX, kEnterInteger);
}

void DDX_Text(CDataExchange* dx, int id, short& value)
{
    ExchangeInteger(dx, id, value, "%hd", SHRT_MIN, SHRT_MAX, kEnterInteger);
}

// Kept apart from ExchangeInteger so the byte is widened to unsigned for "%u" and printed as a
// number.
void DDX_Text(CDataExchange* dx, int id, BYTE& value)
{
    if (dx->m_bSaveAndValidate) {
        long long v = 0;
        if (!ParseInteger(TextOf(dx, id), v) || v < 0 || v > 255) Complain(dx, kEnterByte);
        value = static_cast<BYTE>(v);
    } else {
        CString s;
        s.Format("%u", static_cast<unsigned>(value));
        SetTextOf(dx, id, s);
    }
}

void DDX_Text(CDataExchange* dx, int id, float& value) { ExchangeReal(dx, id, value, FLT_DIG, FLT_MAX); }

void DDX_Text(CDataExchange* dx, int id, double& value) { ExchangeReal(dx, id, value, DBL_DIG, DBL_MAX); }

void DDX_Check(CDataExchange* dx, int id, int& value)
{
    CWnd* c = CWnd::FromHandle(dx->PrepareCtrl(id));
    if (dx->m_bSaveAndValidate) value = static_cast<int>(c->SendMessage(BM_GETCHECK));
    else c->SendMessage(BM_SETCHECK, static_cast<WPARAM>(value));
}

// The value is the zero-based position among the group's radio buttons, starting at the control id
// and following sibling order. With three buttons, 1 checks the second and clears the others,
// while -1 clears all three.
void DDX_Radio(CDataExchange* dx, int id, int& value)
{
    CWnd* first = CWnd::FromHandle(dx->PrepareCtrl(id));
    // Stays -1 when no button of the group is checked.
    if (dx->m_bSaveAndValidate) value = -1;
    int index = 0;
    for (CWnd* c = first; c; c = c->GetWindow(GW_HWNDNEXT)) {
        // A later control with WS_GROUP begins the next group. The first is exempt because it
        // normally carries that style itself.
        if (c != first && (c->GetStyle() & WS_GROUP)) break;
        DWORD type = c->GetStyle() & BS_TYPEMASK;
        // Radio buttons of the group; one drawn as a push button (BS_PUSHLIKE) does not count.
        dv::detail::WndLink* l = dv::detail::LinkOf(c);
        // The class is tested before the button style bits, since the same bits mean other things
        // in other classes. Skipped controls do not advance the index, so a label between two
        // buttons leaves the numbering unchanged.
        if (!l || l->className.CompareNoCase(WC_BUTTON) != 0) continue;
        if ((c->GetStyle() & BS_PUSHLIKE) || (type != BS_RADIOBUTTON && type != BS_AUTORADIOBUTTON)) continue;
        if (dx->m_bSaveAndValidate) {
            if (c->SendMessage(BM_GETCHECK) == BST_CHECKED) value = index;
        } else {
            c->SendMessage(BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED);
        }
        ++index;
    }
}

namespace {

// The control of id when it is of the class named, else null (data exchange with a control of
// another kind does nothing).
CWnd* ControlOfClass(CDataExchange* dx, int id, LPCTSTR className)
{
    CWnd* c = CWnd::FromHandle(dx->PrepareCtrl(id));
    dv::detail::WndLink* link = dv::detail::LinkOf(c);
    return link && link->className.CompareNoCase(className) == 0 ? c : nullptr;
}

// When loading, findMessage decides the match: CB_FINDSTRING accepts an item that begins with the
// value, CB_FINDSTRINGEXACT needs the whole text. Starting at -1 searches from the first item.
void ExchangeComboString(CDataExchange* dx, int id, CString& value, UINT findMessage)
{
    CWnd* c = ControlOfClass(dx, id, WC_COMBOBOX);
    if (!c) return;
    if (dx->m_bSaveAndValidate) {
        c->GetWindowText(value);
        return;
    }
    auto i = c->SendMessage(findMessage, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.c_str()));
    // The low two bits hold the combo box kind. Only the kinds with an edit field can show text
    // that is not in the list; a drop-down list without a match keeps its present selection.
    DWORD type = c->GetStyle() & 0x3;
    if (i != CB_ERR) c->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(i));
    else if (type == CBS_SIMPLE || type == CBS_DROPDOWN) c->SetWindowText(value);
}

} // namespace

void DDX_CBString(CDataExchange* dx, int id, CString& value) { ExchangeComboString(dx, id, value, CB_FINDSTRING); }

void DDX_CBStringExact(CDataExchange* dx, int id, CString& value)
{
    ExchangeComboString(dx, id, value, CB_FINDSTRINGEXACT);
}

// An index of -1 stands for no selection in both directions, as CB_ERR has that value.
void DDX_CBIndex(CDataExchange* dx, int id, int& index)
{
    CWnd* c = ControlOfClass(dx, id, WC_COMBOBOX);
    if (!c) return;
    if (dx->m_bSaveAndValidate) index = static_cast<int>(c->SendMessage(CB_GETCURSEL));
    else c->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index));
}

// Saving without a selection yields an empty string. Loading selects the first item that begins
// with the value, and without a match LB_ERR, which is -1, clears the selection.
void DDX_LBString(CDataExchange* dx, int id, CString& value)
{
    CWnd* c = ControlOfClass(dx, id, WC_LISTBOX);
    if (!c) return;
    if (dx->m_bSaveAndValidate) {
        auto i = c->SendMessage(LB_GETCURSEL);
        auto n = i != LB_ERR ? c->SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(i)) : LB_ERR;
        value = CString();
        if (n != LB_ERR) {
            // LB_GETTEXTLEN leaves out the terminating null that LB_GETTEXT writes, hence the
            // extra byte.
            std::vector<char> text(static_cast<size_t>(n) + 1);
            c->SendMessage(LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
            value = text.data();
        }
    } else {
        auto i = c->SendMessage(LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.c_str()));
        c->SendMessage(LB_SETCURSEL, static_cast<WPARAM>(i));
    }
}

void DDX_LBIndex(CDataExchange* dx, int id, int& index)
{
    CWnd* c = ControlOfClass(dx, id, WC_LISTBOX);
    if (!c) return;
    if (dx->m_bSaveAndValidate) index = static_cast<int>(c->SendMessage(LB_GETCURSEL));
    else c->SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index));
}

// Goes through the control's class behaviour instead of messages, so the position is read or set
// by whatever kind of control the id names.
void DDX_Slider(CDataExchange* dx, int id, int& position)
{
    dv::detail::WndLink* link = dv::detail::LinkOf(CWnd::FromHandle(dx->PrepareCtrl(id)));
    if (!link) return;
    const dv::detail::WndClassBehaviour& kind = dv::detail::BehaviourOf(*link);
    if (dx->m_bSaveAndValidate) kind.GetPosition(*link, position);
    else kind.SetPosition(*link, position);
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    // The exchange runs many times for one dialog, but the control is bound only once; later
    // passes return here.
    if (control.m_hWnd) return;
    HWND h = dx->PrepareCtrl(id);
    if (!control.SubclassWindow(h)) {
        std::fprintf(stderr, "dialog data exchange: control %d is already taken by another object\n", id);
        dx->Fail();
    }
}

// Validation ------------------------------------------------------------------------------------
namespace {

// Takes long long so that int, long and UINT limits all print with their true value and sign.
CString Number(long long v)
{
    CString s;
    s.Format("%lld", v);
    return s;
}

CString Real(double v)
{
    CString s;
    s.Format("%.*g", DBL_DIG, v);
    return s;
}

} // namespace

// Checks only while saving, so a variable outside the limits can still be shown. Both limits are
// themselves accepted.
void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue)
{
    if (dx->m_bSaveAndValidate && (value < minValue || value > maxValue))
        Complain(dx, Range("Please enter an integer between %1 and %2.", Number(minValue), Number(maxValue)));
}

void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minValue, UINT maxValue)
{
    if (dx->m_bSaveAndValidate && (value < minValue || value > maxValue))
        Complain(dx, Range("Please enter a positive integer between %1 and %2.", Number(minValue), Number(maxValue)));
}

void DDV_MinMaxLong(CDataExchange* dx, long value, long minValue, long maxValue)
{
    if (dx->m_bSaveAndValidate && (value < minValue || value > maxValue))
        Complain(dx, Range("Please enter an integer between %1 and %2.", Number(minValue), Number(maxValue)));
}

void DDV_MinMaxDouble(CDataExchange* dx, const double& value, double minValue, double maxValue)
{
    if (dx->m_bSaveAndValidate && (value < minValue || value > maxValue))
        Complain(dx, Range("Please enter a number between %1 and %2.", Real(minValue), Real(maxValue)));
}

// Float to double is exact, so the comparison gives the same result as it would in float.
void DDV_MinMaxFloat(CDataExchange* dx, const float& value, float minValue, float maxValue)
{
    DDV_MinMaxDouble(dx, value, minValue, maxValue);
}

// Acts in both directions: loading makes the control itself limit typing, and saving checks the
// length again, since text can also arrive by other means than typing.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars)
{
    if (dx->m_bSaveAndValidate && value.GetLength() > maxChars)
        Complain(dx, Range("Please enter no more than %1 characters.", Number(maxChars), CString()));
    else if (!dx->m_bSaveAndValidate && dx->m_idLastControl) {
        if (CWnd* c = dx->m_pDlgWnd->GetDlgItem(dx->m_idLastControl))
            c->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(maxChars));
    }
}
