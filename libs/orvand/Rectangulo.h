#pragma once
// CRectangulo: a filled rectangle of a graph, and CRectanguloLst, the graph's list of them. The
// corners are given in data units; the graph computes the logical corners that drawing uses
// (CGrafi::CalculaLogiCoordOfRect).
#include "libs/orvand/DecorationList.h"
#include "platform/base/Types.h"

class CRectangulo : public CObject {
    DECLARE_SERIAL(CRectangulo)
public:
    CRectangulo() = default;
    CRectangulo(const CRectangulo&) = default;
    CRectangulo& operator=(const CRectangulo&) = default;
    ~CRectangulo() override = default;
    void ResetContent() { *this = CRectangulo(); }
    void Serialize(CArchive& ar) override;

    static constexpr unsigned kRecordBytes = 4 * 8 + 4 * 4 + 4 + 4;

    double m_y1 = 0, m_y2 = 0; // Y values of the first and second corner
    double m_x1 = 0, m_x2 = 0; // X values
    int m_lx1 = 0, m_ly1 = 0, m_lx2 = 0, m_ly2 = 0; // logical corners
    COLORREF m_fillColor = 0xFFFFFF;
    COLORREF m_borderColor = 0;
};

class CRectanguloLst : public DecorationList<CRectangulo> {
    DECLARE_SERIAL(CRectanguloLst)
public:
    CRectangulo* getRectanguloPtr(int i) { return at(i); }
    const CRectangulo* getRectanguloPtr(int i) const { return at(i); }
    // Both Y values first, in member order; the logical corners of the new element are 0.
    void AddRectangulo(double y1, double y2, double x1, double x2, COLORREF fill, COLORREF border);
    void AddRectangulo(double y1, double y2, double x1, double x2, COLORREF color);
    // n >= 1: n default rectangles replace the list. n < 1: nothing changes.
    void AllocRectangulos(int n);
};
