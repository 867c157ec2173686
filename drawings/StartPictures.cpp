// The initial dialog's twelve choice pictures: one small scene per way of starting, drawn on a
// 40 x 34 tile so that it sits inside the 30 x 25 dialog-unit button with a margin.
#include "drawings/ButtonMotifs.h"
#include "drawings/Output.h"

#include <QDir>
#include <QImage>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pictures {

namespace {

constexpr int kWidth = 40;
constexpr int kHeight = 34;
constexpr double kFont = 7;

using namespace motifs;

constexpr double kPi = 3.14159265358979323846;

using Scene = std::function<void(Sketch&)>;

// A loop: a block on the forward path and a return path under it.
void Loop(Sketch& s, double top, const char* block, COLORREF fill)
{
    s.Circle({6, top + 4}, 3, kInk);
    s.Wire({{1, top + 4}, {3, top + 4}}, kInk);
    s.Wire({{9, top + 4}, {13, top + 4}}, kInk);
    s.Block({13, top}, {28, top + 8}, block, fill, kInk);
    s.Wire({{28, top + 4}, {37, top + 4}, {37, top + 12}, {6, top + 12}, {6, top + 7}}, kInk);
}

const std::vector<std::pair<UINT, Scene>>& Scenes()
{
    static const std::vector<std::pair<UINT, Scene>> scenes = {
        // DC-DC power stage and control circuit: a buck stage over its compensator.
        {319,
         [](Sketch& s) {
             s.Switch({3, 8}, {13, 8}, {}, kInk);
             s.Inductor({15, 8}, {28, 8}, {}, kInk);
             s.Wire({{13, 8}, {15, 8}}, kInk);
             s.Wire({{28, 8}, {36, 8}}, kInk);
             s.Capacitor({32, 8}, {32, 18}, {}, kInk);
             s.Wire({{3, 18}, {36, 18}}, kInk);
             s.Block({9, 23}, {30, 31}, "C(s)", RGB(255, 240, 230), kInk);
         }},
        // Single loop: one compensated loop.
        {259, [](Sketch& s) { Loop(s, 8, "G", RGB(232, 238, 250)); }},
        // Peak current mode: the inductor current rising to the control level on a ramp.
        {303,
         [](Sketch& s) {
             s.Polyline({{2, 10}, {38, 10}}, kRed);
             s.Polyline({{2, 27}, {10, 10}, {16, 27}, {24, 10}, {30, 27}, {38, 10}}, kInk);
             s.Polyline({{2, 30}, {10, 30}, {10, 26}, {16, 26}, {16, 30}, {24, 30}, {24, 26}, {30, 26}, {30, 30}, {38, 30}},
                        kGreen);
         }},
        // Average current: an inner loop inside an outer one.
        {258,
         [](Sketch& s) {
             s.Block({15, 4}, {27, 11}, "i", RGB(255, 240, 230), kInk);
             s.Wire({{3, 7}, {15, 7}}, kInk);
             s.Wire({{27, 7}, {33, 7}, {33, 15}, {10, 15}, {10, 7}}, kRed);
             s.Wire({{33, 7}, {38, 7}, {38, 22}, {3, 22}, {3, 7}}, kInk);
             s.Block({13, 24}, {29, 31}, "v", RGB(230, 250, 235), kInk);
         }},
        // PFC boost: the line current following the rectified line voltage.
        {260,
         [](Sketch& s) {
             s.Polyline(SineTrace(3, 26, 34, 18, 0, 24, true), kInk);
             s.Polyline(SineTrace(3, 26, 34, 11, 0, 24, true), kRed);
             s.Polyline({{2, 26}, {38, 26}}, RGB(110, 110, 120));
         }},
        // Three-phase PFC: three phases.
        {415,
         [](Sketch& s) {
             s.Polyline(SineTrace(2, 17, 36, 11, 0, 24), kRed);
             s.Polyline(SineTrace(2, 17, 36, 11, 2 * kPi / 3, 24), kGreen);
             s.Polyline(SineTrace(2, 17, 36, 11, 4 * kPi / 3, 24), kInk);
         }},
        // s-domain model editor.
        {311,
         [](Sketch& s) {
             s.Rect({2, 5}, {37, 28}, kInk, RGB(232, 238, 250));
             s.Text({20, 20}, "G(s)", Align::Centre, kInk, 1.3, true);
         }},
        // Frequency response from a text file: a page of numbers with a magnitude curve.
        {313,
         [](Sketch& s) {
             Sheet(s, 4, 2, 24, 30);
             for (int i = 0; i < 4; ++i) s.Polyline({{8, 9.0 + 4 * i}, {22, 9.0 + 4 * i}}, RGB(110, 110, 120));
             s.Polyline({{14, 22}, {24, 22}, {37, 31}}, kRed);
         }},
        // Equation editor.
        {306,
         [](Sketch& s) {
             s.Rect({2, 5}, {37, 28}, kInk, kPaper);
             s.Text({20, 20}, "f(s)=", Align::Centre, kRed, 1.2, true);
         }},
        // The default design: a page with a Bode curve and a star.
        {309,
         [](Sketch& s) {
             Sheet(s, 8, 2, 24, 30);
             s.Polyline({{11, 14}, {19, 14}, {29, 26}}, kRed);
             s.Polygon({{30, 17}, {32, 22}, {37, 22}, {33, 25}, {35, 31}, {30, 27}, {25, 31}, {27, 25}, {23, 22}, {28, 22}},
                       RGB(150, 100, 10), kGold);
         }},
        // A sample design: a page with a Bode curve and a step response.
        {271,
         [](Sketch& s) {
             Sheet(s, 8, 2, 24, 30);
             s.Polyline({{11, 9}, {19, 9}, {29, 18}}, kRed);
             s.Polyline({{11, 28}, {15, 28}, {17, 21}, {20, 24}, {29, 23}}, kGreen);
         }},
        // A saved design: a folder with a page in it.
        {257,
         [](Sketch& s) {
             Sheet(s, 12, 2, 18, 18);
             s.Polyline({{15, 9}, {20, 9}, {27, 16}}, kRed);
             Folder(s, 3, 12, 34, 19);
         }},
    };
    return scenes;
}

} // namespace

bool WriteStartPictures(const std::string& data)
{
    QDir().mkpath(QString::fromUtf8((data + "/bitmaps").c_str()));
    bool ok = true;
    for (const auto& entry : Scenes()) {
        const Scene& scene = entry.second;
        // A button's small scene, as a toolbar button's picture.
        const QImage image = DrawBitmap(kWidth, kHeight, [&](Sketch& s, double, double) {
            s.UseIconLetters();
            scene(s);
        }, kFont);
        const std::string path = data + "/bitmaps/" + std::to_string(entry.first) + ".png";
        ok = image.save(QString::fromUtf8(path.c_str()), "PNG") && ok;
    }
    return ok;
}

} // namespace pictures
