#pragma once
// The EMI filters as their pictures draw them, solved by nodal analysis: a netlist of two-terminal
// impedances per structure, for the differential mode (one phase against the neutral) and the
// common mode (the three phases in parallel against ground), stamped into an admittance matrix and
// solved by elimination. It shares nothing with the program's ladder code, so the two can check
// each other.
#include "threephase/EMIFilterCircuit.h"

#include <cmath>
#include <complex>
#include <utility>
#include <vector>

namespace emi_nodal {

using Complex = std::complex<double>;

struct Branch {
    int a, b; // nodes; 0 is the return (neutral or ground)
    Complex z;
};

// Node voltages of a network with a source of voltage v behind zs from node `port` to the return.
inline std::vector<Complex> Solve(int nodes, const std::vector<Branch>& branches, int port, Complex v, Complex zs)
{
    const int n = nodes - 1; // unknowns: nodes 1..nodes-1
    std::vector<std::vector<Complex>> y(n, std::vector<Complex>(n + 1));
    auto stamp = [&](int a, int b, Complex g) {
        if (a > 0) y[a - 1][a - 1] += g;
        if (b > 0) y[b - 1][b - 1] += g;
        if (a > 0 && b > 0) {
            y[a - 1][b - 1] -= g;
            y[b - 1][a - 1] -= g;
        }
    };
    for (const Branch& br : branches) stamp(br.a, br.b, 1.0 / br.z);
    stamp(port, 0, 1.0 / zs);
    y[port - 1][n] += v / zs;
    for (int c = 0; c < n; ++c) {
        int pivot = c;
        for (int r = c + 1; r < n; ++r)
            if (std::abs(y[r][c]) > std::abs(y[pivot][c])) pivot = r;
        std::swap(y[c], y[pivot]);
        for (int r = 0; r < n; ++r) {
            if (r == c) continue;
            const Complex f = y[r][c] / y[c][c];
            for (int k = c; k <= n; ++k) y[r][k] -= f * y[c][k];
        }
    }
    std::vector<Complex> u(nodes);
    for (int r = 0; r < n; ++r) u[r + 1] = y[r][n] / y[r][r];
    return u;
}

inline Complex Cap(Complex s, double c, double r) { return 1.0 / (s * c) + r; }

enum Mode { kDifferential, kCommon };

// The measuring network between node 1 (its port) and node 2 (across its resistor), scaled by
// `k` (1 for one phase, 1/3 for three in parallel).
inline void Lisn(std::vector<Branch>& net, const emi::Components& c, Complex s, double k)
{
    net.push_back({1, 0, k * s * c.Llisn});
    net.push_back({1, 2, k / (s * c.Clisn)});
    net.push_back({2, 0, k * c.Rlisn});
}

struct Network {
    std::vector<Branch> branches;
    int port = 0;  // the converter's node
    int nodes = 0; // nodes in use, the return included
};

// The drawn filter of `structure` (0..3; emi::kNone: no filter) for one mode, from the measuring
// network (nodes 1 and 2) to the converter's node, or from a short circuit to the grid when
// `lisn` is false.
inline Network Drawn(const emi::Components& c, int structure, Mode mode, Complex s, bool lisn = true)
{
    const double k = mode == kDifferential ? 1.0 : 1.0 / 3.0;
    Network n;
    int last = 0, next = 1;
    if (lisn) {
        Lisn(n.branches, c, s, k);
        last = 1;
        next = 3;
    }
    struct Stage {
        double Ldm, rLdm, Cdm, rCdm, Lcm, Llk, Ccm, rCcm;
    };
    const Stage stages[2] = {{c.Ldm1, c.rLdm1, c.Cdm1, c.rCdm1, c.Lcm1, c.Llk_cm1, c.Ccm1, c.rCcm1},
                             {c.Ldm2, c.rLdm2, c.Cdm2, c.rCdm2, c.Lcm2, c.Llk_cm2, c.Ccm2, c.rCcm2}};
    const int count = structure == emi::kNone ? 0 : structure >= emi::kStructure3 ? 2 : 1;
    std::vector<Branch>& net = n.branches;
    for (int i = 0; i < count; ++i) {
        const Stage& t = stages[i];
        // The differential-mode inductor, then the X capacitors' node.
        const int x = next++;
        net.push_back({last, x, k * (s * t.Ldm + t.rLdm)});
        if (mode == kDifferential) {
            net.push_back({x, 0, Cap(s, t.Cdm, t.rCdm)}); // to the star point: the neutral
            if (structure == emi::kStructure2) net.push_back({x, 0, Cap(s, c.Cdamp, c.rCdamp)});
        } else if (structure == emi::kStructure4) {
            // The three X capacitors to their star point, the Y capacitor from it to ground.
            const int star = next++;
            net.push_back({x, star, k * Cap(s, t.Cdm, t.rCdm)});
            net.push_back({star, 0, Cap(s, t.Ccm, t.rCcm)});
        } // otherwise the star point floats: no common-mode path
        // The common-mode choke: its leakage to the differential mode, its inductance to the
        // common mode; then the Y capacitors' node (not in Structure 4).
        const int y = next++;
        net.push_back({x, y, mode == kDifferential ? s * t.Llk : s * t.Lcm});
        if (structure != emi::kStructure4)
            net.push_back({y, 0, mode == kDifferential ? Cap(s, t.Ccm, t.rCcm) : k * Cap(s, t.Ccm, t.rCcm)});
        last = y;
    }
    n.port = last;
    n.nodes = next;
    return n;
}

// The voltage across the measuring resistor for a source v behind zs at the converter.
inline Complex Measured(const emi::Components& c, int structure, Mode mode, Complex s, Complex v, Complex zs)
{
    const Network n = Drawn(c, structure, mode, s);
    return Solve(n.nodes, n.branches, n.port, v, zs)[2];
}

// The filter's differential-mode impedance seen from the converter with the grid short-circuited:
// a 1 V source behind 1 ohm gives the node voltage u, so Z = u / (1 - u).
inline Complex OutputImpedance(const emi::Components& c, int structure, Complex s)
{
    const Network n = Drawn(c, structure, kDifferential, s, false);
    const Complex u = Solve(n.nodes, n.branches, n.port, 1.0, 1.0)[n.port];
    return u / (1.0 - u);
}

// Att_dm and Att_cm of the drawn circuit: the measured noise with the filter over the one without
// it, for the power stage's impedances zdm and zcm (as the program forms them from the main
// filter) and the converter's common-mode source of the switches' and the ground capacitances.
inline Complex AttenuationDM(const emi::Components& c, int structure, Complex zdm, Complex s)
{
    return Measured(c, structure, kDifferential, s, 1.0, zdm) / Measured(c, emi::kNone, kDifferential, s, 1.0, zdm);
}

inline Complex AttenuationCM(const emi::Components& c, int structure, Complex zcm, Complex s)
{
    const Complex zm = 1.0 / (3.0 * s * c.Cmos), zg = 1.0 / (s * (2 * c.Cr_gnd + 3 * c.Cmos));
    const Complex v = zm / (zm + zg), zs = zcm / 3.0 + zm * zg / (zm + zg);
    return Measured(c, structure, kCommon, s, v, zs) / Measured(c, emi::kNone, kCommon, s, v, zs);
}

} // namespace emi_nodal
