// CCtlDoc: the block toolbar's commands. Each opens one window of the design (or centres them
// all); its button is enabled in a three-phase design, for the EMI filter's and the phase-locked
// loop's windows only while that block's dialog is active, and ticked while its window is shown.
#include "threephase/CtlDoc.h"

#include "platform/base/CmdTarget.h"

#include <algorithm>

namespace {

constexpr UINT kCmdCenterAll = 33331;
// A window that is only offered while the block of that dialog is part of the design.
constexpr int kAlways = -1;
constexpr int kEmiDialog = 2;
constexpr int kPllDialog = 6;

struct BlockCommand {
    UINT id;
    int window;      // -1: every window (centred)
    int needsDialog; // the dialog whose active flag enables it; kAlways for none
};

// In toolbar order, "Center all windows" last.
constexpr BlockCommand kBlockCommands[] = {
    {33242, 0, kAlways},           {33245, 7, kAlways},           {33243, 1, kAlways},
    {33324, 2, kEmiDialog},        {33246, 6, kPllDialog},        {33282, 3, kAlways},
    {33280, 4, kAlways},           {33281, 5, kAlways},           {33271, 8, kAlways},
    {33277, 10, kAlways},          {33309, 12, kAlways},          {33327, 21, kEmiDialog},
    {33303, 17, kPllDialog},       {33272, 16, kPllDialog},       {33306, 20, kPllDialog},
    {33248, 15, kPllDialog},       {33307, 18, kAlways},          {33310, 19, kAlways},
    {33244, 14, kAlways},          {33330, 22, kAlways},          {kCmdCenterAll, -1, kAlways},
};

const BlockCommand* FindBlockCommand(UINT id)
{
    auto it = std::find_if(std::begin(kBlockCommands), std::end(kBlockCommands),
                           [id](const BlockCommand& c) { return c.id == id; });
    return it == std::end(kBlockCommands) ? nullptr : &*it;
}

bool RunCommand(CCmdTarget* target, UINT, WPARAM wParam, LPARAM, LRESULT*)
{
    const UINT id = static_cast<UINT>(wParam & 0xFFFF);
    if (!FindBlockCommand(id)) return false;
    static_cast<CCtlDoc*>(target)->RunBlockCommand(id);
    return true;
}

bool UpdateCommand(CCmdTarget* target, UINT, WPARAM, LPARAM lParam, LRESULT*)
{
    auto* item = reinterpret_cast<dv::CommandItem*>(lParam);
    if (!item) return false;
    CCtrolDoc::CommandState state;
    if (!static_cast<CCtlDoc*>(target)->GetBlockCommandState(item->m_nID, state)) return false;
    item->Enable(state.enabled ? TRUE : FALSE);
    if (state.check >= 0) item->SetCheck(state.check);
    return true;
}

} // namespace

const std::vector<UINT>& CCtlDoc::GetBlockCommands()
{
    static const std::vector<UINT> ids = [] {
        std::vector<UINT> v;
        for (const BlockCommand& c : kBlockCommands) v.push_back(c.id);
        return v;
    }();
    return ids;
}

int CCtlDoc::WindowOfCommand(UINT id)
{
    const BlockCommand* c = FindBlockCommand(id);
    return c ? c->window : -1;
}

bool CCtlDoc::GetBlockCommandState(UINT id, CommandState& state)
{
    const BlockCommand* c = FindBlockCommand(id);
    if (!c) return false;
    state.enabled = IsThreePhase() && (c->needsDialog == kAlways || Host().IsConverterDialogActive(c->needsDialog));
    state.why = !IsThreePhase() ? "Only for a three-phase PFC design" : "Needs the converter's dialog open";
    state.check = c->window < 0 ? -1 : (IsThreePhase() && Host().IsConverterWindowShown(c->window) ? 1 : 0);
    return true;
}

void CCtlDoc::RunBlockCommand(UINT id)
{
    const BlockCommand* c = FindBlockCommand(id);
    if (!c || !IsThreePhase()) return;
    if (c->window < 0)
        Host().CenterAllConverterWindows();
    else
        Host().ShowConverterWindow(c->window);
}

const dv::MessageMap* CCtlDoc::GetMessageMap() const { return GetThisMessageMap(); }

const dv::MessageMap* CCtlDoc::GetThisMessageMap()
{
    static const std::vector<dv::MessageMapEntry> entries = [] {
        std::vector<dv::MessageMapEntry> e;
        const UINT command = dv::detail::kMsgCommand;
        for (const BlockCommand& c : kBlockCommands) {
            e.push_back({command, static_cast<UINT>(CN_COMMAND), c.id, c.id, RunCommand, nullptr});
            e.push_back({command, static_cast<UINT>(CN_UPDATE_COMMAND_UI), c.id, c.id, UpdateCommand, nullptr});
        }
        e.push_back({0, 0, 0, 0, nullptr, nullptr});
        return e;
    }();
    static const dv::MessageMap map = {&CCtrolDoc::GetThisMessageMap, entries.data()};
    return &map;
}
