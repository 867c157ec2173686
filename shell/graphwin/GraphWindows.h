#pragma once
// The plain converter graph windows: the step responses, the steady-state waveforms (with a
// popup that picks which graphs are shown) and the Nyquist diagram. They draw whatever graph set
// their opener placed in m_set; stacking, painting and read-outs are the base window's.
#include "shell/graphwin/ConverterGraphicsDlg.h"

#include "platform/ui/Menu.h"

class CTransientsDlg : public CConverterGraphicsDlg {
    DECLARE_DYNAMIC(CTransientsDlg)
public:
    enum { IDD = 340 };
    CTransientsDlg();
    ~CTransientsDlg() override;

    // No opener turns the optional curve toolbar on; the window then draws from the base's
    // area top.
    bool m_hasToolbar = false;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()
};

class CNyquistDiagramDlg : public CConverterGraphicsDlg {
    DECLARE_DYNAMIC(CNyquistDiagramDlg)
public:
    enum { IDD = 340 };
    CNyquistDiagramDlg();
    ~CNyquistDiagramDlg() override;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()
};

class CWaveformsDlg : public CConverterGraphicsDlg {
    DECLARE_DYNAMIC(CWaveformsDlg)
public:
    enum { IDD = 337, IDC_SELECT_GRAPHICS = 2028 };
    enum { kSelectAll = 500, kUnselectAll = 501 };
    enum { kDefaultWidth = 470, kDefaultHeight = 400 };

    CWaveformsDlg();
    ~CWaveformsDlg() override;

    // After the rectangle: one byte per graph of the set, 1 when its popup item is checked. No
    // count is stored; the reader expects the same graphs and refreshes once they are read.
    void Serialize(CArchive& ar) override;
    // Keeps the position; 25 % wider and 50 % higher than the default size.
    void InitLayout() override;
    // Also hands the rectangle to the owning document, which keeps it with the design.
    void SaveWindowRect() override;
    int GetAreaTop() override;
    // Carries the user's graph choice over to the new set by graph id, then redraws.
    void RefreshGraphs() override;
    void OnGraphRightClick(int x, int y) override;

    // The graph-selection popup: "Select All", "Unselect All", a separator, then one item per
    // graph (command id = graph id, checked = shown).
    const CMenu& GetGraphMenu() const { return m_graphMenu; }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnClose();
    afx_msg void OnSelectGraphics();
    DECLARE_MESSAGE_MAP()

private:
    // Whether graph g of the set is checked in the popup (before the popup exists: shown).
    bool IsChecked(int g) const;
    void ApplyMenuToGraphs();
    void RebuildGraphMenu();

    CMenu m_graphMenu;
    bool m_menuReady = false;
};
