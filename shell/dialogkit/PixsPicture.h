#pragma once
// Copies a picture of the picture library onto a device context, as the dialogs that show a
// topology or compensator picture beside their own drawing do.
#include "platform/base/Types.h"

class CBmpPixs;
class CDC;

// Draws the picture with its top left corner at (x, y); its size, or 0 by 0 when there is no
// picture (none given, an empty one, or one the bitmap cannot be made of).
CSize DrawPixsPicture(CDC& dc, const CBmpPixs* pixels, int x, int y);
