/*
 * Runs open, save and folder choices through the service that dv::FileDialogs() returns. The
 * constructor points m_ofn at the object's own strings, and DoModal copies what m_ofn holds by
 * then into a request. An accepted path lands in m_pathName, which the getters take apart, so they
 * have a choice to report only after DoModal answers IDOK.
 */
#include "platform/ui/FileDialog.h"

#include "platform/base/Paths.h"
#include "platform/base/Services.h"
#include "platform/base/StringTable.h"

CFileDialog::CFileDialog(BOOL openFileDialog, LPCTSTR defaultExtension, LPCTSTR fileName, DWORD flags, LPCTSTR filter,
                         CWnd*)
    : m_open(openFileDialog != FALSE),
      m_defaultExtension(defaultExtension ? defaultExtension : ""),
      m_fileName(fileName ? fileName : ""),
      m_filter(filter ? filter : "")
{
    // These pointers stay good only while the member strings live unchanged.
    m_ofn.Flags = flags;
    m_ofn.lpstrFilter = m_filter.c_str();
    m_ofn.lpstrDefExt = m_defaultExtension.c_str();
}

INT_PTR CFileDialog::DoModal()
{
    dv::FileDialogRequest request;
    request.open = m_open;
    request.defaultExtension = m_ofn.lpstrDefExt ? m_ofn.lpstrDefExt : "";
    request.filter = m_ofn.lpstrFilter ? m_ofn.lpstrFilter : "";
    request.title = m_ofn.lpstrTitle ? m_ofn.lpstrTitle : "";
    request.initialFolder = m_ofn.lpstrInitialDir ? m_ofn.lpstrInitialDir : "";
    request.fileName = m_fileName;
    while (true) {
        CString path;
        // An empty path counts as a cancel too, and m_pathName keeps its earlier value.
        if (!dv::FileDialogs().Run(request, path) || path.IsEmpty()) return IDCANCEL;
        if (!m_open) {
            // A name typed without an extension gets the default one.
            if (!request.defaultExtension.IsEmpty() && dv::ExtensionOf(path).IsEmpty()) {
                // The extension goes on before the overwrite check, so the question concerns the
                // final path. Both "txt" and ".txt" turn "plan" into "plan.txt".
                const CString ext = request.defaultExtension;
                path += ext[0] == '.' ? ext : CString(".") + ext;
            }
            if ((m_ofn.Flags & OFN_OVERWRITEPROMPT) != 0 && dv::FileExists(path)) {
                CString question;
                // The loaded text serves as the format string and receives the path as its one
                // argument.
                question.Format(dv::LoadString(AFX_IDP_ASK_TO_REPLACE).c_str(), path.c_str());
                if (AfxMessageBox(question, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
                    // Back to the dialog, where the user left it.
                    request.fileName = dv::FileNameOf(path);
                    request.initialFolder = dv::FolderOf(path);
                    continue;
                }
            }
        }
        m_pathName = path;
        return IDOK;
    }
}

CString CFileDialog::GetFileName() const { return dv::FileNameOf(m_pathName); }

CString CFileDialog::GetFileExt() const
{
    const CString ext = dv::ExtensionOf(m_pathName);
    // Drops the leading dot.
    return ext.IsEmpty() ? ext : ext.Mid(1);
}

CString CFileDialog::GetFileTitle() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    // Only the last extension goes: "a.tar.gz" gives "a.tar". A name whose only dot comes first,
    // such as ".profile", stays whole.
    return dot <= 0 ? name : name.Left(dot);
}

CString CFileDialog::GetFolderPath() const { return dv::FolderOf(m_pathName); }

namespace dv {

BOOL BrowseForFolder(LPCTSTR title, LPCTSTR initialFolder, CString& folder)
{
    FileDialogRequest request;
    request.pickFolder = true;
    request.title = title ? title : "";
    request.initialFolder = initialFolder ? initialFolder : "";
    CString chosen;
    // On a cancel or an empty choice the caller's folder is left untouched.
    if (!FileDialogs().Run(request, chosen) || chosen.IsEmpty()) return FALSE;
    folder = chosen;
    return TRUE;
}

} // namespace dv
