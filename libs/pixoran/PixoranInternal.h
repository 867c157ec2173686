#pragma once
// Inside the picture library: the shared picture.
#include "libs/pixoran/BmpPixs.h"

namespace pixoran {

// Fills the shared picture with the bitmap of that id and answers it; an empty picture (zero
// header, no bytes) when the bitmap cannot be loaded.
CBmpPixs* FillSharedPicture(UINT id);

} // namespace pixoran
