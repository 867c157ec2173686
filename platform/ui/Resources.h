#pragma once
// Resources of the program and of the picture modules it loads by name. On this platform a
// module is a name with a table of resources (type and id) registered at start-up, each kept as
// a file in the installed data folder; GetModuleHandle answers the module of a name, and the
// usual calls find, load and lock a resource's bytes or load a bitmap from it.
#include "platform/ui/AfxRes.h"
#include "platform/ui/GdiObject.h"

#include <cstdint>

using HMODULE = HINSTANCE;
struct HRSRC__;
using HRSRC = HRSRC__*;
using HGLOBAL = void*;
using HANDLE = void*;

// Integer resource names and types are AfxRes.h's MAKEINTRESOURCE and IS_INTRESOURCE; one
// definition, so that the two headers go in either order.
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)

inline constexpr UINT LR_DEFAULTCOLOR = 0x0000;
inline constexpr UINT LR_DEFAULTSIZE = 0x0040;
// The three greys of a bitmap take the face colours: 128 grey the shadow, 192 grey the face,
// 223 grey the light colour.
inline constexpr UINT LR_LOADMAP3DCOLORS = 0x1000;

namespace dv {
// Registers resource `id` of `type` (RT_BITMAP or a type name such as "emf") of the module
// `module` (null or "" for the program itself) as the file at path.
void RegisterModuleResource(LPCTSTR module, LPCTSTR type, UINT id, const CString& path);
} // namespace dv

// The module of that name (case does not count); null when no resource was registered for it.
// A null name answers the program's own module.
HMODULE GetModuleHandle(LPCTSTR moduleName);
HRSRC FindResource(HMODULE module, LPCTSTR name, LPCTSTR type);
// Reads the resource's file (once); null when it cannot be read.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
// A bitmap resource (IMAGE_BITMAP) at its natural size (cx, cy 0) or stretched to cx x cy; with
// LR_LOADMAP3DCOLORS its greys become the face colours. The caller deletes the HBITMAP.
HANDLE LoadImage(HINSTANCE module, LPCTSTR name, UINT type, int cx, int cy, UINT flags);
// An icon: the picture registered as resource `name` of type RT_GROUP_ICON of the module, or,
// for the program itself, the icon of the frame resources of that id. Null when there is none
// or its file is not a picture. Icons are shared: each is made once and lives with the process.
HICON LoadIcon(HINSTANCE module, LPCTSTR name);
