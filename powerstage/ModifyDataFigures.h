#pragma once
// The two drawn tabs of the "Modify Data" dialog as plain figures: the topology picture to copy,
// the texts with their places, fonts and colours, the loss bars, the pie sectors of the loss
// groups and their legend squares, all in the dialog's client pixels. The window paints a figure
// as it is; what each tab shows is decided here, where it can be checked without a display.
#include "powerstage/Losses.h"

#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <vector>

namespace modify_data {

// The loss groups' colours, in this order: MOSFET, diode, inductor, transformer, capacitor,
// sensor divider, flyback snubber.
enum Group : int { kMosfet, kDiode, kInductor, kTransformer, kCapacitor, kDivider, kSnubber, kGroupCount };
extern const COLORREF kBarColor[kGroupCount];

// The origin of the drawings in the client area.
inline constexpr int kOriginX = 202, kOriginY = 50;

struct FigureText {
    enum Align { kLeft, kCentre, kRight };
    int x = 0, y = 0; // the reference point: left, centre or right end of the text's top
    CString text;
    COLORREF colour = 0;
    bool bold = false;
    Align align = kLeft;
    int height = 14; // Arial, in the cell heights of the font request
    bool operator==(const FigureText&) const = default;
};

// A rectangle filled and outlined in one colour (a loss bar) or a legend square (black outline).
struct FigureBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    COLORREF colour = 0;
    bool operator==(const FigureBox&) const = default;
};

// A pie sector of the box, counter-clockwise from the start point to the end point.
struct FigureSector {
    int left = 0, top = 0, right = 0, bottom = 0;
    int xStart = 0, yStart = 0, xEnd = 0, yEnd = 0;
    COLORREF colour = 0;
    bool operator==(const FigureSector&) const = default;
};

struct Figure {
    int pictureId = 0; // the picture library's id; 0: no picture
    std::vector<FigureText> texts;
    std::vector<FigureBox> bars;
    std::vector<FigureSector> sectors;
    std::vector<FigureBox> legend;

    // The first text whose characters are `text`, or null.
    const FigureText* Find(const char* text) const;
};

// What the schematic writes beside its parts: the plant's voltages and its filter, the flyback
// snubber's resistor and capacitor, the sensor divider and the Type 3 compensator.
struct SchematicValues {
    int plantType = 0;
    double vin = 0, vo = 0;
    double L = 0, RL = 0, C = 0, Rc = 0, R = 0;
    double snubC = 0, snubR = 0;
    double Ra = 0, Rb = 0;
    double R11 = 0, R1 = 0, C1 = 0, R2 = 0, C2 = 0, C3 = 0;
};

// The "Schematic" tab: picture 600..604, designators (bold) and values.
Figure SchematicFigure(const SchematicValues& values, int x0 = kOriginX, int y0 = kOriginY);

// The "Efficiency" tab from a copy of the loss record: picture 700..704, the powers, the bars
// with their value and share rows, the caption, the pie with its legend and, for the isolated
// stages, the breakdown list. With a total of 0 every share is "0"; with a largest term of 0 no
// bar is drawn; with an input power of 0 the caption gives no percentage.
Figure EfficiencyFigure(int plantType, const LossesValues& losses, int x0 = kOriginX, int y0 = kOriginY);

} // namespace modify_data
