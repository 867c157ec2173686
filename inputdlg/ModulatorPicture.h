#pragma once
// Draws a registered bitmap at its own size; nothing when the id has no bitmap.
class CDC;
namespace dv {
void DrawModulatorPicture(CDC& dc, int bitmapId, int x, int y);
// Registers the dialog picture <data>/bitmaps/bitmap<id>.png of the installed data folder as the
// bitmap resource id (the folder is known once the program runs, so the dialogs ask on opening).
void RegisterDialogPicture(int bitmapId);
}
