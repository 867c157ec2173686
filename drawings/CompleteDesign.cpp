// The complete design's schematic and efficiency pictures. The dialog writes each part's
// designator and value at fixed places over the picture, so the parts sit where those texts
// land: the picture itself carries no designators. The schematic is drawn at twice the design
// grid (coordinates are half the picture's pixels) so that its parts have the size of the
// dialog's 14-pixel texts.
#include "drawings/Families.h"

namespace pictures {

namespace {

constexpr double kTopRail = 26, kBottomRail = 84;

// The op-amp of the compensator, pointing left (its output towards the modulator).
Sketch::Amp LeftAmp(Sketch& s, P c, double size)
{
    const double h = size / 2;
    s.Polygon({{c.x + h, c.y - h}, {c.x + h, c.y + h}, {c.x - h, c.y}}, kPart, kWhite);
    s.Text({c.x + h - 3.5, c.y - h / 2}, "-", Align::Left, kPart);
    s.Text({c.x + h - 4, c.y + h / 2}, "+", Align::Left, kPart);
    return {{c.x + h, c.y - h / 2}, {c.x + h, c.y + h / 2}, {c.x - h, c.y}};
}

// From the top-rail node to the output terminals; the bottom rail runs back to the source at
// xSource. The capacitor branch sits just right of where the dialog writes "L".
void OutputFilter(Sketch& s, double xNode, double xSource)
{
    s.Wire({{xNode, kTopRail}, {235, kTopRail}});
    s.Dot({176, kTopRail});
    s.Resistor({176, kTopRail}, {176, 55}, {});
    s.Capacitor({176, 55}, {176, kBottomRail}, {});
    s.Dot({176, kBottomRail});
    // The load stands well right of the capacitor's branch: the capacitor's values are written
    // between the two.
    s.Resistor({228, kTopRail}, {228, kBottomRail}, {});
    s.Dot({228, kTopRail});
    s.Dot({228, kBottomRail});
    s.Wire({{235, kBottomRail}, {xSource, kBottomRail}});
    s.Circle({235, kTopRail}, 1.5, kWire);
    s.Circle({235, kBottomRail}, 1.5, kWire);
}

// The divider, the Type 3 compensator and the PWM modulator, common to every topology; the
// modulator's output drives the switch whose gate is at gate.
void ControlLoop(Sketch& s, P gate)
{
    // Divider from the output.
    s.Wire({{235, kTopRail}, {252.5, kTopRail}, {252.5, 136}});
    s.Resistor({252.5, 136}, {252.5, 165}, {});
    s.Dot({252.5, 165});
    s.Resistor({252.5, 165}, {252.5, 196}, {});
    s.Ground({252.5, 196});
    // Input network R11 parallel to R1-C1, into the minus input.
    s.Wire({{252.5, 165}, {240, 165}});
    s.Resistor({240, 165}, {190, 165}, {});
    s.Dot({240, 165});
    s.Wire({{240, 165}, {240, 135}});
    s.Capacitor({240, 135}, {215, 135}, {});
    s.Resistor({215, 135}, {190, 135}, {});
    s.Wire({{190, 135}, {190, 165}});
    s.Dot({190, 165});
    Sketch::Amp amp = LeftAmp(s, {150, 170}, 22);
    s.Wire({{190, 165}, {170, 165}, {170, amp.minus.y}, amp.minus});
    // Feedback C3 parallel to R2-C2, from the minus node to the output.
    s.Dot({170, 165});
    s.Wire({{170, 165}, {170, 111}});
    s.Dot({170, 141});
    s.Wire({amp.out, {102.5, amp.out.y}, {102.5, 111}});
    s.Dot({102.5, 141});
    s.Capacitor({170, 111}, {102.5, 111}, {});
    s.Capacitor({170, 141}, {137.5, 141}, {});
    s.Resistor({137.5, 141}, {102.5, 141}, {});
    // The reference at the plus input.
    s.Wire({amp.plus, {175, amp.plus.y}, {175, 183}});
    s.Source({175, 200}, {175, 183}, {});
    s.Ground({175, 200});
    // PWM comparator: compensator output against the ramp, then the clocked latch to the gate.
    s.Dot({102.5, amp.out.y});
    s.Wire({{102.5, amp.out.y}, {95, amp.out.y}, {95, 165}});
    s.Polygon({{95, 161}, {95, 176}, {83, 168.5}}, kPart, kWhite);
    s.Polyline({{112, 200}, {117, 190}, {117, 200}, {122, 190}, {122, 200}}, kPart);
    s.Wire({{112, 195}, {98, 195}, {98, 173}, {95, 173}});
    s.Wire({{83, 168.5}, {75, 168.5}, {75, 188}});
    s.Rect({60, 188}, {78, 202}, kPart, kFillBlock);
    s.Wire({{60, 195}, {54, 195}, {54, gate.y + 20}, {gate.x, gate.y + 20}});
    s.Arrow({gate.x, gate.y + 20}, gate, kPart);
}

} // namespace

Draw CompleteDesign(int topology)
{
    return [topology](Sketch& s, double, double) {
        // Input source left of "Vin".
        const double xs = topology == 3 ? 20 : topology == 1 ? 36 : topology == 4 ? 28 : topology == 2 ? 55 : 44;
        s.Source({xs, kBottomRail}, {xs, kTopRail}, {});
        switch (topology) {
        case 0: // buck: switch, freewheeling diode at 195 px, RL then L on the top rail.
            s.Wire({{xs, kTopRail}, {60, kTopRail}});
            s.Switch({60, kTopRail}, {90, kTopRail}, {});
            s.Wire({{90, kTopRail}, {97.5, kTopRail}});
            s.Dot({97.5, kTopRail});
            s.Diode({97.5, kBottomRail}, {97.5, kTopRail}, {});
            s.Resistor({97.5, kTopRail}, {145, kTopRail}, {});
            s.Inductor({145, kTopRail}, {172, kTopRail}, {});
            OutputFilter(s, 172, xs);
            ControlLoop(s, {75, kTopRail + 4});
            break;
        case 1: // boost: RL, L, switch to ground, diode on the top rail.
            s.Resistor({xs, kTopRail}, {95, kTopRail}, {});
            s.Inductor({95, kTopRail}, {140, kTopRail}, {});
            s.Dot({145, kTopRail});
            s.Wire({{140, kTopRail}, {145, kTopRail}});
            s.Switch({145, kBottomRail}, {145, kTopRail}, {});
            s.Diode({145, kTopRail}, {172.5, kTopRail}, {});
            OutputFilter(s, 172.5, xs);
            ControlLoop(s, {149, 60});
            break;
        case 2: // buck-boost: switch, L with RL to ground at 240 px, diode back from the output.
            s.Wire({{xs, kTopRail}, {70, kTopRail}});
            s.Switch({70, kTopRail}, {100, kTopRail}, {});
            s.Dot({120, kTopRail});
            s.Wire({{100, kTopRail}, {120, kTopRail}});
            s.Resistor({120, kTopRail}, {120, 55}, {});
            s.Inductor({120, 55}, {120, kBottomRail}, {});
            s.Diode({172.5, kTopRail}, {120, kTopRail}, {});
            OutputFilter(s, 172.5, xs);
            ControlLoop(s, {85, kTopRail + 4});
            break;
        case 3: { // flyback: the clamp Cs parallel to Rs from the input, fed by the snubber diode from the switch node.
            s.Wire({{xs, kTopRail}, {115, kTopRail}});
            s.Transformer({115, kTopRail}, {115, 60}, {140, kTopRail}, {140, 60}, {});
            s.Dot({74, kTopRail});
            s.Dot({88, kTopRail});
            s.Capacitor({74, kTopRail}, {74, 50}, {});
            s.Resistor({88, kTopRail}, {88, 50}, {});
            s.Wire({{74, 50}, {88, 50}, {88, 60}});
            s.Dot({88, 50});
            s.Diode({115, 60}, {88, 60}, {});
            s.Dot({115, 60});
            s.Switch({115, kBottomRail}, {115, 60}, {});
            s.Wire({{140, 60}, {140, kBottomRail}});
            s.Diode({140, kTopRail}, {172.5, kTopRail}, {});
            OutputFilter(s, 172.5, xs);
            ControlLoop(s, {119, 75});
            break;
        }
        case 4: // forward: reset winding with D3, D1 rectifier, D2 freewheeling, RL and L.
            s.Wire({{xs, kTopRail}, {65, kTopRail}});
            s.Inductor({55, 60}, {55, kTopRail}, {});
            s.Diode({55, kBottomRail}, {55, 60}, {});
            s.Diode({55, kTopRail - 0.05}, {55, kTopRail}, {});
            s.Transformer({67.5, kTopRail}, {67.5, 60}, {85, kTopRail}, {85, 60}, {});
            s.Switch({67.5, kBottomRail}, {67.5, 60}, {});
            s.Wire({{65, kTopRail}, {67.5, kTopRail}});
            s.Diode({85, kTopRail}, {97.5, kTopRail}, {});
            s.Dot({100, kTopRail});
            s.Wire({{97.5, kTopRail}, {100, kTopRail}});
            s.Diode({100, kBottomRail}, {100, kTopRail}, {});
            s.Wire({{85, 60}, {85, kBottomRail}});
            s.Resistor({100, kTopRail}, {145, kTopRail}, {});
            s.Inductor({145, kTopRail}, {172, kTopRail}, {});
            OutputFilter(s, 172, xs);
            ControlLoop(s, {71.5, 75});
            break;
        }
    };
}

Draw EfficiencyPicture(int topology)
{
    return [topology](Sketch& s, double w, double) {
        // Power flow: Pin on the left to Pout on the right, the losses branching down.
        const double y = 98;
        s.Polygon({{60, y - 14}, {520, y - 14}, {520, y - 26}, {556, y}, {520, y + 26}, {520, y + 14}, {330, y + 14},
                   {330, 150}, {344, 150}, {310, 176}, {276, 150}, {290, 150}, {290, y + 14}, {60, y + 14}},
                  kPart, RGB(214, 226, 246));
        s.Text({28, 90}, "P_in", Align::Centre, kPart, 1.1, true);
        s.Text({578, 90}, "P_out", Align::Centre, kPart, 1.1, true);
        s.Text({350, 160}, "losses", Align::Left, kAccent, 1.0, true);
        // Bars hang from the top line at 239; their names sit above each bar's centre.
        struct Bar {
            double x;
            const char* name;
            int group;
        };
        const char* groups[] = {"MOSFET", "diode", "inductor", "capacitor", "divider", "snubber", "transformer"};
        const COLORREF colours[] = {RGB(237, 28, 36), RGB(255, 201, 14), RGB(181, 230, 29), RGB(63, 72, 204),
                                    RGB(0, 162, 232), RGB(169, 119, 63), RGB(34, 177, 76)};
        std::vector<Bar> bars;
        const bool isolated = topology >= 3;
        const double shift = isolated ? 0 : 2;
        auto add = [&](double x, const char* n, int g) { bars.push_back({x + shift, n, g}); };
        switch (topology) {
        case 0:
            add(58, "cond", 0), add(97, "switch", 0), add(136, "gate", 0), add(175, "cond", 1), add(214, "switch", 1);
            add(253, "core", 2), add(292, "copper", 2), add(331, "cap", 3), add(370, "div", 4);
            break;
        case 1:
            add(58, "core", 2), add(97, "copper", 2), add(136, "cond", 0), add(175, "switch", 0), add(214, "gate", 0);
            add(253, "cond", 1), add(292, "switch", 1), add(331, "cap", 3), add(370, "div", 4);
            break;
        case 2:
            add(58, "cond", 0), add(97, "switch", 0), add(136, "gate", 0), add(175, "core", 2), add(214, "copper", 2);
            add(253, "cond", 1), add(292, "switch", 1), add(331, "cap", 3), add(370, "div", 4);
            break;
        case 3:
            add(29, "cond", 0), add(68, "switch", 0), add(107, "gate", 0), add(165, "snubber", 5), add(224, "core", 2);
            add(263, "copper", 2), add(302, "cond", 1), add(341, "switch", 1), add(380, "cap", 3), add(419, "div", 4);
            break;
        default:
            add(29, "cond", 0), add(68, "switch", 0), add(107, "gate", 0), add(146, "core", 6), add(185, "copper", 6);
            add(224, "cond", 1), add(263, "switch", 1), add(302, "core", 2), add(341, "copper", 2), add(380, "cap", 3),
                add(419, "div", 4);
            break;
        }
        const double top = 239;
        s.Wire({{bars.front().x - 14, top}, {bars.back().x + 14, top}});
        for (const Bar& b : bars) {
            s.Text({b.x, top - 10}, b.name, Align::Centre, kWire, 0.85);
            s.Wire({{b.x, top}, {b.x, top + 4}}, colours[b.group]);
        }
        // Each group's name centred over its bars, with a rule in the group's colour.
        for (size_t i = 0; i < bars.size();) {
            size_t j = i;
            while (j + 1 < bars.size() && bars[j + 1].group == bars[i].group) ++j;
            const COLORREF c = bars[i].group == 1 ? RGB(170, 120, 0) : colours[bars[i].group];
            s.Wire({{bars[i].x - 12, top - 20}, {bars[j].x + 12, top - 20}}, c);
            // A group of one bar is named by its bar.
            if (j > i) s.Text({(bars[i].x + bars[j].x) / 2, top - 29}, groups[bars[i].group], Align::Centre, c, 0.85, true);
            i = j + 1;
        }
        (void)w;
    };
}

} // namespace pictures
