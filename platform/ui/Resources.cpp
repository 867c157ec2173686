/*
 * Keeps a table of modules and their resource files for the whole process and answers the Windows
 * resource calls from it. RegisterModuleResource fills it, FindResource turns a type and id into a
 * handle, LoadResource reads the file at first use, and LockResource gives out the kept bytes.
 * Handles are the addresses of the table's own objects, so they stay valid until the same key is
 * registered again. The table has no lock, so calls must not overlap between threads.
 */
#include "platform/ui/Resources.h"

#include "platform/ui/UiServices.h"

#include <QImage>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Resource files larger than this are not read.
constexpr std::streamoff kMaxResourceBytes = 64ll << 20;

struct Resource {
    CString path;
    // Set after a complete read; a failed one leaves it false, so the next LoadResource tries
    // again.
    bool loaded = false;
    std::vector<BYTE> bytes;
};

struct Module {
    // Held by pointer, so an entry's address, which serves as its handle, does not change as the
    // map grows.
    std::map<std::pair<std::string, UINT>, std::unique_ptr<Resource>> resources;
};

std::string Lower(const char* s)
{
    // Null is accepted, which lets a null module name lead to the program's own module.
    std::string out(s ? s : "");
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A type as a key: "#2" for an integer type, else its name in lower case.
std::string TypeKey(LPCTSTR type)
{
    // An integer type is a number stored in a pointer and must not be read as a string.
    if (IS_INTRESOURCE(type)) return "#" + std::to_string(reinterpret_cast<std::uintptr_t>(type));
    return Lower(type);
}

std::map<std::string, std::unique_ptr<Module>>& Modules()
{
    // Built at first use, so registrations made while other static objects are being constructed
    // find it ready.
    static std::map<std::string, std::unique_ptr<Module>> modules;
    return modules;
}

Module* ModuleOf(HMODULE h)
{
    if (!h) {
        auto it = Modules().find("");
        return it == Modules().end() ? nullptr : it->second.get();
    }
    for (auto& [name, module] : Modules()) {
        // The handle is compared and not dereferenced, so an unknown one gives null.
        if (reinterpret_cast<HMODULE>(module.get()) == h) return module.get();
    }
    return nullptr;
}

Resource* ResourceOf(HRSRC h)
{
    for (auto& [name, module] : Modules()) {
        for (auto& [key, resource] : module->resources) {
            if (reinterpret_cast<HRSRC>(resource.get()) == h) return resource.get();
        }
    }
    return nullptr;
}

} // namespace

namespace dv {

void RegisterModuleResource(LPCTSTR module, LPCTSTR type, UINT id, const CString& path)
{
    auto& m = Modules()[Lower(module)];
    if (!m) m = std::make_unique<Module>();
    auto r = std::make_unique<Resource>();
    r->path = path;
    // Registering the same type and id again destroys the earlier entry, and with it its handle
    // and any pointer from LockResource. The file is not opened here, so a wrong path first shows
    // when it is loaded.
    m->resources[{TypeKey(type), id}] = std::move(r);
}

} // namespace dv

HMODULE GetModuleHandle(LPCTSTR moduleName)
{
    auto it = Modules().find(Lower(moduleName));
    return it == Modules().end() ? nullptr : reinterpret_cast<HMODULE>(it->second.get());
}

HRSRC FindResource(HMODULE module, LPCTSTR name, LPCTSTR type)
{
    Module* m = ModuleOf(module);
    // Resources are registered by number, so a string name finds nothing.
    if (!m || !IS_INTRESOURCE(name)) return nullptr;
    auto it = m->resources.find({TypeKey(type), static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name))});
    return it == m->resources.end() ? nullptr : reinterpret_cast<HRSRC>(it->second.get());
}

HGLOBAL LoadResource(HMODULE, HRSRC resource)
{
    Resource* r = ResourceOf(resource);
    if (!r) return nullptr;
    if (!r->loaded) {
        std::ifstream in(static_cast<const char*>(r->path), std::ios::binary);
        if (!in) return nullptr;
        in.seekg(0, std::ios::end);
        std::streamoff size = in.tellg();
        // Refuses empty files and those above the limit, and also the -1 that tellg() gives on
        // failure.
        if (size <= 0 || size > kMaxResourceBytes) return nullptr;
        in.seekg(0);
        r->bytes.resize(static_cast<size_t>(size));
        if (!in.read(reinterpret_cast<char*>(r->bytes.data()), size)) {
            r->bytes.clear();
            return nullptr;
        }
        r->loaded = true;
    }
    return r;
}

LPVOID LockResource(HGLOBAL data)
{
    // The handle is cast without a lookup, so it must be null or come from LoadResource.
    auto* r = static_cast<Resource*>(data);
    return r && r->loaded ? r->bytes.data() : nullptr;
}

DWORD SizeofResource(HMODULE, HRSRC resource)
{
    Resource* r = ResourceOf(resource);
    if (!r) return 0;
    // Loads the file if need be, so the size can be asked for before LoadResource; 0 means that it
    // could not be read.
    if (!r->loaded && !LoadResource(nullptr, resource)) return 0;
    return static_cast<DWORD>(r->bytes.size());
}

HANDLE LoadImage(HINSTANCE module, LPCTSTR name, UINT type, int cx, int cy, UINT flags)
{
    if (type != IMAGE_BITMAP || !IS_INTRESOURCE(name)) return nullptr;
    UINT id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name));
    CBitmap bitmap;
    HRSRC found = FindResource(module, name, RT_BITMAP);
    Resource* r = ResourceOf(found);
    // A registered picture is read straight from its file, not through LoadResource. An
    // unregistered id falls back on LoadBitmap for the program's own module alone.
    bool loaded = r ? bitmap.LoadPictureFile(r->path) : (!module && bitmap.LoadBitmap(id));
    if (!loaded) return nullptr;
    BITMAP info;
    bitmap.GetBitmap(&info);
    int w = info.bmWidth, h = info.bmHeight;
    if (w <= 0 || h <= 0) return nullptr;
    // Four bytes for each pixel; widening before the multiplication keeps large pictures from
    // overflowing int.
    std::vector<BYTE> bits(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    bitmap.GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data());
    if (flags & LR_LOADMAP3DCOLORS) {
        struct Map {
            BYTE grey;
            COLORREF to;
        } maps[] = {{128, GetSysColor(COLOR_3DSHADOW)}, {192, GetSysColor(COLOR_3DFACE)}, {223, GetSysColor(COLOR_3DLIGHT)}};
        for (size_t i = 0; i + 3 < bits.size(); i += 4) {
            for (const Map& m : maps) {
                if (bits[i] == m.grey && bits[i + 1] == m.grey && bits[i + 2] == m.grey) {
                    bits[i] = GetBValue(m.to);
                    bits[i + 1] = GetGValue(m.to);
                    bits[i + 2] = GetRValue(m.to);
                    // Stops at the first match, so that a new colour is not mapped again: if the
                    // shadow colour were grey 192, a 128 pixel would otherwise go on to become the
                    // face colour.
                    break;
                }
            }
        }
    }
    // Each side is decided separately: a 16 x 16 picture with cx 32 and cy 0 becomes 32 x 16.
    int outW = cx > 0 ? cx : w, outH = cy > 0 ? cy : h;
    CBitmap result;
    if (outW == w && outH == h) {
        // Rows of 32-bit B, G, R, 0 quadruples, as GetBitmapBits gave them.
        if (!result.CreateBitmap(w, h, 1, 32, bits.data())) return nullptr;
    } else {
        // This image uses the memory of bits without copying it, so bits must outlive the scaling.
        QImage image(bits.data(), w, h, w * 4, QImage::Format_RGB32);
        QImage scaled = image.scaled(outW, outH, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_RGB32);
        std::vector<BYTE> out(static_cast<size_t>(outW) * static_cast<size_t>(outH) * 4);
        for (int y = 0; y < outH; ++y)
            std::memcpy(out.data() + static_cast<size_t>(y) * outW * 4, scaled.constScanLine(y), static_cast<size_t>(outW) * 4);
        if (!result.CreateBitmap(outW, outH, 1, 32, out.data())) return nullptr;
    }
    // Detach gives the handle to the caller; otherwise result would delete the bitmap on return.
    return result.Detach();
}
