#pragma once
// Draws a registered bitmap at its own size; nothing when the id has no bitmap.
class CDC;
namespace dv {
// Registers the plants' PWM timing pictures (ids 280, 350, 387) from the data folder, unless
// something registered those ids already. The first drawing does it.
void RegisterTimingPictures();
void DrawModulatorPicture(CDC& dc, int bitmapId, int x, int y);
// Registers the dialog picture <data>/bitmaps/bitmap<id>.png of the installed data folder as the
// bitmap resource id (the folder is known once the program runs, so the dialogs ask on opening).
void RegisterDialogPicture(int bitmapId);
}
