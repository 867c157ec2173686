#pragma once
// CFunS: H(s) = (b0 + b1·s + b2·s² + b3·s³) / (a0 + a1·s + a2·s² + a3·s³), the rational function
// of at most third order in which every closed-form small-signal model is held.
#include "core/ComplexDivision.h"
#include "core/RationalStep.h"
#include "platform/base/Archive.h"
#include "platform/base/Object.h"

#include <cmath>
#include <complex>

class CFunS : public CObject {
    DECLARE_SERIAL(CFunS)
public:
    CFunS();
    ~CFunS() override;
    CFunS(const CFunS& other);
    // Copies the eight coefficients; the keep-zero-denominator flag is not copied.
    CFunS& operator=(const CFunS& other);

    // Stores the coefficients (ascending powers). An all-zero denominator turns the function
    // into 0 / 1, unless m_keepZeroDenominator is set: then it is kept and the result is 0.
    int SetCoefs(double b0, double b1, double b2, double b3, double a0, double a1, double a2, double a3);

    // H(s) at s = re + j·im. A denominator that is exactly 0 at s gives 0, not infinity.
    std::complex<double> getValue(double re, double im) const;
    // getValue(0, w[i]) for the n angular frequencies w, into out: a whole sweep in one pass.
    void getValuesOnAxis(const double* w, int n, std::complex<double>* out) const;

    bool IsNumZero() const;
    // The function as numerator and denominator polynomials; false (they are not to be used) for
    // an all-zero denominator, with which getValue answers 0 everywhere.
    bool GetRatio(dv::Polynomial& num, dv::Polynomial& den) const;

    // 64 bytes: b0..b3 then a0..a3, doubles. The flag is not part of the record.
    void Serialize(CArchive& ar) override;

    // When true, SetCoefs leaves an all-zero denominator as it is. Nothing in the program sets it.
    bool m_keepZeroDenominator = false;
    double b0 = 0, b1 = 0, b2 = 0, b3 = 0;
    double a0 = 1, a1 = 0, a2 = 0, a3 = 0;

private:
    // The eight coefficients by value: a sweep holds them in locals, where a store into its output
    // cannot alias them.
    struct Coefs {
        double b0, b1, b2, b3, a0, a1, a2, a3;
    };
    Coefs coefs() const { return {b0, b1, b2, b3, a0, a1, a2, a3}; }
    // H(j·w) for w finite and not 0 in real arithmetic, into v: j·w, −w², −j·w³ take the same
    // products and sums as the complex form but for those with a zero factor, so the values agree.
    // A part that comes out exactly zero may differ in sign: false then, and the complex form
    // answers. A constant numerator b0 ≠ 0 is (b0, +0) in both.
    [[gnu::always_inline]] static bool atImaginary(const Coefs& c, double w, std::complex<double>& v)
    {
        using C = std::complex<double>;
        const double w2 = w * w;
        const double w3 = w2 * w;
        const C d(c.a0 - c.a2 * w2, c.a1 * w - c.a3 * w3);
        const bool constantNumerator = c.b1 == 0 && c.b2 == 0 && c.b3 == 0 && c.b0 != 0;
        const C n = constantNumerator ? C(c.b0, 0.0) : C(c.b0 - c.b2 * w2, c.b1 * w - c.b3 * w3);
        if (!(d.real() != 0 && d.imag() != 0 && n.real() != 0 && (n.imag() != 0 || constantNumerator))) return false;
        v = dv::DivideScaled(n, d);
        return true;
    }
};
