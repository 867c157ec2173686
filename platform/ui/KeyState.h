#pragma once
// Whether a modifier key is held now, as the program asks it outside a mouse message (whose key
// flags carry no Alt): GetKeyState answers a negative value while the key is down.
#include "platform/ui/WinDefs.h"

// VK_SHIFT, VK_CONTROL and VK_MENU (Alt) follow the keyboard; any other key reads as up.
SHORT GetKeyState(int virtualKey);

namespace dv {
// Holds a modifier key down (or lets it go) as far as GetKeyState is concerned; the layer learns
// the keyboard's own state from Qt, tests set it directly.
void SetKeyDown(UINT virtualKey, bool down);
} // namespace dv
