/*
 * Checks the current and voltage sensor blocks of a three-phase converter through their public
 * calls: visible rows and choices, emitted events, picture codes, delays, frequency response and
 * stored bytes. Every test builds its own Design, so no setting carries over from one test to the
 * next. The blocks are not independent: the diagram's digital switch reaches both sensors, and the
 * current sensor's modulating technique reaches the voltage sensor. A Recorder hears only what is
 * sent after it is attached, so the point of attachment decides which events a test compares.
 * Doubles builds the value part of the expected records.
 */
#include "../ArchiveBytes.h"
#include "blocks/Converter.h"
#include "blocks/Unifilar.h"
#include "core/Observer.h"
#include "platform/base/Exceptions.h"
#include "threephase/CompensatorBlock.h"
#include "threephase/EntityFactory.h"
#include "threephase/SensorCurrent.h"
#include "threephase/SensorVoltageVo.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Hears the events of the subjects it is attached to, in order.
struct Recorder : CObserver {
    std::vector<int> heard;
    void Update(CSubject*, int eventId) override { heard.push_back(eventId); }
};

// The converter must stay the first member, because members are initialised in declaration order
// and the three references are taken from its entities. The indexes 0, 3 and 5 have to match the
// entity types named in the casts.
struct Design {
    CConverter converter{CreateEntity};
    CUnifilar& diagram = *dynamic_cast<CUnifilar*>(converter.GetEntity(0));
    CSensorCurrent& current = *dynamic_cast<CSensorCurrent*>(converter.GetEntity(3));
    CSensorVoltageVo& voltage = *dynamic_cast<CSensorVoltageVo*>(converter.GetEntity(5));
};

// Copies each value's eight bytes as they lie in memory, with no count or padding between them, so
// fifteen values give 120 bytes.
dv::testing::Bytes Doubles(std::initializer_list<double> values)
{
    dv::testing::Bytes b;
    for (double v : values) {
        std::uint8_t raw[8];
        std::memcpy(raw, &v, 8);
        b.insert(b.end(), raw, raw + 8);
    }
    return b;
}

} // namespace

TEST(SensorBlocks, VisibleRowsFollowModeAndOptions)
{
    Design d;
    using Names = std::vector<CString>;
    EXPECT_EQ(d.current.GetInputNames(), (Names{"Kct:Sensitivity (V/A)", "Fct:Bandwidth (Hz)", "Voffset (V)"}));
    EXPECT_EQ(d.current.GetCheckIds(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(d.current.GetComboIds().empty());
    EXPECT_EQ(d.voltage.GetInputNames(), (Names{"Kvs:Gain", "Fvs:Bandwidth (Hz)"}));

    d.diagram.SetDigital(true);
    // Digital mode appends the converter rows after the analog ones; nothing already visible
    // moves.
    EXPECT_EQ(d.current.GetInputNames(), (Names{"Kct:Sensitivity (V/A)", "Fct:Bandwidth (Hz)", "Voffset (V)", "Vmin (V)",
                                                "Vmax (V)", "Nbits"}));
    EXPECT_EQ(d.current.GetCheckIds(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(d.current.GetComboIds(), (std::vector<int>{1, 2}));
    EXPECT_EQ(d.voltage.GetComboIds(), (std::vector<int>{1}));

    d.current.SetSamplingTechnique(CSensorBlock::kOversampling);
    d.current.SetDigitalFilter(true);
    d.current.SetDigitalFilterType(1);
    d.current.SetLowPassFilter(true);
    const Names names = d.current.GetInputNames();
    // Thirteen of the fifteen stored values are visible: signal conditioning was never switched
    // on, so its gain and bandwidth have no rows. The low-pass rows go before Vmin, not at the
    // end, so the order follows the signal path and not the order of the setter calls.
    EXPECT_EQ(names, (Names{"Kct:Sensitivity (V/A)", "Fct:Bandwidth (Hz)", "Voffset (V)", "Klpf:Gain",
                            "Flpf:Cut-off freq. (Hz)", "Dlpf:Damping", "Vmin (V)", "Vmax (V)", "Nbits", "Kdf:Gain",
                            "Fdf:Cut-off freq. (Hz)", "Ddf:Damping", "Ns:No. of samples"}));
    // The pointers line up with the labels: Ns is the last stored value.
    EXPECT_EQ(d.current.GetInputPtrs().back(), d.current.GetAllValuePtrs().back());
    EXPECT_EQ(d.current.GetComboIds(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(d.current.GetModulatingChoices().size(), 3u);
    EXPECT_EQ(d.current.GetFilterChoices().size(), 3u);
    // The moving average has no gain or cut-off.
    d.current.SetDigitalFilterType(2);
    // The damping row goes as well: 13 - 3 = 10, with Ns still shown.
    EXPECT_EQ(d.current.GetInputNames().size(), 10u);
}

TEST(SensorBlocks, DefaultsAreAppliedByTheConverter)
{
    Design d;
    std::vector<double> values;
    for (double* p : d.current.GetAllValuePtrs()) values.push_back(*p);
    // All fifteen values are listed whatever is visible, in the order in which the record stores
    // them.
    EXPECT_EQ(values, (std::vector<double>{1.0, 100000.0, 0.0, 1.0, 200000.0, 1.0, 50000.0, 0.7, 0.0, 3.3, 12.0, 1.0,
                                           300000.0, 0.3, 4.0}));
    values.clear();
    for (double* p : d.voltage.GetAllValuePtrs()) values.push_back(*p);
    // One value fewer than the current sensor, as there is no offset, and the second bandwidth is
    // 50 kHz instead of 200 kHz.
    EXPECT_EQ(values, (std::vector<double>{1.0, 100000.0, 1.0, 50000.0, 1.0, 50000.0, 0.7, 0.0, 3.3, 12.0, 1.0, 300000.0,
                                           0.3, 4.0}));
}

TEST(SensorBlocks, BackToSynchronizedDropsTheOversamplingChoices)
{
    Design d;
    d.diagram.SetDigital(true);
    d.current.ChooseSamplingTechnique(CSensorBlock::kOversampling);
    d.current.SetModulatingTechnique(CSensorCurrent::kMultisamplingUpdate);
    // The digital filter itself stays switched off here, so the test also shows that the type is
    // reset while the filter is not in use.
    d.current.SetDigitalFilterType(2);
    d.voltage.ChooseSamplingTechnique(CSensorBlock::kOversampling);
    d.voltage.SetDigitalFilterType(2);

    // Attached after the setup, so that only the events of the switch back are heard.
    Recorder fromCurrent, fromVoltage;
    d.current.Attach(&fromCurrent);
    d.voltage.Attach(&fromVoltage);
    d.current.ChooseSamplingTechnique(CSensorBlock::kSynchronized);
    // Three changes, each followed by 21: the sampling technique (13), the modulating technique
    // (14) and the filter type (19).
    EXPECT_EQ(fromCurrent.heard, (std::vector<int>{13, 21, 14, 21, 19, 21}));
    EXPECT_EQ(d.current.GetModulatingTechnique(), CSensorCurrent::kSingleUpdate);
    EXPECT_EQ(d.current.GetFields().filterType, 0);
    // The voltage sensor's filter runs at the current sensor's update: it hears 14 and re-emits 32.
    EXPECT_EQ(fromVoltage.heard, (std::vector<int>{32}));

    fromVoltage.heard.clear();
    d.voltage.ChooseSamplingTechnique(CSensorBlock::kSynchronized);
    // The same pattern without a modulating step: 25 for the sampling technique, 30 for the filter
    // type, each followed by 32.
    EXPECT_EQ(fromVoltage.heard, (std::vector<int>{25, 32, 30, 32}));
    // With two choices the valid types are 0 and 1, which is why a type of 2 cannot survive the
    // switch.
    EXPECT_EQ(d.voltage.GetFilterChoices().size(), 2u);

    // Going to oversampling changes nothing else.
    fromCurrent.heard.clear();
    d.current.ChooseSamplingTechnique(CSensorBlock::kOversampling);
    EXPECT_EQ(fromCurrent.heard, (std::vector<int>{13, 21}));
}

TEST(SensorBlocks, ObservedEventsAndInputs)
{
    Design d;
    Recorder fromCurrent, fromVoltage;
    d.current.Attach(&fromCurrent);
    d.voltage.Attach(&fromVoltage);
    d.diagram.SetDigital(true);
    // The first two events are the ones NotifyInputsChanged sends by itself below; 70 here and 72
    // for the voltage sensor come only with the mode switch.
    EXPECT_EQ(fromCurrent.heard, (std::vector<int>{20, 21, 70}));
    EXPECT_EQ(fromVoltage.heard, (std::vector<int>{31, 32, 72}));
    fromCurrent.heard.clear();
    fromVoltage.heard.clear();
    d.current.NotifyInputsChanged();
    d.voltage.NotifyInputsChanged();
    EXPECT_EQ(fromCurrent.heard, (std::vector<int>{20, 21}));
    EXPECT_EQ(fromVoltage.heard, (std::vector<int>{31, 32}));
}

// The pictures of: analog; + all stages; digital; + conditioning; IIR1; IIR2; all stages,
// oversampling, FIR; oversampling, IIR2.
TEST(SensorBlocks, PictureCodes)
{
    struct Config {
        bool digital, stages, conditioning, filter, over;
        int type;
    };
    const Config configs[] = {{false, false, false, false, false, 0}, {false, true, false, false, false, 0},
                              {true, false, false, false, false, 0},  {true, false, true, false, false, 0},
                              {true, false, false, true, false, 0},   {true, false, false, true, false, 1},
                              {true, true, false, true, true, 2},     {true, false, false, true, true, 1}};
    // Both arrays run parallel to configs, so a new row needs a code in each and a higher loop
    // bound. Row 6, for example, expects 615 and 716.
    const int current[] = {601, 608, 602, 658, 654, 653, 615, 651};
    const int voltage[] = {715, 708, 763, 759, 755, 754, 716, 752};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        Design d;
        const Config& c = configs[i];
        d.diagram.SetDigital(c.digital);
        // The casts give both list elements the same pointer type, without which the braced list
        // would not compile in a range-for.
        for (CSensorBlock* b : {static_cast<CSensorBlock*>(&d.current), static_cast<CSensorBlock*>(&d.voltage)}) {
            // The stages flag covers conditioning, low-pass and unity gain together; the
            // conditioning flag switches on the first alone.
            b->SetSignalConditioning(c.stages || c.conditioning);
            b->SetLowPassFilter(c.stages);
            b->SetUnityGainFeedback(c.stages);
            b->SetDigitalFilter(c.filter);
            b->SetSamplingTechnique(c.over ? 1 : 0);
            b->SetDigitalFilterType(c.type);
        }
        EXPECT_EQ(d.current.GetPictureId(), current[i]);
        EXPECT_EQ(d.voltage.GetPictureId(), voltage[i]);
    }
}

TEST(SensorBlocks, DelayAndLoopSamplingPeriods)
{
    Design d;
    const double Ts40k = 1.0 / 40000.0, Ts10k = 1.0 / 10000.0;
    // The delay is one and a half sampling periods: 1.5 * 25 us = 37.5 us. GetDelayAt uses the
    // period it is given even though this design is analog.
    EXPECT_NEAR(d.current.GetDelayAt(Ts40k), 37.5e-6, 1e-18);
    // With single update the last argument has no effect: the period is 1/40000 s, not a quarter
    // of it.
    EXPECT_NEAR(CCompensatorBlock::SamplingPeriod(40000.0, true, false, 4.0), 25e-6, 1e-18);
    d.current.SetModulatingTechnique(CSensorCurrent::kDoubleUpdate);
    // Double update halves the sampling period, and the delay with it: 1.5 * 12.5 us = 18.75 us.
    EXPECT_NEAR(d.current.GetDelayAt(Ts40k), 18.75e-6, 1e-18);
    EXPECT_NEAR(CCompensatorBlock::SamplingPeriod(40000.0, false, true, 4.0), 12.5e-6, 1e-18);
    EXPECT_NEAR(d.current.GetDelayAt(Ts10k), 75e-6, 1e-18);
    EXPECT_NEAR(CCompensatorBlock::SamplingPeriod(10000.0, false, true, 4.0), 50e-6, 1e-18);
    d.current.SetModulatingTechnique(CSensorCurrent::kMultisamplingUpdate);
    // Multisampling divides the period by Ns, which is 4 by default: 1.5 * 100 us / 4 = 37.5 us.
    EXPECT_NEAR(d.current.GetDelayAt(Ts10k), 37.5e-6, 1e-18);
    EXPECT_NEAR(CCompensatorBlock::SamplingPeriod(10000.0, false, false, 4.0), 25e-6, 1e-18);
    // The voltage loop takes the voltage sensor's Ns.
    EXPECT_NEAR(CCompensatorBlock::SamplingPeriod(10000.0, false, false, 8.0), 12.5e-6, 1e-18);
    // An analog design has no delay.
    EXPECT_EQ(d.current.GetDelay(), 0.0);
}

TEST(SensorBlocks, ChainOfTheBlockSettings)
{
    Design d;
    d.voltage.SetDigitalFilter(true);
    d.voltage.SetLowPassFilter(true);
    d.current.SetModulatingTechnique(CSensorCurrent::kDoubleUpdate);
    const SensorChain c = d.voltage.MakeChain(25e-6, true, false);
    // Sampling is synchronized, so double update gives half of 25 us; Ns plays no part.
    EXPECT_EQ(c.FilterPeriod(), 12.5e-6);
    const std::complex<double> h = c.Response({0.0, 2.0 * 3.141592653589793 * 1e4});
    // The static gain is (2^12 - 1) / 3.3, about 61.875 dB; the poles of the transducer, low-pass
    // and digital filter take off the rest at 10 kHz.
    EXPECT_NEAR(20.0 * std::log10(std::abs(h)), 61.720465, 5e-7);
    // The analog design's response at the block: the defaults are 1/(1 + j) at 100 kHz.
    const std::complex<double> analog = d.current.Evaluate({0.0, 2.0 * 3.141592653589793 * 1e5});
    EXPECT_NEAR(analog.real(), 0.5, 1e-15);
    EXPECT_NEAR(analog.imag(), -0.5, 1e-15);
    // Compared exactly, so the converter has to give the very same result as the block, not merely
    // a close one.
    EXPECT_EQ(d.converter.GetCurrentSensorResponse({0.0, 2.0 * 3.141592653589793 * 1e5}), analog);
}

TEST(SensorBlocks, RecordsOfDefaultsAndRoundTrip)
{
    Design d;
    // Sixteen header bytes, all zero by default, then 15 * 8 bytes of values make 136.
    dv::testing::Bytes current(16, 0);
    const dv::testing::Bytes currentValues =
        Doubles({1.0, 100000.0, 0.0, 1.0, 200000.0, 1.0, 50000.0, 0.7, 0.0, 3.3, 12.0, 1.0, 300000.0, 0.3, 4.0});
    current.insert(current.end(), currentValues.begin(), currentValues.end());
    EXPECT_EQ(dv::testing::store(d.current), current);
    EXPECT_EQ(current.size(), 136u);

    // The header is four bytes shorter than the current sensor's, as no modulating technique is
    // stored: 12 + 14 * 8 = 124.
    dv::testing::Bytes voltage(12, 0);
    const dv::testing::Bytes voltageValues =
        Doubles({1.0, 100000.0, 1.0, 50000.0, 1.0, 50000.0, 0.7, 0.0, 3.3, 12.0, 1.0, 300000.0, 0.3, 4.0});
    voltage.insert(voltage.end(), voltageValues.begin(), voltageValues.end());
    EXPECT_EQ(dv::testing::store(d.voltage), voltage);
    EXPECT_EQ(voltage.size(), 124u);

    // Other options, flags and values come back as written.
    dv::testing::Bytes other = {1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1};
    // Every value differs from its default, so one that was skipped on loading would show up when
    // the block is stored again.
    const dv::testing::Bytes otherValues =
        Doubles({0.1, 5e4, 0.2, 2.0, 1e5, 1.5, 4e4, 0.5, 0.1, 5.0, 10.0, 1.1, 2e5, 0.4, 8.0});
    other.insert(other.end(), otherValues.begin(), otherValues.end());
    Recorder recorder;
    d.current.Attach(&recorder);
    EXPECT_EQ(dv::testing::load(d.current, other), 0u);
    // Loading must not notify observers.
    EXPECT_TRUE(recorder.heard.empty());
    EXPECT_EQ(d.current.GetModulatingTechnique(), 2);
    EXPECT_EQ(d.current.GetVoffset(), 0.2);
    EXPECT_EQ(dv::testing::store(d.current), other);

    // A short record raises the archive's exception and keeps the block.
    const dv::testing::Bytes shortRecord(voltage.begin(), voltage.end() - 1);
    // Makes the block differ from the record, whose header is all zero. The record breaks off
    // inside its last value, so a load that wrote into the block as it read would already have
    // cleared this option.
    d.voltage.SetSignalConditioning(true);
    const CSensorBlock::Fields before = d.voltage.GetFields();
    EXPECT_THROW(dv::testing::load(d.voltage, shortRecord), CArchiveException);
    EXPECT_EQ(d.voltage.GetFields(), before);
}
