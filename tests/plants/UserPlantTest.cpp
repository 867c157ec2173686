// Plants the user gives as an equation text or as a measured frequency response.
#include "plants/Plant.h"
#include "plants/PlantFactory.h"
#include "plants/PlantSourceCodeCurrent.h"
#include "plants/PlantSourceCodeGeneral.h"
#include "plants/PlantSourceCodeVoltage.h"
#include "plants/PlantTxtFileCurrent.h"
#include "plants/PlantTxtFileVoltage.h"

#include "../ArchiveBytes.h"
#include "platform/base/Services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using Complex = std::complex<double>;
constexpr double kPi = std::numbers::pi;

Complex at(double f) { return {0.0, 2 * kPi * f}; }

std::unique_ptr<CPlant> make(int id) { return std::unique_ptr<CPlant>(CreatePlant(id)); }

// Loads `text` as a plant file; the message boxes it raises are logged.
struct FileLoad {
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope{&boxes};

    int load(CPlant& plant, const std::string& text, int typeId)
    {
        CMemFile file(text.data(), text.size());
        return plant.LoadTable(file, typeId);
    }
    std::vector<std::string> messages() const
    {
        std::vector<std::string> m;
        for (const auto& e : boxes.log) m.push_back(e.text.str());
        return m;
    }
};

// The three rows of the worked example: 10 Hz 0 dB 0°, 100 Hz −20 dB −90°, 1 kHz −40 dB −180°.
const char* const kThreeRows = "f(Hz)\tmag(dB)\tphase(deg)\r\n10 0 0\r\n100 -20 -90\r\n1000 -40 -180\r\n";

void expectNear(Complex got, Complex want, double tolerance, const char* what)
{
    EXPECT_NEAR(got.real(), want.real(), tolerance) << what;
    EXPECT_NEAR(got.imag(), want.imag(), tolerance) << what;
}

} // namespace

// What each class answers, as the plant table lists it. The two bases are never made by the
// factory; the five concrete classes are.
TEST(UserPlant, EveryClassAnswersItsRow)
{
    struct Row {
        int id; // 0: one of the bases, made directly
        bool txtFile;
        int userKind;
        const char* magnitudeName;
        int topology;
        const char* label;
        int userPlantId;
        bool current; // the operating value is IL, not Vo
        bool hasDefaultSource;
    };
    const Row rows[] = {
        {16, false, 0, "Controlled mag.", 25, "Vo for ", 2007, false, true},
        {26, false, 1, "Vo(V)", 21, "Vo for ", 2001, false, true},
        {27, false, 2, "Ix(A)", 22, "Ix for ", 2002, true, true},
        {2, true, 1, "Vo(V)", 0, "Vo for ", 2005, false, false},
        {38, true, 2, "Ix(A)", 0, "Ix for ", 2006, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        std::unique_ptr<CPlant> p = make(r.id);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->m_type, r.id);
        EXPECT_EQ(p->IsTxtFile(), r.txtFile);
        EXPECT_EQ(p->IsSourceCode(), !r.txtFile);
        EXPECT_EQ(p->GetUserPlantKind(), r.userKind);
        EXPECT_EQ(p->GetControlledMagnitudeName(), CString(r.magnitudeName));
        EXPECT_EQ(p->GetTopologyCode(), r.topology);
        EXPECT_EQ(p->GetOperatingValueLabel(), CString(r.label));
        EXPECT_EQ(p->GetUserPlantId(), r.userPlantId);
        EXPECT_EQ(p->GetDefaultSource().IsEmpty(), !r.hasDefaultSource);
        EXPECT_EQ(p->GetTimeRangeMode(), 2);
        EXPECT_EQ(p->GetCurveIds(), std::vector<int>{1});
        EXPECT_EQ(p->GetLoopCurveIds(), (std::vector<int>{39, 40, 41}));
        EXPECT_FALSE(p->IsSingleLoop());
        EXPECT_FALSE(p->CanOutputCurrentStep());

        // The operating value goes to Vo or to IL, and the level of the step follows it.
        p->m_Vo = 0;
        p->m_IL = 0;
        p->SetUserValue(3.5);
        EXPECT_EQ(r.current ? p->m_IL : p->m_Vo, 3.5);
        EXPECT_EQ(r.current ? p->m_Vo : p->m_IL, 0.0);
        EXPECT_EQ(p->GetUserValue(), 3.5);
        EXPECT_EQ(p->GetStepStartLevel(0, nullptr, nullptr), 3.5);
        // The current plants sense their output; the others sense nothing.
        EXPECT_EQ(p->GetSensedCurrent(), r.current ? 3.5 : 0.0);

        // No circuit, no operating point: the base's refusal, the six functions stay 0 / 1.
        p->m_Fsw = 1e5;
        EXPECT_EQ(p->ValidateInputs(), std::make_pair(26, 0));
        EXPECT_EQ(p->m_CFunS0.getValue(0, 1), Complex(0, 0));
        EXPECT_EQ(p->m_modelsBuilt, 0);
    }

    // The bases carry no operating value and no ids of their own.
    CPlantSourceCode code;
    CPlantTxtFile file;
    for (CPlant* p : {static_cast<CPlant*>(&code), static_cast<CPlant*>(&file)}) {
        EXPECT_EQ(p->GetUserPlantId(), -1);
        EXPECT_EQ(p->GetUserPlantKind(), 0);
        EXPECT_EQ(p->GetTopologyCode(), 0);
        EXPECT_EQ(p->GetControlledMagnitudeName(), CString());
        EXPECT_EQ(p->GetOperatingValueLabel(), CString("Vo for "));
        EXPECT_TRUE(p->GetDefaultSource().IsEmpty());
        p->SetUserValue(4);
        EXPECT_EQ(p->GetUserValue(), 0.0);
        EXPECT_EQ(p->GetCurveIds(), std::vector<int>{1});
    }
    EXPECT_TRUE(file.IsTxtFile());
    EXPECT_TRUE(code.IsSourceCode());
    // Only the tabulated plants read a file.
    FileLoad files;
    EXPECT_EQ(files.load(code, kThreeRows, 16), 0);
    EXPECT_EQ(code.SampleCount(), 0);
}

// The starting texts of the equation editor, byte for byte: each line followed by CR LF.
TEST(UserPlant, DefaultSourcesAreTheStartingTextsWithCrLf)
{
    auto joined = [](std::vector<std::string> lines) {
        std::string text;
        for (const auto& line : lines) text += line + "\r\n";
        return text;
    };
    auto buck = [&](const char* L, const char* C) {
        return joined({"// Buck (Power stage)", "", "R = 4.356", std::string("L = ") + L, std::string("C = ") + C,
                       "Vin = 12.0", "", "// Plant transfer function", "Gd = Vin / (L*C*s*s + (L/R)*s + 1)",
                       "return Gd"});
    };
    EXPECT_EQ(make(16)->GetDefaultSource().str(), buck("30 u", "160 u"));
    EXPECT_EQ(make(26)->GetDefaultSource().str(), buck("30.0e-6", "160.0e-6"));
    EXPECT_EQ(make(27)->GetDefaultSource().str(),
              joined({"// Default Plant for current control", "", "R = 10", "L = 200 u", "C = 470 u", "Vin = 20", "",
                      "// Plant transfer function",
                      "Gid = (Vin / R) * (1 + R * C * s) / (L * C * s * s + (L / R) * s + 1)", "return Gid"}));
}

// Each default text, sampled into the plant's table as the equation editor does, gives the power
// stage it describes: at every sample the plant equals the closed form.
TEST(UserPlant, EquationPlantsFollowTheirDefaultModels)
{
    auto buck = [](double f) {
        const double R = 4.356, L = 30e-6, C = 160e-6, Vin = 12.0;
        const Complex s = at(f);
        return Vin / (L * C * s * s + (L / R) * s + 1.0);
    };
    auto current = [](double f) {
        const double R = 10, L = 200e-6, C = 470e-6, Vin = 20;
        const Complex s = at(f);
        return (Vin / R) * (1.0 + R * C * s) / (L * C * s * s + (L / R) * s + 1.0);
    };
    struct Case {
        int id;
        Complex (*closedForm)(double);
    };
    for (const Case& c : {Case{16, +buck}, Case{26, +buck}, Case{27, +current}}) {
        SCOPED_TRACE(c.id);
        std::unique_ptr<CPlant> p = make(c.id);
        ASSERT_TRUE(p->LoadTableFromEquation(41, 10, 1e5, p->GetDefaultSource()));
        ASSERT_EQ(p->SampleCount(), 41);
        EXPECT_EQ(p->m_type, c.id);
        for (int i = 0; i < 41; i += 5) {
            const double f = p->m_freq[static_cast<size_t>(i)];
            const Complex want = c.closedForm(f);
            const Complex got = p->Evaluate(0.0, 2 * kPi * f);
            EXPECT_LT(std::abs(got - want), 1e-9 * std::abs(want)) << f;
            EXPECT_EQ(p->EvaluateCurve(1, at(f)), got);
            EXPECT_EQ(p->EvaluateCurve(2, at(f)), Complex(0, 0));
        }
    }
}

// The worked table: 0.1∠−90° at 100 Hz, the end samples outside the table, straight lines in
// magnitude and phase in between; the real part of s is not used.
TEST(UserPlant, TabulatedPlantInterpolatesItsFile)
{
    for (int id : {2, 38}) {
        SCOPED_TRACE(id);
        std::unique_ptr<CPlant> p = make(id);
        p->m_Vo = 7;
        FileLoad files;
        ASSERT_EQ(files.load(*p, kThreeRows, id), 1);
        EXPECT_TRUE(files.boxes.log.empty());
        // The element was cleared before it took the table.
        EXPECT_EQ(p->m_type, id);
        EXPECT_EQ(p->m_Vo, 0.0);
        EXPECT_EQ(p->SampleCount(), 3);

        expectNear(p->Evaluate(0, 2 * kPi * 100), 0.1 * Complex(std::cos(-kPi / 2), std::sin(-kPi / 2)), 1e-15,
                   "100 Hz");
        expectNear(p->Evaluate(3.0, 2 * kPi * 100), 0.1 * Complex(0, -1), 1e-15, "real part ignored");
        expectNear(p->Evaluate(0, 2 * kPi * 1), Complex(1, 0), 0, "below the table");
        expectNear(p->Evaluate(0, 2 * kPi * 1e6), Complex(-0.01, 0), 1e-15, "above the table");
        // Half way from 10 to 100 Hz: magnitude 0.55, phase −45°.
        expectNear(p->Evaluate(0, 2 * kPi * 55), 0.55 * Complex(std::sqrt(0.5), -std::sqrt(0.5)), 1e-15, "55 Hz");
        expectNear(p->EvaluateCurve(1, at(100)), Complex(0, -0.1), 1e-15, "curve 1");
        EXPECT_EQ(p->EvaluateCurve(2, at(100)), Complex(0, 0));
    }
    // Without samples the plant is 0.
    EXPECT_EQ(make(2)->Evaluate(0, 100), Complex(0, 0));
    EXPECT_EQ(make(27)->Evaluate(0, 100), Complex(0, 0));
}

// A file that does not make a plant table is refused with the reader's or the check's message,
// and the plant keeps the table, type id and values it had.
TEST(UserPlant, RefusedFilesLeaveThePlantAsItWas)
{
    struct Case {
        const char* what;
        std::string text;
        const char* message; // null: refused without a message
    };
    const Case cases[] = {
        {"two rows", "10 0 0\r\n100 -20 -90\r\n",
         "File read should contains at least three rows, this condition isn't fulfilled."},
        {"four columns", "10 0 0 1\n100 -20 -90 1\n1000 -40 -180 1\n",
         "File read contains a table with 4 columns (should be 3).\nPlease, look for another file and try again."},
        {"commas only", "10,0,0\n100,-20,-90\n1000,-40,-180\n",
         "File read contains a table with 0 columns (should be 3).\nPlease, look for another file and try again."},
        {"repeated frequency", "10 0 0\n10 -20 -90\n1000 -40 -180\n",
         "Frequencies should increase monotonically, this condition isn't fulfilled."},
        {"starts at 0 Hz", "0 0 0\n100 -20 -90\n1000 -40 -180\n",
         "All frequencies should be positive, this condition isn't fulfilled."},
        {"rows of 3 and 4 numbers", "10 0 0\n100 -20 -90 5\n1000 -40 -180\n",
         "Rows containing different quantity of numbers were found.\nFile you are trying to load should be fixed."},
        {"empty", "", "File is empty"},
        {"line ends only", "\r\n\r\n\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CPlant> p = make(2);
        FileLoad files;
        ASSERT_EQ(files.load(*p, kThreeRows, 2), 1);
        p->SetUserValue(5);
        const dv::testing::Bytes before = dv::testing::store(*p);

        EXPECT_EQ(files.load(*p, c.text, 38), 0);
        if (c.message) EXPECT_EQ(files.messages(), std::vector<std::string>{c.message});
        else EXPECT_TRUE(files.boxes.log.empty());
        EXPECT_EQ(dv::testing::store(*p), before);
        EXPECT_EQ(p->m_type, 2);
        EXPECT_EQ(p->GetUserValue(), 5.0);
        expectNear(p->Evaluate(0, 2 * kPi * 100), Complex(0, -0.1), 1e-15, "table kept");
    }
}

// Without a step of the other kinds the tabulated plants answer −1 for their size; the equation
// plants answer their size whatever kind is asked.
TEST(UserPlant, TabulatedPlantsOfferOnlyTheReferenceStep)
{
    for (int id : {2, 38}) {
        std::unique_ptr<CPlant> p = make(id);
        EXPECT_EQ(p->GetStepScale(0, 1, nullptr, nullptr), -1.0) << id;
        EXPECT_EQ(p->GetStepScale(1, 2, nullptr, nullptr), -1.0) << id;
        EXPECT_EQ(p->GetStepScale(0, 0, nullptr, nullptr), 0.0) << id; // no loop: no reference
    }
    for (int id : {16, 26, 27}) EXPECT_EQ(make(id)->GetStepScale(1, 2, nullptr, nullptr), 0.0) << id;
}
