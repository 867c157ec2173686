#pragma once
// CPlantNovel: the power stage of the three-phase boost rectifier, block type 1. It holds the grid,
// the DC side, the switching frequency and the components of every main filter the single-line
// diagram offers; the filter chosen there only decides which of them are shown and used. It
// computes nothing itself: the other blocks read its values and a few derived quantities through
// the converter's queries.
#include "blocks/Entity.h"

#include <complex>

class CPlantNovel : public CEntity {
public:
    // The eighteen stored values, in record order.
    struct Values {
        double E = 400.0;      // line-line RMS grid voltage
        double fline = 50.0;
        double Vo = 800.0;
        double Po = 30000.0;
        double C = 0.00047;    // output capacitor
        double Rc = 0.05;      // its series resistance
        double Fsw = 40000.0;
        double L = 0.00047;    // "L" filter
        double RL = 0.01;
        double L1 = 0.00009;   // LCL filters
        double RL1 = 0.01;
        double L2 = 9e-6;
        double RL2 = 0.01;
        double Cf = 0.00001;
        double Rcf = 0.05;
        double Kd = 1.0;       // active damping gain
        double Rd = 10.0;      // passive damping branch
        double Cd = 1e-6;
        bool operator==(const Values&) const = default;
    };

    explicit CPlantNovel(CConverter* owner, int type = 1);
    // Copies the base part and, from another power stage, the eighteen values.
    using CEntity::operator=;

    CString GetName() override;
    int GetPictureId() override;
    void Serialize(CArchive& ar) override;
    void NotifyInputsChanged() override;
    CString GetPythonBlock(CString folder) override;
    CString GetCCodeBlock() override;
    CString GetReport() override;
    int GetHelpId() override;

    std::vector<CString> GetInputNames() override;
    std::vector<double*> GetInputPtrs() override;
    std::vector<double> GetDefaultValues() override;
    std::vector<double*> GetAllValuePtrs() override;

    // Phase-voltage amplitude of the grid, sqrt(2/3)·E.
    double GetEpeak() const;
    // Kd with active damping, else 0.
    double GetKd();
    // Vo²/Po for the resistive load, its negative for the constant-power load, 0 for the
    // constant-current load.
    double GetRload();
    // Impedances at s = re + j·im: the grid-side inductor (L, or L2 with an LCL filter), the two LCL
    // inductors in series, and the whole LCL filter seen from the grid side with the converter side
    // short-circuited.
    std::complex<double> GetZLgrid(double re, double im);
    std::complex<double> GetZL1L2(double re, double im) const;
    std::complex<double> GetZLCL(double re, double im);

    Values& GetValues() { return m_values; }
    const Values& GetValues() const { return m_values; }

protected:
    void AssignFrom(const CEntity& other) override;

private:
    struct TextValue {
        const char* reportLabel;
        const char* codeLabel;
        double value;
    };
    std::vector<TextValue> FilterTextValues();

    // The single-line diagram's answers; a block without a converter has the "L" filter, the
    // resistive load and no EMI filter, the diagram's defaults.
    bool FilterL();
    bool FilterLCLActive();
    bool FilterLCLPassive();
    bool EMIFilterNone();

    Values m_values;
};
