#include "core/FunS.h"

#include "core/ComplexDivision.h"

#include <cmath>

IMPLEMENT_SERIAL(CFunS, CObject, 1)

CFunS::CFunS() = default;

CFunS::~CFunS()
{
    b0 = b1 = b2 = b3 = 0;
    a0 = 1;
    a1 = a2 = a3 = 0;
}

CFunS::CFunS(const CFunS& other) : CObject()
{
    *this = other;
}

CFunS& CFunS::operator=(const CFunS& other)
{
    if (this == &other) return *this;
    b0 = other.b0;
    b1 = other.b1;
    b2 = other.b2;
    b3 = other.b3;
    a0 = other.a0;
    a1 = other.a1;
    a2 = other.a2;
    a3 = other.a3;
    return *this;
}

int CFunS::SetCoefs(double nb0, double nb1, double nb2, double nb3, double na0, double na1, double na2, double na3)
{
    b0 = nb0;
    b1 = nb1;
    b2 = nb2;
    b3 = nb3;
    a0 = na0;
    a1 = na1;
    a2 = na2;
    a3 = na3;
    // `!(x == 0)` so that a NaN coefficient counts as non-zero.
    if (!(a0 == 0) || !(a1 == 0) || !(a2 == 0) || !(a3 == 0)) return 1;
    if (m_keepZeroDenominator) return 0;
    b0 = b1 = b2 = b3 = 0;
    a0 = 1;
    a1 = a2 = a3 = 0;
    return 1;
}

std::complex<double> CFunS::getValue(double re, double im) const
{
    using dv::MulPlain;
    using C = std::complex<double>;
    if (re == 0 && im != 0 && std::isfinite(im)) {
        C v;
        if (atImaginary(coefs(), im, v)) return v;
    }
    const C s(re, im);
    const C s2 = MulPlain(s, s);
    const C s3 = MulPlain(s2, s);
    // Each real coefficient enters as the complex number (coefficient, 0), multiplied in full.
    const C d = ((C(a0, 0) + MulPlain(C(a1, 0), s)) + MulPlain(C(a2, 0), s2)) + MulPlain(C(a3, 0), s3);
    if (d.real() == 0 && d.imag() == 0) return d;
    const C n = ((C(b0, 0) + MulPlain(C(b1, 0), s)) + MulPlain(C(b2, 0), s2)) + MulPlain(C(b3, 0), s3);
    return dv::DivideScaled(n, d);
}

void CFunS::getValuesOnAxis(const double* w, int n, std::complex<double>* out) const
{
    const Coefs c = coefs();
    for (int i = 0; i < n; ++i) {
        std::complex<double> v;
        out[i] = w[i] != 0 && std::isfinite(w[i]) && atImaginary(c, w[i], v) ? v : getValue(0.0, w[i]);
    }
}

bool CFunS::IsNumZero() const
{
    return b0 == 0 && b1 == 0 && b2 == 0 && b3 == 0;
}

bool CFunS::GetRatio(dv::Polynomial& num, dv::Polynomial& den) const
{
    num = dv::Polynomial::Cubic(b0, b1, b2, b3);
    den = dv::Polynomial::Cubic(a0, a1, a2, a3);
    return !den.IsZero();
}

void CFunS::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << b0 << b1 << b2 << b3 << a0 << a1 << a2 << a3;
    } else {
        // Read all eight before assigning, so a truncated record leaves the function unchanged.
        ar.EnsureAvailable(8, sizeof(double));
        double v[8];
        for (double& x : v) ar >> x;
        b0 = v[0];
        b1 = v[1];
        b2 = v[2];
        b3 = v[3];
        a0 = v[4];
        a1 = v[5];
        a2 = v[6];
        a3 = v[7];
    }
}
