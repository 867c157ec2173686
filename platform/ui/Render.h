#pragma once
// Pictures of windows and bitmaps, for tests and for developers who want to look at a dialog or
// a drawing: the image, or a PNG file.
#include "platform/base/String.h"

#include <QImage>

class CWnd;
class CBitmap;

namespace dv {

// What the window shows now, children included, at its size in pixels.
QImage RenderWindow(CWnd* wnd);
// The pixels of a bitmap.
QImage BitmapImage(const CBitmap& bitmap);
// Writes the picture as a PNG file (folders are created); false when it could not be written.
bool SavePng(CWnd* wnd, const CString& path);
bool SavePng(const CBitmap& bitmap, const CString& path);
bool SavePng(const QImage& image, const CString& path);

} // namespace dv
