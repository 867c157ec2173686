#pragma once
// CModulator: the modulator block, type 8. The single-line diagram chooses the scheme; the block
// holds the carrier peak that turns the controller's output into a duty cycle (the analog carrier's
// peak voltage Vp or the digital counter's peak Nr), which the current-loop plant takes as the
// modulator gain.
#include "blocks/BlockRoles.h"
#include "blocks/Entity.h"

class CModulator : public CEntity, public CModulatorRole {
public:
    explicit CModulator(CConverter* owner);

    double GetVp() const { return m_Vp; }
    double GetNr() const { return m_Nr; }
    // Nr in a digital design, Vp in an analog one.
    double GetCarrierPeak() final;

    CString GetName() override;
    int GetPictureId() override;
    void Serialize(CArchive& ar) override;
    void NotifyInputsChanged() override;
    // The script block; the zero-sequence schemes copy their template into `folder` (a failed copy
    // raises CFileException).
    CString GetPythonBlock(CString folder) override;
    CString GetCCodeBlock() override;
    CString GetReport() override;
    int GetHelpId() override;

    std::vector<CString> GetInputNames() override;
    std::vector<double*> GetInputPtrs() override;
    std::vector<double> GetDefaultValues() override;
    std::vector<double*> GetAllValuePtrs() override;

    // The zero-sequence template file of the scheme chosen now ("SVPWM.c" ...), empty for PWM.
    CString GetTemplateFileName();

protected:
    void AssignFrom(const CEntity& other) override;

private:
    bool IsDigitalDesign();

    double m_Vp = 10.0;
    double m_Nr = 1024.0;
};
