#pragma once
// CLosses: the power losses of a designed DC-DC power stage, term by term, with subtotals, input
// and output power and efficiency at the "losses" operating point. Each loop design record owns
// one and stores it inside its own record. Powers in W, voltages in V.
#include "platform/base/Archive.h"
#include "platform/base/Object.h"
#include "powerstage/LossInputs.h"

class CCtrolDoc;

// The plain values of the loss record, in their declaration order; a defaulted copy and
// comparison cover every one of them.
struct LossesValues {
    int m_Topology = 0; // type id of the loop's plant: 3, 5, 9, 12, 32
    int m_DCM = 0;      // 1 when the stage runs discontinuous at the losses point
    double m_PlantTs = 0; // 1/fsw of the plant (1 when fsw is 0)
    double m_PlantVo = 0;
    double m_PlantL = 0, m_PlantRL = 0, m_PlantC = 0, m_PlantRc = 0;
    double m_PlantVin = 0;
    double m_Ratio = 0, m_Ratio31 = 0; // flyback n; forward n21 and n31
    // Working copies of switching frequency, resistivity and μ0 for the winding formulas.
    double m_Fsw = 0, m_Rho = 0, m_Mu0 = 0;
    int m_N1fly = 0, m_N2fly = 0;
    int m_N1fw = 0, m_N2fw = 0;
    double m_PswCond = 0;   // MOSFET conduction
    double m_PswSwitch = 0; // MOSFET switching
    double m_PswGate = 0;   // gate drive
    double m_PdCond = 0;    // main diode conduction
    double m_PdSwitch = 0;  // main diode recovery
    double m_PLcore = 0;    // inductor (flyback: coupled inductor) core
    double m_PLcopper = 0;  // inductor winding (flyback: both windings)
    double m_PCap = 0;      // output capacitor
    double m_PDivider = 0;  // sensor divider
    double m_PD4Cond = 0, m_PD4Switch = 0; // flyback snubber diode
    double m_PSnubR = 0, m_PSnubC = 0;     // flyback snubber resistor and capacitor
    double m_PD3Cond = 0, m_PD3Switch = 0; // forward reset diode
    double m_PD2Cond = 0, m_PD2Switch = 0; // forward output diode
    double m_PTrCore = 0, m_PTrCopper = 0; // forward transformer
    double m_Reserved1 = 0, m_Reserved2 = 0; // stored, always 0
    double m_Pin = 0;
    double m_PswTotal = 0;
    double m_PdTotal = 0;
    double m_PLTotal = 0;
    double m_PD4Total = 0;
    double m_PD3Total = 0, m_PD2Total = 0;
    double m_PTrTotal = 0;
    double m_PTotal = 0;
    double m_Pout = 0;       // m_Pin - m_PTotal
    double m_PMax = 0;       // largest single term, the scale of the bar chart
    double m_Efficiency = 100.0; // percent
    double m_Reserved3 = 0;  // stored, always 0
    double m_VinMin = 0, m_VinCtrl = 0, m_VinLoss = 0, m_VinMax = 0;
    double m_PoMin = 0, m_PoCtrl = 0, m_PoLoss = 0, m_PoMax = 0;
    double m_Stored = 0;     // stored, never computed

    bool operator==(const LossesValues&) const = default;
};

class CLosses : public CObject, public LossesValues {
    DECLARE_SERIAL(CLosses)
public:
    CLosses();
    ~CLosses() override;
    CLosses(const CLosses& other);
    CLosses& operator=(const CLosses& other);

    // 43 doubles, always all of them when writing. Reading follows the archive's format version: 26 values
    // always, 3 more above version 31, 12 above 36 and 2 above 37; what an older document lacks
    // keeps its present value. No tag or count: the design record calls this in place.
    void Serialize(CArchive& ar) override;

    // Takes the plant, ratios and the complete design's eight operating values from the inputs,
    // decides the conduction mode at the losses point and, for a single-loop design, computes
    // every term and the totals. 1 on success; 0 for another design type (nothing computed, the
    // terms keep their values) or when a term fails (the terms before it stay). Allocates nothing.
    int Calculate(const LossInputs& in);
    // 1 when the stage runs discontinuous at input voltage V and output power P with the design
    // inductance, the plant's output voltage and period.
    int IsDCM(const LossInputs& in, double V, double P) const;
    // Every term at the losses point, and the input power; 1, or 0 when a term fails.
    int ComputeTerms(const LossInputs& in);
    // Subtotals, total, output power, the largest term and the efficiency; 1.
    int ComputeTotals();

    // The term routines (V, P: the losses point).
    double SwitchingLoss(const LossInputs& in, double V, double P) const;
    int ExtraDiodeLosses(const LossInputs& in, double V, double P);
    void InductorLosses(const LossInputs& in, double V, double P);
    double FlybackWindingLoss(const LossInputs& in, double V, double P) const;
    double ForwardWindingLoss(const LossInputs& in, double V, double P) const;
    double ForwardCoreLoss(const LossInputs& in, double V, double P);
    // Inductor voltage at time t of the period.
    double WindingVoltage(const LossInputs& in, double V, double P, double t) const;
    // Harmonic k of the inductor current with the plant's inductance.
    double InductorHarmonic(const LossInputs& in, int k, double V, double P) const;
    // AC-resistance factor of a winding of N turns, wire outer diameter Dext in a window of width
    // lw, at the ratio delta of strand diameter to skin depth.
    static double DowellFactor(double delta, double N, double lw, double Dext);

    CCtrolDoc* m_pDoc = nullptr; // the document whose complete design is evaluated; not owned
};
