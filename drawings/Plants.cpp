// Plants: the power stages, drawn left to right from the input source to the load, with the
// quantity the loop controls or senses in the accent colour.
#include "drawings/Families.h"

#include <algorithm>

namespace pictures {

namespace {

// The heights of the two supply rails, shared by the stages and OutputStage so that their wires
// meet. The vertical coordinate grows downwards, so the top rail has the smaller number.
constexpr double kTop = 24, kBottom = 84;

// The input source at x, between the rails.
void Input(Sketch& s, double x, bool labelAbove = false)
{
    // With labelAbove the source gets an empty name, so that V_in isn't written twice.
    s.Source({x, kBottom}, {x, kTop}, labelAbove ? std::string() : std::string("V_in"));
    // Where parts crowd the source, its name goes above the top rail.
    if (labelAbove) s.Text({x + 2, kTop - 9}, "V_in", Align::Left, kWire);
}

// Output filter and load from the top-rail node at x0: C with Rc, load R, and the output mark.
void OutputStage(Sketch& s, double x0, int marks, bool inverted = false, const std::string& load = "R")
{
    // These places are fixed whatever the stage, so a stage must end left of 158. The gap between
    // x0 and 158 is where stages put their output-side current probes.
    const double xc = 158, xr = 190, xo = 206;
    s.Wire({{x0, kTop}, {xo, kTop}});
    s.Dot({xc, kTop});
    s.Resistor({xc, kTop}, {xc, 50}, "R_c");
    s.Capacitor({xc, 50}, {xc, kBottom}, "C");
    s.Dot({xr, kTop});
    // A constant-power load replaces the resistor, and the load name passed in is then not used.
    if (marks & kConstantPower) s.Load({xr, kTop}, {xr, kBottom}, "P");
    else s.Resistor({xr, kTop}, {xr, kBottom}, load);
    s.Dot({xc, kBottom});
    s.Dot({xr, kBottom});
    // Runs left only to 148. The stages draw their bottom rail as far as 150, so the two wires
    // overlap and leave no gap.
    s.Wire({{xo, kBottom}, {xc - 10, kBottom}});
    s.Circle({xo, kTop}, 1.8, kWire);
    s.Circle({xo, kBottom}, 1.8, kWire);
    if (marks & kMarkVo) {
        // The inner and outer loop naming is tested first, so an inverted output in a nested loop
        // reads "v_o (outer)" and not "|v_o|".
        const std::string name = (marks & kInnerOuter) ? "v_o (outer)" : inverted ? "|v_o|" : "v_o";
        // An inverted output swaps the two ends of the mark and so turns its direction round. The
        // 2 units at each end keep it off the terminal circles, whose radius is 1.8.
        if (inverted) s.VoltageMark({xo, kBottom - 2}, {xo, kTop + 2}, "", 6);
        else s.VoltageMark({xo, kTop + 2}, {xo, kBottom - 2}, "", 6);
        // Centred under the output, moved left where a long name would run past the picture's edge.
        s.Text({std::min(xo - 4, 221 - s.TextWidth(name) / 2), kBottom + 11}, name, Align::Centre, kAccent);
    }
}

std::string CurrentName(const std::string& base, int marks)
{
    // The counterpart of "(outer)" in OutputStage: the same flag marks the current as the inner
    // loop's quantity and the voltage as the outer one's.
    return (marks & kInnerOuter) ? base + " (inner)" : base;
}

// The peak-current modulator that drives the switch: a small block with the drive arrow.
void PeakDrive(Sketch& s, P gate, P block)
{
    s.Block({block.x - 13, block.y - 6}, {block.x + 13, block.y + 6}, "PCM");
    // The arrow leaves from the middle of the block's top edge, so the block's place sets its
    // slope. Boost puts the block at height 60 and the gate at 54, which makes the arrow level.
    s.Arrow({block.x, block.y - 6}, gate, kPart);
}

void Buck(Sketch& s, int marks)
{
    Input(s, 16);
    s.Wire({{16, kTop}, {26, kTop}});
    // Under peak-current control the duty-cycle letter is dropped, since PeakDrive then draws what
    // turns the switch on and off. The other stages with a peak-current form do the same.
    s.Switch({26, kTop}, {56, kTop}, (marks & kPeakCurrent) ? "" : "d");
    s.Dot({62, kTop});
    s.Wire({{56, kTop}, {62, kTop}});
    // Drawn from the bottom rail up to the switch node, the way the current flows while the switch
    // is off. The order of the two points sets the direction of the symbol.
    s.Diode({62, kBottom}, {62, kTop}, "D");
    s.Resistor({62, kTop}, {92, kTop}, "R_L");
    s.Inductor({92, kTop}, {128, kTop}, "L");
    s.Wire({{16, kBottom}, {150, kBottom}});
    s.Dot({62, kBottom});
    OutputStage(s, 128, marks);
    // At 136 the probe is past the inductor's end at 128 and before the capacitor at 158, so it is
    // on the inductor current ahead of the ripple branch.
    if (marks & kMarkIL) s.CurrentProbe({136, kTop}, true, CurrentName("i_L", marks));
    if (marks & kMarkISwitch) s.CurrentProbe({22, kTop}, true, "i_sw");
    if (marks & kMarkID) s.CurrentProbe({62, 66}, false, "i_D");
    if (marks & kPeakCurrent) PeakDrive(s, {41, kTop + 4}, {44, 66});
}

void Boost(Sketch& s, int marks)
{
    Input(s, 16);
    // The inductor current's probe stands between R_L and L, its name under the rail, clear of
    // the parts' names above it.
    const bool probe = (marks & kMarkIL) != 0;
    // With the probe, R_L ends at 36 and L starts at 50, which leaves 14 units of plain wire with
    // the probe in the middle at 43. Without it the two parts meet at 44.
    s.Resistor({16, kTop}, {probe ? 36.0 : 44.0, kTop}, "R_L");
    if (probe) s.Wire({{36, kTop}, {50, kTop}});
    s.Inductor({probe ? 50.0 : 44.0, kTop}, {80, kTop}, "L");
    s.Dot({88, kTop});
    s.Wire({{80, kTop}, {88, kTop}});
    s.Switch({88, kBottom}, {88, kTop}, (marks & kPeakCurrent) ? "" : "d");
    s.Diode({88, kTop}, {124, kTop}, "D");
    s.Wire({{16, kBottom}, {150, kBottom}});
    s.Dot({88, kBottom});
    OutputStage(s, 124, marks);
    if (probe) {
        // The probe gets no name of its own; the name is written separately on the next line so
        // that it can go below the rail.
        s.CurrentProbe({43, kTop}, true, {});
        s.Text({43, kTop + 12}, CurrentName("i_L", marks), Align::Centre, kAccent);
    }
    if (marks & kMarkID) s.CurrentProbe({132, kTop}, true, CurrentName("i_D", marks));
    if (marks & kMarkISwitch) s.CurrentProbe({88, 72}, false, "i_sw");
    if (marks & kPeakCurrent) PeakDrive(s, {94, 54}, {118, 60});
}

void BuckBoost(Sketch& s, int marks)
{
    Input(s, 16);
    s.Wire({{16, kTop}, {24, kTop}});
    s.Switch({24, kTop}, {54, kTop}, (marks & kPeakCurrent) ? "" : "d");
    s.Dot({62, kTop});
    s.Wire({{54, kTop}, {62, kTop}});
    s.Resistor({62, kTop}, {62, 52}, "R_L");
    s.Inductor({62, 52}, {62, kBottom}, "L");
    // Runs from the output back to the switch node, opposite to Boost, because this stage's output
    // is negative. It goes with the inverted flag passed to OutputStage below.
    s.Diode({124, kTop}, {62, kTop}, "D");
    s.Wire({{16, kBottom}, {150, kBottom}});
    s.Dot({62, kBottom});
    OutputStage(s, 124, marks, true);
    if (marks & kMarkIL) s.CurrentProbe({62, 60}, false, CurrentName("i_L", marks));
    if (marks & kMarkID) s.CurrentProbe({132, kTop}, true, CurrentName("i_D", marks));
    // Sits on the short wire from 16 to 24, ahead of the switch, so it sees the input current only
    // while the switch conducts.
    if (marks & kMarkISwitch) s.CurrentProbe({20, kTop}, true, "i_sw");
    if (marks & kPeakCurrent) PeakDrive(s, {39, kTop + 4}, {42, 66});
}

void Flyback(Sketch& s, int marks)
{
    Input(s, 14);
    s.Wire({{14, kTop}, {50, kTop}});
    s.Transformer({50, kTop}, {50, 60}, {82, kTop}, {82, 60}, "N_t");
    // Inductance and winding resistance are named beside the primary and not drawn as parts,
    // because the transformer itself stores the energy here.
    s.Text({34, 36}, "L, R_L", Align::Centre, kWire, 0.8);
    s.Switch({50, kBottom}, {50, 60}, (marks & kPeakCurrent) ? "" : "d");
    s.Wire({{14, kBottom}, {50, kBottom}});
    // The secondary's lower end starts its own bottom rail at 82. The primary's rail stops at 50,
    // and the gap between them shows the isolation.
    s.Wire({{82, 60}, {82, kBottom}, {150, kBottom}});
    s.Diode({82, kTop}, {120, kTop}, "D");
    OutputStage(s, 120, marks);
    if (marks & kMarkID) s.CurrentProbe({130, kTop}, true, CurrentName("i_D", marks));
    if (marks & kMarkISwitch) s.CurrentProbe({50, 66}, false, "i_p");
    if (marks & kPeakCurrent) PeakDrive(s, {56, 74}, {30, 66});
}

void Forward(Sketch& s, int marks)
{
    // The reset winding at 28 stands close to the source at 12, so the source's name goes above
    // the rail.
    Input(s, 12, true);
    s.Wire({{12, kTop}, {40, kTop}});
    // Reset winding beside the primary, then the primary and the secondary.
    s.Inductor({28, 58}, {28, kTop}, {}, kPart);
    // The third winding's name depends on the control mode: N_t3 with peak-current control, N_3
    // otherwise.
    s.Text({21, 40}, (marks & kPeakCurrent) ? "N_t3" : "N_3", Align::Right, kWire, 0.8);
    s.Transformer({44, kTop}, {44, 60}, {70, kTop}, {70, 60}, "N_t");
    s.Wire({{40, kTop}, {44, kTop}});
    s.Diode({28, kBottom}, {28, 58}, {});
    s.Switch({44, kBottom}, {44, 60}, (marks & kPeakCurrent) ? "" : "d");
    s.Wire({{12, kBottom}, {44, kBottom}});
    s.Diode({70, kTop}, {94, kTop}, "D1");
    s.Dot({98, kTop});
    s.Wire({{94, kTop}, {98, kTop}});
    // D2 carries the inductor current while D1 blocks, so it goes from the return rail up to the
    // node where D1 and the output choke meet.
    s.Diode({98, kBottom}, {98, kTop}, "D2");
    s.Wire({{70, 60}, {70, kBottom}, {150, kBottom}});
    s.Dot({98, kBottom});
    s.Resistor({98, kTop}, {116, kTop}, "R_L");
    s.Inductor({116, kTop}, {140, kTop}, "L");
    OutputStage(s, 140, marks);
    if (marks & kMarkIL) s.CurrentProbe({145, kTop}, true, CurrentName("i_L", marks));
    if (marks & kMarkISwitch) s.CurrentProbe({44, 68}, false, "i_p");
    if (marks & kPeakCurrent) PeakDrive(s, {50, 74}, {60, 94});
}

void PhaseShiftedBridge(Sketch& s, int marks)
{
    Input(s, 10, true);
    s.Wire({{10, kTop}, {60, kTop}});
    s.Wire({{10, kBottom}, {60, kBottom}});
    // Two legs of two switches, each pair meeting at height 54. The dots there are the bridge's
    // outputs, which the wires below take to the transformer.
    for (double x : {28.0, 58.0}) {
        s.Switch({x, 54}, {x, kTop}, {});
        s.Switch({x, kBottom}, {x, 54}, {});
        s.Dot({x, 54});
    }
    s.Text({43, 97}, "phase shift", Align::Centre, kWire, 0.75);
    s.Inductor({28, 54}, {28 + 0.01, 54}, {});
    s.Wire({{28, 54}, {36, 54}, {36, 66}, {70, 66}, {70, 56}});
    s.Inductor({58, 54}, {72, 54}, {});
    s.Text({66, 47}, "L_lk", Align::Centre, kWire, 0.75);
    s.Transformer({74, 36}, {74, 66}, {96, 30}, {96, 74}, "N_t");
    s.Wire({{72, 54}, {74, 54}});
    // The centre tap, halfway between the secondary's ends at 30 and 74. It returns to the bottom
    // rail while the two outer ends each feed a diode.
    s.Dot({96, 52});
    s.Diode({96, 30}, {114, 30}, {});
    s.Wire({{96, 74}, {104, 74}});
    s.Diode({104, 74}, {114, 74}, {});
    // This wire and the next bring both diodes together at 114 on the top rail, where the output
    // filter begins.
    s.Wire({{114, 74}, {114, kTop}});
    s.Wire({{114, 30}, {114, kTop}});
    s.Wire({{96, 52}, {104, 52}, {104, kBottom}, {150, kBottom}});
    s.Resistor({114, kTop}, {126, kTop}, {});
    s.Inductor({126, kTop}, {146, kTop}, "L");
    // The resistor is only 12 units long, so its name is written apart, smaller and centred over
    // it at 120.
    s.Text({120, 15}, "R_L", Align::Centre, kWire, 0.75);
    // Of the marks, only those OutputStage reads have an effect here: the output voltage mark, its
    // naming and the constant-power load.
    OutputStage(s, 146, marks);
}

void DualActiveBridge(Sketch& s, int marks)
{
    // This stage has capacitors and no output choke, so it draws its own output side instead of
    // calling OutputStage.
    s.Source({8, kBottom}, {8, kTop}, {});
    s.Text({10, 12}, "V_1", Align::Left, kWire);
    s.Wire({{8, kTop}, {40, kTop}});
    s.Wire({{8, kBottom}, {40, kBottom}});
    s.Capacitor({24, kTop}, {24, kBottom}, "C_1");
    s.Block({40, 34}, {66, 74}, "H_1");
    s.Wire({{40, kTop}, {40, 34}});
    s.Inductor({66, 46}, {94, 46}, "L");
    s.Wire({{66, 62}, {98, 62}});
    s.Transformer({100, 40}, {100, 68}, {118, 40}, {118, 68}, "n");
    s.Wire({{94, 46}, {100, 46}, {100, 40}});
    s.Wire({{98, 62}, {100, 62}, {100, 68}});
    s.Text({88, 78}, "L_m", Align::Centre, kWire, 0.75);
    s.Block({124, 34}, {146, 74}, "H_2");
    s.Wire({{118, 40}, {124, 40}});
    s.Wire({{118, 68}, {124, 68}});
    s.Text({94, 96}, "phase shift", Align::Centre, kAccent, 0.8);
    s.Wire({{146, 40}, {150, 40}, {150, kTop}, {206, kTop}});
    s.Wire({{146, 68}, {150, 68}, {150, kBottom}, {206, kBottom}});
    s.Dot({164, kTop});
    s.Resistor({164, kTop}, {164, 52}, "R_c2");
    s.Capacitor({164, 52}, {164, kBottom}, "C_2");
    s.Load({192, kTop}, {192, kBottom}, {});
    s.Dot({164, kBottom});
    s.Circle({206, kTop}, 1.8, kWire);
    s.Circle({206, kBottom}, 1.8, kWire);
    // One or the other: with the averaged output current marked, the V_2 arrow and name are left
    // out.
    if (marks & kMarkI2) s.CurrentProbe({154, kTop}, true, "I_2avg");
    else {
        s.VoltageMark({206, kTop + 2}, {206, kBottom - 2}, "", 6);
        s.Text({204, kBottom + 11}, "V_2", Align::Centre, kAccent);
    }
}

void PfcBoost(Sketch& s, int marks)
{
    s.AcSource({10, kBottom}, {10, kTop}, {});
    s.Text({4, 12}, "v_ac", Align::Left, kWire);
    s.Wire({{10, kTop}, {22, kTop}, {22, 40}});
    s.Wire({{10, kBottom}, {22, kBottom}, {22, 68}});
    // Centred at (38, 54) with 16 to each side, so its top is at 38 and its bottom at 70. The two
    // output wires below start from exactly those points.
    s.Bridge({38, 54}, 16);
    s.Wire({{22, 40}, {30, 46}});
    s.Wire({{22, 68}, {30, 62}});
    // The Hall sensor's probe on the rail before the inductor, its name clear of the inductor's.
    s.Wire({{38, 38}, {38, kTop}, {56, kTop}});
    s.Inductor({56, kTop}, {84, kTop}, "L");
    s.Dot({92, kTop});
    s.Wire({{84, kTop}, {92, kTop}});
    s.Switch({92, kBottom}, {92, kTop}, "d");
    s.Diode({92, kTop}, {124, kTop}, "D");
    // The current is sensed in one of two places: a shunt from 50 to 76 in the return wire, or a
    // Hall probe at 44 on the top rail ahead of the inductor.
    if (marks & kShunt) {
        s.Wire({{38, 70}, {38, kBottom}, {50, kBottom}});
        s.Resistor({50, kBottom}, {76, kBottom}, {}, kAccent);
        s.Text({63, kBottom + 10}, "R_i", Align::Centre, kAccent);
        s.Wire({{76, kBottom}, {150, kBottom}});
    } else {
        s.Wire({{38, 70}, {38, kBottom}, {150, kBottom}});
        s.CurrentProbe({44, kTop}, true, "Hall");
    }
    s.Dot({92, kBottom});
    // The output voltage is marked here whether or not the caller asked for it.
    OutputStage(s, 124, marks | kMarkVo);
}

} // namespace

Draw PlantPicture(Topology topology, int marks)
{
    // Both values are captured by copy, so the returned drawing can be run long after this call.
    // The size arguments are unused, as the stages have fixed coordinates.
    return [topology, marks](Sketch& s, double, double) {
        // There is no default case: a topology added to the enum draws nothing until it gets a
        // case here.
        switch (topology) {
        case Topology::Buck: Buck(s, marks); break;
        case Topology::Boost: Boost(s, marks); break;
        case Topology::BuckBoost: BuckBoost(s, marks); break;
        case Topology::Flyback: Flyback(s, marks); break;
        case Topology::Forward: Forward(s, marks); break;
        case Topology::PhaseShiftedBridge: PhaseShiftedBridge(s, marks); break;
        case Topology::DualActiveBridge: DualActiveBridge(s, marks); break;
        case Topology::PfcBoost: PfcBoost(s, marks); break;
        }
    };
}

Draw MeasuredResponsePlant()
{
    return [](Sketch& s, double w, double h) {
        // A table file feeding the plant block, with a magnitude and phase sketch on it.
        const double cy = h / 2;
        // The corner between (46, cy - 26) and (54, cy - 18) is cut off, and the next line draws
        // the fold that fills it.
        s.Polygon({{14, cy - 26}, {46, cy - 26}, {54, cy - 18}, {54, cy + 26}, {14, cy + 26}}, kPart, kWhite);
        s.Polyline({{46, cy - 26}, {46, cy - 18}, {54, cy - 18}}, kPart);
        for (int i = 0; i < 4; ++i) s.Polyline({{19, cy - 12 + 9.0 * i}, {49, cy - 12 + 9.0 * i}}, kMuted);
        s.Text({34, cy + 34}, "f, |G|, phase", Align::Centre, kWire, 0.8);
        s.Arrow({56, cy}, {88, cy}, kWire);
        s.Block({90, cy - 24}, {150, cy + 24}, "");
        s.Text({120, cy - 12}, "G", Align::Centre, kPart, 1.4, true);
        s.Polyline({{96, cy + 2}, {112, cy + 2}, {144, cy + 18}}, kAccent);
        s.Polyline({{96, cy + 8}, {116, cy + 8}, {128, cy + 20}, {144, cy + 21}}, kPart);
        // Only the output arrow and its name follow the width; the table and the block keep their
        // places, so w has to be well above 174.
        s.Arrow({150, cy}, {w - 24, cy}, kWire);
        s.Text({w - 22, cy}, "v_o", Align::Left, kAccent);
        s.Text({70, cy - 8}, "d", Align::Centre, kWire);
    };
}

Draw EquationElement(const std::string& name, bool z, int size)
{
    // The name is captured by copy because the parameter is a reference that may be gone when the
    // drawing is run.
    return [name, z, size](Sketch& s, double w, double h) {
        const std::string var = z ? "z" : "s";
        const double cx = w / 2, cy = h / 2;
        // The smallest size gets a wider share of the picture, 0.62 against 0.5, to leave room for
        // the name and its variable.
        const double bw = size == 0 ? w * 0.62 : w * 0.5, bh = h * 0.42;
        s.Arrow({4, cy}, {cx - bw / 2, cy});
        s.Arrow({cx + bw / 2, cy}, {w - 4, cy});
        s.Block({cx - bw / 2, cy - bh / 2}, {cx + bw / 2, cy + bh / 2}, name + "(" + var + ")",
                z ? kFillDigital : kFillBlock);
        // The wording shrinks with the room: size 0 gets "eq.", a larger picture 99 units wide
        // "equation", and one of 100 or more the full phrase.
        const char* caption = size == 0 ? "eq." : w < 100 ? "equation" : "from equation";
        s.Text({cx, cy + bh / 2 + 7}, caption, Align::Centre, kMuted, 0.8);
    };
}

} // namespace pictures
