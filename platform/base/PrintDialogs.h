#pragma once
// The print dialog as a service: it answers the printer to print on, or nothing (Cancel). A
// printer name ending in ".pdf" is a PDF file of that path rather than a printer.
#include "platform/base/String.h"

#include <deque>
#include <optional>
#include <vector>

namespace dv {

class PrintDialogService {
public:
    virtual ~PrintDialogService() = default;
    // Asks where to print the document; false for Cancel. `printer` holds the current choice on
    // entry and the answer on return. A file printed to starts in `folder` (the document's; empty:
    // the dialog's own choice) unless the current choice is a file already.
    virtual bool ChoosePrinter(const CString& documentName, CString* printer, const CString& folder = CString()) = 0;
    // The printer setup dialog: the same question without printing.
    virtual bool SetupPrinter(CString* printer) = 0;
};

// Without a person: keeps the current choice when there is one, else answers Cancel.
class HeadlessPrintDialogs : public PrintDialogService {
public:
    bool ChoosePrinter(const CString& documentName, CString* printer, const CString& folder = CString()) override;
    bool SetupPrinter(CString* printer) override;
};

// Test double: answers from a queue (a printer name or PDF path, or std::nullopt for Cancel;
// Cancel when the queue is empty) and logs the documents it was asked about ("" for setup) and
// the folders a file would start in.
class ScriptedPrintDialogs : public PrintDialogService {
public:
    bool ChoosePrinter(const CString& documentName, CString* printer, const CString& folder = CString()) override;
    bool SetupPrinter(CString* printer) override;
    std::deque<std::optional<CString>> answers;
    std::vector<CString> asked;
    std::vector<CString> folders;
};

PrintDialogService& PrintDialogs();
// Installs a service (nullptr: the headless one) and answers the previous.
PrintDialogService* SetPrintDialogs(PrintDialogService* service);

// Whether a printer name stands for a PDF file.
bool IsPdfPrinterName(const CString& printer);

} // namespace dv
