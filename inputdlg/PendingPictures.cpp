/*
 * Answers each picture lookup with one static record, emptied on every call; callers must not
 * delete it.
 */
#include "inputdlg/PendingPictures.h"

namespace {
CBmpPixs& Shared()
{
    static CBmpPixs picture;
    picture = CBmpPixs();
    return picture;
}
} // namespace

CBmpPixs* getBMPPixs(int, int, int) { return &Shared(); }
CBmpPixs* getBMPPixs(int, int, int, int) { return &Shared(); }
CBmpPixs* getBMPPixs(int, int, int, int, int) { return &Shared(); }
