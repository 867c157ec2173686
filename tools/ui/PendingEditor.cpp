// Stand-in until the platform's colour chooser is in: the colour choice is cancelled.
#include "tools/ui/FormatOfGraphs.h"

bool CFormatOfGraphs::PickColor(COLORREF&) { return false; }
