#pragma once
// CSensorBlock: what the current sensor and the output-voltage sensor share. Both describe the same
// measuring chain (SensorChain) with the same options, check boxes, visible rows, pictures and text
// skeletons; each sensor names its events, labels and record, and the current sensor adds its update
// technique and offset. Nothing is computed ahead: every query evaluates the chain anew.
#include "blocks/BlockRoles.h"
#include "blocks/Entity.h"
#include "threephase/SensorChain.h"

class CSensorBlock : public CEntity, public CSensorRole {
public:
    enum Option { kOptionSampling = 1, kOptionModulating = 2, kOptionFilter = 3 };
    enum Check { kCheckConditioning = 1, kCheckLowPass = 2, kCheckUnityGain = 3, kCheckDigitalFilter = 4 };
    enum Sampling { kSynchronized = 0, kOversampling = 1 };

    // The options, flags and the values both sensors hold, compared and copied as one.
    struct Fields {
        int sampling = kSynchronized;
        int filterType = SensorChain::kIIRFirstOrder;
        bool conditioning = false;
        bool lowPass = false;
        bool unityGain = false;
        bool digitalFilter = false;
        double Kt = 1.0, Ft = 100000.0;
        double Ksc = 1.0, Fsc = 0.0;
        double Klpf = 1.0, Flpf = 50000.0, Dlpf = 0.7;
        double Vmin = 0.0, Vmax = 3.3, Nbits = 12.0;
        double Kdf = 1.0, Fdf = 300000.0, Ddf = 0.3;
        double Ns = 4.0;
        bool operator==(const Fields&) const = default;
    };
    const Fields& GetFields() const { return m_fields; }

    // The chain at a given switching period, mode and update technique (Ts is read only when
    // digital), and the chain the design gives now.
    SensorChain MakeChain(double Ts, bool digital, bool singleUpdate) const;
    SensorChain GetChain();
    Complex Evaluate(Complex s) final { return GetChain().Response(s); }
    double GetNs() const final { return m_fields.Ns; }
    bool HasConditioning() const final { return m_fields.conditioning; }
    bool HasLowPass() const final { return m_fields.lowPass; }
    bool HasUnityGain() const final { return m_fields.unityGain; }

    // Each stores its argument, then notifies {own event, response changed}.
    void SetSamplingTechnique(int value);
    void SetDigitalFilterType(int value);
    void SetSignalConditioning(bool value);
    void SetLowPassFilter(bool value);
    void SetUnityGainFeedback(bool value);
    void SetDigitalFilter(bool value);

    // A sampling technique chosen in the dialog: synchronized sampling drops the choices that exist
    // only with oversampling (the moving average here, multisampling in the current sensor).
    virtual void ChooseSamplingTechnique(int value);
    // The entries of the dialog's filter-type list now; the list position is the type code.
    std::vector<CString> GetFilterChoices() const;

    int GetPictureId() override;
    void NotifyInputsChanged() override;
    CString GetReportDetails() override;

    std::vector<CString> GetInputNames() override;
    std::vector<double*> GetInputPtrs() override;
    std::vector<double> GetDefaultValues() override;
    std::vector<double*> GetAllValuePtrs() override;
    std::map<int, CString> GetCheckOptions() override;
    std::vector<int> GetCheckIds() override;
    std::map<int, bool> GetCheckStates() override;

    std::vector<int> GetCurveIds() override;
    Complex EvaluateCurve(int id, Complex s) override;

public:
    // What tells the two sensors apart.
    struct Profile {
        int curveId;
        // Events: sampling, filter type, conditioning, low-pass, unity gain, digital filter, inputs,
        // response changed.
        int samplingEvent, filterTypeEvent, conditioningEvent, lowPassEvent, unityEvent, digitalFilterEvent,
            inputsEvent, responseEvent;
        // Pictures: analog base, digital base, digital-filter base (each minus the stage code), and
        // the pictures of no stage (0: none of its own).
        int analogBase, digitalBase, filterBase, analogPlain, digitalPlain;
        const char* title;       // "Current Sensor"
        const char* transducer;  // "\tCurrent Transducer"
        const char* gainLine;    // report line of Kt
        const char* bandLine;    // report line of Ft
        const char* suffix;      // "i" / "v" of the C-code and script names
        const char* labelKt;     // input labels of Kt and Ft
        const char* labelFt;
        double defaultFsc;
    };

protected:

    CSensorBlock(int type, CConverter* owner, const Profile& profile);
    void AssignFrom(const CEntity& other) override;

    // The current sensor's own update technique; the voltage sensor asks the converter.
    virtual bool IsSingleUpdateForChain() = 0;
    // An input row: label, value, default.
    struct Row {
        CString label;
        double* value;
        double defaultValue = 0.0;
    };
    // Rows only one sensor has, inserted after Ft (the current sensor's Voffset), with defaults.
    virtual void AddOwnRows(std::vector<Row>& rows) = 0;
    // Report lines of the digital design before the filter line (the current sensor's technique).
    virtual CString ReportTechniqueLines() = 0;
    // Report lines after the Ft line (the current sensor's Voffset).
    virtual CString ReportOwnValueLines() = 0;

    bool IsDigitalDesign();
    // The report, C code and script parts both sensors write alike.
    CString ReportText();
    CString CCodeText();
    // The parameter and configuration lines of the script, between its head and its call.
    CString PythonParameters(const char* parameterTitle, const char* configurationTitle);
    // Common record parts.
    void SerializeFlags(CArchive& ar);
    void SerializeValuesAfterFt(CArchive& ar);

    Fields m_fields;

private:
    std::vector<Row> VisibleRows();
    std::vector<Row> AllRows();

    Profile m_profile;
};
