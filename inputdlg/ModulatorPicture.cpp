// The modulator dialogs' pictures: a registered bitmap copied at its own size.
#include "inputdlg/ModulatorPicture.h"

#include "platform/base/Paths.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"

namespace dv {

void DrawModulatorPicture(CDC& dc, int bitmapId, int x, int y)
{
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
