/*
 * Keeps the two bounds as text until the moment they are stored. OnApply runs in a fixed order:
 * UpdateData pulls the edit boxes into m_minimum and m_maximum, ValidateRange mends those texts in
 * place, and ElectToNumb turns the mended texts into the numbers the document gets. The static
 * ValidateRange works on two given strings and needs no window; the member overload adds the
 * refresh of the boxes. Typing or Set defaults changes just the page and marks it modified.
 */
#include "shell/settings/ProPagFrecRange.h"

#include "libs/common/HelpTopics.h"
#include "document/CtrolDoc.h"
#include "libs/nimbrel/Nimbrel.h"

#include "platform/ui/DataExchange.h"

namespace {

using namespace dv::rc;

constexpr int kHelpTopic = 6;
// Both limits are themselves allowed: CheckBound turns down only what lies below kLowest or above
// kHighest.
constexpr double kLowest = 0.0001;
constexpr double kHighest = 1.0e11;
// The defaults are texts because they go into the edit boxes as they stand. They must be readable
// by ElectToNumb, lie within the limits and be increasing, since ValidateRange does not check them
// again after putting them in.
constexpr const char* kDefaultMinimum = "1";
constexpr const char* kDefaultMaximum = "999k";

const dv::DialogTemplate kTemplate = {
    CProPagFrecRange::IDD,
    "Frequency range",
    0, 0, 235, 156,
    DS_SETFONT | WS_CHILD | WS_CAPTION,
    "MS Shell Dlg",
    8,
    {
        LTEXT("Minimum frequency (Hz)", IDC_STATIC, 15, 22, 100, 8),
        EDITTEXT(CProPagFrecRange::IDC_MINIMUM, 125, 20, 90, 14, ES_AUTOHSCROLL),
        LTEXT("Maximum frequency (Hz)", IDC_STATIC, 15, 46, 100, 8),
        EDITTEXT(CProPagFrecRange::IDC_MAXIMUM, 125, 44, 90, 14, ES_AUTOHSCROLL),
        PUSHBUTTON("Set defaults", CProPagFrecRange::IDC_SET_DEFAULTS, 15, 130, 60, 14),
        PUSHBUTTON("Help", CProPagFrecRange::IDC_HELP_BUTTON, 165, 130, 50, 14),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

// One bound's text: false (and the text replaced, with its message) when it is not a number or
// out of the allowed range.
bool CheckBound(CString& text, const char* which, const char* replacement, const char* replacementShown)
{
    double value = 0;
    CString message;
    if (!ElectToNumb(text, value)) {
        message.Format("%s frequency format is not correct.\nThe value introduced was %s. It will be replaced by %s",
                       which, text.c_str(), replacement);
    } else if (value < kLowest || value > kHighest) {
        // The text did parse here, so the message shows the number as understood, not what was
        // typed. A minimum of 0, for example, is below 0.0001 and becomes "1".
        message.Format("%s frequency (Hz) should be between %s and %s.\nThe value introduced was %s. It will "
                       "be replaced by %s",
                       which, NumbToElect(kLowest).c_str(), NumbToElect(kHighest).c_str(), NumbToElect(value).c_str(),
                       replacementShown);
    } else {
        return true;
    }
    AfxMessageBox(message, MB_OK);
    text = replacement;
    return false;
}

} // namespace

IMPLEMENT_DYNAMIC(CProPagFrecRange, CPropertyPage)

BEGIN_MESSAGE_MAP(CProPagFrecRange, CPropertyPage)
    ON_BN_CLICKED(CProPagFrecRange::IDC_SET_DEFAULTS, &CProPagFrecRange::OnSetDefaults)
    ON_BN_CLICKED(CProPagFrecRange::IDC_HELP_BUTTON, &CProPagFrecRange::OnHelpButton)
    ON_EN_CHANGE(CProPagFrecRange::IDC_MINIMUM, &CProPagFrecRange::OnEdited)
    ON_EN_CHANGE(CProPagFrecRange::IDC_MAXIMUM, &CProPagFrecRange::OnEdited)
END_MESSAGE_MAP()

CProPagFrecRange::CProPagFrecRange() : CPropertyPage(IDD) {}

void CProPagFrecRange::DoDataExchange(CDataExchange* dx)
{
    CPropertyPage::DoDataExchange(dx);
    DDX_Text(dx, IDC_MINIMUM, m_minimum);
    DDX_Text(dx, IDC_MAXIMUM, m_maximum);
}

bool CProPagFrecRange::ValidateRange(CString& minimum, CString& maximum)
{
    // Two separate statements, so that a bad minimum does not keep the maximum from being checked;
    // joined by && in one expression, the second call would be skipped.
    const bool minimumKept = CheckBound(minimum, "Minimum", kDefaultMinimum, "1");
    const bool maximumKept = CheckBound(maximum, "Maximum", kDefaultMaximum, kDefaultMaximum);
    double low = 0;
    double high = 0;
    // The results can be ignored: by now each text has either been parsed by CheckBound or been
    // replaced by a default.
    ElectToNumb(minimum, low);
    ElectToNumb(maximum, high);
    // Equal bounds fail too. A repair above can itself lead here: with "2000k" and "abc" the
    // maximum first becomes "999k", then 2000000 < 999000 fails and both bounds go back to the
    // defaults, after two messages.
    if (!(low < high)) {
        CString message;
        message.Format("Maximum frequency should be greater than minimum one, but... \nMinimum frequency = %s and "
                       "\nMaximum frequency = %s, \nSo they will be replaced by %s and %s respectively",
                       NumbToElect(low).c_str(), NumbToElect(high).c_str(), kDefaultMinimum, kDefaultMaximum);
        AfxMessageBox(message, MB_OK);
        minimum = kDefaultMinimum;
        maximum = kDefaultMaximum;
        return false;
    }
    return minimumKept && maximumKept;
}

bool CProPagFrecRange::ValidateRange()
{
    const bool kept = ValidateRange(m_minimum, m_maximum);
    // The boxes still show the rejected texts, so the repaired members are written back to them,
    // provided the page has a window.
    if (!kept && m_hWnd) UpdateData(FALSE);
    return kept;
}

BOOL CProPagFrecRange::OnApply()
{
    if (m_hWnd) UpdateData(TRUE);
    // The result is not needed: a repaired range is stored just like an accepted one, so a bad
    // entry does not stop Apply.
    ValidateRange();
    if (m_doc) {
        double low = 0;
        double high = 0;
        ElectToNumb(m_minimum, low);
        ElectToNumb(m_maximum, high);
        m_doc->m_defaultFmin = low;
        m_doc->m_defaultFmax = high;
        m_doc->SaveSettings();
    }
    return CPropertyPage::OnApply();
}

void CProPagFrecRange::OnSetDefaults()
{
    m_minimum = kDefaultMinimum;
    m_maximum = kDefaultMaximum;
    UpdateData(FALSE);
    SetModified();
}

void CProPagFrecRange::OnHelpButton() { OpenHelpTopic(kHelpTopic); }

void CProPagFrecRange::OnEdited() { SetModified(); }
