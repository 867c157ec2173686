#pragma once
// The picture of a test excitation in the "Export to FPGA" dialog: a frame at fixed client
// pixels with a sketch of the waveform the board will apply, so that the user sees what the typed
// values mean (the step's amplitude or width, the pulse train's levels and duty cycle).
#include "platform/base/Types.h"

class CDC;

namespace fpga {

// The sketch's frame in client pixels (right and bottom excluded).
inline constexpr int kSketchLeft = 207, kSketchTop = 225, kSketchRight = 427, kSketchBottom = 315;

// Draws the excitation (1..5) with a pulse train's high time taken as `duty` (0..1) of its
// period; excitation 0 and any other draw nothing.
void DrawFpgaSketch(CDC& dc, int excitation, double duty);

} // namespace fpga
