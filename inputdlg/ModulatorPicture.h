#pragma once
// Draws a registered bitmap at its own size; nothing when the id has no bitmap.
class CDC;
namespace dv {
void DrawModulatorPicture(CDC& dc, int bitmapId, int x, int y);
}
