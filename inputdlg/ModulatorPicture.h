#pragma once
// Draws a registered bitmap at its own size; nothing when the id has no bitmap.
class CDC;
namespace dv {
// Registers the program's numbered pictures of the installed data folder (bitmaps/<id>.png), for
// dialogs that may open before, or without, the program's own start-up registration. Only the
// first call reads the folder.
void RegisterDialogPictures();
void DrawModulatorPicture(CDC& dc, int bitmapId, int x, int y);
}
