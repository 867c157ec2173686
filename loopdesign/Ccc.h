#pragma once
// Ccc: the components of the classic analog compensator of one loop and their calculation. The
// op-amp Type 3 and Type 2 networks (plain, and unattenuated: the sensor's divider built into
// the compensator, with a resistor Rar setting the operating point), the analog PI and the
// single pole. Three design methods (K factor, K plus, manual placement of zeros and poles)
// size the resistors and capacitors from the loop values at the cross frequency; the result is
// the components, the zero, pole and integrator frequencies and the no-solution flag.
//
// Compensator type ids: 4 Type 3, 17 Type 2, 30 PI analog, 31 single pole, 34/35/36/37 the
// unattenuated Type 2, Type 3, PI and single pole, 39 PI by parameters, 86/87 equation.
#include "core/CccValues.h"
#include "platform/base/Archive.h"
#include "platform/base/Object.h"
#include "platform/base/String.h"

class Ccc : public CObject, public CccValues {
    DECLARE_SERIAL(Ccc)
public:
    // Size of the record that Serialize writes (Vcc included).
    static constexpr int kRecordSize = 124;

    Ccc();
    // A new record assigned from the other.
    Ccc(const Ccc& other);
    // Copies every value except the no-solution flag, which stays the target's.
    Ccc& operator=(const Ccc& other);

    // Every value to its new state except Vcc, a user value that survives.
    void ResetContent();

    // int32 type id, int32 loop kind, doubles C1 C2 C3 R1 R2 R11 C23 fz1 fz2 fp1 fp2 fi Rar,
    // int32 no-solution flag, double Vcc (read only from documents of version 3 and later).
    void Serialize(CArchive& ar) override;

    // The three design methods. Each stores the type id and loop kind first and answers 1 on
    // success, 0 on failure. A failed size check shows the size-check message only when
    // showMessages is 1; refusals of a type and the Rar messages are always shown. A is the loop
    // without compensator and K the sensor, both at j·2π·fc.
    // K is the K factor (the integral time Ti for PI types), Kp the PI gain.
    int CalculateK(int showMessages, double Vo, double R11, double Vref, double fc, double PhM,
                   double reA, double imA, double reK, double imK, double K, double Kp, int type,
                   int loopKind);
    int CalculateKplus(int showMessages, double Vo, double R11, double Vref, double fc, double reA,
                       double imA, double reK, double imK, double alfa, double beta, int type,
                       int loopKind);
    int CalculateManual(int showMessages, double Vo, double Vref, double fz1, double fz2, double fp1,
                        double fp2, double fi, double R11, double reK, double imK, int type,
                        int loopKind);

    // Rar for the unattenuated types from Vref, Vo, R11 and Vcc; 0 with a message when the
    // operating point cannot be set.
    int CalculateRar(double Vref, double Vo);

    // The zero, pole and integrator frequencies from the present components (after one of them
    // was changed by hand or by a sweep). The first argument is not used.
    int UpdateFrequencies(int unused, int type);

    // The components block of the results report: the inner-loop form for loop kind 1.
    CString GetComponentsText() const;
    CString GetComponentsTextInner() const;
    CString GetComponentsTextOuter() const;

    // Shows the size-check message when showMessages is 1 and answers 0: what a design point
    // without solution says, for these components and for the directly designed digital
    // compensators alike.
    static int SizeCheckFailed(int showMessages);

    // Size steps of each type. R11 is the given input resistor, absA = |A(j·2π·fc)|.
    int KType3(int showMessages, double R11, double fc, double absA, double K);
    int KType2(int showMessages, double R11, double fc, double absA, double K);
    int KplusType3(int showMessages, double R11, double fc, double absA, double alfa, double beta);
    int KplusType2(int showMessages, double R11, double fc, double absA, double alfa, double beta);
    int ManualType3(int showMessages, double R11, double fz1, double fz2, double fp1, double fp2,
                    double fi, double absK);
    int ManualType2(int showMessages, double R11, double fz1, double fz2, double fp1, double fp2,
                    double fi);
    // The PI is sized in two steps: the unattenuated PI sets Rar between them.
    int KPiComponents(int showMessages, double R11, double Ti, double Kp);
    int KPiFrequencies(int showMessages);
    int KSinglePole(int showMessages, double R11, double fc, double PhM, double reA, double imA);
    // Type 39 keeps its parameters as they are; it never fails.
    int KPiParameters(double Ti, double Kp);
};
