// The design's text exports: exact bytes of the tables (CR LF lines, the 0xBA of "Phase(º)",
// "%g" numbers), the grids, the decimation of transients and the refusals.
#include "core/GraphicInterface.h"
#include "core/Matrix.h"
#include "document/CtrolDoc.h"
#include "loopdesign/CompensatorOld.h"
#include "plants/Plant.h"
#include "plants/PlantFactory.h"
#include "platform/base/FileDialogs.h"
#include "platform/base/Services.h"
#include "UserFolders.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

// A sensor of constant gain 0.5 as curve 1; its waveform 3 is 2·t over t = 0, 1, 2, …
class ConstantSource : public CGraphicInterface {
public:
    std::vector<int> GetCurveIds() override { return {1}; }
    Complex EvaluateCurve(int id, Complex) override { return id == 1 ? Complex(0.5, 0.0) : Complex(0.0, 0.0); }
    void GetTimeBase(std::vector<double>& times) override
    {
        for (size_t i = 0; i < times.size(); ++i) times[i] = static_cast<double>(i);
    }
    void FillWaveform(int, const std::vector<double>& x, std::vector<double>& y, CGraphicsSetData*) override
    {
        for (size_t i = 0; i < x.size(); ++i) y[i] = 2.0 * x[i];
    }
};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(Export, BodeTableGoldenBytes)
{
    CCtrolDoc doc;
    ConstantSource source;
    // 20·log10(0.5) = -6.0205999… dB, phase 0, written "%g".
    struct Case {
        double f1, f2;
        int n, spacing, separator;
        const char* expected;
    } cases[] = {
        {10, 50, 5, 1, 2,
         "Freq(Hz),Abs(dB),Phase(\xBA)\r\n10,-6.0206,0\r\n20,-6.0206,0\r\n30,-6.0206,0\r\n40,-6.0206,0\r\n"
         "50,-6.0206,0\r\n"},
        {1, 1e6, 7, 0, 0,
         "Freq(Hz)\tAbs(dB)\tPhase(\xBA)\r\n1\t-6.0206\t0\r\n10\t-6.0206\t0\r\n100\t-6.0206\t0\r\n"
         "1000\t-6.0206\t0\r\n10000\t-6.0206\t0\r\n100000\t-6.0206\t0\r\n1e+06\t-6.0206\t0\r\n"},
        // Any spacing other than 0 and 1 is logarithmic too; blanks for separator 1.
        {1, 100, 3, 5, 1, "Freq(Hz) Abs(dB) Phase(\xBA)\r\n1 -6.0206 0\r\n10 -6.0206 0\r\n100 -6.0206 0\r\n"},
        // No grid: fewer than two points, or a logarithmic grid starting at 0.
        {10, 50, 1, 1, 0, "Freq(Hz)\tAbs(dB)\tPhase(\xBA)\r\n"},
        {0, 50, 5, 0, 0, "Freq(Hz)\tAbs(dB)\tPhase(\xBA)\r\n"},
    };
    // A comma-decimal locale must not change the numbers.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    const bool commaLocale = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "de_DE");
    if (!commaLocale)
        std::printf("no comma-decimal locale installed; tested in the C locale only\n");
    for (const Case& c : cases) {
        CString text;
        EXPECT_TRUE(doc.MakeBodeTable(1, c.f1, c.f2, c.n, c.spacing, c.separator, &source, text));
        EXPECT_EQ(std::string(text.c_str()), c.expected) << c.f1 << " " << c.n;
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(Export, DigitalFunctionGridStopsBelowHalfTheSamplingFrequency)
{
    CCtrolDoc doc;
    CDocDat& record = doc.m_outerRecord;
    record.m_compensator.m_fs = 200e3; // the grid ends below 100 kHz
    CString text;
    ASSERT_EQ(doc.GetDigitalFunctionTable("Digital compensator", 20e3, 999e3, 4, 1, 0, record, text), 1);
    std::vector<std::string> freqs;
    std::istringstream lines(text.c_str());
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "Freq(Hz)\tAbs(dB)\tPhase(\xBA)\r");
    while (std::getline(lines, line)) freqs.push_back(line.substr(0, line.find('\t')));
    EXPECT_EQ(freqs, (std::vector<std::string>{"20000", "40000", "60000", "80000"}));
    // An unknown name: header only and 0.
    EXPECT_EQ(doc.GetDigitalFunctionTable("Digital nothing", 20e3, 999e3, 4, 1, 0, record, text), 0);
    EXPECT_EQ(std::string(text.c_str()), "Freq(Hz)\tAbs(dB)\tPhase(\xBA)\r\n");
}

TEST(Export, TransientTableDecimatesAndRefuses)
{
    CCtrolDoc doc;
    CMatrix table;
    ASSERT_EQ(table.Allocate(257, 2), 1);
    for (int i = 0; i < 257; ++i) {
        table[i][0] = i * 0.5;
        table[i][1] = i;
    }
    CString text;
    ASSERT_TRUE(doc.GetTransientTable(table, 0.001, 2, 1, text));
    std::istringstream lines(text.c_str());
    std::string line;
    std::getline(lines, line);
    // Without a plant the header has no first part.
    EXPECT_EQ(line, "Output_current_step\r");
    int rows = 0;
    std::string last;
    while (std::getline(lines, line)) { ++rows; last = line; }
    EXPECT_EQ(rows, 129);
    EXPECT_EQ(last, "128.001\t256\r"); // row 256: 0.001 + 128
    // Kinds beyond the steps, one-column tables and a step below 1 give the header alone.
    CMatrix narrow;
    narrow.Allocate(3, 1);
    EXPECT_FALSE(doc.GetTransientTable(narrow, 0, 1, 7, text));
    EXPECT_EQ(std::string(text.c_str()), "Time\tAmplitude\r\n");
    EXPECT_FALSE(doc.GetTransientTable(table, 0, 0, 0, text));
    EXPECT_EQ(std::string(text.c_str()), "Reference_step\r\n");
}

TEST(Export, WaveformExportShiftsTimesAndFailedWriteNamesTheFile)
{
    TempUserFolders user;
    dv::ScriptedFileDialogs dialogs;
    dv::FileDialogScope dialogScope(&dialogs);
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope(&boxes);
    CCtrolDoc doc;
    ConstantSource source;
    const std::string path = user.root + "/wave.txt";
    dialogs.Choose(path.c_str());
    CCtrolDoc::WaveformExportChoice choice;
    choice.points = 3;
    choice.separator = 0;
    choice.timeShift = 0.001;
    choice.functionId = 3;
    choice.title1 = "time";
    choice.title2 = "v";
    ASSERT_TRUE(doc.SaveWaveformsChosen(&source, choice));
    EXPECT_EQ(ReadFile(path), "time\tv\r\n0.001\t0\r\n1.001\t2\r\n2.001\t4\r\n");
    EXPECT_EQ(doc.m_exportTimeShift, 0.001);
    EXPECT_EQ(doc.m_exportPoints, 3);

    // A file that cannot be written: the message names it.
    const std::string bad = user.root + "/missing/folder/x.txt";
    EXPECT_FALSE(CCtrolDoc::WriteExportText(bad.c_str(), "abc\r\n"));
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(std::string(boxes.log[0].text.c_str()), "File\n" + bad + "\ncouldn't be exported");
}

TEST(Export, LineCurrentNeedsTheLineFrequency)
{
    CCtrolDoc doc;
    CMatrix table;
    EXPECT_FALSE(doc.GetTransientSource(6, table));
    doc.m_outerRecord.m_values.pfcLine[DocDatValues::kPfcOmega] = 2 * 3.14159265358979323846 * 50;
    ASSERT_TRUE(doc.GetTransientSource(6, table));
    ASSERT_EQ(table.GetRowCount(), 512);
    EXPECT_EQ(table[0][0], 0.0);
    EXPECT_NEAR(table[511][0], 0.04, 1e-12); // two periods of 50 Hz
    EXPECT_NEAR(table[1][0], 0.04 / 511, 1e-15);
}

// The line current of a PFC design: sin(wt)·Vpk·c·G with c = B·sin(2wt + phi) + C held between 0
// and the compensator's saturation. 50 Hz, phi 0.3, G 0.02, B 1.5, C 1, Vpk 325 V, Vsat 2.3 V; the
// values were computed apart with the same instants (a running sum of 0.04/511), rows chosen where
// c saturates high, is cut at 0 and lies between.
TEST(Export, LineCurrentRowsFollowTheLineModel)
{
    const double pi = 3.14159265358979323846;
    CCtrolDoc doc;
    auto& line = doc.m_outerRecord.m_values.pfcLine;
    line[DocDatValues::kPfcOmega] = 2 * pi * 50;
    line[DocDatValues::kPfcPhi] = 0.3;
    line[DocDatValues::kPfcGain] = 0.02;
    line[DocDatValues::kPfcRipple] = 1.5;
    line[DocDatValues::kPfcLevel] = 1.0;
    line[DocDatValues::kPfcVpk] = 325.0;
    doc.m_outerRecord.m_compensator.m_K4 = 2.3;
    CMatrix table;
    ASSERT_TRUE(doc.GetTransientSource(6, table));
    ASSERT_EQ(table.GetRowCount(), 512);
    const struct {
        int row;
        double current;
    } rows[] = {
        {0, 0.0},                   {25, 8.623003107790039},    // c held at Vsat
        {64, 3.5614508808811927},   {100, 0.0},                 // c cut at 0
        {150, -7.778020731622653},  {200, -0.1277416785130987}, {300, 11.039597861738415},
        {383, 0.05696991498495642}, {450, -2.328890378370318},
    };
    for (const auto& r : rows) EXPECT_NEAR(table[r.row][1], r.current, 1e-9 * (1 + std::abs(r.current))) << r.row;
    // The exported text: "%g" pairs, row 25 at t = 25·0.04/511.
    CString text;
    ASSERT_TRUE(doc.GetTransientTable(table, 0.0, 25, 6, text));
    std::istringstream lines(text.c_str());
    std::string line1, line2, line3;
    std::getline(lines, line1);
    std::getline(lines, line2);
    std::getline(lines, line3);
    EXPECT_EQ(line1, "Time\tAmplitude\r"); // no plant: the kind's own part alone
    EXPECT_EQ(line2, "0\t0\r");
    EXPECT_EQ(line3, "0.00195695\t8.623\r");
}

// The header of the line current (6) and the internal compensator output (7) on every kind of
// outer plant: the plant's first part stays in front of "Time\tAmplitude" for single-loop and user
// plants, as the file format has it; double-loop and PFC plants give no first part for these kinds.
TEST(Export, LineCurrentAndCompensatorOutputHeaderByPlant)
{
    const struct {
        int plant;
        const char* header;
    } cases[] = {
        {3, "Time\tVo(V)_for_Time\tAmplitude\r\n"},  // voltage-mode buck
        {6, "Time\tIo(A)_for_Time\tAmplitude\r\n"},  // inductor-current buck
        {2, "Time\tVo(V)_for_Time\tAmplitude\r\n"},  // measured response of a voltage
        {38, "Time\tIo(A)_for_Time\tAmplitude\r\n"}, // measured response of a current
        {16, "Time\tAmplitude\r\n"},                 // general equation plant
        {40, "Time\tAmplitude\r\n"},                 // outer plant of a DC-DC double loop
        {52, "Time\tAmplitude\r\n"},                 // PFC boost
    };
    CMatrix table;
    ASSERT_EQ(table.Allocate(1, 2), 1);
    table[0][0] = 0.5;
    table[0][1] = 2.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plant);
        std::unique_ptr<CPlant> plant(CreatePlant(c.plant));
        ASSERT_TRUE(plant);
        CCtrolDoc doc;
        doc.m_outerRecord.SetPlant(*plant);
        for (int kind : {6, 7}) {
            CString text;
            ASSERT_TRUE(doc.GetTransientTable(table, 0.0, 1, kind, text));
            EXPECT_EQ(std::string(text.c_str()), std::string(c.header) + "0.5\t2\r\n") << kind;
        }
    }
    // The double-loop plant names its loops' magnitudes for the step kinds.
    std::unique_ptr<CPlant> plant(CreatePlant(40));
    CCtrolDoc doc;
    doc.m_outerRecord.SetPlant(*plant);
    CString text;
    doc.GetTransientTable(table, 0.0, 1, 0, text);
    EXPECT_EQ(std::string(text.c_str()), "Time\tVo(V)_for_Reference_step\r\n0.5\t2\r\n");
    doc.GetTransientTable(table, 0.0, 1, 4, text);
    EXPECT_EQ(std::string(text.c_str()), "Time\tIo(A)_for_Output_current_step_(inner_loop)\r\n0.5\t2\r\n");
}

TEST(Export, Type3CompensatorAgreesWithItsClosedForm)
{
    // R(s) = (1 + s/wz)^2 / ((s/wp0)(1 + s/wp)^2), fz = fp0 = 1 kHz, fp = 50 kHz, expanded into the
    // element's polynomials (coefficient of s^(4 - j) at j). The rows come from the factored form
    // in tests/data/document/export_type3_reference.py.
    const double pi = 3.14159265358979323846;
    const double wz = 2 * pi * 1e3, wp = 2 * pi * 50e3, wp0 = 2 * pi * 1e3;
    CCompensatorOld r;
    r.m_type = 4;
    const double num[5] = {0, 0, 1 / (wz * wz), 2 / wz, 1};
    const double den[5] = {0, 1 / (wp0 * wp * wp), 2 / (wp0 * wp), 1 / wp0, 0};
    for (int j = 0; j < 5; ++j) {
        r.m_poly[2][j] = num[j];
        r.m_poly[3][j] = den[j];
    }
    CCtrolDoc doc;
    CString text;
    ASSERT_TRUE(doc.MakeBodeTable(kCompensatorCurveId, 100, 1e6, 5, 0, 0, &r, text));
    EXPECT_EQ(std::string(text.c_str()), "Freq(Hz)\tAbs(dB)\tPhase(\xBA)\r\n"
                                         "100\t20.0864\t-78.808\r\n"
                                         "1000\t6.01713\t-2.29153\r\n"
                                         "10000\t19.7458\t55.9589\r\n"
                                         "100000\t26.0215\t-38.0158\r\n"
                                         "1e+06\t7.93712\t-84.3898\r\n");
}

TEST(Export, OperationsAfterTheDialogs)
{
    TempUserFolders user;
    dv::ScriptedFileDialogs dialogs;
    dv::FileDialogScope dialogScope(&dialogs);
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope(&boxes);
    CCtrolDoc doc;
    ConstantSource source;

    // Transfer function: the settings are stored, the first source offering the id is used.
    const std::string tf = user.root + "/tf.txt";
    dialogs.Choose(tf.c_str());
    CCtrolDoc::BodeExportChoice choice{10, 50, 5, 1, 2, 1};
    ASSERT_TRUE(doc.SaveTransferFunctionsChosen({nullptr, &source}, choice));
    EXPECT_EQ(ReadFile(tf).substr(0, 30), "Freq(Hz),Abs(dB),Phase(\xBA)\r\n10,");
    EXPECT_EQ(doc.m_exportSeparator, 2);
    EXPECT_EQ(doc.m_exportFmax, 50.0);
    ASSERT_EQ(dialogs.log.size(), 1u);
    EXPECT_EQ(std::string(dialogs.log[0].title.c_str()), "Saving transfer function...");

    // Transient: an unparsable shift ends silently, both texts kept; a good one writes and tells.
    doc.m_outerRecord.m_refStep.Allocate(3, 2);
    EXPECT_FALSE(doc.ExportTransientChosen(0, "abc", "1"));
    EXPECT_EQ(doc.m_transientOffsetText, "abc");
    EXPECT_EQ(dialogs.log.size(), 1u);
    const std::string tr = user.root + "/tr.smv";
    dialogs.Choose(tr.c_str());
    ASSERT_TRUE(doc.ExportTransientChosen(0, "1 m", "2"));
    EXPECT_EQ(ReadFile(tr), "Reference_step\r\n0.001\t0\r\n0.001\t0\r\n");
    EXPECT_EQ(std::string(dialogs.log.back().title.c_str()), "Saving transient function...");
    ASSERT_FALSE(boxes.log.empty());
    EXPECT_EQ(std::string(boxes.log.back().text.c_str()), "Transient was successfully exported");
    // A print step below 1 writes nothing.
    const std::string none = user.root + "/none.txt";
    dialogs.Choose(none.c_str());
    EXPECT_FALSE(doc.ExportTransientChosen(0, "0", "0.5"));
    EXPECT_EQ(ReadFile(none), "");

    // FPGA: the quantised coefficients of a Type 3 and its sampling frequency.
    CMetaFunci& c = doc.m_outerRecord.m_compensator;
    c.m_type = 4;
    c.m_fs = 200e3;
    for (int i = 0; i < 4; ++i) {
        c.m_qb[i] = i + 1;
        c.m_qa[i] = -(i + 1);
    }
    CCtrolDoc::FpgaCoefficients fpga;
    ASSERT_TRUE(doc.GetFpgaCoefficients(fpga));
    EXPECT_EQ(fpga.coefficients, (std::array<double, 8>{1, 2, 3, 4, -1, -2, -3, -4}));
    EXPECT_EQ(fpga.samplingFrequency, 200e3);
    c.m_type = 30;
    EXPECT_FALSE(doc.GetFpgaCoefficients(fpga));
}
