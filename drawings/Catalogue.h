#pragma once
// The catalogue of drawings: for every picture id its kind and size, the family that draws it
// with the parameters it takes, and the codes and subject that the contact sheets print.
#include "drawings/Symbols.h"

#include <functional>
#include <string>
#include <vector>

namespace pictures {

enum class Kind { Bitmap, Metafile };

struct Entry {
    UINT id = 0;
    Kind kind = Kind::Bitmap;
    int width = 0, height = 0;  // pixels of the bitmap, or the metafile's frame
    std::string family;
    std::string codes;          // who asks for it
    std::string subject;
    double scale = 1.0;         // bitmaps: pixels per design unit
    // Draws into a design area of width x height units (the sketch scales it to the target).
    std::function<void(Sketch&, double width, double height)> draw;
};

// Every drawing of the picture library, in id order.
const std::vector<Entry>& Catalogue();

// Bitmaps are drawn pixel for pixel; metafile frames on a grid of half their size, so that the
// same symbols read well at both.
inline constexpr double kMetafileScale = 2.0;

} // namespace pictures
