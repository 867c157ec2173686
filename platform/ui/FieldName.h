#pragma once
// The name a dialog's field goes by in a refusal.
#include "platform/base/String.h"

class CWnd;

namespace dv {

// The field `id` of the dialog `window` named as its template shows it: the text of the label
// just before the field (without "&" and a closing ":"), after the title of the group box that
// holds the label ("Frequency range(Hz): min"); labels and groups the dialog renamed as it ran
// give their text of now. Empty for a window that is no dialog or a field without a label.
CString FieldNameOf(CWnd* window, int id);

} // namespace dv
