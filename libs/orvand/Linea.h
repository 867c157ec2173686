#pragma once
// CLinea: a marker line across the whole plot area with its pen and label, and CLineaLst, the
// graph's list of them.
#include "libs/orvand/DecorationList.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CLinea : public CObject {
    DECLARE_SERIAL(CLinea)
public:
    // Label options: 1 text "=" value, 2 text, 3 value, near the bottom end of a vertical line or
    // the left end of a horizontal one; 11, 12, 13 the same near the top or the right end. Any
    // other value: no label. The value is the position in engineering form.
    enum { kLabelNone = 0, kLabelTextValue = 1, kLabelText = 2, kLabelValue = 3,
           kLabelTextValueEnd = 11, kLabelTextEnd = 12, kLabelValueEnd = 13 };

    CLinea() = default;
    CLinea(const CLinea&) = default;
    CLinea& operator=(const CLinea&) = default;
    ~CLinea() override = default;
    void ResetContent() { *this = CLinea(); }
    void Serialize(CArchive& ar) override;

    static constexpr unsigned kRecordBytes = 8 + 4 + 4 + 4 + 4 + 1 + 4 + 4;

    double m_pos = 0;            // Y of a horizontal line, X of a vertical one
    int m_orient = 0;            // 0 horizontal, 1 vertical, other: not drawn
    COLORREF m_color = 0xFF0000; // blue
    int m_penStyle = 0;          // Windows pen style: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot
    int m_penWidth = 1;
    CString m_text;
    int m_labelOption = kLabelNone;
    COLORREF m_labelColor = 0xF0FFF0; // label background
};

class CLineaLst : public DecorationList<CLinea> {
    DECLARE_SERIAL(CLineaLst)
public:
    CLinea* getLineaPtr(int i) { return at(i); }
    const CLinea* getLineaPtr(int i) const { return at(i); }
    void AddLinea(double pos, int orient, COLORREF color, int penStyle, int penWidth, CString text,
                  int labelOption, COLORREF labelColor);
};
