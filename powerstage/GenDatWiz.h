#pragma once
// CGenDatWiz: the complete DC-DC power-stage design of a document. From the requirements
// (input-voltage range, output voltage, output-power range, ripple, topology) it chooses the
// switching frequency and the inductance, sizes the turns ratios of the isolated topologies, asks
// the component selector for the conductor, core material, core, output capacitors, MOSFET and up
// to four diodes, designs the flyback snubber and the forward transformer, builds the power-stage
// plant with the chosen parts, sets up a voltage-divider sensor, a Type 3 compensator and a
// modulator, and proposes the crossover frequency and phase margin of the loop.
//
// Units: V, A, W, H, F, Hz, s, ohm; lengths and diameters in m.
//
// The code is split by concern: GenDatWiz.cpp (life cycle, Calculate, ChooseDesignPoint, the
// inputs of the loss model), GenDatWizDesign.cpp (DesignPowerStage), GenDatWizMagnetics.cpp (the
// flyback snubber, the forward transformer, winding resistance).
#include "core/MetaFunci.h"
#include "libs/zurorezor/SeleAlgor.h"
#include "platform/base/Object.h"
#include "powerstage/OperatingPoint.h"
#include "platform/base/String.h"

#include <memory>

class CPlant;
class CMosfet;
class CDiode;
struct LossInputs;

// The plain values of the design, in their order; a defaulted copy and comparison cover every one.
struct GenDatWizValues {
    // --- Requirements and user values ------------------------------------------------------------
    int m_Mode = 0; // 0 design from the requirements; 1 take the user values ("using these values")
    double m_VinMin = 50, m_VinMax = 55;
    double m_Vo = 60; // the specified output voltage
    double m_PoMin = 90, m_PoMax = 100;
    double m_Ripple = 5.0; // output-voltage ripple, a fraction once set from the wizard
    int m_Topology = 3;    // plant type id: 3 Buck, 5 Boost, 9 BuckBoost, 12 Flyback, 32 Forward
    // Control point, inductance, output capacitance and switching frequency of mode 1; the design
    // writes the inductance and capacitance it obtained back into m_LUser and m_CUser.
    double m_VinCtrlUser = 0, m_PoCtrlUser = 0, m_LUser = 0, m_CUser = 0, m_FswUser = 0;
    // Part names of the by-name selection (mode 1). A design from the requirements stores the
    // extra diodes it chose in m_strDiode2..4, so that the design can be recalculated by name.
    CString m_strMosfet, m_strDiode, m_strCapacitor, m_strDiode2, m_strDiode3, m_strDiode4;
    int m_nCapacitors = 1; // output capacitors in parallel

    // --- Design point handed to the document ---------------------------------------------------
    double m_Fmin = 0, m_Fmax = 0; // study range, 1 Hz to 999 kHz after Calculate
    double m_Fc = 0;               // proposed crossover frequency
    double m_PhM = 0;              // proposed phase margin, degrees
    double m_DesignPointExtra = 0; // the design point's fifth value, 0 after Calculate

    // --- Operating point of the design ----------------------------------------------------------
    double m_SwitchFreq = 0, m_Ts = 0;
    double m_VinCtrl = 0;
    double m_VoCtrl = 0; // the output voltage every operating-point formula uses
    double m_nPlant = 0; // turns ratio given to the plant
    double m_L = 0;      // designed inductance
    double m_Lreal = 0;  // inductance obtained with the chosen core
    double m_RL = 0;     // winding resistance of the inductor
    double m_C = 0;      // output capacitance of the bank
    double m_ESR = 0;    // series resistance of the bank
    double m_PoCtrl = 0;
    double m_Vref = 0; // 2.5 after Calculate
    int m_CondMode = 0; // the plant's conduction mode: 0 CCM, 1 DCM

    // --- Winding constants ----------------------------------------------------------------------
    double m_WindingTemp = 25.0;               // °C
    double m_Rho20 = 0.0172;                   // copper at 20 °C, ohm·mm²/m
    double m_RhoT = 0;                         // at m_WindingTemp, ohm·m (WindingResistance sets it)
    double m_Mu0 = 1.2566370614359173e-06;     // 4π·10⁻⁷
    double m_AlphaCu = 0.00393;                // copper temperature coefficient, 1/°C

    // --- Chosen parts, copied for display and losses --------------------------------------------
    CString m_strMosfetSel;
    double m_Rds_on = 0, m_Qg = 0, m_Qgs = 0, m_Qgd = 0, m_Vplateau = 0, m_Rdriver = 0, m_RG_int = 0,
           m_RG_ext = 0, m_Vdd = 0;
    CString m_strDiodeSel;
    double m_VFo = 0, m_Rd = 0, m_VFp = 0, m_tfr = 0, m_Qrr = 0, m_trr = 0;
    CString m_strCapacitorSel;

    // --- Transformer ratios ---------------------------------------------------------------------
    double m_ResetMargin = 1.1; // forward only
    double m_n = 1, m_n31 = 1;  // 1 and 1 for the non-isolated topologies
    double m_Vclamp = 0;        // flyback clamp voltage
    double m_nAtVinMin = 0, m_nAtVinMax = 0, m_nFlyback = 0;
    double m_n21 = 0, m_n31Fw = 0; // forward copies
    double m_Rsnub = 0;            // flyback snubber-resistance limit
    double m_Dmin = 0.25, m_Dmax = 0.75;

    // --- Inductor conductor and windings --------------------------------------------------------
    CString m_strCond;
    double m_CondStrands = 0, m_CondD = 0, m_CondDext = 0; // strands, strand and outer diameter
    double m_CondArea = 0;                                 // π·Dext²/4
    // Flyback windings (1 primary, 2 secondary).
    double m_I1rms = 0, m_I2rms = 0;
    CString m_strCond1, m_strCond2;
    double m_Cond1Strands = 0, m_Cond1D = 0, m_Cond1Dext = 0, m_Cond1Area = 0;
    double m_Cond2Strands = 0, m_Cond2D = 0, m_Cond2Dext = 0, m_Cond2Area = 0;
    int m_N1 = 0, m_N2 = 0;
    double m_R1 = 0, m_R2 = 0; // flyback winding resistances
    // Forward windings 1 to 3 (primary, secondary, reset).
    CString m_strFwCond1, m_strFwCond2;
    double m_FwStrands1 = 0, m_FwD1 = 0, m_FwDext1 = 0, m_FwA1 = 0;
    double m_FwStrands2 = 0, m_FwD2 = 0, m_FwDext2 = 0, m_FwA2 = 0;
    double m_FwStrands3 = 0, m_FwD3 = 0, m_FwDext3 = 0, m_FwA3 = 0;
    int m_FwN1 = 0, m_FwN2 = 0, m_FwN3 = 0;
    double m_FwFill = 0; // window fill, %
    double m_FwLm = 0, m_Lm = 0; // magnetizing inductance (kept twice)

    // --- Flyback RCD snubber --------------------------------------------------------------------
    double m_ResPower[5] = {1.0 / 6, 0.25, 0.5, 1.0, 2.0}; // standard resistor ratings, W
    int m_nResPower = 5;
    CString m_strSnubCap;
    double m_SnubCr = 0, m_SnubESR = 0, m_SnubVr = 0, m_SnubIr = 0;
    int m_SnubParallel = 0;
    double m_SnubCtotal = 0, m_SnubESReq = 0;
    double m_SnubRpar = 0;  // resistors in parallel
    double m_SnubRunit = 0; // standard value of one resistor
    double m_SnubPower = 0; // power rating chosen, W
    double m_SnubPloss = 0; // RMS current of the snubber capacitor
    double m_SnubR = 0;     // resistance of the parallel set
    double m_SnubC = 0;     // snubber capacitance required
    double m_SnubCoef = 1.5; // clamp voltage over the peak switch voltage without snubber

    bool operator==(const GenDatWizValues&) const = default;
};

class CGenDatWiz : public CObject, public GenDatWizValues {
public:
    CGenDatWiz();
    ~CGenDatWiz() override;
    CGenDatWiz(const CGenDatWiz&) = delete;
    CGenDatWiz& operator=(const CGenDatWiz&) = delete;

    // The whole design: DesignPowerStage, then sensor, compensator, modulator and design point.
    // 1 on success; 0 when a step failed (its message has been shown).
    int Calculate();
    // Turns ratios, operating point, magnetics, capacitors, semiconductors, snubber or
    // transformer and the plant; 1 or 0.
    int DesignPowerStage();
    // Proposes m_Fc and m_PhM from the plant, sensor and modulator; returns 1.
    int ChooseDesignPoint();

    // Flyback only (0 for any other topology, nothing done): m_Vclamp and the smallest snubber
    // resistance m_Rsnub over the required range; 1.
    int SnubberResistanceLimit();
    // Flyback snubber resistors and capacitor; a failure is shown and the design goes on.
    void DesignSnubber();
    // The largest standard resistor value (E12 mantissas with 5.1, 1 Ω to 8.2 MΩ) of which
    // `parallel` in parallel stay at or below the limit Rs with a 5 % tolerance; 0 when none does.
    static double SnubberStandardValue(double Rs, int parallel);
    // Forward windings and core; 1, or 0 after the selector's message.
    int DesignForwardTransformer();
    // DC resistance of a winding of N turns of mean length MLT (m), strand diameter d (m) and
    // `strands` strands at m_WindingTemp; updates m_RhoT. −1 for a temperature that leaves no
    // defined resistivity.
    double WindingResistance(double N, double MLT, double d, double strands);

    // The design's operating point, as the operating-point formulas read it.
    OperatingPoint Point() const;

    // What the loss model reads of the design: the operating point, ratios, turns, the chosen
    // parts and the magnetics (the document adds its own part).
    void FillLossInputs(LossInputs& inputs) const;

    // Makes the part the design's current MOSFET (or main diode): name and figures.
    void TakeMosfet(const CMosfet& mosfet);
    void TakeDiode(const CDiode& diode);

    std::unique_ptr<CPlant> m_pPlant; // the designed power stage (owned)
    CMetaFunci m_Sensor, m_Compensator, m_Modulator;
    // The selector with its own copy of the zurorezor lists; the candidate lists of a design from
    // the requirements are its m_MosfetCandidates and m_DiodeCandidates.
    CSeleAlgor m_Selector;
};
