/*
 * Walks the message tables of an object's class and then of its bases, and runs the handler of the
 * first entry that fits. DispatchToMap and HasMapEntry share the walk and the test in Matches; one
 * calls the handler, the other only reports that there is one. OnCmdMsg turns a command into such
 * a lookup.
 */
#include "platform/ui/CmdTarget.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const dv::MessageMap* CCmdTarget::GetThisMessageMap()
{
    static const dv::MessageMapEntry entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
    static const dv::MessageMap map = {nullptr, entries};
    return &map;
}

const dv::MessageMap* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

namespace {

bool IsCtlColor(UINT message) { return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC; }

bool Matches(const dv::MessageMapEntry& e, UINT message, UINT code, UINT id)
{
    // The number is read through the pointer at each lookup, so a variable filled after the table
    // was built still works; while it is 0 the entry fits nothing.
    if (e.registered) return *e.registered != 0 && *e.registered == message;
    // One colouring entry answers all the WM_CTLCOLOR... messages.
    if (e.message == WM_CTLCOLOR) return IsCtlColor(message);
    if (e.message == WM_REFLECT_BASE + WM_CTLCOLOR)
        return message >= WM_REFLECT_BASE && IsCtlColor(message - WM_REFLECT_BASE);
    if (e.message != message) return false;
    if (message == WM_COMMAND || message == WM_NOTIFY) return e.code == code && id >= e.id && id <= e.lastId;
    if (message == WM_REFLECT_BASE + WM_COMMAND || message == WM_REFLECT_BASE + WM_NOTIFY) return e.code == code;
    return true;
}

} // namespace

bool CCmdTarget::DispatchToMap(UINT message, UINT code, UINT id, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    for (const dv::MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        for (const dv::MessageMapEntry* e = map->entries; e->handler; ++e) {
            // The first fit ends the search even when its handler returns false; later entries and
            // base classes are not asked.
            if (Matches(*e, message, code, id)) return e->handler(this, message, wParam, lParam, result);
        }
    }
    return false;
}

bool CCmdTarget::HasMapEntry(UINT message, UINT code, UINT id) const
{
    for (const dv::MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        for (const dv::MessageMapEntry* e = map->entries; e->handler; ++e) {
            if (Matches(*e, message, code, id)) return true;
        }
    }
    return false;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, int code, void*, void*)
{
    auto c = static_cast<UINT>(code);
    return DispatchToMap(WM_COMMAND, c, id, MAKEWPARAM(id, c), 0, nullptr) ? TRUE : FALSE;
}
