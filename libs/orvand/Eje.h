#pragma once
// CEje: one axis of a graph. It carries the title drawn beside the axis, the logarithmic flag and
// the axis length in logical units, fixed or following the window's client area. The integer
// minimum, maximum and division counts are stored and copied only: the scale that drawing and
// coordinate conversion use is the graph's own (CGrafi).
#include "platform/base/Archive.h"
#include "platform/base/Object.h"
#include "platform/base/String.h"

class CEje : public CObject {
    DECLARE_SERIAL(CEje)
public:
    CEje();
    CEje(const CEje& other);
    CEje& operator=(const CEje& other);
    ~CEje() override;

    // Back to the defaults, except that the size becomes -1: the caller sets it again.
    void ResetContent();

    int IsLog() const { return m_log; }
    void SetLog(int log) { m_log = log; }
    int getMin() const { return m_min; }
    void setMin(int v) { m_min = v; }
    int getMax() const { return m_max; }
    void setMax(int v) { m_max = v; }
    int getDivMayor() const { return m_divMayor; }
    void setDivMayor(int v) { m_divMayor = v; }
    int getDivMenor() const { return m_divMenor; }
    void setDivMenor(int v) { m_divMenor = v; }

    // The fixed size, or with auto-size on the larger of the minimum size and
    // (client extent - margin sum); on a tie the minimum size.
    int getSize() const;
    void setSize(int size) { m_size = size; }
    CString getTitle() const { return m_title; }
    void setTitle(const CString& title) { m_title = title; }

    void Serialize(CArchive& ar) override;

    // Smallest stored record: an empty title and ten ints.
    static constexpr unsigned kMinRecordBytes = 1 + 10 * 4;

    CString m_title;
    int m_log;        // nonzero: logarithmic, the graph's scale on it is in decade exponents
    int m_min;        // stored only
    int m_max;        // stored only
    int m_divMayor;   // stored only
    int m_divMenor;   // stored only
    int m_size;       // fixed length in logical units, used while auto-size is off
    int m_autoSize;   // nonzero: the length follows the client area
    // The last four are written by the owning graph (its margins, minimum client size and
    // client size), not through the axis' own interface.
    int m_marginSum;    // the two graph margins along this axis, added
    int m_minSize;      // smallest length while auto-size is on
    int m_clientExtent; // width (X axis) or height (Y axis) of the client area
};
