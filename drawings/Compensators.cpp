// Compensators: the op-amp networks with what feeds them (the loop's sensor) and what they
// drive (the PWM modulator, or the reference of the inner loop or of the peak-current
// modulator); the PI given by its parameters; the digital chain.
#include "drawings/Families.h"

namespace pictures {

namespace {

// The functions here do not draw at once: they capture their parameters by value and return a
// closure that gets the sketch and its width and height later. In the closures y grows downwards,
// and the loop pictures are laid out from the right edge: room for the output stage is set aside
// first, the network goes left of it, and OutputSide then fills the room. LoopCaption and
// InputName give the wording they share. The two full digital chains instead use fixed x positions
// and need a canvas about 400 units wide.
const char* LoopCaption(int loop)
{
    return loop == 0 ? "inner loop" : loop == 1 ? "outer loop" : "single loop";
}

// The chip comes first because its input is the shunt whatever the loop. Unattenuated networks see
// the output voltage itself, so a single loop reads v_o there and v_s with a separate sensor; the
// inner loop reads i_s in both cases.
std::string InputName(const CompensatorLook& c)
{
    if (c.pfcChip) return "R_i";
    if (c.unattenuated) return c.loop == 0 ? "i_s" : "v_o";
    return c.loop == 0 ? "i_s" : c.loop == 1 ? "v_s" : "v_s";
}

// The stage after the compensator output at (x, y) up to the right edge w.
void OutputSide(Sketch& s, P out, double w, bool drivesModulator, bool chip, bool digital = false)
{
    // Tested first, so a compensator that gives a reference ends in a plain arrow whether it is
    // analog or digital.
    if (!drivesModulator) {
        s.Arrow(out, {w - 22, out.y});
        s.Text({w - 20, out.y}, "ref", Align::Left, kAccent);
        return;
    }
    if (digital) {
        s.Arrow(out, {w - 40, out.y});
        s.Block({w - 40, out.y - 9}, {w - 14, out.y + 9}, "DPWM", kFillDigital);
        s.Arrow({w - 14, out.y}, {w - 3, out.y});
        s.Text({w - 8, out.y - 13}, "d", Align::Centre, kAccent);
        return;
    }
    // Everything in this branch hangs on cx, and its leftmost point, the start of the ramp, is cx
    // - 22 = w - 48. Callers must end their network left of that, which their output room of 50
    // ensures.
    const double cx = w - 26;
    Sketch::Amp cmp = s.OpAmp({cx, out.y + 4}, 16, {});
    s.Wire({out, {cmp.plus.x - 4, out.y}, {cmp.plus.x - 4, cmp.minus.y}, cmp.minus});
    // The ramp: a sawtooth between its valley and peak.
    const double ry = out.y + 20;
    // Two teeth, each rising 8 units over 8 and then dropping straight down; smaller y is higher,
    // so ry - 4 is the peak.
    s.Polyline({{cx - 22, ry + 4}, {cx - 14, ry - 4}, {cx - 14, ry + 4}, {cx - 6, ry - 4}, {cx - 6, ry + 4}}, kPart);
    s.Wire({{cx - 4, ry}, {cx - 12, ry}, {cx - 12, ry}});
    s.Wire({{cx - 14, ry + 4}, {cx - 14, cmp.plus.y}, cmp.plus});
    // The ramp's name right of it, under the comparator: under the ramp there is no room above
    // the picture's bottom edge, and left of it stands the reference's name.
    if (chip) {
        s.Text({cx - 3, ry}, "chip", Align::Left, kWire, 0.7);
        s.Text({cx - 3, ry + 10}, "ramp", Align::Left, kWire, 0.7);
    } else {
        s.Text({cx - 3, ry + 3}, "V_p V_v", Align::Left, kWire, 0.7);
    }
    s.Arrow(cmp.out, {w - 3, cmp.out.y});
    s.Text({w - 8, cmp.out.y - 9}, "d", Align::Centre, kAccent);
}

} // namespace

Draw CompensatorPicture(CompensatorLook c)
{
    // The look is copied into the closure because the caller's variable is gone by the time the
    // catalogue's entry is drawn.
    return [c](Sketch& s, double w, double h) {
        // Under 200 units wide, the minus node moves 4 units towards the op-amp to leave more
        // length for the input parts.
        const double narrow = w < 200 ? 1.0 : 0.0;
        const double outRoom = c.drivesModulator ? 50 : 28;
        // For a 185 wide picture driving the modulator, xo = 185 - 50 - 4 = 131, xA = 113 and xm =
        // 113 - 34 + 4 = 83. Giving a reference needs less room, so the same network then sits 22
        // units further right.
        const double xo = w - outRoom - 4;
        const double xA = xo - 18;
        const double yA = h * 0.62;
        Sketch::Amp amp = s.OpAmp({xA, yA}, 24, {});
        const double xm = xA - 34 + narrow * 4, ym = amp.minus.y;
        const double xIn = 8;
        s.Text({2, 7}, LoopCaption(c.loop), Align::Left, kMuted, 0.75);
        // Input side.
        s.Circle({xIn, ym}, 1.8, kAccent);
        s.Text({xIn, ym + 10}, InputName(c), Align::Centre, kAccent);
        s.Wire({{xm, ym}, amp.minus});
        s.Dot({xm, ym});
        const double xr = (xIn + xm) / 2;
        // Type 3 differs from Type 2 just here, by the series R_1 and C_1 in parallel with R_11.
        // That branch takes the space above the resistor, so R_11's name goes below it.
        if (c.network == Network::Type3) {
            s.Resistor({xIn + 2, ym}, {xm, ym}, {});
            s.Text({xr, ym + 10}, "R_11", Align::Centre);
            const double yp = ym - 14;
            s.Wire({{xIn + 6, ym}, {xIn + 6, yp}});
            s.Dot({xIn + 6, ym});
            s.Resistor({xIn + 6, yp}, {xr + 2, yp}, "R_1");
            s.Capacitor({xr + 2, yp}, {xm - 4, yp}, "C_1");
            s.Wire({{xm - 4, yp}, {xm - 4, ym}});
        } else {
            s.Resistor({xIn + 2, ym}, {xm, ym}, "R_11");
        }
        // The chip's amplifier has a second input, the multiplier current through R_mo, drawn 16
        // units lower and joined to the same line just before the minus node.
        if (c.pfcChip) {
            const double y2 = ym + 16;
            s.Circle({xIn, y2}, 1.8, kAccent);
            s.Resistor({xIn + 2, y2}, {xm - 4, y2}, {});
            s.Text({xIn + 2, y2 + 10}, "i_mo   R_mo", Align::Left, kAccent, 0.8);
            s.Wire({{xm - 4, y2}, {xm - 4, ym}});
        }
        // Feedback network from the minus node over the op-amp to the output.
        // Low enough for the names above the top row to stay inside the picture.
        const double y1 = 18, y2 = 37;
        // These two uprights, from the minus node and from the output, carry both feedback rows,
        // at y1 and y2; the cases below just fill the rows between them.
        s.Wire({{xm, ym}, {xm, y1}});
        s.Wire({{xo, amp.out.y}, {xo, y1}});
        s.Wire({amp.out, {xo, amp.out.y}});
        s.Dot({xo, amp.out.y});
        const double xmid = (xm + xo) / 2;
        switch (c.network) {
        // Both types have the same feedback: C_3 on the top row, with R_2 and C_2 in series
        // beneath it.
        case Network::Type3:
        case Network::Type2:
            s.Capacitor({xm, y1}, {xo, y1}, {});
            s.Text({xmid, y1 - 8}, "C_3", Align::Centre);
            s.Dot({xm, y2});
            s.Dot({xo, y2});
            s.Resistor({xm, y2}, {xmid, y2}, {});
            s.Capacitor({xmid, y2}, {xo, y2}, {});
            // The two names are aligned to opposite ends because the row is short: from 83 to 131
            // in the example above, 24 units for each part.
            s.Text({xm + 3, y2 + 9}, "R_2", Align::Left, kWire, 0.85);
            s.Text({xo - 2, y2 + 10}, "C_2", Align::Right, kWire, 0.85);
            break;
        case Network::PI:
            // A single series branch, so the lower row stays empty and the parts have room for
            // their names.
            s.Resistor({xm, y1}, {xmid, y1}, "R_2");
            s.Capacitor({xmid, y1}, {xo, y1}, "C_2");
            break;
        case Network::SinglePole:
            s.Resistor({xm, y1}, {xo, y1}, "R_2");
            s.Dot({xm, y2});
            s.Dot({xo, y2});
            s.Capacitor({xm, y2}, {xo, y2}, {});
            s.Text({xmid, y2 + 10}, "C_3", Align::Centre);
            break;
        }
        if (c.network == Network::Type3 || c.network == Network::Type2 || c.network == Network::SinglePole)
            s.Wire({{xm, y2}, {xm, y2}});
        // The reference at the plus input, and Rar for the unattenuated networks.
        const double yb = h - 12;
        const double xv = amp.plus.x - 8;
        s.Wire({amp.plus, {xv, amp.plus.y}, {xv, amp.plus.y + 2}});
        s.Source({xv, yb}, {xv, amp.plus.y + 2}, {});
        s.Text({xv + 9, yb - 6}, "V_ref", Align::Left, kWire, 0.85);
        s.Ground({xv, yb});
        if (c.unattenuated) {
            const double xa = xm - 12;
            s.Dot({xa, ym});
            if (c.rarToSupply) {
                // Stops 2 units short of the ground line so that the lead meets the edge of the
                // supply's circle, whose radius is 2, instead of crossing it.
                s.Resistor({xa, ym}, {xa, yb - 2}, {});
                s.Circle({xa, yb}, 2, kPart);
                s.Text({xa - 4, yb + 3}, "V_cc", Align::Right, kAccent, 0.85);
            } else {
                s.Resistor({xa, ym}, {xa, yb}, {});
                s.Ground({xa, yb});
            }
            // Low beside its resistor, clear of R_11's name under the input resistor.
            s.Text({xa - 3, (ym + yb) / 2 + 6}, "R_ar", Align::Right, kWire, 0.85);
        }
        OutputSide(s, {xo, amp.out.y}, w, c.drivesModulator, c.pfcChip);
    };
}

// Draws the PI as a block diagram, so the look's network plays no part; the loop, the input name
// and the output side are used as in the circuit pictures.
Draw PiByParameters(CompensatorLook c)
{
    return [c](Sketch& s, double w, double h) {
        s.Text({2, 7}, LoopCaption(c.loop), Align::Left, kMuted, 0.75);
        const double y = h * 0.42;
        const double outRoom = c.drivesModulator ? 50 : 28;
        const double x1 = 16, xs = 34, xe = w - outRoom - 4;
        s.Text({4, y + 11}, c.pfcChip ? "R_i" : InputName(c), Align::Left, kAccent);
        s.Arrow({4, y}, {xs - 5, y});
        s.Sum({xs, y}, 5, "-+");
        s.Wire({{xs, y + 5}, {xs, y + 16}});
        s.Text({xs + 3, y + 22}, "V_ref", Align::Left, kWire, 0.8);
        // The proportional block takes 30 percent of the length left between the first sum and the
        // output. At 185 wide with the modulator, xe = 131 and xk = 44, so kw = 26.1 and the
        // integral path gets the rest.
        const double xk = xs + 10, kw = (xe - xk) * 0.3;
        s.Arrow({xs + 5, y}, {xk, y});
        s.Block({xk, y - 8}, {xk + kw, y + 8}, "K_p");
        // The branch point lies after K_p, so the integral path is scaled by K_p as well. That is
        // what makes the diagram agree with the formula written under it; branching before the
        // block would show another controller.
        const double xi = xk + kw + 8, xn = xe - 8;
        s.Dot({xi, y});
        s.Wire({{xk + kw, y}, {xi, y}});
        s.Arrow({xi, y}, {xn - 5, y});
        s.Wire({{xi, y}, {xi, y + 22}});
        s.Block({xi + 4, y + 14}, {xn - 2, y + 32}, "1/(s T_i)");
        s.Arrow({xn, y + 23}, {xn, y + 5});
        s.Wire({{xn - 2, y + 23}, {xn, y + 23}});
        s.Sum({xn, y}, 5, "++");
        s.Wire({{xn + 5, y}, {xe, y}});
        s.Text({(xk + xn) / 2, h - 14}, "K_p (1 + 1/(s T_i))", Align::Centre, kPart, 0.85);
        (void)x1;
        OutputSide(s, {xe, y}, w, c.drivesModulator, c.pfcChip);
    };
}

// Two drawings in one: a compact ADC and control law inside a loop, or the entire chain. For the
// entire chain the loop and the drivesModulator flag are ignored.
Draw DigitalCompensator(bool pid, int loop, bool drivesModulator, bool whole)
{
    return [pid, loop, drivesModulator, whole](Sketch& s, double w, double h) {
        const std::string law = pid ? "PID(z)" : "PI(z)";
        if (!whole) {
            s.Text({2, 7}, LoopCaption(loop), Align::Left, kMuted, 0.75);
            const double y = h * 0.5;
            const double outRoom = drivesModulator ? 46 : 28;
            const double xe = w - outRoom;
            s.Text({4, y + 11}, loop == 0 ? "i_s" : "v_s", Align::Left, kAccent);
            s.Arrow({4, y}, {18, y});
            // Splits the length into two nearly equal blocks with an 8 unit arrow between them. At
            // 185 wide with the modulator, xe = 139 and bw = 54.5: the ADC spans 18 to 72.5 and
            // the law 80.5 to 137, which leaves 8 units to the DPWM block at 145.
            const double bw = (xe - 30) / 2;
            s.Block({18, y - 14}, {18 + bw, y + 14}, "ADC\nN_bits F_s", kFillDigital);
            s.Arrow({18 + bw, y}, {26 + bw, y});
            s.Block({26 + bw, y - 14}, {xe - 2, y + 14}, law, kFillDigital);
            s.Text({(26 + bw + xe) / 2, y + 24}, "V_ref", Align::Centre, kWire, 0.8);
            // The last argument selects the DPWM block instead of the comparator with its ramp; it
            // has no effect when a reference is given.
            OutputSide(s, {xe - 2, y}, w, drivesModulator, false, true);
            return;
        }
        // The whole digital chain as the digital compensator dialog shows it.
        const double y = h * 0.42;
        s.Text({4, 10}, "digital compensator", Align::Left, kMuted, 0.9);
        s.Text({6, y - 12}, "v_s", Align::Left, kAccent);
        s.Arrow({4, y}, {30, y});
        s.Block({30, y - 22}, {100, y + 22}, "ADC\nN_bits\nF_samp", kFillDigital);
        s.Arrow({100, y}, {120, y});
        s.Block({120, y - 22}, {210, y + 22}, law + "\ncoefficients\nformat", kFillDigital);
        s.Arrow({210, y}, {232, y});
        s.Block({232, y - 22}, {310, y + 22}, "DPWM\nN_steps\nt_sync", kFillDigital);
        s.Arrow({310, y}, {330, y});
        s.Block({330, y - 14}, {380, y + 14}, "G_mod");
        s.Arrow({380, y}, {396, y});
        s.Text({388, y - 12}, "d", Align::Centre, kAccent);
        s.Dashed({{120, y + 44}, {310, y + 44}});
        s.Text({215, y + 56}, "t_delay: sampling to duty-cycle update", Align::Centre, kWire, 0.9);
        s.Text({165, y - 34}, "V_ref", Align::Centre, kWire, 0.9);
        s.Arrow({165, y - 28}, {165, y - 22});
    };
}

// The width is left unnamed because the chain is laid out at fixed positions up to 394; a narrower
// canvas would cut off the DPWM end.
Draw DigitalEquationCompensator()
{
    return [](Sketch& s, double, double h) {
        const double y = h * 0.45;
        s.Text({4, 10}, "digital compensator from an equation", Align::Left, kMuted, 0.9);
        s.Text({6, y - 12}, "v_s", Align::Left, kAccent);
        s.Arrow({4, y}, {34, y});
        s.Block({34, y - 22}, {110, y + 22}, "ADC\nN_bits\nF_samp", kFillDigital);
        s.Arrow({110, y}, {136, y});
        s.Block({136, y - 26}, {260, y + 26}, "R(z)\n= equation", kFillDigital);
        s.Arrow({260, y}, {284, y});
        s.Block({284, y - 22}, {360, y + 22}, "DPWM\nN_steps", kFillDigital);
        s.Arrow({360, y}, {394, y});
        s.Text({380, y - 12}, "d", Align::Centre, kAccent);
    };
}

} // namespace pictures
