#pragma once
// One switching period of a piecewise-linear current, as a dc-dc power stage feeds it into its
// output network: the inductor's triangle, or the part of it that the diode (or a transformer's
// secondary) carries, which jumps where the switch turns off.
#include <array>

class CPlant;

struct PiecewiseCurrent {
    // A straight piece from `from` to `to` (seconds into the period), from i0 to i1.
    struct Piece {
        double from = 0, to = 0, i0 = 0, i1 = 0;
    };
    double period = 0;
    int count = 0;
    std::array<Piece, 3> pieces{};

    // Appends a piece; one past the end of the period is cut there (at the value it has there),
    // one of no length is left out.
    void Add(double from, double to, double i0, double i1);
    // The average over the period.
    double Mean() const;
    // The piece that holds the instant τ of the period (0 ≤ τ < period): the last one that starts
    // at or before it.
    int PieceAt(double tau) const;
    // The current at t (any t: the period repeats).
    double At(double t) const;
    // The instant t folded into [0, period).
    double InPeriod(double t) const;

    // The shapes of the plant's steady state, times `scale`: the whole inductor current (rising
    // over D·T from its valley to its peak and falling back in continuous conduction; rising from
    // 0 to the peak over D·T, falling to 0 over D2·T and 0 after that in discontinuous
    // conduction), or its fall alone (0 while the switch is on).
    static PiecewiseCurrent Whole(const CPlant& plant, double scale = 1.0);
    static PiecewiseCurrent Fall(const CPlant& plant, double scale = 1.0);
};
