#pragma once
// CDataInpu: the single-loop data input. The user chooses the plant, the sensor and the
// compensator from the single-loop combination table, edits each through its picture button,
// gives the frequency range of the plots and takes the design point (fc, PhM) from the solution
// map, drawn small inside the dialog and opened large by "Set...". "Start calculations" stores
// the data in the document and designs the loop while the dialog stays open; OK checks and
// closes, and the document then stores and designs.
//
// The code is spread by concern: DataInpu.cpp (opening, elements, combos, questions, "Digital",
// pictures), DataInpuMap.cpp (the solution-map data, the small map, "Set...", painting) and
// DataInpuStore.cpp (the checks, OK and "Start calculations").
#include "core/MetaFunci.h"
#include "inputdlg/DialogRecords.h"
#include "inputdlg/SolutionMapData.h"
#include "libs/orvand/Grafi.h"
#include "platform/base/String.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Dialog.h"

#include <memory>
#include <vector>

class CCtrolDoc;
class CPlant;

struct EquationEditRequest;

class CDataInpu : public CDialog {
    DECLARE_DYNAMIC(CDataInpu)
public:
    enum { IDD = 153 };
    // Dialog units the pictures, the loop's right side, the solution map and the buttons right of
    // the element combos sit further right than the loop's pixel tables place them: the combos
    // are wide enough for the longest plant name.
    static constexpr int kRightShiftUnits = 74;
    enum {
        IDC_DIGITAL = 1970,
        IDC_PLANT_LABEL = 1389,
        IDC_PLANT_COMBO = 1098,
        IDC_PLANT_BUTTON = 1115,
        IDC_SENSOR_LABEL = 1392,
        IDC_SENSOR_COMBO = 1111,
        IDC_SENSOR_BUTTON = 1116,
        IDC_COMPENSATOR_LABEL = 1393,
        IDC_COMPENSATOR_COMBO = 1113,
        IDC_COMPENSATOR_BUTTON = 1117,
        IDC_FMIN = 1009,
        IDC_FMAX = 1010,
        IDC_FC = 1043,
        IDC_PHM = 1044,
        IDC_SET = 1262,
        IDC_PHMMIN = 1265,
        IDC_START = 1119,
        IDC_HELP_BUTTON = 1286,
        IDC_ORIGIN = 1501,
    };
    // The kinds of design start: a normal design, or one started from a user plant.
    static constexpr int kNormalDesign = 99;

    explicit CDataInpu(CWnd* parent = nullptr);
    ~CDataInpu() override;

    // Takes a copy of the plant (of the plant's own class).
    void SetPlant(const CPlant& plant);
    CPlant& Plant() { return *m_pPlant; }
    // Hands the plant copy over (after the dialog ended); the dialog keeps an empty plant.
    std::unique_ptr<CPlant> TakePlant();
    // Enables and fills what the level of input allows: 0 nothing chosen, 1 plant, 2 sensor,
    // 3 compensator.
    void SetInputState(int level);

    // The solution map's sweep for the current elements; false (after a message) when the
    // frequency range is wrong.
    bool ComputeSolutionMapData(SolutionMapData& data);
    // The small map in the dialog from the current elements; false leaves no map.
    bool BuildSmallMap();
    void UpdateMapValidity();
    // Whether the design point may be taken from the map now.
    bool IsSetEnabled() const { return m_setEnabled != 0; }
    bool IsMapValid() const { return m_mapValid != 0; }

    // After OK: whether the document holds the data already.
    InputChange Change() const { return m_change; }

    // The checks of OK and "Start calculations".
    bool ValidateInput();
    bool CheckFrequencies(bool showMessage = true);

    // The analog compensator's ramp and settings become the compensator's, and the modulator a
    // constant gain: the given Gmod, or Fsw·tr/(Vp − Vv) when not given. False (after its
    // message) when the ramp is not rising.
    struct CompensatorData {
        double Vp = 0, Vv = 0, tr = 0, R11 = 0, Vref = 0;
        int digital = 0;
        double fs = 0;
        int bits = 0;
        double delay = 0;
        double Gmod = 0;
        bool gmodGiven = false;
    };
    bool ApplyCompensatorData(int id, const CompensatorData& data);
    // The digital compensator's record (13 values): the modulator becomes the digital modulator
    // and the frequency range is kept below half the sampling frequency. False (silently) when
    // the record cannot apply.
    static constexpr int kDigitalRecordSize = 13;
    bool ApplyDigitalData(int id, const double (&record)[kDigitalRecordSize]);
    // The current-sensor term of sensors 20 and 21: the plant's sensed current times the gain.
    double GetCurrentSensorTerm(int sensorId, double gain) const;

    // ---- Set by the creator ----
    CCtrolDoc* m_pDoc = nullptr;
    CString m_title;
    int m_presetKind = kNormalDesign;
    int m_openMode = 0;

    // ---- The design ----
    CMetaFunci m_sensor;
    CMetaFunci m_compensator;
    CMetaFunci m_modulator;
    double m_fc = 0.0;
    double m_fmax = 0.0;
    double m_fmin = 0.0;
    double m_PhM = 0.0;
    double m_PhMmin = 0.0;
    CString m_plantText;
    CString m_sensorText;
    int m_digital = 0;

    // ---- State ----
    int m_dataChanged = 0;
    int m_calculationPending = 0;
    int m_plantButtonFlag = 0;
    std::vector<int> m_plantIds;
    std::vector<int> m_sensorIds;
    std::vector<int> m_compensatorIds;
    CGrafi m_map;
    CRect m_mapRect;    // left, top, right, bottom in client pixels
    int m_mapValid = 0;
    int m_setEnabled = 1;
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;

    afx_msg void OnPlantChange();
    afx_msg void OnSensorChange();
    afx_msg void OnCompensatorChange();
    afx_msg void OnPlantButton();
    afx_msg void OnSensorButton();
    afx_msg void OnCompensatorButton();
    afx_msg void OnDigital();
    afx_msg void OnSet();
    afx_msg void OnOKButton();
    afx_msg void OnStartCalculations();
    afx_msg void OnHelpButton();

protected:
    // The element editors. Each answers whether the user confirmed; the editors themselves come
    // with the element dialogs, and until then nothing is shown and nothing is confirmed.
    virtual bool EditPlant(bool fromCombo);
    virtual bool EditSensor(bool fromCombo);
    virtual bool EditCompensator(bool fromCombo);
    virtual bool EditEquationSensor(int id, bool fromDefaults);
    virtual bool EditEquationCompensator(int id, bool fromDefaults);
    // The editor of a plant the design starts from (text file, equation or model plant).
    virtual bool EditPresetPlant(int id, bool fromDefaults);
    virtual bool EditTextFilePlant(int id, bool fromDefaults);
    virtual bool EditEquationPlant(int id, bool fromDefaults);
    // Shows the equation editor on the request's element; true when the user confirmed.
    virtual bool RunEquationEditor(EquationEditRequest& request);
    virtual bool EditModelPlant(int id, bool fromDefaults);
    virtual bool EditDigitalCompensator(int id, const CString& name, bool fromDefaults);

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnValueChange();
    DECLARE_MESSAGE_MAP()

    // The plant copy, never null (an empty plant when none is chosen).
    std::unique_ptr<CPlant> m_pPlant;

private:
    // The dialog's data as the design file would store them.
    InputImage Image() const;
    InputChanges m_changes;
    InputChange m_change = InputChange::kNew;
    // The plant an editor confirmed becomes the copy; a table of more than three points gives the
    // frequency range.
    void TakeEditedPlant(const CPlant& edited);
    // Cancelling the plant that a design starts from ends the whole dialog.
    void EndWhenNotFromButton();
    // The element an editor opens on: the combo's choice, or the current element when it is in
    // the list; -1 after the refusal otherwise.
    int ChosenId(bool fromCombo, int comboId, const std::vector<int>& ids, int current, const char* refusal);
    bool PlantDefined() const;
    bool SensorDefined() const { return !m_sensor.IsEmpty(); }
    bool CompensatorDefined() const { return !m_compensator.IsEmpty(); }
    int PlantType() const;
    void FillPlantCombo();
    void FillSensorCombo();
    void FillCompensatorCombo();
    void SelectId(int comboId, const std::vector<int>& ids, int id);
    int SelectedId(int comboId, const std::vector<int>& ids);
    void SetTitleFromPlant();
    void UpdateSetButton();
    void ZeroDesignPoint();
    void ShowDesignPoint();
    void ResetBelowPlant();
    // The element pictures on the three buttons.
    void SetPlantPicture();
    void SetSensorPicture();
    void SetCompensatorPicture();
    void SetButtonPicture(int buttonId, CBitmap& bitmap, int code, int flag, int type, int variant, bool fourArgs);
    void PlacePictureButtons();
    void KeepCompensatorSettings();
    void RedrawMap();
    bool IsUserPlantKind(int kind) const;
    static bool Ask(const CString& text);
    // The loop lines joining the picture buttons, by screen resolution.
    void DrawLoopLines(CDC& dc);

    CBitmap m_plantBitmap;
    CBitmap m_sensorBitmap;
    CBitmap m_compensatorBitmap;
    int m_dpiX = 96;
    int m_rightShift = 0; // kRightShiftUnits in pixels
    int m_dpiY = 96;
};

// The message of OK when the compensator's rise time exceeds the switching period.
CString RiseTimeMessage(double fsw, double tr);
