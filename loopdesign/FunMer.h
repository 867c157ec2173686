#pragma once
// Merged curves: frequency responses the user brings into a design record for comparison
// (computed from another document, read from a text table or pasted). A design record keeps
// them in a CFunMerLst and stores the list inside its own record.
#include "platform/base/Archive.h"
#include "platform/base/Object.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <memory>
#include <vector>

class CFunMer : public CObject {
    DECLARE_SERIAL(CFunMer)
public:
    // Function types a curve is drawn against.
    enum { kG = 0, kK = 1, kA = 2, kR = 3, kKR = 4, kT = 5, kCL = 6, kRz = 7, kTz = 8, kCLz = 9, kGeneric = 10 };
    static constexpr COLORREF kDefaultColor = 0x800080; // purple

    CFunMer();
    ~CFunMer() override;
    CFunMer(const CFunMer& other);
    CFunMer& operator=(const CFunMer& other);

    // Empties path and comment, type -1, colour 0, no points.
    void ResetContent();

    // Replaces the curve by `count` points copied from the three arrays. Refuses (false, curve
    // unchanged) a type outside 0..10 or a count not above 0.
    bool Set(const CString& path, const CString& comment, int type, COLORREF color, int count,
             const double* frequencies, const double* magnitudes, const double* phases);

    // The value at `index`, or -1.0 outside 0..count-1.
    double GetFrequency(int index) const;
    double GetMagnitude(int index) const;
    double GetPhase(int index) const;

    int GetType() const { return m_type; }
    COLORREF GetColor() const { return m_color; }
    int GetCount() const { return m_count; }
    const CString& GetPath() const { return m_path; }
    const CString& GetComment() const { return m_comment; }
    // The point arrays: empty exactly when the curve has no points.
    const std::vector<double>& Frequencies() const { return m_freq; }
    const std::vector<double>& Magnitudes() const { return m_mag; }
    const std::vector<double>& Phases() const { return m_phase; }

    // Path, comment, type, colour, count, then count triples (Hz, dB, degrees).
    void Serialize(CArchive& ar) override;

private:
    int m_type = kT;
    COLORREF m_color = kDefaultColor;
    int m_count = 0;
    std::vector<double> m_freq;  // Hz
    std::vector<double> m_mag;   // dB
    std::vector<double> m_phase; // degrees
    CString m_path;
    CString m_comment;
};

class CFunMerLst : public CObject {
    DECLARE_SERIAL(CFunMerLst)
public:
    CFunMerLst();
    ~CFunMerLst() override;
    CFunMerLst(const CFunMerLst& other);
    CFunMerLst& operator=(const CFunMerLst& other);

    // Appends a copy of `curve`.
    void AddFunMer(const CFunMer& curve);
    // Removes the curve at `index`, keeping the order of the others; out of range does nothing.
    void DeleteFunMer(int index);
    void ResetContent();
    // The curve at `index`, or null out of range.
    CFunMer* getFunMerPtr(int index);
    const CFunMer* getFunMerPtr(int index) const;
    int GetCount() const { return static_cast<int>(m_curves.size()); }

    // The count, then each curve's record; no class names or schemas. Loading replaces the list.
    void Serialize(CArchive& ar) override;

private:
    std::vector<std::unique_ptr<CFunMer>> m_curves;
};
