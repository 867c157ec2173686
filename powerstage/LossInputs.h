#pragma once
// Everything the loss model reads, as plain values: nothing here points into a document or a
// design. Two parts, filled by their owners without either knowing the other: the power-stage
// design fills `design` (its operating point, the chosen parts, the magnetics), the document
// fills `document` (its design type, the loop's plant, the complete-design record, the divider).
// SI units throughout: V, A, W, H, F, Hz, s, m, m², m³, ohm, C.
#include "powerstage/OperatingPoint.h"

// The loss values of a MOSFET; -1 marks a value the part does not give.
struct LossMosfet {
    double Rds_on = 0, Qg = 0, Qgs = 0, Qgd = 0, Vplateau = 0, Rdriver = 0, RG_int = 0, RG_ext = 0, Vdd = 0;
};

// The loss values of a diode; -1 marks a value the part does not give.
struct LossDiode {
    double VFo = 0, Rd = 0, VFp = 0, tfr = 0, Qrr = 0, trr = 0;
};

// One winding: turns and its wire (strand diameter, strands, outer diameter of the whole wire).
struct LossWinding {
    double N = 0;
    double d = 0, strands = 0, D_ext = 0;
};

// The geometry of a core the loss formulas need.
struct LossCore {
    double Ae = 0; // effective cross-section
    double Ve = 0; // effective volume
    double lm = 0; // mean length of one turn
    double lw = 0; // window width (height of one layer of turns)
};

// Core material loss law Kc·(f/1000 Hz)^alfa·B^beta in W/m³ (B the peak flux density in T).
struct LossMaterial {
    double Kc = 0, alfa = 0, beta = 0;
};

// The design's part.
struct LossDesignInputs {
    OperatingPoint point;   // what the operating-point formulas read
    double L = 0;           // designed inductance
    double Lreal = 0;       // inductance obtained with the chosen core
    double fsw = 0;         // switching frequency of the design
    double RL = 0;          // inductor winding resistance
    double rho = 0;         // winding resistivity at the winding temperature, ohm·m
    double mu0 = 0;         // magnetic constant, H/m

    LossMosfet mosfet;
    LossDiode diode;        // main diode
    double capacitorESR = 0; // one output capacitor

    // Inductor (flyback: coupled inductor): core, material and winding.
    LossCore core;
    LossMaterial material;
    LossWinding inductor;   // N = the core's turn count (not truncated)

    // Flyback: both windings with their resistances, the snubber diode (DIODE4), the snubber's
    // parallel resistance and its capacitor's ESR (one capacitor).
    double nFlyback = 0;
    LossWinding primary, secondary;
    double R1 = 0, R2 = 0;
    LossDiode diode4;
    double snubberR = 0;
    double snubberESR = 0;

    // Forward: ratios, transformer core and material, the three windings' turns (reset winding:
    // N only), the reset diode (DIODE3) and output diode (DIODE2). Without a DIODE2 the
    // calculation fails.
    double n21 = 0, n31 = 0;
    LossCore trCore;
    LossMaterial trMaterial;
    LossWinding fwPrimary, fwSecondary, fwReset;
    LossDiode diode3, diode2;
    bool hasDiode2 = true;
};

// The document's part.
struct LossDocumentInputs {
    int designType = 0;      // 1: single loop, the only type the losses are computed for
    // The single-loop design's plant.
    int plantType = 0;       // 3, 5, 9, 12, 32
    double plantFsw = 0;     // the plant's switching frequency (0: a period of 1 s)
    double plantVo = 0, plantVin = 0;
    double plantL = 0, plantRL = 0, plantC = 0, plantRc = 0;
    // The complete-design record: Vin_min, Vin_ctrl, Vin_loss, Vin_max, Po_min, Po_ctrl, Po_loss,
    // Po_max, and the number of output capacitors.
    double VinMin = 0, VinCtrl = 0, VinLoss = 0, VinMax = 0;
    double PoMin = 0, PoCtrl = 0, PoLoss = 0, PoMax = 0;
    int nCapacitors = 1;
    // The loop's sensor divider.
    double Ra = 0, Rb = 0;
};

struct LossInputs {
    LossDesignInputs design;
    LossDocumentInputs document;
};
