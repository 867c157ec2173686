#pragma once
// CCmdTarget: an object with a message map. Windows, documents and the application object are
// command targets; a command travels along several of them (view, document, frame,
// application) until one map handles it. The tables themselves are written with the macros of
// platform/ui/CmdTarget.h. The target and its dispatch carry no window, so a document (which
// lives here, free of any window) has its own map.
#include "platform/base/Object.h"
#include "platform/base/Types.h"

class CCmdTarget;

namespace dv {

// Calls the handler of one entry; answers whether it handled the message.
using MessageHandler = bool (*)(CCmdTarget* target, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

struct MessageMapEntry {
    UINT message;          // WM_..., WM_COMMAND, WM_NOTIFY, or WM_REFLECT_BASE + a message
    UINT code;             // notification code of WM_COMMAND and WM_NOTIFY entries
    UINT id;               // first control or command id
    UINT lastId;           // last id of a range
    MessageHandler handler;
    const UINT* registered = nullptr; // ON_REGISTERED_MESSAGE: the variable that holds the number
};

struct MessageMap {
    const MessageMap* (*base)();
    const MessageMapEntry* entries; // ends with an entry whose handler is null
};

// The message numbers the dispatch itself tells apart (the same values as the Windows names).
namespace detail {
inline constexpr UINT kMsgCommand = 0x0111;          // WM_COMMAND
inline constexpr UINT kMsgNotify = 0x004E;           // WM_NOTIFY
inline constexpr UINT kMsgCtlColor = 0x0019;         // WM_CTLCOLOR: one entry for all the kinds below
inline constexpr UINT kMsgCtlColorFirst = 0x0132;    // WM_CTLCOLORMSGBOX
inline constexpr UINT kMsgCtlColorLast = 0x0138;     // WM_CTLCOLORSTATIC
inline constexpr UINT kMsgReflectBase = 0xBC00;      // WM_REFLECT_BASE: a notification handled by its control
} // namespace detail

} // namespace dv

namespace dv {

// The item of a command (menu item, bar button, pane, control) while an update handler decides how
// it looks. The window layer's CCmdUI is one; a target free of any window (a document) reaches its
// items through this alone, and its tests give it items of their own. With CN_UPDATE_COMMAND_UI,
// OnCmdMsg's `extra` points at one (a CommandItem*, converted to void*).
class CommandItem {
public:
    CommandItem() = default;
    virtual ~CommandItem() = default;
    CommandItem(const CommandItem&) = default;
    CommandItem& operator=(const CommandItem&) = default;

    UINT m_nID = 0;                  // the command
    BOOL m_bContinueRouting = FALSE; // the handler asked that the next target decide too

    virtual void Enable(BOOL on = TRUE) = 0;
    // 0 clear, 1 ticked, 2 indeterminate (a menu shows 2 as ticked).
    virtual void SetCheck(int check = 1) = 0;
    // Lets the targets after the one whose handler runs have their say too.
    void ContinueRouting() { m_bContinueRouting = TRUE; }
    // Why the item is as it is (a greyed one: what it waits for), shown as its tool tip; an empty
    // text for none. Items that show no tip take no notice.
    virtual void SetTip(const char* /*tip*/) {}
};

} // namespace dv

// Command routing codes of OnCmdMsg.
inline constexpr int CN_COMMAND = 0;
inline constexpr int CN_UPDATE_COMMAND_UI = -1;

// Given to OnCmdMsg as handlerInfo, it asks only whether a handler exists: none is called, and
// pTarget is set to the object whose map has it.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget = nullptr;
};

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    // Routes a command (code CN_COMMAND or a control notification code) to the map. With
    // CN_UPDATE_COMMAND_UI, extra is the dv::CommandItem of the item; with a handlerInfo
    // (AFX_CMDHANDLERINFO*) nothing is called and the answer says whether a handler exists.
    // Classes that pass commands on to other targets (frames, views) override it.
    virtual BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo);

    // Looks the message up along the maps of the object's classes and calls the first handler.
    bool DispatchToMap(UINT message, UINT code, UINT id, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Whether some map of the object's classes has an entry for the message (and code and id).
    bool HasMapEntry(UINT message, UINT code = 0, UINT id = 0) const;

protected:
    static const dv::MessageMap* GetThisMessageMap();
    virtual const dv::MessageMap* GetMessageMap() const;
};
