#pragma once
// CEMIFilter: the input EMI filter between the grid and the power stage, block type 2. The
// single-line diagram chooses its structure (1 to 4, or none); the block holds the component
// values of both stages, their parasitic paths and the measuring network, and offers the filter's
// output impedance ("ZoEMI", curve 38) and its differential- and common-mode attenuations
// ("Att_dm" 54, "Att_cm" 55). The curves are computed on demand; nothing is cached.
#include "blocks/Entity.h"
#include "threephase/EMIFilterCircuit.h"

class CEMIFilter : public CEntity {
public:
    static constexpr int kCurveZoEMI = 38;
    static constexpr int kCurveAttDM = 54;
    static constexpr int kCurveAttCM = 55;

    CEMIFilter(int type, CConverter* owner);

    const emi::Components& GetComponents() const { return m_values; }
    // The structure the single-line diagram chooses now (emi::Structure).
    int GetStructure() const;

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

    std::vector<int> GetCurveIds() override;
    bool HasCurves(int functionId) override;
    Complex EvaluateCurve(int functionId, Complex s) override;
    std::vector<int> GetMagnitudeCurveIds() override;
    Complex EvaluateMagnitudeCurve(int functionId, Complex s) override;

protected:
    void AssignFrom(const CEntity& other) override;

private:
    // The indices (into the 23 values) that the current structure shows.
    std::vector<int> VisibleFields() const;
    double* Field(int index);

    emi::Components m_values;
};
