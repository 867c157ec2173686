#pragma once
// The notice a graph pane shows in place of its graph when the data just entered give no design.
#include "platform/base/Types.h"

class CDC;

// Paints the rectangle (border included) in the button-face colour and writes the two centred
// lines of the notice in a thin 14-unit Courier made from the context's current font.
void PaintNoSolutionMessage(CDC* dc, const CRect& rect);
