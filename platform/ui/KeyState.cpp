/*
 * Answers key queries from two sources: a set of keys held by SetKeyDown, then Qt's live
 * modifiers.
 */
#include "platform/ui/KeyState.h"

#include <QGuiApplication>

#include <set>

namespace {

std::set<UINT>& HeldKeys()
{
    static std::set<UINT> held;
    return held;
}

} // namespace

SHORT GetKeyState(int virtualKey)
{
    const UINT vk = static_cast<UINT>(virtualKey);
    bool down = HeldKeys().count(vk) != 0;
    // Letting a key go through SetKeyDown only removes the hold, so Shift, Ctrl or Alt can still
    // read as down here.
    if (!down && QGuiApplication::instance()) {
        const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
        down = (vk == VK_SHIFT && (mods & Qt::ShiftModifier)) || (vk == VK_CONTROL && (mods & Qt::ControlModifier)) ||
               (vk == VK_MENU && (mods & Qt::AltModifier));
    }
    // -0x8000 sets just the sign bit.
    return down ? static_cast<SHORT>(-0x8000) : 0;
}

namespace dv {

void SetKeyDown(UINT virtualKey, bool down)
{
    if (down) HeldKeys().insert(virtualKey);
    else HeldKeys().erase(virtualKey);
}

} // namespace dv
