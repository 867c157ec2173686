#pragma once
// CSensorVoltageE: the grid voltage sensor, block type 4. A static gain Kes and, in a digital
// design, the ADC behind it (input span Vmin..Vmax, Nbits bits), optionally normalised back to a
// gain of 1 ("unity gain feedback"). It has no dynamics: its response is a real constant that the
// current-loop plant and the Bode set read (curve 29, "He").
#include "blocks/BlockRoles.h"
#include "blocks/Entity.h"

class CSensorVoltageE : public CEntity, public CGridSensorRole {
public:
    enum Check { kCheckUnityGain = 1 };
    static constexpr int kCurveHe = 29;

    CSensorVoltageE(int type, CConverter* owner);

    // The stored values, in the order of the record and of the defaults.
    struct Fields {
        double kes = 1.0;
        double vmin = 0.0;
        double vmax = 3.3;
        double nbits = 12.0;
        bool unityGain = false;
        bool operator==(const Fields&) const = default;
    };
    const Fields& GetFields() const { return m_fields; }
    double GetKes() const final { return m_fields.kes; }

    CString GetName() override;
    int GetPictureId() override;
    void Serialize(CArchive& ar) override;
    void NotifyInputsChanged() override;
    CString GetPythonBlock(CString folder) override;
    CString GetCCodeBlock() override;
    CString GetReport() override;
    CString GetReportDetails() override;
    int GetHelpId() override;

    std::vector<CString> GetInputNames() override;
    std::vector<double*> GetInputPtrs() override;
    std::vector<double> GetDefaultValues() override;
    std::vector<double*> GetAllValuePtrs() override;
    int GetPictureCount() override;
    std::map<int, CString> GetCheckOptions() override;
    std::vector<int> GetCheckIds() override;
    std::map<int, bool> GetCheckStates() override;

    std::vector<int> GetCurveIds() override;
    Complex EvaluateCurve(int functionId, Complex s) override;

    // The sensor's response: Kes (analog), Kes·Gadc (digital), 1 with unity gain feedback.
    Complex Evaluate(Complex s) final;
    // (2^Nbits − 1)/(Vmax − Vmin): counts per volt of the ADC.
    double GetAdcGain() const;
    // The inverse gain that brings the digital response back to 1.
    double GetKunity() const;
    // Stores the flag, then notifies 22, 24; nothing is recalculated (the response is read live).
    void SetUnityGainFeedback(bool on);

protected:
    void AssignFrom(const CEntity& other) override;

private:
    bool IsDigital() const;

    Fields m_fields;
};
