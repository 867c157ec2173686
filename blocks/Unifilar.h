#pragma once
// CUnifilar: the single-line diagram, block type 0. It holds the configuration every other block
// depends on (synchronisation, main filter, control scheme, load, EMI-filter structure,
// modulation, analog or digital control) and announces each change with one event. It computes
// nothing and observes no block.
#include "blocks/Entity.h"

class CUnifilar : public CEntity {
public:
    // Option ids of the dialog, and its one check box.
    enum Option { kOptionSynch = 1, kOptionEMI = 2, kOptionMainFilter = 3, kOptionModulator = 4,
                  kOptionControl = 5, kOptionLoad = 6 };
    enum Check { kCheckDigital = 1 };

    // The values of the fields.
    enum Synch { kSynchSRF = 0, kSynchQSG = 1, kSynchNone = 2 };
    enum MainFilter { kFilterL = 0, kFilterLCL = 1, kFilterLCLActive = 2, kFilterLCLPassive = 3 };
    enum Control { kControlAlphaBetaPI = 0, kControlAlphaBetaPR = 1, kControlDq = 2 };
    enum Load { kLoadR = 0, kLoadCPL = 1, kLoadConstantCurrent = 2 };
    enum { kEMINone = 4 };
    enum Modulator { kModulatorPWM = 0, kModulatorSVPWM = 1, kModulatorDPWM1 = 2, kModulatorDPWMMax = 3,
                     kModulatorDPWMMin = 4 };

    explicit CUnifilar(CConverter* owner);

    CString GetName() override;
    int GetPictureId() override;
    void Serialize(CArchive& ar) override;
    CString GetReport() override;
    int GetHelpId() override;

    int GetPictureCount() override;
    std::map<int, ComboOption> GetComboOptions() override;
    std::vector<int> GetComboIds() override;
    std::map<int, int> GetComboSelections() override;
    std::map<int, CString> GetCheckOptions() override;
    std::vector<int> GetCheckIds() override;
    std::map<int, bool> GetCheckStates() override;

    // Each stores the value unchecked, then notifies its one event.
    void SetMainFilter(int value);
    // Leaving dq control also leaves the phase-locked loop (synchronisation none, no event of its
    // own): a PLL exists only with dq control.
    void SetControl(int value);
    void SetSynch(int value);
    void SetLoad(int value);
    void SetEMIStructure(int value);
    void SetModulator(int value);
    void SetDigital(bool value);

    bool IsSynchSRF() const { return m_fields.synch == kSynchSRF; }
    bool IsSynchQSG() const { return m_fields.synch == kSynchQSG; }
    bool IsSynchNone() const { return m_fields.synch == kSynchNone; }
    bool IsFilterL() const { return m_fields.mainFilter == kFilterL; }
    bool IsFilterLCL() const { return m_fields.mainFilter == kFilterLCL; }
    bool IsFilterLCLActive() const { return m_fields.mainFilter == kFilterLCLActive; }
    bool IsFilterLCLPassive() const { return m_fields.mainFilter == kFilterLCLPassive; }
    bool IsAlphaBetaPI() const { return m_fields.control == kControlAlphaBetaPI; }
    bool IsAlphaBetaPR() const { return m_fields.control == kControlAlphaBetaPR; }
    bool IsDqControl() const { return m_fields.control == kControlDq; }
    bool IsLoadR() const { return m_fields.load == kLoadR; }
    bool IsLoadCPL() const { return m_fields.load == kLoadCPL; }
    bool IsEMIStructure1() const { return m_fields.emiStructure == 0; }
    bool IsEMIStructure2() const { return m_fields.emiStructure == 1; }
    bool IsEMIStructure3() const { return m_fields.emiStructure == 2; }
    bool IsEMIStructure4() const { return m_fields.emiStructure == 3; }
    bool IsEMIFilterNone() const { return m_fields.emiStructure == kEMINone; }
    bool IsModulatorPWM() const { return m_fields.modulator == kModulatorPWM; }
    bool IsModulatorSVPWM() const { return m_fields.modulator == kModulatorSVPWM; }
    bool IsModulatorDPWM1() const { return m_fields.modulator == kModulatorDPWM1; }
    bool IsModulatorDPWMMax() const { return m_fields.modulator == kModulatorDPWMMax; }
    bool IsModulatorDPWMMin() const { return m_fields.modulator == kModulatorDPWMMin; }
    bool IsDigital() const { return m_fields.digital; }

    // The plain fields, compared and copied as one.
    struct Fields {
        int synch = kSynchSRF;
        int mainFilter = kFilterL;
        int control = kControlDq;
        int load = kLoadR;
        int emiStructure = kEMINone;
        int modulator = kModulatorPWM;
        bool digital = false;
        bool operator==(const Fields&) const = default;
    };
    const Fields& GetFields() const { return m_fields; }

protected:
    void AssignFrom(const CEntity& other) override;

private:
    Fields m_fields;
};
