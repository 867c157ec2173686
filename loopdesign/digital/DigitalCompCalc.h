#pragma once
// CDigitalCompCalc: what the digital-compensator dialog knows and computes, apart from its window:
// the settings record and its thirteen texts, the DPWM quantities (modulator gain, counter compare
// value, total delay, carrier phase), the carrier of the timing diagram and the checks of every
// field. The dialog derives from it; the simulator export uses it alone for CalculateDpwm.
#include "plants/DigitalCompSettings.h"
#include "platform/base/String.h"

#include <vector>

class CMetaFunci;
class CPlant;

class CDigitalCompCalc {
public:
    // DPWM type codes, in the order of the dialog's type combo box.
    enum { kTrailingEdge = 0, kLeadingEdge = 1, kTriangular = 2, kAdHoc = 3 };
    static constexpr int kDiagramPoints = 300;

    // Loads the defaults for the plant (the fixed sampling period, when there is one, sets the
    // sampling frequency) and writes every text from them.
    void LoadValues();
    // Writes every text from the settings (and the duty cycle).
    void WriteTexts();

    // An element's thirteen digital parameters, in their stored order: Nsteps, tsync, Gmod,
    // tdelay, Vmin, Vmax, Nbits, Fsamp, Vref_Digital, X, Y, DPWM type, coefficient format.
    static constexpr int kRecordSize = 13;
    // Prefills the settings and texts from such a record (a fixed sampling period still wins)
    // and keeps the dialog from loading its defaults over them.
    void SetFromRecord(const double (&record)[kRecordSize]);
    // Whether a record holds settings this dialog once accepted: a DPWM counter of more than one
    // step, at least one ADC bit and a positive sampling frequency. An element that never had
    // digital settings keeps zeros there, which no field check lets through.
    static bool HoldsSettings(const double (&record)[kRecordSize]);
    void WriteRecord(double (&record)[kRecordSize]) const;

    // The DPWM quantities for the DPWM type `type` (the combo selection; -1 none): Gmod and the
    // compare value, the duty update instant, td and the effective tsync, and Vref_Digital.
    void UpdateDpwm(int type);
    // The same quantities for the settings' own DPWM type, without any window: the duty update
    // instant follows fsw itself, and the carrier phase is worked out. Vref_Digital is left alone.
    void CalculateDpwm();
    // Total delay from the sampling instant to the duty cycle taking effect.
    double GetDpwmDelay() const;
    // The diagram's time axis and carrier for `type`; ad-hoc computes nothing.
    void FillTimeAxis();
    void BuildCarrier(int type);

    // Reads every text for the DPWM type `type` and checks them in order; the first failure's
    // message, or an empty text when every field passed (then the values are in the settings).
    CString ValidateInputs(int type);

    // The plant's modulation frequency for fsw and period for the switching period.
    double ModulationFrequency() const;
    double ModulationPeriod() const;
    bool PlantFixesAdHoc() const;

    // ---- Set by the opener ----
    int m_compType = 0;
    CString m_caption;
    int m_loadDefaults = 1;
    const CPlant* m_plant = nullptr;
    double m_D = 0;
    int m_hideDuty = 0;
    double m_fsw = 0;
    double m_Vref = 0;
    int m_showVref = 0;
    double m_fixedTs = 0;
    int m_samplingFixed = 0;

    // ---- Results ----
    DigitalCompSettings m_settings;
    std::vector<double> m_time, m_carrier, m_Ddpwm;
    int m_N = kDiagramPoints;
    double m_Ts = 0;
    double m_Tsw = 0;
    double m_edgeFraction = -1;
    double m_compare = 0;
    double m_dutyUpdate = 0;
    double m_span = 0;
    int m_dpwmTypeIndex = -1;
    double m_td = 0;
    double m_tsyncEff = 0;
    double m_carrierPhase = 0;

    // ---- Texts ----
    CString m_VminText, m_VmaxText, m_NbitsText, m_FsampText, m_VrefDigitalText, m_VrefText;
    CString m_XText, m_YText, m_NstepsText, m_tsyncText, m_GmodText, m_tdelayText, m_DutyText;
    int m_format = 0; // 0 floating point, 1 QX.Y

private:
    void PeriodsAndCompare(int type);
    void EffectiveTsync();
};

// Makes `compensator` the digital compensator `id` with a record of the dialog's thirteen values and
// `modulator` the digital modulator of its loop: the ADC's gain (2^Nbits − 1)/(Vmax − Vmin) times
// the record's Gmod, delayed by the mean time from the sample to the switch that the settings give
// on this plant (sampled_loop::DigitalTiming). False, with nothing changed, when the plant has no
// switching frequency, the sampling frequency is 0 or the ADC's range is empty.
bool ApplyDigitalRecord(int id, const double (&record)[CDigitalCompCalc::kRecordSize], const CPlant& plant,
                        CMetaFunci& compensator, CMetaFunci& modulator);

// Settings of the digital control of a loop: whether a sampling frequency fs suits the switching
// frequency fsw (one must be a whole multiple of the other; both must be positive).
bool IsMultipleOrSubmultiple(double fs, double fsw);
// The sampling frequencies a controller samples a converter switching at fsw with: from a hundredth
// to a hundred times fsw. Outside, the loop either sees the switching ripple as its own signal or
// samples faster than any converter of the switching's edges computes; a ratio that is whole in
// floating point (every value above 2^53 is) says nothing there.
constexpr double kSamplingRatioLimit = 100;
bool IsSamplingFrequencyInRange(double fs, double fsw);
