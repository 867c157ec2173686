// The library's pictures as resources of the module "Pixoran": each bitmap (RT_BITMAP) is a PNG
// and each metafile ("emf") an SVG in the installed data folder, registered when the library is
// loaded so that the program finds them by id as it finds any module's resources.
#include "libs/pixoran/Pixoran.h"

#include "platform/base/Paths.h"
#include "platform/ui/Resources.h"

#include <cstdio>
#include <filesystem>

namespace {

constexpr const char* kModule = "Pixoran";

CString PathOf(const CString& folder, const char* sub, UINT id, const char* extension)
{
    CString path;
    path.Format("%s/%s/%u.%s", static_cast<const char*>(folder), sub, id, extension);
    return path;
}

struct Registration {
    Registration()
    {
        const CString folder = pixoran::PictureFolder();
        for (UINT id : pixoran::HeldBitmapIds()) dv::RegisterModuleResource(kModule, RT_BITMAP, id, PathOf(folder, "bmp", id, "png"));
        for (UINT id : pixoran::HeldMetafileIds()) dv::RegisterModuleResource(kModule, "emf", id, PathOf(folder, "emf", id, "svg"));
    }
};
const Registration g_registration;

} // namespace

namespace pixoran {

CString PictureFolder()
{
    CString folder = dv::InstalledDataFolder();
    if (!folder.IsEmpty() && folder.Right(1) != "/") folder += "/";
    return folder + "pixoran";
}

} // namespace pixoran

bool CheckPixoranPictures()
{
    const CString folder = pixoran::PictureFolder();
    std::error_code ec;
    const bool present = std::filesystem::is_directory(std::filesystem::path(folder.ToUtf8()) / "bmp", ec) &&
                         std::filesystem::is_directory(std::filesystem::path(folder.ToUtf8()) / "emf", ec);
    static bool said = false;
    if (!present && !said) {
        said = true;
        std::fprintf(stderr, "dravoline: the picture folder %s is missing; dialogs show no pictures.\n",
                     folder.ToUtf8().c_str());
    }
    return present;
}
