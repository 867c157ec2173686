#pragma once
// Enhanced metafiles as vector pictures. A metafile's bytes are an SVG document; its frame (the
// picture's size, in hundredths of a millimetre as the header gives it) comes from the SVG's
// width and height at 96 dots per inch, or its view box when it has no size. Played on any
// context (window, bitmap, printer page, SVG file) it is drawn as vectors, smoothed and scaled to
// the rectangle given, so it stays sharp at every size.
#include "platform/ui/DC.h"

#include <cstdint>

struct HENHMETAFILE__;
using HENHMETAFILE = HENHMETAFILE__*;

struct RECTL {
    std::int32_t left, top, right, bottom;
};
struct SIZEL {
    std::int32_t cx, cy;
};

struct ENHMETAHEADER {
    DWORD iType = 1;            // EMR_HEADER
    DWORD nSize = 0;            // bytes of this header
    RECTL rclBounds{};          // the picture in device pixels (96 per inch)
    RECTL rclFrame{};           // the picture in hundredths of a millimetre
    DWORD dSignature = 0x464D4520; // " EMF"
    DWORD nVersion = 0x10000;
    DWORD nBytes = 0;           // bytes of the whole metafile
    DWORD nRecords = 0;
    WORD nHandles = 0;
    WORD sReserved = 0;
    DWORD nDescription = 0;
    DWORD offDescription = 0;
    DWORD nPalEntries = 0;
    SIZEL szlDevice{};          // reference device in pixels
    SIZEL szlMillimeters{};     // reference device in millimetres
};

// A metafile from its bytes; null when they are not a picture.
HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data);
// Fills the header (at most size bytes of it) and answers the bytes written; with a null header
// answers the header's size; 0 for no metafile.
UINT GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, ENHMETAHEADER* header);
// Copies the bytes (when buffer is given) and answers their count.
UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, BYTE* buffer);
BOOL DeleteEnhMetaFile(HENHMETAFILE metafile);
// Draws the metafile scaled into rect (logical units of dc).
BOOL PlayEnhMetaFile(CDC* dc, HENHMETAFILE metafile, const RECT* rect);
