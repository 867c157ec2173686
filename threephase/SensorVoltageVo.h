#pragma once
// CSensorVoltageVo: the output-voltage sensor, block type 5. The measuring chain of the voltage
// loop; it has no update technique of its own: its digital filter runs at the current sensor's.
#include "threephase/SensorBlock.h"

class CSensorVoltageVo : public CSensorBlock {
public:
    explicit CSensorVoltageVo(CConverter* owner);

    CString GetName() override;
    void Serialize(CArchive& ar) override;
    CString GetPythonBlock(CString folder) override;
    CString GetCCodeBlock() override;
    CString GetReport() override;
    int GetHelpId() override;

    int GetPictureCount() override;
    std::map<int, ComboOption> GetComboOptions() override;
    std::vector<int> GetComboIds() override;
    std::map<int, int> GetComboSelections() override;

    // The option ids of this block's dialog: the filter list is the second.
    enum { kOptionVoFilter = 2 };

protected:
    bool IsSingleUpdateForChain() override;
    void AddOwnRows(std::vector<Row>&) override {}
    CString ReportTechniqueLines() override { return CString(); }
    CString ReportOwnValueLines() override { return CString(); }
};
