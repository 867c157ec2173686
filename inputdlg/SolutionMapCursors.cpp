// The solution map's two pointers: a cross that may pick the point under it, and the same cross
// struck through where the point would be refused. Both aim at their centre.
#include "inputdlg/FrecPhas.h"

#include "platform/ui/Cursor.h"

namespace {

const char* const kAccepted[] = {
    "               X               ",
    "              .X.              ",
    "              .X.              ",
    "              .X.              ",
    "              .X.              ",
    "              .X.              ",
    "              .X.              ",
    "              .X.              ",
    "              .X.              ",
    "              .X.              ",
    "              .X.              ",
    "              .X.              ",
    "              ...              ",
    "                               ",
    "X............ XXX ............X",
    "XXXXXXXXXXXX  X X  XXXXXXXXXXXX",
    "X............ XXX ............X",
    "                               ",
    "              ...              ",
    "              .X.              ",
    "              .X.              ",
    "              .X.              ",
    "              .X.              ",
    "              .X.              ",
    "              .X.              ",
    "              .X.              ",
    "              .X.              ",
    "              .X.              ",
    "              .X.              ",
    "              .X.              ",
    "               X               ",
};

const char* const kRefused[] = {
    "               X               ",
    "              .X.              ",
    "              .X.              ",
    "              .X.              ",
    "              .X.              ",
    "              .X.              ",
    "      XX      .X.              ",
    "      .XX     .X.              ",
    "       .XX    .X.              ",
    "        .XX   .X.              ",
    "         .XX  .X.              ",
    "          .XX .X.              ",
    "           .XX...              ",
    "            .XX                ",
    "X............ XXX ............X",
    "XXXXXXXXXXXX  XXX  XXXXXXXXXXXX",
    "X............ XXX ............X",
    "                XX.            ",
    "              ...XX.           ",
    "              .X. .XX.         ",
    "              .X.  .XX.        ",
    "              .X.   .XX.       ",
    "              .X.    .XX.      ",
    "              .X.     .XX.     ",
    "              .X.      .XX     ",
    "              .X.       .X     ",
    "              .X.              ",
    "              .X.              ",
    "              .X.              ",
    "              .X.              ",
    "               X               ",
};

const dv::CursorResourceRegistrar kAcceptedCursor(CFrecPhas::IDC_CURSOR_ACCEPTED, kAccepted,
                                                  static_cast<int>(std::size(kAccepted)), 15, 15);
const dv::CursorResourceRegistrar kRefusedCursor(CFrecPhas::IDC_CURSOR_REFUSED, kRefused,
                                                 static_cast<int>(std::size(kRefused)), 15, 15);

} // namespace
