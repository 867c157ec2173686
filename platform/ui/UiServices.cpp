#include "platform/ui/UiServices.h"
#include "platform/ui/GdiInternal.h"

#include <map>

namespace dv {

namespace {
MemoryClipboard g_memoryClipboard;
Clipboard* g_clipboard = &g_memoryClipboard;
} // namespace

Clipboard& ClipboardService() { return *g_clipboard; }

Clipboard* SetClipboard(Clipboard* service)
{
    Clipboard* previous = g_clipboard;
    g_clipboard = service ? service : &g_memoryClipboard;
    return previous;
}

} // namespace dv

HBRUSH GetSysColorBrush(int index)
{
    // One brush per colour index and colour, kept for the life of the process, as the system's are.
    static std::map<std::pair<int, COLORREF>, std::shared_ptr<dv::detail::GdiData>> brushes;
    COLORREF c = GetSysColor(index);
    auto& slot = brushes[{index, c}];
    if (!slot) {
        slot = dv::detail::NewData(dv::detail::GdiKind::Brush);
        slot->brush.lbStyle = BS_SOLID;
        slot->brush.lbColor = c;
        slot->stockIndex = 1000 + index; // never reported, never deleted
    }
    return reinterpret_cast<HBRUSH>(slot->Handle());
}
