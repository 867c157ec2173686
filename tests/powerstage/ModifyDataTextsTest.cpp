// The "Digital compensator" and "Part list" texts of the "Modify Data" dialog.
#include "powerstage/ModifyDataTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace modify_data;

// Pins the exact strings behind the dialog's texts, down to blanks, line breaks and rounding, by
// comparing them with literals. AppendUnit covers one number with its unit; CoefficientsText and
// PartListText return coloured runs, which Joined glues together for the text comparison, while
// colours are checked run by run because the joined string carries none. ReferenceParts feeds both
// part list tests, one using it as it is and the other blanking the names. In the unit cases the
// last character decides: "22" ends in a digit and gives "22 F", "22u" gives "22uF", and empty
// text gets no blank.
TEST(ModifyDataTexts, UnitsFollowADigitAfterABlankAndAPrefixDirectly)
{
    struct Case {
        const char* text;
        const char* unit;
        const char* expected;
    };
    const Case cases[] = {{"22", "F", "22 F"}, {"22u", "F", "22uF"}, {"15.0002m", "Ohms", "15.0002mOhms"},
                          {"0", "A", "0 A"},   {"", "V", "V"},       {"1e-20", "m^2", "1e-20 m^2"}};
    for (const Case& c : cases) EXPECT_EQ(std::string(AppendUnit(c.text, c.unit)), c.expected);
}

TEST(ModifyDataTexts, Coefficients)
{
    // The list runs from b2 down to b0 and then a3 down to a0. These numbers print without
    // prefixes, so 2.5e-4 becomes 0.00025 rather than 250u, and a zero coefficient still gets its
    // line.
    const TextRuns runs = CoefficientsText({1e-9, 2.5e-4, 1, 3e-15, 4e-10, 1.5e-5, 0});
    // Stops the test here on an empty result, since runs[0] below would read past the end.
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs[0], (TextRun{"COEFFICIENTS\n", RGB(0, 0, 255)}));
    for (size_t i = 1; i < runs.size(); ++i) EXPECT_EQ(runs[i].colour, RGB(0, 0, 0));
    EXPECT_EQ(std::string(Joined(runs)), "COEFFICIENTS\nb2 = 1e-09 s^2\nb1 = 0.00025 s\nb0 = 1\na3 = 3e-15 s^3\n"
                                         "a2 = 4e-10 s^2\na1 = 1.5e-05 s\na0 = 0\n");
}

// The reference buck's parts: C22u63V, 3C90 on E25/13/7 with 14 turns of Litz100x0.1.
PartListValues ReferenceParts()
{
    // Values are in base units, and the prefixes appear only in the text: 0.390625e-6 prints as
    // 390.625nF. The flyback flag is not set here, and the reference list expects no SNUBBER
    // section, so that test relies on the flag's default.
    PartListValues v;
    v.topology = "Buck";
    v.mosfet = "M100Vb";
    v.diode = "D100V10A";
    // capC, capV and capI are the calculated needs; the capCr, capVr, capIr and capESR below
    // belong to the chosen part and print under its name.
    v.capC = 0.390625e-6;
    v.capV = 24;
    v.capI = 0.216506;
    v.capName = "C22u63V";
    v.capParallel = 1;
    v.capCr = 22e-6;
    v.capVr = 63;
    v.capIr = 0.6;
    v.capESR = 0.25;
    v.material = "3C90";
    v.Bsat = 0.38;
    v.Kc = 80000;
    v.alfa = 1.4;
    v.beta = 2.8;
    v.core = "E25/13/7";
    v.turns = 14;
    v.fill = 0.3533;
    v.gap = 108.413e-6;
    v.L = 96e-6;
    v.Ae = 52e-6;
    v.Wa = 61e-6;
    v.le = 57.5e-3;
    // Length over area, 57.5e-3 / 52e-6 = 1105.769..., which the list shows with six significant
    // digits as 1105.77 m^-1.
    v.Cf = 57.5e-3 / 52e-6;
    v.Ve = 52e-6 * 57.5e-3;
    v.lm = 48e-3;
    v.lw = 10e-3;
    v.conductor = "Litz100x0.1";
    v.strands = 100;
    v.D = 0.1e-3;
    v.Dext = 1.4e-3;
    return v;
}

TEST(ModifyDataTexts, PartListOfTheReferenceBuck)
{
    const TextRuns runs = PartListText(ReferenceParts());
    // Label padding differs between sections ("Name   =" against "Name    ="), so it must be
    // copied exactly. Lengths take prefixes, as in 57.5mm, but areas and the volume stay in plain
    // notation, as in 5.2e-05 m^2.
    const std::string expected = "TOPOLOGY\nBuck\n\n"
                                 "MOSFET\nName   = M100Vb\n\n"
                                 "DIODE\nName   = D100V10A\n\n"
                                 "CAPACITOR\n(calculated)\nCr     = 390.625nF\nVr     = 24 V\nIr     = 216.506mA\n"
                                 "(chosen from the warehouse)\nName   = C22u63V\nnp     = 1\nCr_sel = 22uF\n"
                                 "Vr_sel = 63 V\nIr_sel = 600mA\nESR_sel= 250mOhms\n\n"
                                 "INDUCTOR CORE MATERIAL\nName   = 3C90\nBsat   = 380mT\nKc     = 80k\n"
                                 "alpha  = 1.4\nbeta   = 2.8\n\n"
                                 "INDUCTOR CORE GEOMETRY\nName    = E25/13/7\nNv     = 14\nFill   = 353.3m\n"
                                 "G      = 108.413um\nL      = 96uH\nAe     = 5.2e-05 m^2\nWa     = 6.1e-05 m^2\n"
                                 "le     = 57.5mm\nCf     = 1105.77 m^-1\nVe     = 2.99e-06 m^3\nlm     = 48mm\n"
                                 "lw     = 10mm\n\n"
                                 "INDUCTOR CONDUCTOR\nName    = Litz100x0.1\nn_c    = 100\nD      = 100um\n"
                                 "D_ext  = 1.4mm\n\n";
    EXPECT_EQ(std::string(Joined(runs)), expected);
    int headings = 0;
    for (const TextRun& r : runs) {
        const bool heading = r.colour == RGB(0, 0, 255);
        headings += heading;
        if (heading) {
            // An equals sign in a blue run would mean that a value line had been coloured along
            // with its heading.
            EXPECT_TRUE(std::string(r.text).find('=') == std::string::npos) << r.text;
        }
    }
    // One for each capitalised section title; "(calculated)" and "(chosen from the warehouse)"
    // must not be blue.
    EXPECT_EQ(headings, 7);
}

TEST(ModifyDataTexts, PartsNotFoundAndTheSnubber)
{
    PartListValues v = ReferenceParts();
    v.topology = "Flyback";
    // An empty name selects the not-found sentence in place of the part's lines, even though the
    // part's other values are still filled in.
    v.mosfet = "";
    v.diode = "";
    v.capName = "";
    v.material = "";
    v.core = "";
    v.conductor = "";
    // Brings in the SNUBBER section at the end of the list, where 4100 prints as 4.1kOhms and the
    // coefficient has no unit.
    v.flyback = true;
    v.snubR = 4100;
    v.snubC = 24.39e-9;
    v.snubCoefficient = 1.5;
    // The capacitor keeps its calculated lines without a chosen part; only the warehouse block
    // gives way to the sentence.
    const std::string expected = "TOPOLOGY\nFlyback\n\n"
                                 "MOSFET\nIt wasn't found an appropriate mosfet in the zurorezor\n\n"
                                 "DIODE\nIt wasn't found an appropriate diode in the zurorezor\n\n"
                                 "CAPACITOR\n(calculated)\nCr     = 390.625nF\nVr     = 24 V\nIr     = 216.506mA\n"
                                 "It wasn't found an appropriate capacitor in the zurorezor\n\n"
                                 "INDUCTOR CORE MATERIAL\nIt wasn't found an appropriate core material in the zurorezor\n\n"
                                 "INDUCTOR CORE GEOMETRY\nIt wasn't found an appropriate core geometry in the zurorezor\n\n"
                                 "INDUCTOR CONDUCTOR\nIt wasn't found an appropriate conductor in the zurorezor\n\n"
                                 "SNUBBER\nRs     = 4.1kOhms\nCs     = 24.39nF\nSnb.co.= 1.5\n\n";
    EXPECT_EQ(std::string(Joined(PartListText(v))), expected);
}

} // namespace
