/*
 * Draws one excitation's waveform into the dialog's frame with plain GDI calls at fixed client
 * pixels. DrawFpgaSketch prepares pens, font and text settings, draws the frame, picks a waveform
 * by excitation and then puts the device context back as it was. The helpers draw with whatever
 * pen and text colour are selected, so the order of selecting and drawing decides what comes out
 * black or red.
 */
#include "export/ui/ToFpgaSketch.h"

#include "export/FpgaLink.h"

#include "platform/ui/DC.h"

#include <cstring>

namespace fpga {

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
// The two levels of every waveform and the arrow heads.
constexpr int kHigh = 244, kLow = 292, kHead = 4;

// Two strokes of an arrow head from its tip.
void Head(CDC& dc, int x, int y, int ax, int ay, int bx, int by)
{
    // The second stroke needs its own MoveTo, since LineTo leaves the current position at the end
    // of the first.
    dc.MoveTo(x, y);
    dc.LineTo(x + ax, y + ay);
    dc.MoveTo(x, y);
    dc.LineTo(x + bx, y + by);
}

void VerticalDoubleArrow(CDC& dc, int x, int top, int bottom)
{
    dc.MoveTo(x, top);
    dc.LineTo(x, bottom);
    Head(dc, x, top, -kHead, kHead, kHead, kHead);
    Head(dc, x, bottom, -kHead, -kHead, kHead, -kHead);
}

void HorizontalDoubleArrow(CDC& dc, int y, int left, int right)
{
    dc.MoveTo(left, y);
    dc.LineTo(right, y);
    Head(dc, left, y, kHead, -kHead, kHead, kHead);
    Head(dc, right, y, -kHead, -kHead, -kHead, kHead);
}

// Each label starts 5 pixels above its level, so text 13 high sits roughly centred on the line.
void Levels(CDC& dc, bool inputVoltage, int upperX, int lowerX)
{
    dc.TextOut(upperX, kHigh - 5, inputVoltage ? "Vin" : "Imax");
    dc.TextOut(lowerX, kLow - 5, inputVoltage ? "0.78 Vin" : "Imin");
}

} // namespace

void DrawFpgaSketch(CDC& dc, int excitation, double duty)
{
    if (excitation < kSendReferenceStep || excitation > kSendOutputCurrentPulses) return;
    CPen black(PS_SOLID, 1, kBlack);
    CPen red(PS_SOLID, 1, kRed);
    LOGFONT lf{};
    // Starting from the current font keeps its remaining attributes; without one they stay zero,
    // which GDI takes as defaults.
    if (CFont* current = dc.GetCurrentFont()) current->GetLogFont(&lf);
    lf.lfWeight = FW_THIN;
    lf.lfHeight = 13;
    // Clearing the whole name first guarantees the terminating zero that strncpy may not write.
    std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
    std::strncpy(lf.lfFaceName, "Arial", LF_FACESIZE - 1);
    CFont font;
    font.CreateFontIndirect(&lf);

    CPen* oldPen = dc.SelectObject(&black);
    CFont* oldFont = dc.SelectObject(&font);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const UINT oldAlign = dc.SetTextAlign(TA_LEFT | TA_TOP);
    const COLORREF oldColor = dc.SetTextColor(kBlack);
    dc.Rectangle(kSketchLeft, kSketchTop, kSketchRight, kSketchBottom);

    switch (excitation) {
    case kSendReferenceStep:
        dc.MoveTo(243, kLow);
        dc.LineTo(286, kLow);
        dc.LineTo(286, kHigh);
        dc.LineTo(329, kHigh);
        dc.SelectObject(&red);
        VerticalDoubleArrow(dc, 334, kHigh, kLow);
        dc.SetTextColor(kRed);
        dc.TextOut(339, 263, "%");
        break;
    case kSendInputVoltageStep:
    case kSendOutputCurrentStep:
        // Drawn as a dip from x 286 to 329; the red arrow between the two edges marks its width.
        dc.MoveTo(243, kHigh);
        dc.LineTo(286, kHigh);
        dc.LineTo(286, kLow);
        dc.LineTo(329, kLow);
        dc.LineTo(329, kHigh);
        dc.LineTo(372, kHigh);
        Levels(dc, excitation == kSendInputVoltageStep, 377, 334);
        dc.SelectObject(&red);
        HorizontalDoubleArrow(dc, 268, 286, 329);
        break;
    default: { // the pulse trains
        constexpr int kPeriod = 60;
        // Truncated to whole pixels: a duty of 0.5 gives 30, so the first pulse is high from 284
        // to 314 and low until 344, where the second starts.
        const int high = static_cast<int>(kPeriod * duty);
        for (int start : {284, 344}) {
            dc.MoveTo(start, kLow);
            dc.LineTo(start, kHigh);
            dc.LineTo(start + high, kHigh);
            dc.LineTo(start + high, kLow);
            dc.LineTo(start + kPeriod, kLow);
        }
        Levels(dc, excitation == kSendInputVoltagePulses, 225, 225);
        break;
    }
    }
    dc.SetTextColor(oldColor);
    dc.SetTextAlign(oldAlign);
    dc.SetBkMode(oldMode);
    // The local font and pens must be out of the device context before their destructors delete
    // them.
    dc.SelectObject(oldFont);
    dc.SelectObject(oldPen);
}

} // namespace fpga
