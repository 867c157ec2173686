#pragma once
// CDPoint: a marked point of a graph, and CDPointLst, the graph's list of them.
#include "libs/orvand/DecorationList.h"
#include "platform/base/Types.h"

class CDPoint : public CObject {
    DECLARE_SERIAL(CDPoint)
public:
    CDPoint() = default;
    CDPoint(const CDPoint&) = default;
    CDPoint& operator=(const CDPoint&) = default;
    ~CDPoint() override = default;
    void ResetContent() { *this = CDPoint(); }
    void Serialize(CArchive& ar) override;

    static constexpr unsigned kRecordBytes = 8 + 8 + 4 + 4;

    double m_x = 0;
    double m_y = 0;
    COLORREF m_color = 0x0000FF; // red
    int m_style = 0;             // 0 one pixel, 1 a 3 x 3 square, 2 a plus sign, other: not drawn
};

class CDPointLst : public DecorationList<CDPoint> {
    DECLARE_SERIAL(CDPointLst)
public:
    CDPoint* getDPointPtr(int i) { return at(i); }
    const CDPoint* getDPointPtr(int i) const { return at(i); }
    void AddDPoint(double x, double y, COLORREF color, int style);
};
