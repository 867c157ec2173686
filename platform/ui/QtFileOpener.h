#pragma once
// The desktop's program for a file: the opener program (xdg-open) is started with the path as its
// one argument, never through a shell. Where none answers (the opener is not there, cannot start,
// or ends with a failure status because the desktop has no program for the file), the file is
// shown in the program's own text window, so that a report always comes to the screen.
#include "platform/base/FileDialogs.h"

#include <QString>
#include <QWidget>

#include <memory>

class QPlainTextEdit;

namespace dv {

// A read-only window that shows a text file in a fixed-pitch font, titled with the file's name.
class TextFileWindow : public QWidget {
public:
    explicit TextFileWindow(QWidget* parent = nullptr);
    // Reads the file (Windows-1252 text, as the program writes it) and brings the window up;
    // false when the file cannot be read.
    bool Show(const CString& path);
    QString Text() const;
    const CString& Path() const { return m_path; }

private:
    QPlainTextEdit* m_text;
    CString m_path;
};

class QtFileOpener : public FileOpener {
public:
    explicit QtFileOpener(CString openerProgram = "/usr/bin/xdg-open");
    ~QtFileOpener() override;
    // False, showing nothing, when the file cannot be read.
    bool Open(const CString& path) override;
    // The text window, once a file had to be shown in it; null before.
    TextFileWindow* Window() const { return m_window.get(); }
    // Whether an opener started for a file has not ended yet.
    bool Watching() const;

private:
    void ShowInWindow(const CString& path);
    void Watch(int pid, const CString& path);

    CString m_program;
    std::unique_ptr<TextFileWindow> m_window;
    // Parent of the timers that watch the openers still running; they go with this object.
    std::unique_ptr<QObject> m_watches;
};

} // namespace dv
