#pragma once
// Writing the drawings: a memory bitmap saved as PNG, an SVG picture context, contact sheets.
#include "drawings/Catalogue.h"

#include <string>

class QImage;

namespace pictures {

// Draws the entry and writes <data>/pixoran/bmp/<id>.png or <data>/pixoran/emf/<id>.svg.
bool WritePicture(const Entry& entry, const std::string& data);
// From now on WritePicture also notes each label of the pictures it writes, one line a label:
// id, picture width and height (pixels, or the metafile's frame), the label's ink box (left, top,
// right, bottom; right and bottom exclusive), its letters' pixel heights (main, lowered; 0 for
// none), the index of the earlier label of the picture its ink runs into (-1 for none) and the
// label, separated by tabs. WriteLabelReport writes the lines to path.
void NoteLabels();
bool WriteLabelReport(const std::string& path);
// A bitmap of width x height drawn by draw on a white ground at scale 1, made fit for a button
// picture: no pixel in the three greys the buttons turn into face colours (unless keepFace, for
// toolbar strips whose ground is that face grey), the last row and column white.
QImage DrawBitmap(int width, int height, const std::function<void(Sketch&, double, double)>& draw, double font,
                  bool keepFace = false, double scale = 1.0);
// The toolbar strips, the program icon and the program's own bitmaps.
bool WriteShellPictures(const std::string& data);
// The initial dialog's choice pictures, <data>/bitmaps/<resource id>.png.
bool WriteStartPictures(const std::string& data);
// The plants' PWM timing pictures (bitmaps/<id>.png).
bool WriteTimingPictures(const std::string& data);
// The pictures of the calculate button (149) and of the method panel's map button (277).
bool WriteMethodButtonPictures(const std::string& data);
// The data-input dialogs' own pictures (bitmaps/<id>.png).
bool WriteDialogPictures(const std::string& data);
// The contact sheet of the toolbar strips and the icon sizes.
bool WriteShellSheet(const std::string& data, const std::string& dir);
// Contact sheets of every drawing, the toolbar strips and the icon sizes, as PNG pages in dir.
bool WriteContactSheets(const std::string& data, const std::string& dir);

} // namespace pictures
