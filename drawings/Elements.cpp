// Sensors of the single- and two-loop designs, the PFC multipliers and current sensing, the
// peak-current modulator, and the pictures that stand for "none chosen" or "no picture".
#include "drawings/Families.h"

#include <cmath>

namespace pictures {

namespace {

// Expects 0 for the inner loop and 1 for the outer; any other value gives an empty tag.
// SensorPicture skips the call for 2, the single loop.
const char* LoopTag(int loop)
{
    return loop == 0 ? "inner" : loop == 1 ? "outer" : "";
}

} // namespace

// Returns a function that holds kind and loop by value, so it can run after this call has ended.
// The layout is settled only when drawing, from the width it is given: under 100 units it takes
// tighter margins and shorter labels, so one kind serves both the narrow button and the wide
// picture.
Draw SensorPicture(SensorKind kind, int loop)
{
    return [kind, loop](Sketch& s, double w, double h) {
        const bool small = w < 100;
        // The strip below bottom is kept free for the loop tag, which is centred at h - 6.
        const double top = 10, bottom = h - (small ? 16 : 14);
        const double xin = small ? 10 : 22;
        const double xout = w - (small ? 8 : 20);
        if (loop != 2) s.Text({w / 2, h - 6}, LoopTag(loop), Align::Centre, kMuted, 0.85);
        else if (kind == SensorKind::Divider || kind == SensorKind::Embedded) {
            // In the single-loop dialog the sensed voltage goes on to the compensator's input.
            s.Block({w - 42, h - 34}, {w - 6, h - 14}, "R_11");
            s.Text({w - 4, h - 40}, "compensator", Align::Right, kMuted, 0.75);
        }
        switch (kind) {
        case SensorKind::Divider:
        case SensorKind::Isolated: {
            // The isolated divider moves to the left edge to leave room for the barrier and the
            // amplifier. At w = 200 it stands at 26 with the barrier at 104, while the plain
            // divider stands at 90.
            const double xd = kind == SensorKind::Isolated ? xin + 4 : w * 0.45;
            s.Text({xd + 2, top}, "v_o", Align::Left, kAccent);
            s.Circle({xd, top + 2}, 1.8, kAccent);
            // The tap between the two resistors, from which the output leaves. With h = 111 in the
            // wide layout, top is 10 and bottom 97, so mid is 55.5 and both resistors get 41.5
            // units.
            const double mid = (top + bottom) / 2 + 2;
            s.Resistor({xd, top + 4}, {xd, mid}, "R_a");
            s.Resistor({xd, mid}, {xd, bottom}, "R_b");
            s.Dot({xd, mid});
            s.Ground({xd, bottom});
            if (kind == SensorKind::Isolated) {
                const double xb = w * 0.52;
                // The tap's wire stops 6 units before the barrier and the block starts 3 units
                // after it, so that no solid line crosses the isolation.
                s.Wire({{xd, mid}, {xb - 6, mid}});
                s.Dashed({{xb, top}, {xb, bottom + 4}}, kAccent);
                s.Block({xb + 3, mid - 9}, {xout - 2, mid + 9}, small ? "iso" : "iso amp\nHFPole");
                s.Arrow({xout - 2, mid}, {w - 2, mid});
            } else {
                s.Arrow({xd, mid}, {w - 2, mid});
                s.Text({w - 3, mid - 8}, "v_s", Align::Right, kAccent, 0.9);
                // The gain in two lines left of the divider, clear of R_b and its name.
                if (!small) {
                    s.Text({2, mid + 8}, "K = R_b /", Align::Left, kWire, 0.75);
                    s.Text({2, mid + 20}, "(R_a + R_b )", Align::Left, kWire, 0.75);
                }
            }
            break;
        }
        case SensorKind::Embedded: {
            // The arrow runs unbroken from v_o to the right edge because the voltage is passed on
            // at gain 1, with no divider in between.
            const double y = h * 0.42;
            s.Text({xin - 4, y - 11}, "v_o", Align::Left, kAccent);
            s.Arrow({xin - 6, y}, {w - 4, y}, kAccent);
            s.Text({w / 2, y + 12}, small ? "gain 1" : "to R11, gain 1", Align::Centre, kWire, 0.85);
            s.Dashed({{w * 0.3, y - 10}, {w * 0.3, y + 18}});
            break;
        }
        case SensorKind::Transducer:
        case SensorKind::Hall: {
            const double y = h * 0.32;
            s.Wire({{3, y}, {w - 3, y}});
            s.Text({4, y - 9}, "i", Align::Left, kAccent);
            const double xc = w * 0.38;
            // The two current sensors differ in their ring: radius 9 with a filled element across
            // its top for Hall, radius 6 for the transducer. The wire below starts at the same
            // radius, so the two must change together.
            if (kind == SensorKind::Hall) {
                s.Circle({xc, y}, 9, kPart);
                s.Rect({xc - 2, y - 12}, {xc + 2, y - 6}, kPart, kAccent);
            } else {
                s.Circle({xc, y}, 6, kAccent);
            }
            const double yb = h * 0.68;
            // The wire ends at the block's upper edge, so its 13 or 8 has to match bh below. For a
            // wide Hall picture with h = 111, y is 35.52 and yb 75.48: the wire runs from 44.52 to
            // 62.48, exactly where the block begins.
            s.Wire({{xc, y + (kind == SensorKind::Hall ? 9 : 6)}, {xc, yb - (!small && kind == SensorKind::Hall ? 13 : 8)}});
            // Only the wide Hall block has a two-line label, hence its greater half-height.
            const double bh = !small && kind == SensorKind::Hall ? 13 : 8;
            s.Block({xc - (small ? 12 : 20), yb - bh}, {xc + (small ? 12 : 20), yb + bh}, small ? "V/A" : (kind == SensorKind::Hall ? "V/A\nf_phall" : "V/A"));
            s.Arrow({xc + (small ? 12 : 20), yb}, {w - 2, yb});
            s.Text({w - 3, yb - 8}, "v_s", Align::Right, kAccent, 0.9);
            break;
        }
        case SensorKind::Empty:
            // The first corner is repeated at the end to close the outline, which stops at h - 14
            // to stay clear of the loop tag.
            s.Dashed({{4, 4}, {w - 5, 4}, {w - 5, h - 14}, {4, h - 14}, {4, 4}});
            s.Text({w / 2, (h - 10) / 2}, small ? "sensor" : "no sensor chosen", Align::Centre, kMuted, small ? 0.85 : 1.0);
            s.Arrow({w * 0.3, (h - 10) / 2 + 12}, {w * 0.7, (h - 10) / 2 + 12}, kMuted);
            break;
        }
    };
}

// Both variants share the crossed circle and differ in what surrounds it. The chip takes the line
// signal through R_ac and gives a current that R_mo turns into a voltage; the other takes scaled
// signals directly and gives the current reference.
Draw PfcMultiplier(bool chip)
{
    return [chip](Sketch& s, double w, double h) {
        const double cx = w * 0.55, cy = h * 0.5, r = 16;
        s.Circle({cx, cy}, r, kPart);
        s.Polyline({{cx - 7, cy - 7}, {cx + 7, cy + 7}}, kPart);
        s.Polyline({{cx - 7, cy + 7}, {cx + 7, cy - 7}}, kPart);
        s.Text({cx, cy - r - 7}, "K_m", Align::Centre, kPart);
        if (chip) {
            // The resistor ends about 17 units from the centre, just outside the circle's radius
            // of 16.
            s.Resistor({4, cy - 24}, {cx - 14, cy - 10}, {});
            s.Text({8, cy - 34}, "v_line  R_ac", Align::Left, kWire);
            s.Arrow({4, cy + 2}, {cx - r, cy + 2});
            s.Text({6, cy + 12}, "v_c", Align::Left, kWire);
            s.Arrow({cx, h - 6}, {cx, cy + r});
            s.Text({cx + 4, h - 12}, "K_FF", Align::Left, kWire);
            // The output node at w - 22 is shared by this wire, the top of R_mo and the outgoing
            // arrow; move all three together.
            s.Wire({{cx + r, cy}, {w - 22, cy}});
            s.Resistor({w - 22, cy}, {w - 22, h - 8}, {});
            s.Text({w - 26, h - 18}, "R_mo", Align::Right, kWire);
            s.Arrow({w - 22, cy}, {w - 3, cy}, kAccent);
            s.Text({w - 24, cy - 10}, "i_mo", Align::Left, kAccent);
        } else {
            s.Arrow({4, cy - 18}, {cx - 12, cy - 10});
            s.Text({4, cy - 27}, "K_B |v_ac|", Align::Left, kWire);
            s.Arrow({4, cy + 2}, {cx - r, cy + 2});
            s.Text({6, cy + 12}, "v_c", Align::Left, kWire);
            s.Block({cx - 14, h - 22}, {cx + 14, h - 6}, "K_FF");
            s.Arrow({cx, h - 22}, {cx, cy + r});
            s.Text({cx + 18, h - 14}, "v_rms", Align::Left, kWire);
            s.Arrow({cx + r, cy}, {w - 3, cy}, kAccent);
            s.Text({w - 4, cy - 10}, "i_ref", Align::Right, kAccent);
        }
    };
}

// The name is copied into the returned function, since the caller's string may be gone by the time
// the picture is drawn.
Draw ShuntSensor(const std::string& name, bool peakCurrent)
{
    return [name, peakCurrent](Sketch& s, double w, double h) {
        const double x = w * 0.4;
        s.Wire({{x, 4}, {x, 14}});
        // Switch and plain wire both span 14 to 30, so the shunt and its tap below need no second
        // layout. The shunt then runs from 30 to h - 18, which requires a height above 48.
        if (peakCurrent) s.Switch({x, 14}, {x, 30}, {});
        else s.Wire({{x, 14}, {x, 30}});
        s.Resistor({x, 30}, {x, h - 18}, {}, kAccent);
        s.Text({x + 6, (30 + h - 18) / 2}, name, Align::Left, kAccent);
        s.Ground({x, h - 18});
        s.Dot({x, 30});
        s.Arrow({x, 30}, {w - 3, 30}, kAccent);
        s.Text({4, 10}, peakCurrent ? "i_sw" : "i_L", Align::Left, kAccent, 0.85);
    };
}

Draw PeakCurrentModulator(bool waveforms)
{
    return [waveforms](Sketch& s, double w, double h) {
        const double yc = waveforms ? h * 0.3 : h * 0.4;
        const double xs = 32, xc = waveforms ? 96 : 100;
        // v_c minus the compensation ramp Se against the sensed current.
        s.Text({4, yc - 26}, "v_c", Align::Left, kWire);
        s.Arrow({4, yc - 16}, {xs - 6, yc - 16});
        s.Sum({xs, yc - 16}, 6, "+-");
        s.Text({xs, yc + 4}, "S_e", Align::Centre, kPart, 0.9);
        s.Arrow({xs, yc + 2}, {xs, yc - 10});
        Sketch::Amp cmp = s.OpAmp({xc, yc}, 22, {});
        // Both input wires are routed from the pin positions OpAmp returns, so they follow the
        // comparator if it moves. Their vertical runs lie 10 and 4 units before the pins to keep
        // them apart.
        s.Wire({{xs + 6, yc - 16}, {cmp.minus.x - 10, yc - 16}, {cmp.minus.x - 10, cmp.minus.y}, cmp.minus});
        s.Wire({{4, yc + 16}, {cmp.plus.x - 4, yc + 16}, {cmp.plus.x - 4, cmp.plus.y}, cmp.plus});
        s.Text({8, yc + 26}, "R_i i_L (S_n, S_f)", Align::Left, kAccent, 0.85);
        const double xl = xc + 26;
        s.Block({xl, yc - 16}, {xl + 30, yc + 16}, "S    Q\nR", kFillBlock);
        // The comparator output enters at yc + 8, beside the label's second line, R: the current
        // reaching the compensated v_c resets the latch and ends the pulse. The clock comes in
        // from above, and Q leaves at yc - 8, beside the first line.
        s.Wire({cmp.out, {xl - 4, cmp.out.y}, {xl - 4, yc + 8}, {xl, yc + 8}});
        s.Text({xl + 15, yc - 26}, "clk", Align::Centre, kWire, 0.85);
        s.Arrow({xl + 4, yc - 30}, {xl + 4, yc - 16});
        s.Arrow({xl + 30, yc - 8}, {w - 4, yc - 8}, kAccent);
        s.Text({w - 6, yc - 18}, "d", Align::Right, kAccent);
        if (!waveforms) {
            s.Text({w / 2, h - 8}, "peak current mode modulator", Align::Centre, kMuted, 0.85);
            return;
        }
        // The sensed current rising at Sn, falling at Sf, and the ramp it meets, over one Tsw.
        const double y0 = h - 14, top = h * 0.6, x0 = 16, tsw = (w - 36) / 2;
        s.Wire({{x0, y0}, {w - 8, y0}});
        for (int k = 0; k < 2; ++k) {
            const double a = x0 + k * tsw;
            // The current starts and ends each period at y0 - 10, so that neighbouring periods
            // join as in steady state. It peaks at 0.45 of the period at top + 4, where the ramp
            // below has come down to top + 2.3; shifting either curve alone would pull the peak
            // away from the ramp.
            s.Polyline({{a, y0 - 10}, {a + tsw * 0.45, top + 4}, {a + tsw, y0 - 10}}, kAccent);
            s.Polyline({{a, top - 4}, {a + tsw, top + 10}}, kPart);
        }
        s.Text({x0 + tsw * 0.2, top + 4}, "S_n", Align::Centre, kAccent, 0.8);
        s.Text({x0 + tsw * 0.8, top + 4}, "S_f", Align::Centre, kAccent, 0.8);
        s.Text({x0 + tsw * 1.5, top - 8}, "S_e", Align::Centre, kPart, 0.8);
        // Two arrows drawn outwards from the middle make one double-headed dimension line across
        // the first period.
        s.Arrow({x0 + tsw * 0.5, y0 + 5}, {x0 + tsw, y0 + 5});
        s.Arrow({x0 + tsw * 0.5, y0 + 5}, {x0, y0 + 5});
        s.Text({x0 + tsw * 1.2, y0 + 5}, "T_sw", Align::Left, kWire, 0.8);
    };
}

// The frame, the picture inside it and the slash all scale with r, which follows the shorter side.
// An area of 100 by 60 gives r = 18 and a frame of 36 by 28.8.
Draw NoPicture()
{
    return [](Sketch& s, double w, double h) {
        // A neutral mark: a framed picture symbol crossed through, that reads at any size.
        const double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.3;
        // The frame is filled, so it has to be drawn before the marks inside it and the slash
        // across it.
        s.Rect({cx - r, cy - r * 0.8}, {cx + r, cy + r * 0.8}, kMuted, kWhite);
        s.Polyline({{cx - r * 0.7, cy + r * 0.5}, {cx - r * 0.2, cy - r * 0.1}, {cx + r * 0.2, cy + r * 0.3}, {cx + r * 0.7, cy - r * 0.4}}, kMuted);
        s.Circle({cx + r * 0.45, cy - r * 0.45}, r * 0.12, kMuted);
        s.Polyline({{cx - r * 1.1, cy + r * 1.0}, {cx + r * 1.1, cy - r * 1.0}}, kAccent, 2);
        s.Text({cx, h - 6}, "no picture", Align::Centre, kMuted, 0.8);
    };
}

// The side margins are fixed and only the block stretches: it spans 62 to w - 62, so the width
// must exceed 124.
Draw NoPlant()
{
    return [](Sketch& s, double w, double h) {
        s.Dashed({{4, 4}, {w - 6, 4}, {w - 6, h - 6}, {4, h - 6}, {4, 4}});
        s.Text({w / 2, h / 2 - 8}, "no plant chosen", Align::Centre, kMuted, 1.1);
        s.Arrow({24, h / 2 + 10}, {60, h / 2 + 10}, kMuted);
        s.Block({62, h / 2 + 2}, {w - 62, h / 2 + 18}, "plant", kWhite, kMuted);
        s.Arrow({w - 62, h / 2 + 10}, {w - 24, h / 2 + 10}, kMuted);
    };
}

// Unlike the empty sensor and plant, this is drawn as a solid block with input and output. Its
// edges at 0.3 and 0.7 of the width are also where the arrows end and start.
Draw NoCompensator()
{
    return [](Sketch& s, double w, double h) {
        const double cy = h / 2;
        s.Text({8, cy - 10}, "in", Align::Left, kWire, 0.9);
        s.Arrow({6, cy}, {w * 0.3, cy});
        s.Block({w * 0.3, cy - 20}, {w * 0.7, cy + 20}, "R(s)");
        s.Arrow({w * 0.7, cy}, {w - 8, cy});
        s.Text({w - 10, cy - 10}, "out", Align::Right, kWire, 0.9);
        s.Text({w / 2, h - 8}, "compensator", Align::Centre, kMuted, 0.85);
    };
}

} // namespace pictures
