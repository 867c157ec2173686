// Test helper: dv_send_path <window class> <message name> <path>
// Finds the window of the class (in another process), registers the message, makes an atom of
// the path and posts the message with it, as a program handing a file to another would. Exit 0
// when the message went out, 1 when no window was found, 2 when posting failed.
#include "platform/ui/WindowLink.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: dv_send_path <window class> <message name> <path>\n");
        return 2;
    }
    HWND window = FindWindow(argv[1], nullptr);
    if (!window) return 1;
    UINT message = RegisterWindowMessage(argv[2]);
    ATOM atom = GlobalAddAtom(argv[3]);
    if (!message || !atom) return 2;
    BOOL posted = PostMessage(window, message, 0, atom);
    GlobalDeleteAtom(atom);
    return posted ? 0 : 2;
}
