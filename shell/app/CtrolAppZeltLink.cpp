// The receiving side of the circuit simulator's request link: the message that names a request
// file, and the reader of that file.
//
// A request file, lines ended by CR (an LF after it is ignored):
//   <full path of the frequency-response text file>
//   Transfer function = V        (or C: current mode)
//   Fsw = 100k
//   Vo = 12                      (Ix = 1.5 for current mode)
#include "shell/app/CtrolApp.h"

#include "core/AppState.h"
#include "libs/common/PathHelpers.h"
#include "libs/nimbrel/Nimbrel.h"
#include "shell/app/MainFrame.h"

#include "platform/base/GlobalAtoms.h"
#include "platform/base/Paths.h"
#include "platform/ui/WindowLink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kKindLabel = "Transfer function =";
// The kind letter stands one separator after the 19-character label.
constexpr int kKindOffset = 20;

// The value after `label` up to the next CR: false when the label or the CR is missing, the value
// is empty, or it is not a number.
bool ReadValue(const CString& text, const char* label, double& value)
{
    const int at = text.Find(label);
    if (at < 0) return false;
    const int start = at + static_cast<int>(std::strlen(label));
    const int end = text.Find('\r', start);
    if (end < 0 || end - start < 1) return false;
    return ElectToNumb(text.Mid(start, end - start), value);
}

// Reads the request file into `text`. The file is opened without waiting (a FIFO named as a
// request must not hold the program) and then checked as opened: only a regular file of at most
// kLinkMaxFileBytes is read. Tells the user, as the other file readers do, when it cannot.
bool ReadRequestFile(const CString& path, CString& text)
{
    CString openMessage;
    openMessage.Format("It wasn't possible to open file:\n%s", path.c_str());
    CString readMessage;
    readMessage.Format("It wasn't possible to read file:\n%s", path.c_str());
    const CString p = dv::NormalizePath(path);
    const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        AfxMessageBox(openMessage);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > dv::kLinkMaxFileBytes) {
        ::close(fd);
        AfxMessageBox(readMessage);
        return false;
    }
    std::string bytes;
    std::vector<char> chunk(64 * 1024);
    for (;;) {
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        if (got < 0) {
            ::close(fd);
            AfxMessageBox(readMessage);
            return false;
        }
        if (got == 0) break;
        bytes.append(chunk.data(), static_cast<size_t>(got));
        // A file that grew past the bound while it was read is refused as well.
        if (bytes.size() > static_cast<size_t>(dv::kLinkMaxFileBytes)) {
            ::close(fd);
            AfxMessageBox(readMessage);
            return false;
        }
    }
    ::close(fd);
    // Text ends at its first zero byte, as every text the program reads.
    const size_t zero = bytes.find('\0');
    if (zero != std::string::npos) bytes.resize(zero);
    text = CString(bytes);
    return true;
}

} // namespace

bool CCtrolApp::ParseZeltRequest(const CString& text)
{
    const int firstCr = text.Find('\r');
    if (firstCr < 0) return false;
    const CString dataFile = text.Left(firstCr);
    if (!FileExists(dataFile.c_str())) return false;

    const int label = text.Find(kKindLabel);
    if (label < 0 || label + kKindOffset >= text.GetLength()) return false;
    const char kindLetter = text[label + kKindOffset];
    if (kindLetter != 'V' && kindLetter != 'C') return false;

    double fsw = 0;
    if (!ReadValue(text, "Fsw = ", fsw)) return false;
    double output = 0;
    if (!ReadValue(text, kindLetter == 'V' ? "Vo = " : "Ix = ", output)) return false;

    // Stored only once every item was read: a malformed request leaves the last good one.
    SetZeltDataFile(dataFile);
    SetZeltTfKind(kindLetter == 'V' ? 1 : 2);
    SetZeltFsw(fsw);
    SetZeltOutputValue(output);
    return true;
}

bool CCtrolApp::ReadZeltRequest(const CString& path)
{
    CString text;
    if (!ReadRequestFile(path, text)) return false;
    return ParseZeltRequest(text);
}

BOOL CCtrolApp::PreTranslateMessage(MSG* msg)
{
    const UINT requestMessage = GetZeltDravolineMsg();
    if (!msg || requestMessage == 0 || msg->message != requestMessage) return CWinApp::PreTranslateMessage(msg);

    SetZeltRequestCount(GetZeltRequestCount() + 1);

    // The atom names the request file; it is ours to delete once read. An atom holds at most
    // 255 bytes, so the buffer takes every name whole.
    const ATOM atom = static_cast<ATOM>(LOWORD(msg->lParam));
    char buffer[dv::kLinkMaxPath + 1] = {};
    const UINT length = GlobalGetAtomName(atom, buffer, sizeof buffer);
    GlobalDeleteAtom(atom);
    const CString path(std::string(buffer, length));

    if (CMainFrame* frame = GetMainFrame(); frame && frame->m_hWnd) {
        frame->ShowWindow(frame->IsIconic() ? SW_SHOWNORMAL : SW_SHOW);
        frame->SetForegroundWindow();
        frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }

    // From now on the start-up dialogs stay away and the txt-file plant may take the request.
    SetInteractiveStart(0);
    ReadZeltRequest(path);
    SetZeltRequestPending(1);

    // A request before the start-up tick is designed by the start-up sequence; the first one
    // after it only leaves its data; every further one opens an empty document for it.
    if (GetZeltRequestCount() > 1) CWinApp::OnFileNew();
    return TRUE;
}
