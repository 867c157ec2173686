#include "../ArchiveBytes.h"
#include "blocks/Converter.h"
#include "blocks/Unifilar.h"
#include "threephase/EntityFactory.h"
#include "threephase/SensorVoltageE.h"

#include "tests/blocks/TestEntities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

struct GridSensor : ::testing::Test {
    CConverter converter{CreateEntity};
    CUnifilar& diagram = *dynamic_cast<CUnifilar*>(converter.GetEntity(0));
    CSensorVoltageE& sensor = *dynamic_cast<CSensorVoltageE*>(converter.GetEntity(4));
};

TEST_F(GridSensor, ResponseByModeAndUnityGain)
{
    // 4095 counts over 3.3 V.
    const double adc = 4095.0 / 3.3;
    EXPECT_EQ(sensor.Evaluate({0, 1}), std::complex<double>(1.0, 0.0)); // analog: Kes
    diagram.SetDigital(true);
    EXPECT_NEAR(sensor.Evaluate({0, 1}).real(), 1240.90909091, 1e-8);
    EXPECT_NEAR(sensor.Evaluate({0, 1}).real(), adc, 1e-9 * adc);
    EXPECT_EQ(sensor.Evaluate({0, 1}).imag(), 0.0);
    sensor.SetUnityGainFeedback(true);
    EXPECT_NEAR(sensor.Evaluate({0, 1}).real(), 1.0, 1e-12);
    EXPECT_NEAR(sensor.GetKunity(), 3.3 / 4095.0, 1e-15);
    EXPECT_NEAR(converter.GetGridSensorResponse({0, 5}).real(), 1.0, 1e-12);
    EXPECT_EQ(sensor.EvaluateCurve(29, {0, 1}), sensor.Evaluate({0, 1}));
    EXPECT_EQ(sensor.EvaluateCurve(30, {0, 1}), std::complex<double>());
    // Analog again: Kes whatever the flag and the ADC values.
    *sensor.GetAllValuePtrs()[0] = 2.5;
    *sensor.GetAllValuePtrs()[2] = 0.0; // Vmax = Vmin: an infinite ADC gain, unused in analog
    diagram.SetDigital(false);
    EXPECT_EQ(sensor.Evaluate({0, 1}), std::complex<double>(2.5, 0.0));
    EXPECT_EQ(converter.GetKes(), 2.5);
}

TEST_F(GridSensor, RowsPicturesAndChecksFollowTheMode)
{
    EXPECT_EQ(sensor.GetInputNames(), std::vector<CString>{"Kes:Gain"});
    EXPECT_TRUE(sensor.GetCheckIds().empty());
    EXPECT_EQ(sensor.GetPictureId(), 766);
    diagram.SetDigital(true);
    EXPECT_EQ(sensor.GetInputNames(), (std::vector<CString>{"Kes:Gain", "Vmin (V)", "Vmax (V)", "Nbits"}));
    EXPECT_EQ(sensor.GetInputValues(), (std::vector<double>{1.0, 0.0, 3.3, 12.0}));
    EXPECT_EQ(sensor.GetCheckIds(), std::vector<int>{1});
    EXPECT_EQ(sensor.GetCheckOptions().at(1), CString("Unity Gain Feedback"));
    EXPECT_EQ(sensor.GetPictureId(), 765);
    sensor.SetUnityGainFeedback(true);
    EXPECT_EQ(sensor.GetPictureId(), 764);
    EXPECT_TRUE(sensor.GetCheckStates().at(1));
    // The flag survives an analog spell and acts again when digital comes back.
    diagram.SetDigital(false);
    EXPECT_EQ(sensor.GetCheckStates().at(1), true);
    diagram.SetDigital(true);
    EXPECT_NEAR(sensor.Evaluate({}).real(), 1.0, 1e-12);
}

TEST_F(GridSensor, Events)
{
    blocks_test::EventRecorder r;
    sensor.Attach(&r);
    diagram.SetDigital(true);
    EXPECT_EQ(r.Events(), (std::vector<int>{71, 24}));
    r.heard.clear();
    sensor.SetUnityGainFeedback(true);
    sensor.NotifyInputsChanged();
    EXPECT_EQ(r.Events(), (std::vector<int>{22, 24, 23, 24}));
    // Other diagram events leave the sensor quiet.
    r.heard.clear();
    diagram.SetMainFilter(CUnifilar::kFilterLCL);
    EXPECT_TRUE(r.Events().empty());
}

TEST_F(GridSensor, TextsByMode)
{
    const CString head = "\r\nGrid Voltage Sensor\r\n--------------------------------------------\r\n\r\n";
    EXPECT_EQ(sensor.GetReport(), head + "\tGain\t\t= 1\r\n");
    EXPECT_EQ(sensor.GetReportDetails(), CString());
    EXPECT_EQ(sensor.GetCCodeBlock(), CString("// Grid Voltage Sensor\r\nGain_e = 1\r\n"));
    EXPECT_EQ(sensor.GetPythonBlock(""), CString("#Grid Voltage sensor parameters\r\nGain_e = 1.000000e+00\r\n\r\n"));
    diagram.SetDigital(true);
    EXPECT_EQ(sensor.GetReport(),
              head + "\tGain\t\t= 1\r\n\tVmin (V)\t= 0\r\n\tVmax (V)\t= 3.3\r\n\tNbits\t\t= 12\r\n");
    EXPECT_EQ(sensor.GetReportDetails(), CString());
    sensor.SetUnityGainFeedback(true);
    EXPECT_EQ(sensor.GetReportDetails(), head + "\tInverse gain\t= 805.861 u\r\n");
    EXPECT_EQ(sensor.GetCCodeBlock(), CString("// Grid Voltage Sensor\r\nGain_e = 1\r\nKunity = 805.861 u\r\n"));
    EXPECT_EQ(sensor.GetPythonBlock(""), CString("#Grid Voltage sensor parameters\r\nGain_e = 1.000000e+00\r\n\r\n"));
    EXPECT_EQ(sensor.GetName(), CString("Grid Voltage Sensor"));
    EXPECT_EQ(sensor.GetHelpId(), 50);
}

TEST_F(GridSensor, RecordOf33BytesRoundTrips)
{
    diagram.SetDigital(true);
    sensor.SetUnityGainFeedback(true);
    *sensor.GetAllValuePtrs()[0] = 0.5;
    const dv::testing::Bytes bytes = dv::testing::store(sensor);
    ASSERT_EQ(bytes.size(), 33u);
    double kes = 0;
    std::memcpy(&kes, bytes.data(), 8);
    EXPECT_EQ(kes, 0.5);
    EXPECT_EQ(bytes[32], 1);

    CSensorVoltageE other(4, &converter);
    dv::testing::Bytes changed = bytes;
    changed[32] = 7; // any non-zero byte reads as true
    EXPECT_EQ(dv::testing::load(other, changed), 0u);
    EXPECT_EQ(other.GetFields(), sensor.GetFields());
    // A short record leaves the block as it was.
    const CSensorVoltageE::Fields before = other.GetFields();
    EXPECT_ANY_THROW(dv::testing::load(other, dv::testing::Bytes(bytes.begin(), bytes.begin() + 20)));
    EXPECT_EQ(other.GetFields(), before);
}

} // namespace
