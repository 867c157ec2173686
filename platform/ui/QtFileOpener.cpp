/*
 * Opens a file with an external program and falls back to a text window when that fails. Open
 * first proves the file readable, then starts the program and hands its process id to Watch. Watch
 * polls with a timer and calls ShowInWindow if the process ends badly, so Open can return true
 * before the outcome is known. The polling needs a running Qt event loop.
 */
#include "platform/ui/QtFileOpener.h"

#include "platform/base/Paths.h"
#include "platform/base/Services.h"

#include <QFont>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

namespace dv {

namespace {

bool ReadText(const CString& path, std::string& bytes)
{
    std::ifstream in(static_cast<const char*>(path), std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// How often a started opener is asked whether it has ended.
constexpr int kWatchMs = 100;

} // namespace

TextFileWindow::TextFileWindow(QWidget* parent) : QWidget(parent, Qt::Window), m_text(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("textFileWindow"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(10);
    m_text->setFont(font);
    resize(760, 560);
}

bool TextFileWindow::Show(const CString& path)
{
    std::string bytes;
    // Reading comes first, so a failed call leaves the former text, path and title in place.
    if (!ReadText(path, bytes)) return false;
    m_path = path;
    // CString holds the file's single-byte text, which ToUtf8 converts for Qt.
    QString text = QString::fromUtf8(CString(bytes).ToUtf8());
    m_text->setPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    setWindowTitle(QString::fromUtf8(FileNameOf(path).ToUtf8()));
    show();
    raise();
    activateWindow();
    return true;
}

QString TextFileWindow::Text() const { return m_text->toPlainText(); }

QtFileOpener::QtFileOpener(CString openerProgram)
    : m_program(std::move(openerProgram)), m_watches(std::make_unique<QObject>())
{
}

QtFileOpener::~QtFileOpener() = default;

bool QtFileOpener::Open(const CString& path)
{
    // The bytes are not used here; the read only settles whether the file can be shown at all,
    // before any process is started.
    std::string bytes;
    if (!ReadText(path, bytes)) return false;
    CString error;
    const int pid = SpawnProcess(m_program, {path}, &error);
    if (pid < 0) {
        ShowInWindow(path);
        return true;
    }
    Watch(pid, path);
    return true;
}

bool QtFileOpener::Watching() const
{
    const QList<QTimer*> timers = m_watches->findChildren<QTimer*>();
    // A stopped timer stays a child until its deferred deletion, so its presence alone does not
    // mean an opener is running.
    return std::any_of(timers.begin(), timers.end(), [](const QTimer* t) { return t->isActive(); });
}

void QtFileOpener::ShowInWindow(const CString& path)
{
    if (!m_window) m_window = std::make_unique<TextFileWindow>();
    m_window->Show(path);
}

void QtFileOpener::Watch(int pid, const CString& path)
{
    // The opener may run the desktop's program in its place until that ends: it is not waited
    // for, only asked now and then whether it has ended, and how.
    auto* timer = new QTimer(m_watches.get());
    // The path is captured by value because the timer outlives this call. Capturing this holds
    // good because the timers are destroyed along with m_watches.
    QObject::connect(timer, &QTimer::timeout, timer, [this, timer, pid, path] {
        int status = 0;
        // With WNOHANG the answer is 0 while the process runs, its id once it has ended, and -1 on
        // error. A finished process is reaped here, so the timer must stop after that.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == 0) return;
        timer->stop();
        // Deleting the timer directly would destroy this lambda while it is still running.
        timer->deleteLater();
        // A failure status: no program of the desktop took the file.
        if (done < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ShowInWindow(path);
    });
    timer->start(kWatchMs);
}

} // namespace dv
