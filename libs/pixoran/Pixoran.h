#pragma once
// The picture library's lookups: element codes to the ids of its bitmaps and metafiles, and the
// shared picture filled with a bitmap.
//
// The shared picture is one object of the library: every call that fills it overwrites what the
// previous call put there, and callers copy what they need and never delete it. When the bitmap
// cannot be loaded (its file is missing or unreadable) the picture comes back empty: a zero header
// and no bytes, so that callers draw nothing.
#include "libs/pixoran/BmpPixs.h"
#include "libs/pixoran/PixoranApi.h"

#include <vector>

// The id every lookup answers when it has no picture: the library's "no picture" mark.
inline constexpr UINT kNoPictureBitmap = 6060;

// Bitmap id of a code: with sub-code 0 from the plain map, otherwise from the code's sub-map
// (the multiplier of the PFC plants); kNoPictureBitmap when there is no entry.
PIXORAN_API UINT GetBmpID(int code, int subCode);
// The shared picture holding the bitmap that GetBmpID names.
PIXORAN_API CBmpPixs* GetBmpInfo(int code, int subCode);
// The metafile ("emf" resource) id of a code; 0 when the code has none.
PIXORAN_API UINT GetEmfID(int code);

// The shared picture holding the bitmap of an element: code, flag (not 0: the compensator drives
// the modulator; 0: it gives the reference of an inner loop or of the peak-current modulator),
// loop type (0 inner, 1 outer, 2 single loop), variant (1: the attenuator resistor goes to the
// supply, Vref above Vo) and multiplier type (61 or 62, for the PFC pictures).
PIXORAN_API CBmpPixs* getBMPPixs(int code, int flag, int type);
PIXORAN_API CBmpPixs* getBMPPixs(int code, int flag, int type, int variant);
PIXORAN_API CBmpPixs* getBMPPixs(int code, int flag, int type, int variant, int multiplier);

// The start-up check: true when the picture folder is there. When it is missing, says so once on
// standard error (dialogs then show no pictures). Calling it also keeps the library linked.
PIXORAN_API bool CheckPixoranPictures();

namespace pixoran {

// The bitmap ids that the three getBMPPixs forms choose, without loading anything.
PIXORAN_API UINT BitmapIdOf(int code, int flag, int type);
PIXORAN_API UINT BitmapIdOf(int code, int flag, int type, int variant);
PIXORAN_API UINT BitmapIdOf(int code, int flag, int type, int variant, int multiplier);

// Every picture the library holds, in increasing id order.
PIXORAN_API const std::vector<UINT>& HeldBitmapIds();
PIXORAN_API const std::vector<UINT>& HeldMetafileIds();

// The folder the pictures are read from: <installed data folder>/pixoran, with bmp/<id>.png and
// emf/<id>.svg inside.
PIXORAN_API CString PictureFolder();

} // namespace pixoran
