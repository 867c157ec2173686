#pragma once
// The names the windows give the figures of a design that more than one of them shows, so that a
// figure reads the same in the status bar, the method panel, the dialogs and the reports.
//
// The ripple gain is the gain of the sensor and the compensator together, 20·log10|K·R|, at the
// frequency of a ripple on the output: how much of that ripple reaches the modulator (the
// multiplier, at twice the line frequency of a PFC). It is a gain, not an attenuation: above 0 dB
// the loop amplifies the ripple.
namespace figure_names {

// In full, where a label has room.
constexpr const char* kRippleGainAtFsw = "Ripple gain K\xB7R at fsw (dB)";
constexpr const char* kRippleGainAt2fl = "Ripple gain K\xB7R at 2fl (dB)";
// Where a figure is one of a row of short ones (the status bar, a report's results).
constexpr const char* kRippleGain = "Ripple gain(dB)";

// The gain margin where it is no number. A stable loop whose phase never reaches -180 degrees
// takes any gain: its margin has no bound. The gain margin of a loop whose closed loop is unstable
// does not apply (it tells how far the gain of a stable loop may move before it turns unstable);
// "unbounded" there would read as "any gain is safe".
constexpr const char* kGainMarginUnbounded = "unbounded";
constexpr const char* kGainMarginUnstable = "n/a (unstable)";

} // namespace figure_names
