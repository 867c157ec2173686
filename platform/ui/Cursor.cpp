#include "platform/ui/Cursor.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>

namespace {

struct CursorPicture {
    const char* const* rows;
    int height;
    int hotX, hotY;
};

std::map<UINT, CursorPicture>& Pictures()
{
    static std::map<UINT, CursorPicture> pictures;
    return pictures;
}

// Made on first load, shared afterwards; the handle is the address of the QCursor.
std::map<UINT, std::unique_ptr<QCursor>>& Loaded()
{
    static std::map<UINT, std::unique_ptr<QCursor>> loaded;
    return loaded;
}

HCURSOR g_current = nullptr;

bool StandardShape(UINT id, Qt::CursorShape& shape)
{
    switch (id) {
    case 32512: shape = Qt::ArrowCursor; return true;
    case 32513: shape = Qt::IBeamCursor; return true;
    case 32514: shape = Qt::WaitCursor; return true;
    case 32515: shape = Qt::CrossCursor; return true;
    case 32646: shape = Qt::SizeAllCursor; return true;
    case 32648: shape = Qt::ForbiddenCursor; return true;
    case 32649: shape = Qt::PointingHandCursor; return true;
    default: return false;
    }
}

std::unique_ptr<QCursor> MakeCursor(const CursorPicture& p)
{
    const int width = p.height > 0 ? static_cast<int>(std::strlen(p.rows[0])) : 0;
    QImage image(width, p.height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < width && p.rows[y][x]; ++x) {
            if (p.rows[y][x] == 'X') image.setPixel(x, y, 0xFF000000u);
            else if (p.rows[y][x] == '.') image.setPixel(x, y, 0xFFFFFFFFu);
        }
    }
    return std::make_unique<QCursor>(QPixmap::fromImage(image), p.hotX, p.hotY);
}

} // namespace

namespace dv {
void RegisterCursorResource(UINT id, const char* const* rows, int height, int hotX, int hotY)
{
    Pictures()[id] = {rows, height, hotX, hotY};
}
} // namespace dv

HCURSOR LoadCursor(HINSTANCE /*module*/, LPCTSTR name)
{
    if (!name || !IS_INTRESOURCE(name)) return nullptr;
    const UINT id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name));
    auto& loaded = Loaded();
    if (auto it = loaded.find(id); it != loaded.end()) return reinterpret_cast<HCURSOR>(it->second.get());
    std::unique_ptr<QCursor> cursor;
    Qt::CursorShape shape;
    if (StandardShape(id, shape)) {
        cursor = std::make_unique<QCursor>(shape);
    } else {
        const auto picture = Pictures().find(id);
        if (picture == Pictures().end() || !QApplication::instance()) return nullptr;
        cursor = MakeCursor(picture->second);
    }
    HCURSOR handle = reinterpret_cast<HCURSOR>(cursor.get());
    loaded[id] = std::move(cursor);
    return handle;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    HCURSOR previous = g_current;
    g_current = cursor;
    if (cursor && QApplication::instance()) {
        if (QWidget* under = QApplication::widgetAt(QCursor::pos())) under->setCursor(*reinterpret_cast<QCursor*>(cursor));
    }
    return previous;
}

HCURSOR GetCursor() { return g_current; }
