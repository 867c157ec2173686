#pragma once
// A dialog field in engineering notation ("4.7u", "100k") as one line of DoDataExchange, with
// the dialog's own refusal text:
//
//     DDX_Elect(dx, IDC_VIN, m_vin, "Vin format isn't correct.\nFix the problem and try again.");
//
// Loading writes the value into the edit; saving reads the edit back. A text that is not a
// number in engineering notation shows the refusal in a plain message box, puts the focus on the
// edit with its text selected and ends the exchange (UpdateData answers FALSE, so the dialog
// stays open); the value is then left as it was.
#include "platform/base/String.h"

class CDataExchange;

// The value shown in the default engineering format (NumbToElect, no blank before the prefix).
void DDX_Elect(CDataExchange* dx, int id, double& value, const char* refusal);
// For a dialog that keeps the text as well: the text goes into the edit as given and comes back
// as typed, and value receives its number.
void DDX_Elect(CDataExchange* dx, int id, CString& text, double& value, const char* refusal);
