#include "platform/base/SystemPath.h"

#include "platform/base/Services.h"
#include "platform/base/StringTable.h"

namespace dv {

bool AcceptSystemPath(std::string_view systemBytes, CString& path)
{
    path.Empty();
    // Through Windows-1252 and back: anything lost or altered on the way (characters with no
    // Windows-1252 form, broken UTF-8) makes the round trip differ.
    if (CString::FromUtf8(systemBytes).ToUtf8() != systemBytes) return false;
    path = CString(systemBytes);
    return true;
}

void ReportUnusablePath(std::string_view systemBytes)
{
    CString text;
    text.Format(LoadString(AFX_IDP_PATH_NOT_REPRESENTABLE).c_str(), CString::FromUtf8(systemBytes).c_str());
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace dv
