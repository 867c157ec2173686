/*
 * Checks the pictures, input rows and generated texts of the two compensators, the control
 * structure and the modulator of a three-phase converter. Most tests build a whole converter,
 * change a setting on its diagram and then read a block, so they show that the blocks follow the
 * diagram's present state. That state carries over from one check to the next within a test, so
 * the order of the setter calls matters. Expected strings are compared down to tabs and line ends.
 * The report test instead builds compensators without a converter and hands one its loop directly.
 */
#include "blocks/Converter.h"
#include "blocks/Unifilar.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Paths.h"
#include "threephase/CompensatorCurrent.h"
#include "threephase/CompensatorVoltage.h"
#include "threephase/Control.h"
#include "threephase/EntityFactory.h"
#include "threephase/Modulator.h"
#include "tests/TestOutput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

namespace {

constexpr double kPi = std::numbers::pi;
const char* const kDashes = "--------------------------------------------\r\n";

// A complete converter with direct references to the blocks under test. The converter must stay
// the first member: members are initialised in declaration order, and the references are looked up
// in it. Each index has to hold the type it is cast to.
struct Design {
    CConverter converter{CreateEntity};
    CUnifilar& diagram = *dynamic_cast<CUnifilar*>(converter.GetEntity(0));
    CCompensatorCurrent& current = *dynamic_cast<CCompensatorCurrent*>(converter.GetEntity(10));
    CCompensatorVoltage& voltage = *dynamic_cast<CCompensatorVoltage*>(converter.GetEntity(12));
    CControl& control = *dynamic_cast<CControl*>(converter.GetEntity(7));
    CModulator& modulator = *dynamic_cast<CModulator*>(converter.GetEntity(8));
};

} // namespace

TEST(CompensatorTexts, CodeAndScriptOfGivenGains)
{
    Design d;
    // The arguments are phase margin, crossover frequency, Kp, Ti, Ki, Kz and Rz. C code rounds to
    // three decimals with a unit prefix and drops trailing zeros, so 1.9212985335e-4 becomes
    // 192.13 u, while the script keeps six decimals in exponent form, 1.921299e-04.
    d.current.SetValues(50.0, 1000.0, 2.274054702, 1.9212985335e-4, 0.0, 0.0, 0.0);
    d.voltage.SetValues(50.0, 150.0, 0.4803012894, 9.5619441569e-4, 0.0, 0.0, 0.0);
    EXPECT_EQ(d.current.GetCCodeBlock(), CString("// Current Compensator\r\nKp_i = 2.274\r\nTi_i = 192.13 u\r\n"));
    EXPECT_EQ(d.voltage.GetCCodeBlock(),
              CString("\r\n// Voltage Compensator\r\nKp_v = 480.301 m\r\nTi_v = 956.194 u\r\n"));
    EXPECT_EQ(d.current.GetPythonBlock(""), CString("Kp_i = 2.274055e+00\r\nTi_i = 1.921299e-04\r\n\r\n"));

    const CString parameters = "\r\n\r\n#Control parameters\r\nKp_v = 4.803013e-01\r\nTi_v = 9.561944e-04\r\n\r\n";
    struct Case {
        int control, filter;
        const char* name;
        const char* arguments;
    };
    // The function name depends on the scheme and on whether the filter is L or LCL; the damping
    // variant shows only in the Active and Kdamp_LCL arguments. The calls also name Kp_i and Ti_i,
    // which the current block's script assigns, so that script has to run first.
    const Case cases[] = {
        {CUnifilar::kControlDq, CUnifilar::kFilterL, "dq_control_L_filter",
         "(circuit, align_d, Nr, L, Fline, Kp_i, Ti_i, Kp_v, Ti_v, Vos_ref, Is_ref)"},
        {CUnifilar::kControlDq, CUnifilar::kFilterLCLPassive, "dq_control_LCL_filter",
         "(circuit, align_d, Nr, L1, L2, Fline, Kp_i, Ti_i, Kp_v, Ti_v, Vos_ref, Is_ref, Active, Kdamp_LCL)"},
        {CUnifilar::kControlAlphaBetaPR, CUnifilar::kFilterL, "alfa_beta_control_L_filter",
         "(circuit, Resonant, Nr, Kp_i, Ti_i, Kp_v, Ti_v, Vos_ref, Fline, Gain_e)"},
        {CUnifilar::kControlAlphaBetaPI, CUnifilar::kFilterLCLActive, "alfa_beta_control_LCL_filter",
         "(circuit, Resonant, Nr, Fline, Kp_i, Ti_i, Kp_v, Ti_v, Vos_ref, Active, Kdamp_LCL, Gain_e)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d.diagram.SetControl(c.control);
        d.diagram.SetMainFilter(c.filter);
        // The gains are entered again after the switches, so the expected text does not depend on
        // what a change of scheme or filter leaves in them.
        d.voltage.SetValues(50.0, 150.0, 0.4803012894, 9.5619441569e-4, 0.0, 0.0, 0.0);
        EXPECT_EQ(d.voltage.GetPythonBlock(""), CString("from ") + c.name + " import " + c.name + parameters + c.name +
                                                    c.arguments + "\r\n\r\n");
    }
    // Under P-resonant control the current block writes Ki.
    d.diagram.SetControl(CUnifilar::kControlAlphaBetaPR);
    // Ki takes the fifth place and Ti stays zero: 11803.64606 is printed as 11.804 k.
    d.current.SetValues(50.0, 1000.0, 2.27483449, 0.0, 11803.64606, 0.0, 0.0);
    EXPECT_EQ(d.current.GetCCodeBlock(), CString("// Current Compensator\r\nKp_i = 2.275\r\nKi_i = 11.804 k\r\n"));
}

// An integrator loop 1000/s designed at 1000 rad/s with 45 degrees: Ti = 1 ms, Kp = 1/sqrt(2). The
// tangent of 45 degrees is a hair below 1 in floating point: Ti, 999.99...u, rounds to "1 m".
TEST(CompensatorTexts, ShortAndDetailedReports)
{
    // With no converter behind the block, nothing supplies a plant, so the loop is passed to
    // Design by hand.
    CCompensatorCurrent block(nullptr);
    CCompensatorBlock::Loop loop;
    loop.Lu = [](std::complex<double> s) { return 1000.0 / s; };
    // Only the two design targets are given, 45 degrees and 1000 / (2 pi) = 159.155 Hz. The gains
    // start at zero, so the values printed below can only come from Design.
    block.SetValues(45.0, 1000.0 / (2.0 * kPi), 0.0, 0.0, 0.0, 0.0, 0.0);
    block.Design(loop);
    // In the default edit group the short report lists the targets and leaves the gains to the
    // details. The gain margin is unbounded because the phase of this loop rises from -180 towards
    // -90 degrees and never crosses -180 at a finite frequency.
    EXPECT_EQ(block.GetReport(), CString("\r\nCurrent Compensator\r\n") + kDashes +
                                     "\tPI in standard form\r\n\r\n"
                                     "\tCurrent Loop Phase Margin (\xBA)\t  = 45\r\n"
                                     "\tCurrent Loop Cross Frequency (Hz) = 159.155\r\n"
                                     "\tCurrent Loop Gain Margin (dB)\t  = unbounded\r\n");
    // The coefficients are those of Kp (1 + 1 / (Ti s)) written as (b1 s + b0) / (a1 s + a0): b1 =
    // Kp Ti = 707.107 u, b0 = Kp, a1 = Ti and a0 = 0.
    EXPECT_EQ(block.GetReportDetails(), CString("\r\nCurrent Compensator\r\n") + kDashes + "\r\n" +
                                            "\tKp\t\t\t\t  = 707.107 m\r\n\tTi\t\t\t\t  = 1 m\r\n"
                                            "\tCurrent Loop Gain Margin (dB)\t  = unbounded\r\n"
                                            "\r\n"
                                            "\tb2 ( s^2 ) \t\t\t  = 0\r\n\tb1 ( s )\t\t\t  = 707.107 u\r\n"
                                            "\tb0\t\t\t\t  = 707.107 m\r\n\r\n"
                                            "\ta2 ( s^2 ) \t\t\t  = 0\r\n\ta1 ( s )  \t\t\t  = 1 m\r\n"
                                            "\ta0 \t\t\t\t  = 0\r\n\r\n");
    // The groups that take gains show what the user entered, and the details show what was computed.
    block.SetEditGroup(CCompensatorBlock::kGroupKpTi);
    EXPECT_EQ(block.GetReport(), CString("\r\nCurrent Compensator\r\n") + kDashes +
                                     "\tPI in standard form\r\n\r\n\tKp\t\t\t\t  = 707.107 m\r\n\tTi\t\t\t\t  = 1 m\r\n" +
                                     "\tCurrent Loop Gain Margin (dB)\t  = unbounded\r\n");
    block.SetFormNoNotify(CCompensatorBlock::kParallelForm);
    block.SetEditGroup(CCompensatorBlock::kGroupKpKi);
    const CString details = block.GetReportDetails();
    // Only the part ahead of the polynomial coefficients is compared, since that is where the edit
    // group decides which lines appear.
    EXPECT_EQ(details.Left(details.Find("\tb2")),
              CString("\r\nCurrent Compensator\r\n") + kDashes + "\r\n" +
                  "\tCurrent Loop Phase Margin (\xBA)\t  = 45\r\n\tCurrent Loop Cross Frequency (Hz) = 159.155\r\n" +
                  "\tCurrent Loop Gain Margin (dB)\t  = unbounded\r\n" + "\r\n");
    CCompensatorVoltage voltage(nullptr);
    voltage.SetEditGroup(CCompensatorBlock::kGroupKzRz);
    // No Design runs on this block: the entered Kz and Rz are printed as they stand, and the gain
    // margin still reads unbounded.
    voltage.SetValues(0, 0, 0, 0, 0, 0.5, 0.25);
    EXPECT_EQ(voltage.GetReport(), CString("\r\nVoltage Compensator\r\n") + kDashes +
                                       "\tPI in standard form\r\n\r\n\tKz \t\t\t\t  = 500 m\r\n\tRz\t\t\t\t  = 250 m\r\n" +
                                       "\tVoltage Loop Gain Margin (dB)\t  = unbounded\r\n");
}

// The shape of a compensator comes from three settings: its own form, and the diagram's digital
// flag and control scheme. The steps below change one at a time and keep the earlier ones.
TEST(CompensatorBlocks, PicturesRowsAndSweepByShape)
{
    Design d;
    using Names = std::vector<CString>;
    EXPECT_EQ(d.current.GetPictureId(), 801);
    EXPECT_EQ(d.current.GetInputNames(), (Names{"PhM (\xBA)", "Fc (Hz)", "Kp", "Ti"}));
    EXPECT_EQ(d.current.GetComboIds(), (std::vector<int>{2, 1}));
    d.current.SetFormNoNotify(1);
    EXPECT_EQ(d.current.GetPictureId(), 802);
    // The indices follow the argument order of SetValues, so 4 in place of 3 means that this form
    // sweeps Ki and not Ti.
    EXPECT_EQ(d.current.GetSweepIndices(), (std::vector<int>{0, 1, 2, 4}));
    d.diagram.SetDigital(true);
    EXPECT_EQ(d.current.GetPictureId(), 803);
    EXPECT_EQ(d.voltage.GetPictureId(), 803);
    // The digital shape overrides the form chosen above: Ti is back in the rows, Kz and Rz join
    // them, and one of the two combo boxes goes away.
    EXPECT_EQ(d.current.GetInputNames(), (Names{"PhM (\xBA)", "Fc (Hz)", "Kp", "Ti", "Kz", "Rz"}));
    EXPECT_EQ(d.current.GetComboIds(), (std::vector<int>{2}));
    d.diagram.SetControl(CUnifilar::kControlAlphaBetaPR);
    EXPECT_EQ(d.current.GetPictureId(), 806);
    EXPECT_EQ(d.current.GetHelpId(), 55);
    EXPECT_EQ(d.voltage.GetPictureId(), 803); // the voltage loop has no resonant shape
    d.diagram.SetDigital(false);
    EXPECT_EQ(d.current.GetPictureId(), 805);
    EXPECT_EQ(d.current.GetInputNames(), (Names{"PhM (\xBA)", "Fc (Hz)", "Kp", "Ki"}));
    EXPECT_TRUE(d.current.IsLogScale(1));
    EXPECT_FALSE(d.current.IsLogScale(0));
    EXPECT_TRUE(d.current.HasMarkerLine(34));
    EXPECT_FALSE(d.current.HasMarkerLine(32));
}

// The block is never told of a change here; its picture number is worked out from the diagram's
// settings when asked for, so each check needs only the setters before it.
TEST(ControlStructure, PictureFollowsSchemeModeFilterAndAlignment)
{
    Design d;
    EXPECT_EQ(d.control.GetPictureId(), 342); // dq, analog, L, aligned d
    d.diagram.SetDigital(true);
    EXPECT_EQ(d.control.GetPictureId(), 340);
    d.diagram.SetDigital(false);
    d.diagram.SetControl(CUnifilar::kControlAlphaBetaPI);
    d.diagram.SetMainFilter(CUnifilar::kFilterLCLPassive);
    EXPECT_EQ(d.control.GetPictureId(), 326);
    d.diagram.SetControl(CUnifilar::kControlAlphaBetaPR);
    d.diagram.SetMainFilter(CUnifilar::kFilterLCLActive);
    d.diagram.SetDigital(true);
    EXPECT_EQ(d.control.GetPictureId(), 319);
    EXPECT_EQ(d.control.GetName(), CString("Control Structure"));
    EXPECT_EQ(d.control.GetHelpId(), 38);
}

TEST(ModulatorBlock, PicturesInputsAndTexts)
{
    Design d;
    EXPECT_EQ(d.modulator.GetPictureId(), 401);
    // The modulator has a single input row, which is Vp in analog control and Nr in digital
    // control. GetCarrierPeak returns whichever is active, 10 or 1024.
    EXPECT_EQ(d.modulator.GetInputNames(), std::vector<CString>{"Vp"});
    EXPECT_EQ(d.converter.GetCarrierPeak(), 10.0);
    EXPECT_EQ(d.modulator.GetReport(), CString("\r\nModulator\r\n") + kDashes + "\tPWM\r\n\r\n\tVp\t= 10\r\n");
    // fsw is the power stage's switching frequency.
    const CString script = d.modulator.GetPythonBlock("");
    // The script calls the carrier peak Nr in both cases, so the analog Vp of 10 appears here as
    // Nr = 1.000000e+01.
    EXPECT_EQ(script, CString("from Three_phase_PWM import Three_phase_PWM\r\n\r\n#Modulator parameters\r\n"
                              "Nr = 1.000000e+01\r\nfsw = 4.000000e+04\r\n\r\nThree_phase_PWM(circuit, Nr, fsw)\r\n\r\n"));
    d.diagram.SetDigital(true);
    EXPECT_EQ(d.modulator.GetInputNames(), std::vector<CString>{"Nr"});
    EXPECT_EQ(d.converter.GetCarrierPeak(), 1024.0);
    EXPECT_EQ(d.modulator.GetHelpId(), 53);
    EXPECT_TRUE(d.modulator.GetCCodeBlock().Find("Nr = 1.024 k\r\n") > 0);
    // Both tables are indexed by the modulator number. The picture numbers do not run in that
    // order, so they cannot be computed from the index.
    const int analog[] = {401, 402, 410, 408, 406}, digital[] = {403, 404, 409, 407, 405};
    for (int m = 0; m < 5; ++m) {
        d.diagram.SetModulator(m);
        d.diagram.SetDigital(false);
        EXPECT_EQ(d.modulator.GetPictureId(), analog[m]);
        d.diagram.SetDigital(true);
        EXPECT_EQ(d.modulator.GetPictureId(), digital[m]);
    }
}

TEST(ModulatorBlock, ZeroSequenceTemplateIsCopiedAndNamedAsOneLiteral)
{
    Design d;
    d.diagram.SetModulator(CUnifilar::kModulatorDPWMMax);
    const std::filesystem::path base = dv::testing::TestOutputFolder("modulator");
    // The folder written with Windows separators: the file still lands there, named with "/".
    CString windowsFolder = base.c_str();
    // Outside Windows a backslash is an ordinary character in a file name, so without conversion
    // the copy would miss the folder.
    windowsFolder.Replace('/', '\\');
    const CString script = d.modulator.GetPythonBlock(windowsFolder);
    EXPECT_TRUE(std::filesystem::exists(base / "DPWMMax.c"));
    const CString expectedPath = CString(base.c_str()) + "/DPWMMax.c";
    EXPECT_TRUE(script.Find("path_file = '" + expectedPath + "'\r\nThree_phase_ZSS(circuit, Nr, fsw, path_file)\r\n\r\n") >
                0)
        << script.c_str();
    // The import line has 43 characters; the 44th is the carriage return, which proves that
    // nothing follows the name.
    EXPECT_EQ(script.Left(44), CString("from Three_phase_ZSS import Three_phase_ZSS\r"));

    // A quote or a line break in the folder cannot end the literal.
    for (const char* odd : {"it's", "two\nlines"}) {
        // The folder really exists under its odd name, so the copy can succeed and only the
        // quoting in the script is put to the test.
        const std::filesystem::path folder = base / odd;
        std::filesystem::create_directories(folder);
        const CString text = d.modulator.GetPythonBlock(CString(folder.c_str()));
        const int at = text.Find("path_file = ");
        ASSERT_GE(at, 0);
        // The slice runs to the first CR LF. A raw line feed from the folder name would therefore
        // stay inside it and be caught by the next check.
        const CString line = text.Mid(at, text.Find("\r\n", at) - at);
        EXPECT_EQ(line.Find("\n"), -1);
        EXPECT_TRUE(line.Find("it\\'s") > 0 || line.Find("two\\nlines") > 0) << line.c_str();
        // Escaping applies to the script text alone; the file itself goes to the unescaped path.
        EXPECT_TRUE(std::filesystem::exists(folder / "DPWMMax.c"));
    }
    // A folder that does not exist: the copy fails with the file exception.
    EXPECT_THROW(d.modulator.GetPythonBlock(CString((base / "missing").c_str())), CFileException);
}
