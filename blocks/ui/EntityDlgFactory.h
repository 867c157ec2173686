#pragma once
// The window factory of a three-phase design: the window of a window id, not yet created.
#include <memory>

class CConverter;
class CDialog;
class CEntity;

// Window ids: 0..8, 10 and 12 the block windows of those entity types, 14..21 the design's graph
// windows, 22 the schematic. Null for an id whose window the program does not have (9, 11, 13
// have none).
std::unique_ptr<CDialog> CreateEntityDlg(int windowId, CConverter* converter, CEntity* entity);
