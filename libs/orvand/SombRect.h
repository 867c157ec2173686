#pragma once
// CSombRect: a shaded band that fills the plot area on one side of a value, and CSombRectLst,
// the graph's list of them.
#include "libs/orvand/DecorationList.h"
#include "platform/base/Types.h"

class CSombRect : public CObject {
    DECLARE_SERIAL(CSombRect)
public:
    CSombRect() = default;
    CSombRect(const CSombRect&) = default;
    CSombRect& operator=(const CSombRect&) = default;
    ~CSombRect() override = default;
    void ResetContent() { *this = CSombRect(); }
    void Serialize(CArchive& ar) override;

    static constexpr unsigned kRecordBytes = 8 + 4 + 4 + 4 + 4;

    double m_value = 0; // where the band begins
    int m_orient = 0;   // 0: a Y value, horizontal band; 1: an X value, vertical band; other: not drawn
    int m_side = 0;     // 0: right of a vertical value or below a horizontal one; 1: left or above
    COLORREF m_color = 0xB4F2FF; // light yellow (255, 242, 180); fill and outline
    int m_spare = 0;    // stored and copied only
};

class CSombRectLst : public DecorationList<CSombRect> {
    DECLARE_SERIAL(CSombRectLst)
public:
    CSombRect* getSombRectPtr(int i) { return at(i); }
    const CSombRect* getSombRectPtr(int i) const { return at(i); }
    void AddSombRect(double value, int orient, int side, COLORREF color, int spare);
};
