#include "platform/ui/QtFileDialogs.h"

#include "platform/base/Document.h"
#include "platform/base/SystemPath.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/WinApp.h"

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>

#include <algorithm>

namespace dv {

namespace {

// The size a file dialog opens at: room for the four columns of the detailed list.
constexpr QSize kFileDialogSize(860, 540);

QString FromText(const CString& text) { return QString::fromStdString(text.ToUtf8()); }
// Paths are kept as the system's own bytes (SystemPath.h).
QString FromPath(const CString& path) { return QString::fromUtf8(path.c_str(), path.GetLength()); }

} // namespace

QStringList QtNameFilters(const CString& filter)
{
    QStringList out;
    std::vector<CString> parts;
    CString part;
    for (int i = 0; i < filter.GetLength(); ++i) {
        if (filter[i] == '|') {
            parts.push_back(part);
            part.Empty();
        } else {
            part += filter[i];
        }
    }
    if (!part.IsEmpty()) parts.push_back(part);
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        CString text = parts[i];
        if (text.IsEmpty()) break; // the "||" that ends the list
        text.TrimRight();
        if (text.GetLength() > 0 && text[text.GetLength() - 1] == ')') {
            const int open = text.ReverseFind('(');
            if (open >= 0) text = text.Left(open);
            text.TrimRight();
        }
        QStringList patterns;
        for (const QString& p : FromText(parts[i + 1]).split(';', Qt::SkipEmptyParts)) {
            const QString pattern = p.trimmed();
            patterns << (pattern == "*.*" ? QString("*") : pattern);
        }
        out << FromText(text) + " (" + patterns.join(' ') + ")";
    }
    return out;
}

void ConfigureFileDialog(QFileDialog& dialog, const FileDialogRequest& request)
{
    // Qt's own dialog opens at its smallest size, which cuts the name, size, type and date
    // columns of its detailed list: it opens wide enough for them (within the screen), the size,
    // type and date columns as wide as what they show, the name column what they leave.
    const QRect screen = dialog.screen() ? dialog.screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    dialog.resize(std::min(kFileDialogSize.width(), screen.width() * 9 / 10),
                  std::min(kFileDialogSize.height(), screen.height() * 9 / 10));
    if (auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        list->header()->setStretchLastSection(false);
        list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < list->header()->count(); ++column)
            list->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    if (!request.title.IsEmpty()) dialog.setWindowTitle(FromText(request.title));
    if (!request.initialFolder.IsEmpty()) dialog.setDirectory(FromPath(request.initialFolder));
    if (request.pickFolder) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        return;
    }
    if (request.open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(request.acceptMissingFile ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // CFileDialog asks about replacing a file itself, the same way for every service.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    }
    const QStringList filters = QtNameFilters(request.filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    CString suffix = request.defaultExtension;
    suffix.TrimLeft('.');
    if (!suffix.IsEmpty()) dialog.setDefaultSuffix(FromText(suffix));
    if (!request.fileName.IsEmpty()) dialog.selectFile(FromPath(request.fileName));
}

CString ActiveDocumentFolder()
{
    auto* frame = DvDynamicDowncast<CFrameWnd>(AfxGetMainWnd());
    CDocument* doc = frame && frame->GetSafeHwnd() ? frame->GetActiveDocument() : nullptr;
    return doc ? doc->GetFolder() : CString();
}

bool QtFileDialogs::Run(const FileDialogRequest& request, CString& path)
{
    QFileDialog dialog(QApplication::activeWindow());
    // A dialog told no folder starts in the folder of the design the person works on, not in
    // the one the program was started from.
    FileDialogRequest asked = request;
    if (asked.initialFolder.IsEmpty()) asked.initialFolder = ActiveDocumentFolder();
    ConfigureFileDialog(dialog, asked);
    if (dialog.exec() != QDialog::Accepted) return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return false;
    const QByteArray bytes = chosen.first().toUtf8();
    const std::string_view system(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (!AcceptSystemPath(system, path)) {
        ReportUnusablePath(system);
        return false;
    }
    return true;
}

} // namespace dv
