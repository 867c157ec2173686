/*
 * Holds the print dialog service in force, its headless and scripted forms, and the test for PDF
 * names. Both scripted dialogs log the question and then take the next entry of one shared queue
 * through Answer.
 */
#include "platform/base/PrintDialogs.h"

#include <cctype>
#include <cstring>

namespace dv {

namespace {
HeadlessPrintDialogs g_headless;
PrintDialogService* g_current = &g_headless;

bool Answer(std::deque<std::optional<CString>>& answers, CString* printer)
{
    if (answers.empty()) return false;
    std::optional<CString> a = answers.front();
    // A Cancel entry is used up like any other, and the caller's printer stays as it was.
    answers.pop_front();
    if (!a) return false;
    if (printer) *printer = *a;
    return true;
}
} // namespace

bool HeadlessPrintDialogs::ChoosePrinter(const CString&, CString* printer, const CString&)
{
    return printer && !printer->IsEmpty();
}
bool HeadlessPrintDialogs::SetupPrinter(CString* printer) { return printer && !printer->IsEmpty(); }

bool ScriptedPrintDialogs::ChoosePrinter(const CString& documentName, CString* printer, const CString& folder)
{
    asked.push_back(documentName);
    folders.push_back(folder);
    return Answer(answers, printer);
}

bool ScriptedPrintDialogs::SetupPrinter(CString* printer)
{
    // Empty entries keep asked and folders in step, so one index means the same call in both.
    asked.push_back(CString());
    folders.push_back(CString());
    return Answer(answers, printer);
}

PrintDialogService& PrintDialogs() { return *g_current; }

PrintDialogService* SetPrintDialogs(PrintDialogService* service)
{
    PrintDialogService* previous = g_current;
    // The caller keeps ownership and must keep the service alive while it is installed.
    g_current = service ? service : &g_headless;
    return previous;
}

bool IsPdfPrinterName(const CString& printer)
{
    const char* s = printer;
    size_t n = std::strlen(s);
    // Keeps tail inside the string; ".pdf" alone still counts, as does "Report.PDF".
    if (n < 4) return false;
    const char* tail = s + n - 4;
    return tail[0] == '.' && std::tolower(static_cast<unsigned char>(tail[1])) == 'p' &&
           std::tolower(static_cast<unsigned char>(tail[2])) == 'd' &&
           std::tolower(static_cast<unsigned char>(tail[3])) == 'f';
}

} // namespace dv
