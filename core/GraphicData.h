#pragma once
// CGraphicData: one graph of a graph set: its id, titles, axis texts and its curves, in the order
// they were added. Copying a graph copies every curve.
#include "core/FunctionData.h"
#include "platform/base/String.h"

#include <vector>

class CGraphicData {
public:
    // The graph id of a graph record that has no graph kind yet.
    static constexpr int kNoGraphic = 43;

    CGraphicData() = default;
    CGraphicData(const CGraphicData&) = default;
    CGraphicData& operator=(const CGraphicData&) = default;
    // Moves keep a growing list of them from copying every point.
    CGraphicData(CGraphicData&&) noexcept = default;
    CGraphicData& operator=(CGraphicData&&) noexcept = default;
    virtual ~CGraphicData();

    std::vector<CFunctionData> m_functions;
    // 0 Bode magnitude, 1 Bode phase, 2 to 36 waveform graphs, 37 to 42 the other graph kinds.
    int m_graphicId = kNoGraphic;
    CString m_title;
    CString m_xLabel;
    CString m_xUnits;
    bool m_logX = false;
    CString m_yLabel;
    CString m_yUnits;
    // Handed unchanged to the plot that shows the graph (the number of trailing curves that the
    // cursor read-out leaves out).
    int m_attribute = 0;
    bool m_shown = true;
};
