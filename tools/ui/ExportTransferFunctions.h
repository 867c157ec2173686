#pragma once
// CExportTransferFunctions: the frequency-band export of one analog transfer function of a
// design, chosen from a menu of the curves its elements offer. OK stays disabled until a
// function is chosen, so that no file without a function is written.
#include "tools/ui/EXtfs.h"

#include "platform/ui/Menu.h"

#include <vector>

class CGraphicInterface;

class CExportTransferFunctions : public CFrequencyExportDlg {
    DECLARE_DYNAMIC(CExportTransferFunctions)
public:
    enum { IDD = 402 };
    enum { IDC_FUNCTION = 1793, IDC_SELECT = 2061 };
    static constexpr int kNoFunction = 121;

    CExportTransferFunctions(export_checks::FrequencyBand& band, std::vector<CGraphicInterface*> sources,
                             CWnd* parent = nullptr);
    int GetFunctionId() const { return m_functionId; }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnSelect();
    DECLARE_MESSAGE_MAP()

private:
    std::vector<CGraphicInterface*> m_sources;
    CMenu m_menu;
    int m_functionId = kNoFunction;
};
