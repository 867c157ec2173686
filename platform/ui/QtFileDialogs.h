#pragma once
// The desktop's file and folder dialogs (QFileDialog) behind the file-dialog service.
#include "platform/base/FileDialogs.h"

#include <QStringList>

class QFileDialog;

namespace dv {

class QtFileDialogs : public FileDialogService {
public:
    // Runs the dialog; a chosen path whose characters Windows-1252 cannot hold is reported and
    // counts as a cancel.
    bool Run(const FileDialogRequest& request, CString& path) override;
};

// "Control Files (*.tro)|*.tro|All Files (*.*)|*.*||" as Qt's name filters:
// "Control Files (*.tro)", "All Files (*)". The patterns of each pair replace any trailing
// "(...)" of its text; ";" between patterns becomes a blank and "*.*" means every file.
QStringList QtNameFilters(const CString& filter);
// Sets up `dialog` for `request` (mode, filters, folder, name, title, default suffix).
void ConfigureFileDialog(QFileDialog& dialog, const FileDialogRequest& request);
// The folder of the main window's active document (CDocument::GetFolder); empty without one.
CString ActiveDocumentFolder();

} // namespace dv
