/*
 * Finds the handler of a message by walking the chain of maps from the object's own class towards
 * its bases, each map in the order of its entries. Dispatching and merely asking whether a handler
 * exists share one matching rule, so the two agree. A command is looked up as a WM_COMMAND message
 * with its id and code.
 */
#include "platform/base/CmdTarget.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const dv::MessageMap* CCmdTarget::GetThisMessageMap()
{
    // The end of every chain that reaches this class: the null handler stops the walk over
    // entries, the null base the walk over maps.
    static const dv::MessageMapEntry entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
    static const dv::MessageMap map = {nullptr, entries};
    return &map;
}

const dv::MessageMap* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

namespace {

using namespace dv::detail;

bool IsCtlColor(UINT message) { return message >= kMsgCtlColorFirst && message <= kMsgCtlColorLast; }

bool Matches(const dv::MessageMapEntry& e, UINT message, UINT code, UINT id)
{
    // Compares with the variable's value at the time of the call; while that is still 0 the entry
    // matches nothing, not even message 0.
    if (e.registered) return *e.registered != 0 && *e.registered == message;
    // One colouring entry answers all the WM_CTLCOLOR... messages.
    if (e.message == kMsgCtlColor) return IsCtlColor(message);
    if (e.message == kMsgReflectBase + kMsgCtlColor)
        return message >= kMsgReflectBase && IsCtlColor(message - kMsgReflectBase);
    if (e.message != message) return false;
    if (message == kMsgCommand || message == kMsgNotify) return e.code == code && id >= e.id && id <= e.lastId;
    if (message == kMsgReflectBase + kMsgCommand || message == kMsgReflectBase + kMsgNotify) return e.code == code;
    return true;
}

} // namespace

bool CCmdTarget::DispatchToMap(UINT message, UINT code, UINT id, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    for (const dv::MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        for (const dv::MessageMapEntry* e = map->entries; e->handler; ++e) {
            // The first match decides: if its handler answers false, later entries and base maps
            // are not tried.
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

BOOL CCmdTarget::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    // CN_UPDATE_COMMAND_UI (-1) becomes 0xFFFFFFFF for the lookup, but wParam keeps only 16 bits
    // of it: id 100 gives 0xFFFF0064.
    auto c = static_cast<UINT>(code);
    if (handlerInfo) {
        if (!HasMapEntry(kMsgCommand, c, id)) return FALSE;
        static_cast<AFX_CMDHANDLERINFO*>(handlerInfo)->pTarget = this;
        return TRUE;
    }
    // The command's id and code travel in wParam as in WM_COMMAND; an update handler finds its
    // item in lParam.
    WPARAM wParam = static_cast<WPARAM>((id & 0xFFFF) | ((c & 0xFFFF) << 16));
    LPARAM lParam = code == CN_UPDATE_COMMAND_UI ? reinterpret_cast<LPARAM>(extra) : 0;
    return DispatchToMap(kMsgCommand, c, id, wParam, lParam, nullptr) ? TRUE : FALSE;
}
