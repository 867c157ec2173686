#pragma once
// CFunctionData: one curve of a graph set: its function id, name, style, sampled points and
// display flags. A plain value: copying a curve copies its name and both vectors.
#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <vector>

class CFunctionData {
public:
    // The function id of a curve that has no function yet.
    static constexpr int kNoFunction = 121;

    CFunctionData() = default;
    CFunctionData(const CFunctionData&) = default;
    CFunctionData& operator=(const CFunctionData&) = default;
    // Moves keep a growing list of them from copying every point.
    CFunctionData(CFunctionData&&) noexcept = default;
    CFunctionData& operator=(CFunctionData&&) noexcept = default;
    virtual ~CFunctionData();

    int m_functionId = kNoFunction; // key of the transfer-function catalogue (or a preset id)
    CString m_name;                 // shown in titles and legends
    COLORREF m_color = 0;
    int m_tipoGraf = 0;             // curve style code of the graph library
    std::vector<double> m_x;        // frequency in Hz or time in s
    std::vector<double> m_y;        // dB, degrees or the waveform's unit
    bool m_visible = true;
    bool m_catalogFlag = false;     // copy of the catalogue flag of the function id
    // A range stored by the producer; the magnitude-against-phase graph uses it as its y limits.
    double m_rangeMin = 0.0;
    double m_rangeMax = 0.0;
    bool m_enabled = true;          // false: the element cannot deliver it; hidden, button greyed
    // 0 no shading; 1 fill between the curve and the top of the plot; 2 to the bottom.
    int m_shade = 0;
    COLORREF m_shadeColor = 0;
    bool m_hasVertLine = false;     // a vertical marker line goes with the curve
    double m_vertLine = 0.0;        // its x
};
