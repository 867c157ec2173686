// The element builders of CMetaFunci: kinds and continuous functions of sensors, simple elements
// and analog compensators.
#include "core/MetaFunci.h"

#include "core/CccValues.h"
#include "core/NumericHelpers.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Row k of the polynomial table holds the coefficient of s^(4 − j) at j.
void setNumerator(double (&row)[CMetaFunci::kPolyLength], double n3, double n2, double n1, double n0)
{
    row[1] = n3;
    row[2] = n2;
    row[3] = n1;
    row[4] = n0;
}

} // namespace

int CMetaFunci::SetParameters(int type, double value, int count, const double* p)
{
    if (count > 0 && p == nullptr) return 0;
    double(&num)[kPolyLength] = m_poly[2];
    double(&den)[kPolyLength] = m_poly[3];
    const auto constantGain = [&](double g) {
        setNumerator(num, 0, 0, 0, g);
        setNumerator(den, 0, 0, 0, 1);
    };
    switch (type) {
    case 1:
        if (count != 6) return 0;
        setNumerator(num, 0, p[0], p[1], p[2]);
        setNumerator(den, 0, p[3], p[4], p[5]);
        m_Fsw = value;
        break;
    case 18:
        if (count != 3) return 0;
        constantGain(p[0]);
        m_aux = p[1];
        m_Jn[1] = p[2];
        m_sensorGain = p[0];
        m_sensorTau = 0;
        break;
    case 19:
        if (count != 2) return 0;
        setNumerator(num, 0, 0, 0, p[0]);
        setNumerator(den, 0, 0, 0, p[1]);
        m_sensorGain = p[0];
        m_sensorTau = 0;
        break;
    case 20:
        if (count != 1 && count != 2) return 0;
        constantGain(p[0]);
        m_sensorGain = p[0];
        m_sensorTau = 0;
        if (count == 2) m_aux = p[1];
        break;
    case 21: {
        // A Hall sensor's pole sits at its bandwidth p1; without one there is no pole.
        if ((count != 2 && count != 3) || p[1] == 0) return 0;
        const double tau = 1 / (2 * kPi * p[1]);
        constantGain(p[0]);
        den[3] = tau;
        m_sensorGain = p[0];
        m_sensorTau = tau;
        if (count == 3) m_aux = p[2];
        break;
    }
    case 23:
        if (count != 6) return 0;
        constantGain(p[2]);
        break;
    case 50: {
        // An isolated sensor with a zero bandwidth would get an infinite time constant: refused
        // like the Hall sensor.
        if (count != 3 || p[2] == 0) return 0;
        const double tau = 1 / (2 * kPi * p[2]);
        constantGain(p[0]);
        den[3] = tau;
        m_aux = p[1];
        m_sensorBandwidth = p[2];
        m_sensorGain = p[0];
        m_sensorTau = tau;
        break;
    }
    case CDigitalCompAlgor::kPIDigital:
    case CDigitalCompAlgor::kPIDDigital: {
        if (count != 13) return 0;
        for (int i = 0; i < 13; ++i) m_digitalParams[i] = p[i];
        CDigitalCompAlgor& c = m_digitalComp;
        c.m_compType = type;
        c.Nsteps = p[0];
        c.tsync = p[1];
        c.Gmod = p[2];
        c.tdelay = p[3];
        c.Vmin = p[4];
        c.Vmax = p[5];
        c.Nbits = p[6];
        c.Fsamp = p[7];
        c.Vref_Digital = p[8];
        c.X = p[9];
        c.Y = p[10];
        c.m_dpwmType = TruncToInt32(p[11]);
        c.m_coefFormat = TruncToInt32(p[12]);
        break;
    }
    case 70:
    case 73:
        if (count != 1) return 0;
        constantGain(p[0]);
        m_sensorGain = p[0];
        break;
    case 72:
        if (count != 2) return 0;
        m_Mn[6] = p[0];
        m_Mn[8] = p[1];
        constantGain(p[0]);
        break;
    default:
        break;
    }
    m_type = type;
    return 1;
}

void CMetaFunci::SetRegulatorCoefs(double n2, double n1, double n0, double d2, double d1, double d0, int type)
{
    Clear();
    setNumerator(m_poly[2], 0, n2, n1, n0);
    setNumerator(m_poly[3], 0, d2, d1, d0);
    m_type = type;
}

int CMetaFunci::SetRegulatorFromComponents(double x1, double x2, double x3, double x4, double x5,
                                           double x6, int type, int digital, double td, double fs,
                                           int bits, double K4, double prewarp, double K1, double K2,
                                           double K3, double K5, double K6, double aux, bool X3)
{
    // Equation compensators are defined by their text, not by components.
    if (m_type == 86 || m_type == 87) return 1;
    if (x3 == 0 && m_type != 39) return 0;
    Clear();
    m_td = td;
    m_K4 = K4;
    m_K1 = K1;
    m_K2 = K2;
    m_K3 = K3;
    m_bits = bits;
    m_K5 = K5;
    m_X3 = X3;
    m_K6 = K6;
    m_R11 = x3;
    m_digital = digital;
    m_fs = fs;
    m_type = type;
    m_aux = aux;

    const double w = x2 * x5; // R2·C2, or Kp·Ti
    const double A = x5 + x6; // C2 + C3
    double(&num)[kPolyLength] = m_poly[2];
    double(&den)[kPolyLength] = m_poly[3];
    switch (type) {
    case 4: case 35: // Type 3
        setNumerator(num, 0, (x1 + x3) * x4 * w, (x1 + x3) * x4 + w, 1);
        setNumerator(den, x1 * x2 * x3 * x4 * x5 * x6, x2 * x3 * x5 * x6 + x1 * x3 * x4 * A, A * x3, 0);
        break;
    case 17: case 34: // Type 2
        setNumerator(num, 0, 0, w, 1);
        setNumerator(den, 0, x2 * x3 * x5 * x6, A * x3, 0);
        break;
    case 30: case 36: // PI analog
        setNumerator(num, 0, 0, w, 1);
        setNumerator(den, 0, 0, x3 * x5, 0);
        break;
    case 31: case 37: // single pole
        setNumerator(num, 0, 0, 0, x2);
        setNumerator(den, 0, 0, x2 * x3 * x6, x3);
        break;
    case 39: // PI from Kp and Ti
        setNumerator(num, 0, 0, w, x2);
        setNumerator(den, 0, 0, x5, 0);
        break;
    default:
        break;
    }
    // A discretisation that fails leaves no partly written coefficients behind.
    if (digital != 0) CalDigitalCoefs(prewarp);
    return 1;
}

int CMetaFunci::SetRegulatorFromFrequencies(double fi, double fz1, double fz2, double fp1, double fp2, int type)
{
    const double wi = 2 * kPi * fi;
    const double wz1 = 2 * kPi * fz1;
    double(&num)[kPolyLength] = m_poly[2];
    double(&den)[kPolyLength] = m_poly[3];
    if (type == 4 || type == 35) {
        if (fz1 == 0 || fz2 == 0 || fp1 == 0 || fp2 == 0) return 0;
        // The Type 3 is built anew from its frequencies; what the person set beside them (R11,
        // the components setter's settings, a modulator of their own and the digital
        // implementation) stays, as it does when the Type 3 is built from its components.
        const CMetaFunci kept = *this;
        Clear();
        m_R11 = kept.m_R11;
        m_K1 = kept.m_K1;
        m_K2 = kept.m_K2;
        m_K3 = kept.m_K3;
        m_K4 = kept.m_K4;
        m_K5 = kept.m_K5;
        m_K6 = kept.m_K6;
        m_aux = kept.m_aux;
        m_X3 = kept.m_X3;
        m_digital = kept.m_digital;
        m_fs = kept.m_fs;
        m_bits = kept.m_bits;
        m_td = kept.m_td;
        m_type = type;
        const double g = fp1 * fp1 * fp2 * fp2 * wi / (fz1 * fz1 * fz2 * fz2);
        const double a = wz1 * fz2;
        setNumerator(num, 0, g * fz1 * fz2, g * a * (fz1 + fz2), a * a * g);
        const double b = 2 * kPi * fp1 * fp2;
        setNumerator(den, fp1 * fp2, (fp1 + fp2) * b, b * b, 0);
    } else if (type == 17 || type == 34) {
        // The Type 2 keeps every other field of the element, its type id included.
        setNumerator(num, 0, 0, wi * fp1, fi * 4 * kPi * kPi * fp1 * fz1);
        setNumerator(den, 0, fz1, wz1 * fp1, 0);
    } else {
        return 0;
    }
    const double n0 = num[4];
    if (n0 != 0) {
        for (int j = 1; j < kPolyLength; ++j) {
            num[j] /= n0;
            den[j] /= n0;
        }
    }
    return 1;
}

void CMetaFunci::UpdateRegulator(const CccValues& c, double prewarp)
{
    switch (m_type) {
    case 4: case 17: case 30: case 31: case 34: case 35: case 36: case 37: case 39:
        SetRegulatorFromComponents(c.R1, c.R2, m_R11, c.C1, c.C2, c.C3, m_type, m_digital, m_td, m_fs,
                                   m_bits, m_K4, prewarp, m_K1, m_K2, m_K3, m_K5, m_K6, m_aux, m_X3);
        break;
    default:
        break;
    }
}

int CMetaFunci::SetPlantParameter(double, double) { return 0; }
