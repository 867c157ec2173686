#pragma once
// CFunci: one plotted series of a graph: a name, n points with x and y, the log10 copies for
// logarithmic axes, two integer attributes per point (read by the cuts plot), the bounds of the
// data, a colour and a plot type that selects how the series is drawn.
//
// Series are loaded far more often than drawn, and most axes are linear: the log copies of X and
// of Y, their availability and their bounds are worked out when first asked for (getlx, getly,
// isLogXavailable, isLogYavailable, getCotasLog, getCotasLogX, storing, the bounds), the same
// values a load would have given.
#include "platform/base/Archive.h"
#include "platform/base/Object.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <vector>

class CFunci : public CObject {
    DECLARE_SERIAL(CFunci)
public:
    // Plot types. The line types draw connected segments with a Windows pen style and width.
    enum {
        kPoints = 10,        // separate points, one pixel each
        kSquares = 11,       // separate small squares
        kLine = 20,          // solid, width 1 (the default)
        kLine2 = 21,         // solid, width 2
        kLineDotted = 22,    // dotted, width 1
        kBars = 40,          // vertical bars from the X axis
        kCuts = 50,          // marks and segments chosen per point by the two attributes
        kLineWidth1 = 51,    // 51..59: solid, width type - 50
        kLineWidth9 = 59,
        kLineDot = 60,
        kLineDash = 61,
        kLineDashDot = 62,
        kLineDashDotDot = 63, // any other type: the series is not drawn
    };

    CFunci();
    // Copies everything but the flat flag: a copy starts with -1.
    CFunci(const CFunci& other);
    // Copies everything but the flat flag, which keeps this series' value.
    CFunci& operator=(const CFunci& other);
    // Moves keep every member, the flat flag included (containers move series around).
    CFunci(CFunci&& other) noexcept;
    CFunci& operator=(CFunci&& other) noexcept;
    ~CFunci() override;

    // Releases the points and restores the defaults; the flat flag keeps its value.
    void ResetContent();
    // n <= 0: 0, nothing changes. Else n points, all zero, and 1; bounds are left as they were.
    int AllocNumPoints(int n);
    // Copies n points, computes the log copies and their availability, then the bounds with
    // widening (CalculaCotasConMargen). 0 when n < 1 (the series is unchanged), else 1.
    int LoadFunci(int n, const double* x, const double* y);
    int LoadFunciConAtrib(int n, const double* x, const double* y, const int* atribC, const int* atribF);

    // Plain bounds of the points; the flat flag is untouched. 0 when there are no points.
    int CalculaCotas();
    // Bounds widened when empty, the flat flag, and the log bounds rounded out to whole decades.
    int CalculaCotasConMargen();

    void getCotas(double* xMax, double* xMin, double* yMax, double* yMin, int* flat) const;
    void getCotasLog(double* xMax, double* xMin, double* yMax, double* yMin, int* flat) const;
    // The X log bounds alone.
    void getCotasLogX(double* xMax, double* xMin) const;

    // Value i; 0 for an index outside 0..n-1.
    double getx(int i) const { return valid(i) ? m_x[static_cast<size_t>(i)] : 0.0; }
    double gety(int i) const { return valid(i) ? m_y[static_cast<size_t>(i)] : 0.0; }
    double getlx(int i) const { return valid(i) ? logsX().values[static_cast<size_t>(i)] : 0.0; }
    double getly(int i) const { return valid(i) ? logsY().values[static_cast<size_t>(i)] : 0.0; }
    int getAtribC(int i) const { return valid(i) ? m_atribC[static_cast<size_t>(i)] : 0; }
    int getAtribF(int i) const { return valid(i) ? m_atribF[static_cast<size_t>(i)] : 0; }
    // The contiguous x and y values; null while the series has no points.
    double* getXptr() { return m_x.empty() ? nullptr : m_x.data(); }
    double* getYptr() { return m_y.empty() ? nullptr : m_y.data(); }
    const double* getXptr() const { return m_x.empty() ? nullptr : m_x.data(); }
    const double* getYptr() const { return m_y.empty() ? nullptr : m_y.data(); }
    int getnNumPoints() const { return static_cast<int>(m_x.size()); }

    // 0: every value is positive; 1: some are; 2: none is (or no points).
    int isLogXavailable() const { return logsX().avail; }
    int isLogYavailable() const { return logsY().avail; }

    // The colour with the lightness percentage applied channel by channel when it is not 0.
    COLORREF getColor() const;
    void setColor(COLORREF color) { m_color = color; }
    // One channel changed by the series' lightness percentage (as CGrafi::CambiaColor).
    unsigned char CambiaColor(unsigned char c) const;
    int getTipoGraf() const { return m_tipoGraf; }
    void setTipoGraf(int type) { m_tipoGraf = type; }
    CString getName() const { return m_name; }
    void setName(const CString& name) { m_name = name; }

    void Serialize(CArchive& ar) override;

    // Smallest stored record: empty name, count 0, two availabilities, eight bounds, five
    // trailing ints. And the bytes of each stored point.
    static constexpr unsigned kMinRecordBytes = 1 + 4 + 2 * 4 + 8 * 8 + 5 * 4;
    static constexpr unsigned kPointRecordBytes = 2 * 8 + 2 * 8 + 2 * 4;

    CString m_name;
    std::vector<double> m_x, m_y;   // the points
    double m_xMax, m_xMin, m_yMax, m_yMin;
    std::vector<int> m_atribC, m_atribF;
    COLORREF m_color;   // 0x00BBGGRR, default blue
    int m_tipoGraf;     // plot type
    int m_lightness;    // percentage: positive darkens, negative lightens; only loading sets it
    int m_shadeMode;    // 0 none, 1 toward the top edge, 2 toward the bottom, other: outline only
    COLORREF m_shadeColor;
    int m_flat;         // 1: y maximum equals y minimum at the last CalculaCotasConMargen; -1 never ran

private:
    bool valid(int i) const { return i >= 0 && i < getnNumPoints(); }
    void copyFrom(const CFunci& other);
    void clearPoints();

    // The log10 copies of one axis' values (0 for a value that is not positive), their
    // availability and their bounds rounded out to whole decades: pending after a load until
    // first asked for.
    struct LogCopy {
        std::vector<double> values;
        double max = 0, min = 0;
        int avail = 2;
        bool pending = false;
    };
    const LogCopy& logsX() const
    {
        if (m_logX.pending) settleLogs(m_logX, m_x, true);
        return m_logX;
    }
    const LogCopy& logsY() const
    {
        if (m_logY.pending) settleLogs(m_logY, m_y, false);
        return m_logY;
    }
    void settleAllLogs() const
    {
        logsX();
        logsY();
    }
    // Works out a pending copy as the load would have: the logarithms (those of X values taken
    // again from the last few X value sets), then the bounds, rounded out.
    static void settleLogs(LogCopy& copy, const std::vector<double>& v, bool keptSets);
    // The log bounds of a copy from its values, rounded out to whole decades.
    static void logBounds(LogCopy& copy, const std::vector<double>& v);
    // The bounds with widening (the log bounds are left to logBounds).
    void cotasConMargen();

    mutable LogCopy m_logX, m_logY;
};

// One colour channel changed by a lightness percentage p: p > 0 moves toward black by p percent,
// p <= 0 toward white. Shared by the series and the graph.
unsigned char OrvandLightnessChannel(unsigned char c, int percentage);
