/*
 * Builds refusal texts; a field name of only blanks adds nothing.
 */
#include "platform/base/FieldRefusal.h"

CString dv::NameTheField(const CString& message, const CString& field)
{
    CString name = field;
    name.Trim();
    if (name.IsEmpty()) return message;
    return message + "\n\nField: " + name;
}
