// The modulator dialogs' pictures: a registered bitmap copied at its own size.
#include "inputdlg/ModulatorPicture.h"

#include "platform/base/Paths.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/ui/GdiObject.h"

namespace dv {

void RegisterDialogPictures()
{
    // The folder is known once the program runs and does not change while it runs: one reading.
    static const bool registered = (RegisterNumberedPictures(JoinPath(InstalledDataFolder(), "bitmaps")), true);
    (void)registered;
}

void DrawModulatorPicture(CDC& dc, int bitmapId, int x, int y)
{
    RegisterDialogPictures();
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

} // namespace dv
