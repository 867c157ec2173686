#include "plants/PiecewiseCurrent.h"

#include "plants/Plant.h"

#include <algorithm>
#include <cmath>

void PiecewiseCurrent::Add(double from, double to, double i0, double i1)
{
    if (count >= static_cast<int>(pieces.size()) || !(to > from) || !(from < period)) return;
    if (to > period) {
        i1 = i0 + (i1 - i0) * (period - from) / (to - from);
        to = period;
    }
    pieces[static_cast<size_t>(count++)] = Piece{from, to, i0, i1};
}

double PiecewiseCurrent::Mean() const
{
    if (!(period > 0)) return 0.0;
    double area = 0;
    for (int k = 0; k < count; ++k) {
        const Piece& p = pieces[static_cast<size_t>(k)];
        area += (p.to - p.from) * (p.i0 + p.i1) / 2.0;
    }
    return area / period;
}

double PiecewiseCurrent::InPeriod(double t) const
{
    if (!(period > 0)) return 0.0;
    const double tau = t - period * std::floor(t / period);
    return tau < period ? tau : 0.0; // rounding can land on the period itself
}

int PiecewiseCurrent::PieceAt(double tau) const
{
    int k = 0;
    while (k + 1 < count && pieces[static_cast<size_t>(k + 1)].from <= tau) ++k;
    return k;
}

double PiecewiseCurrent::At(double t) const
{
    if (count == 0) return 0.0;
    const double tau = InPeriod(t);
    const Piece& p = pieces[static_cast<size_t>(PieceAt(tau))];
    if (tau >= p.to) return 0.0; // past the last piece (a shape cut short)
    return p.i0 + (p.i1 - p.i0) * (tau - p.from) / (p.to - p.from);
}

namespace {

struct Timing {
    double T, on, fallEnd;
    bool continuous;
};

Timing TimingOf(const CPlant& plant)
{
    Timing t{};
    t.T = plant.m_Fsw > 0 ? 1.0 / plant.m_Fsw : 0.0;
    const double D = std::clamp(plant.m_D, 0.0, 1.0);
    t.on = D * t.T;
    t.continuous = static_cast<int>(plant.m_mode) == 0;
    t.fallEnd = t.continuous ? t.T : t.on + std::max(plant.GetFallDuty(), 0.0) * t.T;
    return t;
}

} // namespace

PiecewiseCurrent PiecewiseCurrent::Whole(const CPlant& plant, double scale)
{
    PiecewiseCurrent c;
    const Timing t = TimingOf(plant);
    c.period = t.T;
    if (!(t.T > 0)) return c;
    if (t.continuous) {
        const double Imin = scale * plant.GetCurrentMin(), Imax = scale * plant.GetCurrentMax();
        c.Add(0, t.on, Imin, Imax);
        c.Add(t.on, t.T, Imax, Imin);
    } else {
        const double Ip = scale * plant.GetInductorCurrentPeak();
        c.Add(0, t.on, 0, Ip);
        c.Add(t.on, t.fallEnd, Ip, 0);
        c.Add(t.fallEnd, t.T, 0, 0);
    }
    return c;
}

PiecewiseCurrent PiecewiseCurrent::Fall(const CPlant& plant, double scale)
{
    PiecewiseCurrent c;
    const Timing t = TimingOf(plant);
    c.period = t.T;
    if (!(t.T > 0)) return c;
    c.Add(0, t.on, 0, 0);
    if (t.continuous) {
        c.Add(t.on, t.T, scale * plant.GetCurrentMax(), scale * plant.GetCurrentMin());
    } else {
        const double Ip = scale * plant.GetInductorCurrentPeak();
        c.Add(t.on, t.fallEnd, Ip, 0);
        c.Add(t.fallEnd, t.T, 0, 0);
    }
    return c;
}
