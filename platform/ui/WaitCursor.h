#pragma once
// CWaitCursor: the busy cursor over every window of the program for the life of the object.
// Objects nest; the cursor goes back to what it was when the last one goes. Without a running
// application (command-line runs) it does nothing.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

    // Shows the busy cursor again after something (a message box) may have changed it.
    void Restore();

    // How many wait cursors are in force.
    static int Depth();

private:
    bool m_shown = false;
};
