// The modulator dialogs' pictures: a registered bitmap copied at its own size.
#include "inputdlg/ModulatorPicture.h"

#include "platform/base/Paths.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/ui/GdiObject.h"

#include <cstdio>

namespace dv {

void RegisterTimingPictures()
{
    // The plants' PWM timing pictures are files of the installed data folder; a bitmap the
    // program registered under one of their ids already stays.
    for (UINT id : {280u, 350u, 387u}) {
        CBitmap probe;
        if (probe.LoadBitmap(id)) continue;
        char name[32];
        std::snprintf(name, sizeof(name), "timing%u.png", id);
        RegisterBitmapResource(id, JoinPath(JoinPath(InstalledDataFolder(), "bitmaps"), name));
    }
}

void DrawModulatorPicture(CDC& dc, int bitmapId, int x, int y)
{
    static const bool registered = (RegisterTimingPictures(), true);
    (void)registered;
    CBitmap picture;
    if (!picture.LoadBitmap(static_cast<UINT>(bitmapId))) return;
    BITMAP info{};
    picture.GetBitmap(&info);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(&picture);
    dc.BitBlt(x, y, info.bmWidth, info.bmHeight, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
}

void RegisterDialogPicture(int bitmapId)
{
    CString name;
    name.Format("bitmap%d.png", bitmapId);
    RegisterBitmapResource(static_cast<UINT>(bitmapId), JoinPath(JoinPath(InstalledDataFolder(), "bitmaps"), name));
}

} // namespace dv
