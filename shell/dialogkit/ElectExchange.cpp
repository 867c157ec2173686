/*
 * Exchanges a number with a dialog edit by way of its engineering-notation text. The value
 * overload formats the number when loading and passes on to the text overload, which does the
 * transfer, the parsing and the refusal for both.
 */
#include "shell/dialogkit/ElectExchange.h"

#include "libs/nimbrel/Nimbrel.h"

#include "platform/base/Services.h"
#include "platform/base/FieldRefusal.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/FieldName.h"

void DDX_Elect(CDataExchange* dx, int id, double& value, const char* refusal)
{
    CString text = dx->m_bSaveAndValidate ? CString() : NumbToElect(value);
    DDX_Elect(dx, id, text, value, refusal);
}

void DDX_Elect(CDataExchange* dx, int id, CString& text, double& value, const char* refusal)
{
    // The text exchange prepares the edit, so that a refusal puts the focus there.
    DDX_Text(dx, id, text);
    if (!dx->m_bSaveAndValidate) return;
    double read = 0.0;
    if (!ElectToNumb(text, read)) {
        AfxMessageBox(dv::NameTheField(refusal, dv::FieldNameOf(dx->m_pDlgWnd, id)));
        // Fail() leaves the exchange, so the assignment below is not reached for a refused text.
        dx->Fail();
    }
    value = read;
}
