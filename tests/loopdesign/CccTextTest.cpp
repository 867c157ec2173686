// The components block of the results report, plain and inner-loop forms, by type.
#include "loopdesign/Ccc.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Components shown as R1 1.2k, R2 33k, C1 1.5n, C2 22n, C3 470p, fz1 150, fz2 250, fp1 70k,
// fp2 90k, fi 20, Rar 8.2k.
Ccc components(int type, int loopKind, double vcc, double rar)
{
    Ccc c;
    c.m_type = type;
    c.m_loopKind = loopKind;
    c.R1 = 1200;
    c.R2 = 33000;
    c.C1 = 1.5e-9;
    c.C2 = 2.2e-8;
    c.C3 = 4.7e-10;
    c.fz1 = 150;
    c.fz2 = 250;
    c.fp1 = 70000;
    c.fp2 = 90000;
    c.fi = 20;
    c.Rar = rar;
    c.Vcc = vcc;
    return c;
}

struct TextCase {
    int type, loopKind;
    double vcc, rar;
    std::string text;
};

const TextCase kCases[] = {
    // Plain form.
    {4, 0, 12, 8200,
     "        R1  (Ohms) = 1.2k\r\n"
     "        R2  (Ohms) = 33k\r\n"
     "        C1  (  F ) = 1.5n\r\n"
     "        C2  (  F ) = 22n\r\n"
     "        C3  (  F ) = 470p\r\n"
     "        fz1 ( Hz ) = 150\r\n"
     "        fz2 ( Hz ) = 250\r\n"
     "        fp1 ( Hz ) = 70k\r\n"
     "        fp2 ( Hz ) = 90k\r\n"
     "        fi  ( Hz ) = 20\r\n"},
    {35, 2, 12, 8200,
     "        Vcc (  V ) = 12\r\n"
     "        R1  (Ohms) = 1.2k\r\n"
     "        R2  (Ohms) = 33k\r\n"
     "        Rar (Ohms) = 8.2k\r\n"
     "        C1  (  F ) = 1.5n\r\n"
     "        C2  (  F ) = 22n\r\n"
     "        C3  (  F ) = 470p\r\n"
     "        fz1 ( Hz ) = 150\r\n"
     "        fz2 ( Hz ) = 250\r\n"
     "        fp1 ( Hz ) = 70k\r\n"
     "        fp2 ( Hz ) = 90k\r\n"
     "        fi  ( Hz ) = 20\r\n"},
    // Type 2 of an outer loop: six lines, one zero and one pole.
    {17, 0, 12, 0,
     "        R2  (Ohms) = 33k\r\n"
     "        C2  (  F ) = 22n\r\n"
     "        C3  (  F ) = 470p\r\n"
     "        fz  ( Hz ) = 150\r\n"
     "        fp  ( Hz ) = 70k\r\n"
     "        fi  ( Hz ) = 20\r\n"},
    // Rar 0 still has its line; Vcc 0 has none.
    {34, 0, 0, 0,
     "        R2  (Ohms) = 33k\r\n"
     "        Rar (Ohms) = 0\r\n"
     "        C2  (  F ) = 22n\r\n"
     "        C3  (  F ) = 470p\r\n"
     "        fz  ( Hz ) = 150\r\n"
     "        fp  ( Hz ) = 70k\r\n"
     "        fi  ( Hz ) = 20\r\n"},
    {30, 0, 12, 8200,
     "        R2  (Ohms) = 33k\r\n"
     "        C2  (  F ) = 22n\r\n"
     "        fz  ( Hz ) = 150\r\n"
     "        fi  ( Hz ) = 20\r\n"},
    {36, 0, 12, 8200,
     "        Vcc (  V ) = 12\r\n"
     "        R2  (Ohms) = 33k\r\n"
     "        Rar (ohms) = 8.2k\r\n"
     "        C2  (  F ) = 22n\r\n"
     "        fz  ( Hz ) = 150\r\n"
     "        fi  ( Hz ) = 20\r\n"},
    {31, 0, 12, 8200,
     "        R2  (Ohms) = 33k\r\n"
     "        C3  (  F ) = 470p\r\n"},
    {37, 0, 0, 0,
     "        R2  (Ohms) = 33k\r\n"
     "        Rar (ohms) = 0\r\n"
     "        C3  (  F ) = 470p\r\n"},
    {39, 0, 12, 8200,
     "        fz  ( Hz ) = 150\r\n"
     "        fi  ( Hz ) = 20\r\n"},
    {86, 0, 12, 8200, "        Compensator 86 isn't considered as yet\r\n"},
    // Inner-loop form.
    {4, 1, 12, 8200,
     "        R1i (Ohms) = 1.2k\r\n"
     "        R2i (Ohms) = 33k\r\n"
     "        C1i (  F ) = 1.5n\r\n"
     "        C2i (  F ) = 22n\r\n"
     "        C3i (  F ) = 470p\r\n"
     "        fz1 ( Hz ) = 150\r\n"
     "        fz2 ( Hz ) = 250\r\n"
     "        fp1 ( Hz ) = 70k\r\n"
     "        fp2 ( Hz ) = 90k\r\n"
     "        fi  ( Hz ) = 20\r\n"},
    {35, 1, 12, 8200,
     "       Vcc  (  V ) = 12\r\n"
     "        R1i (Ohms) = 1.2k\r\n"
     "        R2i (Ohms) = 33k\r\n"
     "        Rari(Ohms) = 8.2k\r\n"
     "        C1i (  F ) = 1.5n\r\n"
     "        C2i (  F ) = 22n\r\n"
     "        C3i (  F ) = 470p\r\n"
     "        fz1 ( Hz ) = 150\r\n"
     "        fz2 ( Hz ) = 250\r\n"
     "        fp1 ( Hz ) = 70k\r\n"
     "        fp2 ( Hz ) = 90k\r\n"
     "        fi  ( Hz ) = 20\r\n"},
    // Type 2 of an inner loop: eight lines, both zeros and both poles.
    {17, 1, 12, 8200,
     "        R2i (Ohms) = 33k\r\n"
     "        C2i (  F ) = 22n\r\n"
     "        C3i (  F ) = 470p\r\n"
     "        fz1 ( Hz ) = 150\r\n"
     "        fz2 ( Hz ) = 250\r\n"
     "        fp1 ( Hz ) = 70k\r\n"
     "        fp2 ( Hz ) = 90k\r\n"
     "        fi  ( Hz ) = 20\r\n"},
    // Rar 0: no Rari line in the inner form.
    {34, 1, 0, 0,
     "        R2i (Ohms) = 33k\r\n"
     "        C2i (  F ) = 22n\r\n"
     "        C3i (  F ) = 470p\r\n"
     "        fz1 ( Hz ) = 150\r\n"
     "        fz2 ( Hz ) = 250\r\n"
     "        fp1 ( Hz ) = 70k\r\n"
     "        fp2 ( Hz ) = 90k\r\n"
     "        fi  ( Hz ) = 20\r\n"},
    {30, 1, 12, 8200,
     "        R2i (Ohms) = 33k\r\n"
     "        C2i (  F ) = 22n\r\n"},
    // The inner unattenuated PI writes its Vcc with a blank before the prefix.
    {36, 1, 0.0125, 0,
     "       Vcc  (  V ) = 12.5 m\r\n"
     "        R2i (Ohms) = 33k\r\n"
     "        Rari(ohms) = 0\r\n"
     "        C2i (  F ) = 22n\r\n"},
    {31, 1, 12, 8200,
     "        R2i (Ohms) = 33k\r\n"
     "        C3i (  F ) = 470p\r\n"},
    {37, 1, 0.0125, 8200,
     "       Vcc  (  V ) = 12.5m\r\n"
     "        R2i (Ohms) = 33k\r\n"
     "        Rari(ohms) = 8.2k\r\n"
     "        C3i (  F ) = 470p\r\n"},
    // A PI by parameters of an inner loop shows nothing.
    {39, 1, 12, 8200, ""},
    {0, 1, 12, 8200, "        Compensator 0 isn't considered as yet\r\n"},
};

TEST(CccText, ByTypeAndLoopKind)
{
    for (const TextCase& c : kCases) {
        const Ccc ccc = components(c.type, c.loopKind, c.vcc, c.rar);
        EXPECT_EQ(ccc.GetComponentsText().str(), c.text) << "type " << c.type << " loop kind " << c.loopKind;
    }
}

} // namespace
