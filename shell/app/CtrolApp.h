#pragma once
// CCtrolApp: the program's application object. InitInstance builds the shell (the main frame's
// window class, the simulator's messages, the profile, the document template, the maximised main
// frame, the command line, the folder record and the clean-up of a left-over updater package);
// the object handles New with its skip-once rule, Open, Printer Setup and About.
//
// The program makes one in main() and runs it with AfxWinMain; tests make their own.
#include "platform/ui/WinApp.h"

class CDocTemplate;

class CCtrolApp : public CWinApp {
public:
    CCtrolApp();
    ~CCtrolApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    BOOL OnIdle(LONG count) override;
    // Takes the circuit simulator's request message (CtrolAppZeltLink.cpp).
    BOOL PreTranslateMessage(MSG* msg) override;

    // New with the skip-once rule: the framework's New of an empty start is swallowed, every
    // other request makes a new document.
    void NewDocument();
    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    afx_msg void OnFilePrintSetup();
    afx_msg void OnAppAbout();

    // Records the installed version's folder in the settings store: 0, or 255 (key), 254 ("LAST")
    // or 253 (the folder value) when the store cannot be written.
    int RegisterFolders();
    // Removes a left-over updater package from the program folder and from the folder the
    // installer recorded; failures are ignored.
    void DeleteUpdaterFile();

    // The circuit simulator's request file: parses it into the application state (data file,
    // kind, switching frequency, output value) and answers whether it was well formed; a
    // malformed one changes nothing. ReadZeltRequest reads the file first (a regular file of at
    // most 1 MiB; the user is told when it cannot be read).
    static bool ReadZeltRequest(const CString& path);
    static bool ParseZeltRequest(const CString& text);

    // Whether the next New is swallowed (true until the first New, or until a start with a file).
    bool SkipNextNew() const { return m_skipNextNew; }

    static constexpr const char* kUpdaterFileName = "Dravoline_win32_Updater.msi";
    // The profile's registry key and the size of the recent-file list.
    static constexpr const char* kRegistryKey = "Local AppWizard-Generated Applications";
    // The application's name: its settings live under Software\<kRegistryKey>\<this>.
    static constexpr const char* kApplicationName = "Dravoline";
    static constexpr int kRecentFiles = 10;

protected:
    // The document template InitInstance registers: the program's design template.
    virtual CDocTemplate* MakeDocTemplate();
    DECLARE_MESSAGE_MAP()

private:
    bool m_skipNextNew = true;
    // The printer chosen in Printer Setup (empty: the system default).
    CString m_printerName;
};

// New through the application object: CCtrolApp::NewDocument (the framework's New under another
// application object).
void NewDocumentThroughApp();

// Registers the window class of the main frame ("DravolineFrame1", icon 128); true when it is
// registered (also when an earlier start in this process did it).
bool RegisterMainFrameClass();

// The two messages of the circuit simulator link, registered in this order and kept in the
// application state: "ZELT_DRAVOLINE_MSG" (in) and "DRAVOLINE_ZELT_MSG" (out).
void RegisterZeltMessages();

// Metafile drawing needs nothing started on this platform: answers true.
bool StartGdiplus();

// The folder of a module's full file name: the text before its last '\' or '/'; empty when there
// is no separator or it stands first.
CString ModuleFolderOf(const CString& modulePath);
