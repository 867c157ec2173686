// The plants' timing pictures: the PWM carrier over two of its periods, with the valley and peak
// voltages, the rise time and the period marked. The element dialog of a compensator and the PWM
// modulator dialog show the one that the plant names by its bitmap id, next to the Vp, Vv and tr
// rows they explain.
#include "drawings/Output.h"

#include <QDir>
#include <QImage>

#include <cstdio>

namespace pictures {

namespace {

struct Timing {
    UINT id;
    // What one carrier period is, as the plant's period expression reads.
    const char* period;
    // The carrier rises over the whole period (a triangle-free sawtooth with no rest at Vp).
    bool riseIsPeriod;
    // The valley lies below zero: the zero line is drawn between Vv and Vp.
    bool zeroBetween;
};

// The ordinary carrier: up from Vv to Vp in tr, held to the period's end, back to Vv. The
// phase-shifted bridge runs its carrier at twice fsw. The dual active bridge sweeps the phase
// shift from -1 to 1 over the whole period.
const Timing kTimings[] = {
    {280, "T_sw = 1/f_sw", false, false},
    {350, "T_sw/2 = 1/(2f_sw)", false, false},
    {387, "T_sw = 1/f_sw", true, true},
};

constexpr int kWidth = 190, kHeight = 120;

void DrawTiming(Sketch& s, const Timing& t)
{
    const double left = 30, right = 182, top = 18, bottom = 78;
    const double period = (right - left - 8) / 2;
    const double rise = t.riseIsPeriod ? period : period * 0.72;
    // Axes: voltage up, time to the right.
    s.Arrow({left, bottom + 6}, {left, 6});
    s.Arrow({left - 4, bottom}, {right + 4, bottom});
    s.Text({right + 2, bottom + 10}, "t", Align::Right, kWire, 0.9);
    const double vv = t.zeroBetween ? bottom - 6 : bottom - 10;
    const double vp = top;
    if (t.zeroBetween) {
        const double zero = (vv + vp) / 2;
        s.Dashed({{left, zero}, {right, zero}});
        s.Text({left - 3, zero + 3}, "0", Align::Right, kMuted, 0.85);
    }
    std::vector<P> carrier;
    for (int k = 0; k < 2; ++k) {
        const double x0 = left + k * period;
        carrier.push_back({x0, vv});
        carrier.push_back({x0 + rise, vp});
        if (!t.riseIsPeriod) carrier.push_back({x0 + period, vp});
        carrier.push_back({x0 + period, vv});
    }
    s.Polyline(carrier, kAccent, 2);
    // The peak and valley levels, named at the axis.
    s.Dashed({{left, vp}, {left + rise, vp}});
    s.Text({left - 3, vp + 3}, "V_p", Align::Right);
    s.Text({left - 3, vv + 3}, "V_v", Align::Right);
    // The rise time under the first ramp, the period under the axis.
    const double trY = bottom + 12;
    s.Dashed({{left + rise, vp}, {left + rise, trY}});
    s.Arrow({left + rise / 2, trY}, {left + rise, trY});
    s.Arrow({left + rise / 2, trY}, {left, trY});
    s.Text({left + rise / 2, trY - 5}, "t_r", Align::Centre);
    const double tsY = bottom + 28;
    s.Dashed({{left + period, vv}, {left + period, tsY}});
    s.Arrow({left + period / 2, tsY}, {left + period, tsY});
    s.Arrow({left + period / 2, tsY}, {left, tsY});
    s.Text({left + period + 4, tsY + 3}, t.period, Align::Left);
}

} // namespace

bool WriteTimingPictures(const std::string& data)
{
    bool ok = QDir().mkpath(QString::fromUtf8((data + "/bitmaps").c_str()));
    for (const Timing& t : kTimings) {
        char name[64];
        std::snprintf(name, sizeof(name), "/bitmaps/%u.png", t.id);
        const QImage image = DrawBitmap(kWidth, kHeight, [&](Sketch& s, double, double) { DrawTiming(s, t); }, 10);
        ok = image.save(QString::fromUtf8((data + name).c_str()), "PNG") && ok;
    }
    return ok;
}

} // namespace pictures
