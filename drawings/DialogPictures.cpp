// The data-input dialogs' own pictures: the element buttons before their element is chosen (220
// plant, 221 sensor, 222 compensator, 224 any other, 281 the PFC dialog's multiplier) and the
// user modulator's block diagram (336).
#include "drawings/Output.h"
#include "drawings/Symbols.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <functional>
#include <string>

namespace pictures {

namespace {

// The multiplier button's size in pixels; the placeholder fills it.
constexpr int kMultiplierWidth = 165, kMultiplierHeight = 111;

void DrawNoMultiplier(Sketch& s, double w, double h)
{
    // The multiplier's block, dashed and muted: its place in the loop, waiting for a choice.
    const double cx = w / 2, cy = h / 2 - 10;
    s.DashedBlock({cx - 40, cy - 26}, {cx + 40, cy + 26}, "");
    s.Circle({cx, cy}, 13, kMuted);
    s.Wire({{cx - 7, cy - 7}, {cx + 7, cy + 7}}, kMuted);
    s.Wire({{cx - 7, cy + 7}, {cx + 7, cy - 7}}, kMuted);
    s.Dashed({{6, cy}, {cx - 40, cy}});
    s.Dashed({{cx + 40, cy}, {w - 6, cy}});
    s.Dashed({{cx, 6}, {cx, cy - 26}});
    s.Text({cx, h - 22}, "No multiplier", Align::Centre, kMuted);
    s.Text({cx, h - 8}, "selected", Align::Centre, kMuted);
}

// An element's button before the element is chosen: the element's place, dashed and muted, and
// what is missing, so that the chain shows where it stands.
std::function<void(Sketch&, double, double)> NoElement(const std::string& what)
{
    return [what](Sketch& s, double w, double h) {
        const double margin = std::min(w, h) / 8;
        s.DashedBlock({margin, margin}, {w - margin, h - 34}, "");
        s.Text({w / 2, h - 24}, "No " + what, Align::Centre, kMuted);
        s.Text({w / 2, h - 10}, "selected", Align::Centre, kMuted);
    };
}

// The user modulator's place: the compensator's output drives the controlled quantity through
// the one gain Gmod the user gives, with no carrier.
constexpr int kUserModulatorWidth = 210, kUserModulatorHeight = 130;

void DrawUserModulator(Sketch& s, double w, double)
{
    const double y = 50;
    s.Block({8, y - 18}, {58, y + 18}, "Regulator");
    s.Arrow({58, y}, {w / 2 - 28, y});
    s.Block({w / 2 - 28, y - 18}, {w / 2 + 28, y + 18}, "G_mod", kFillBlock, kAccent);
    s.Arrow({w / 2 + 28, y}, {w - 50, y});
    s.Block({w - 50, y - 18}, {w - 6, y + 18}, "Plant");
    s.Text({(58 + w / 2 - 28) / 2, y - 9}, "v_c", Align::Centre, kPart);
    s.Text({(w / 2 + 28 + w - 50) / 2, y - 9}, "d", Align::Centre, kPart);
    s.Text({w / 2, y + 42}, "d = G_mod x v_c", Align::Centre, kWire);
    s.Text({w / 2, y + 62}, "(no carrier ramp)", Align::Centre, kMuted);
}

bool Save(const QImage& image, const std::string& path)
{
    QDir().mkpath(QFileInfo(QString::fromUtf8(path.c_str())).absolutePath());
    return !image.isNull() && image.save(QString::fromUtf8(path.c_str()), "PNG");
}

} // namespace

bool WriteDialogPictures(const std::string& data)
{
    bool ok = Save(DrawBitmap(kMultiplierWidth, kMultiplierHeight, DrawNoMultiplier, 11),
                   data + "/bitmaps/281.png");
    // The sizes of the buttons the dialogs give them.
    const struct {
        int id, width, height;
        const char* what;
    } empty[] = {{220, 230, 111, "plant"}, {221, 71, 78, "sensor"}, {222, 191, 111, "compensator"},
                 {224, 71, 78, "element"}};
    for (const auto& e : empty)
        ok = Save(DrawBitmap(e.width, e.height, NoElement(e.what), e.width < 100 ? 9 : 11),
                  data + "/bitmaps/" + std::to_string(e.id) + ".png") && ok;
    ok = Save(DrawBitmap(kUserModulatorWidth, kUserModulatorHeight, DrawUserModulator, 11),
              data + "/bitmaps/336.png") && ok;
    return ok;
}

} // namespace pictures
