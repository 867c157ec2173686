#pragma once
// The classic element classes: a sensor K, a compensator R or a modulator of a classic design is
// stored as a plain element record; to answer through the curve interface it is cloned into the
// class of its type id (see ClassicElements.h), queried and dropped. None of these classes adds
// data of its own.
//
// CCompensatorOld: every compensator kind given by s-domain coefficients (Type 3, Type 2, PI,
// single pole, their unattenuated forms, and any kind not served by a more specific class).
#include "core/GraphicInterface.h"
#include "core/MetaFunci.h"

#include <complex>
#include <vector>

// Catalogue ids of the element curves of the three families.
constexpr int kSensorCurveId = 21;      // "K"
constexpr int kCompensatorCurveId = 22; // "R"
constexpr int kModulatorCurveId = 31;   // "Gmod"

// N(s)/D(s) of the element's own coefficients (third order, highest power first), by Horner's
// rule; an exactly zero denominator gives 0, any other by scaled complex division.
std::complex<double> EvaluateRationalElement(const CMetaFunci& element, std::complex<double> s);

class CCompensatorOld : public CMetaFunci, public CGraphicInterface {
    DECLARE_DYNCREATE(CCompensatorOld)
public:
    CCompensatorOld() = default;
    CCompensatorOld(const CCompensatorOld&) = default;
    CCompensatorOld& operator=(const CCompensatorOld&) = default;
    ~CCompensatorOld() override;

    std::complex<double> Evaluate(double re, double im) const override;
    std::vector<int> GetCurveIds() override;
    // The element's response for curve 22; 0 for any other id.
    Complex EvaluateCurve(int functionId, Complex s) override;
};
