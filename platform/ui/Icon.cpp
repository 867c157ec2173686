// Icons: pictures registered as icon resources or named in a frame's resources.
#include "platform/ui/FrameWnd.h"
#include "platform/ui/Resources.h"
#include "platform/ui/WndInternal.h"

#include <QImage>
#include <QPixmap>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

// Tries an RT_GROUP_ICON resource of the module first; the picture path in the frame resources is
// a fallback for a null module only. Returns null when neither gives a readable picture.
HICON LoadIcon(HINSTANCE module, LPCTSTR name)
{
    // A string name is refused here, because the cast below would turn its address into a
    // meaningless id.
    if (!IS_INTRESOURCE(name)) return nullptr;
    const UINT id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name));
    // The map owns the icons, so a handle stays valid between calls and repeated calls return the
    // same one. Failures are not stored and are tried again.
    static std::map<std::pair<HINSTANCE, UINT>, std::unique_ptr<HICON__>> icons;
    const auto key = std::make_pair(module, id);
    if (auto it = icons.find(key); it != icons.end()) return it->second.get();
    QImage picture;
    if (HRSRC found = FindResource(module, name, RT_GROUP_ICON)) {
        const auto* bytes = static_cast<const uchar*>(LockResource(LoadResource(module, found)));
        const DWORD size = SizeofResource(module, found);
        if (bytes && size > 0) picture.loadFromData(bytes, static_cast<int>(size));
    } else if (!module) {
        if (const dv::FrameResources* res = dv::FindFrameResources(id); res && res->iconPath)
            picture.load(QString::fromUtf8(res->iconPath));
    }
    if (picture.isNull()) return nullptr;
    auto icon = std::make_unique<HICON__>();
    icon->icon = QIcon(QPixmap::fromImage(picture));
    return icons.emplace(key, std::move(icon)).first->second.get();
}
