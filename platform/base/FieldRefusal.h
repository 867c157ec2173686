#pragma once
// Refusals that name the field they are about.
#include "platform/base/String.h"

namespace dv {

// The message as it stands, then the field's name on a line of its own, so that a user in front
// of a dialog of many fields knows which one to mend. An empty name leaves the message as it is.
CString NameTheField(const CString& message, const CString& field);

} // namespace dv
