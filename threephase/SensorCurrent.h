#pragma once
// CSensorCurrent: the current sensor, block type 3. The measuring chain of the current loop, the
// sampling and update techniques of the digital controller (which set the loop's delay and the
// compensators' sampling periods), and the transducer's offset, which is reported only.
#include "threephase/SensorBlock.h"

class CSensorCurrent : public CSensorBlock, public CUpdateTechniqueRole {
public:
    enum Modulating { kSingleUpdate = 0, kDoubleUpdate = 1, kMultisamplingUpdate = 2 };

    explicit CSensorCurrent(CConverter* owner);

    int GetModulatingTechnique() const { return m_modulating; }
    double GetVoffset() const { return m_voffset; }
    bool IsSingleUpdate() const final { return m_modulating == kSingleUpdate; }
    bool IsDoubleUpdate() const final { return m_modulating == kDoubleUpdate; }
    // Stores it, then notifies {14, 21}.
    void SetModulatingTechnique(int value);

    void ChooseSamplingTechnique(int value) override;
    // The entries of the dialog's update list now; the list position is the technique code.
    std::vector<CString> GetModulatingChoices() const;

    // One and a half update periods of the digital loop (0 in an analog design), at a given
    // switching period and at the design's: the loop's lag as a time. The current-loop model takes
    // the sampled path from the update period itself.
    double GetDelayAt(double Ts) const;
    double GetDelay() final;
    // The update period of the digital loop: the switching period Ts with single update, Ts/2 with
    // double update, Ts/Ns with multisampling (0 in an analog design).
    double GetUpdatePeriodAt(double Ts) const;
    double GetUpdatePeriod() final;

    CString GetName() override;
    void Serialize(CArchive& ar) override;
    CString GetPythonBlock(CString folder) override;
    CString GetCCodeBlock() override;
    CString GetReport() override;
    int GetHelpId() override;

    std::map<int, ComboOption> GetComboOptions() override;
    std::vector<int> GetComboIds() override;
    std::map<int, int> GetComboSelections() override;

protected:
    void AssignFrom(const CEntity& other) override;
    bool IsSingleUpdateForChain() override { return IsSingleUpdate(); }
    void AddOwnRows(std::vector<Row>& rows) override;
    CString ReportTechniqueLines() override;
    CString ReportOwnValueLines() override;

private:
    int m_modulating = kSingleUpdate;
    double m_voffset = 0.0;
};
