#pragma once
// CPlanta: the parameter dialog of the classic elements (sensors, analog compensators,
// multipliers and the peak-current modulator). One fixed template of sixteen labelled rows; each
// element type shows its own subset with its own captions, fills its defaults, derives the
// read-only values and checks the texts at OK. The caller sets the inputs, runs DoModal and reads
// the row texts back; the dialog itself only stores the op-amp bias voltage Vcc of the design.
//
// Planta.cpp: opening, captions, defaults, the buttons. PlantaChecks.cpp: the value checks, the
// modulator-ramp check, the bias check and OK.
#include "platform/base/String.h"
#include "platform/ui/Dialog.h"

#include <array>
#include <memory>

class CBmpPixs;
class CPlant;
class CCtrolDoc;

class CPlanta : public CDialog {
    DECLARE_DYNAMIC(CPlanta)
public:
    enum { IDD = 179 };
    static constexpr int kRowCount = 16;
    // Label and edit of each row.
    static constexpr std::array<int, kRowCount> kLabelIds = {1120, 1124, 1125, 1126, 1128, 1129, 1132, 1134,
                                                              1136, 1138, 1140, 1142, 1147, 1146, 1150, 1253};
    static constexpr std::array<int, kRowCount> kEditIds = {1121, 1122, 1123, 1127, 1130, 1131, 1133, 1135,
                                                             1137, 1139, 1141, 1143, 1144, 1145, 1151, 1254};
    enum {
        IDC_GROUP = 1469,
        IDC_FSW_LABEL = 1458,
        IDC_TSW_LABEL = 1459,
        IDC_FSW_VALUE = 1465,
        IDC_TSW_VALUE = 1466,
        IDC_LINE_LABEL = 1387,
        IDC_LINE_COMBO = 1388,
        IDC_DIGITAL_CHECK = 1424,
        IDC_FEEDFORWARD = 1563,
        IDC_SCHEMA_NOTE = 1562,
        IDC_UPDATE = 1149,
        IDC_DEFAULTS = 1152,
        IDC_MODIFY_VCC = 1493,
        IDC_HELP_BUTTON = 9,
        IDC_SAVE_AS = 1155,
        IDC_ORIGIN = 1275,
    };
    // Design types.
    enum { kSingleLoop = 1, kDoubleLoop = 2, kPfc = 3, kPeakCurrent = 5218 };

    explicit CPlanta(CWnd* parent = nullptr);

    // ---- Inputs ----
    int m_type = 0;         // element type id
    int m_plantType = 0;    // 0: not given
    int m_plantType2 = 0;   // the peak-current-mode dialog's second plant type
    int m_multiplierType = 0;
    int m_designType = 0;
    int m_position = 0;     // 0 single loop, 1 inner, 2 outer
    CString m_name;
    CCtrolDoc* m_pDoc = nullptr;
    double m_Fsw = 0.0;
    double m_Vo = 0.0;
    // Operating values of the peak-current modulator: Vin, Nt, the sense gain Rs, the inductance
    // L, Vo and the magnetising inductance Lm (0 without a transformer); and its mode (0 or 1).
    std::array<double, 6> m_pcmcValues{};
    int m_pcmcMode = 0;
    int m_digital = 0;
    int m_setDefaults = 0;
    int m_feedForward = 0;

    // ---- Texts (in and out) ----
    std::array<CString, kRowCount> m_texts;
    CString m_fswText, m_tswText;
    CString m_lineFrequency;

    // The rows a new sensor of the type starts with (those of no other element); Vo is the plant's
    // output voltage, plantType2 the peak-current-mode design's second plant type (0 without).
    static std::array<CString, kRowCount> SensorDefaults(int type, int designType, double Vo, int plantType2);
    // A Hall effect current sensor starts at 0.25 V/A with its pole at 200 kHz, the small-signal
    // bandwidth closed-loop Hall current transducers are rated for.
    static constexpr const char* kHallGain = "0.25";
    static constexpr const char* kHallPole = "200 K";

    // The value checks of the element type: the first failure is shown and answers false.
    bool ValidateValues();
    // The modulator ramp at OK; passing writes Gmod into row 0.
    bool CheckModulatorRamp();
    // The slope check of the peak-current modulator.
    bool CheckSe();
    // Unattenuated compensators regulating above the output need a bias supply.
    bool CheckVrefAboveVo();
    // Writes the text's value (0 when unreadable) into the design record's Vcc of the position.
    void StoreVcc(const CString& text);
    // The design record's Vcc of the loop position (0 for other positions).
    double GetVcc() const;
    void SetDefaults();
    // Whether the switching rows (Fsw, Tsw) apply, which is also when the ramp is checked.
    bool ShowsSwitchingRows() const;
    static bool IsCompensator(int type);
    static bool IsUnattenuated(int type) { return type >= 34 && type <= 37; }

    afx_msg void OnUpdateReadOnlyBoxes();
    afx_msg void OnSetDefaultsButton();
    afx_msg void OnModifyVcc();
    afx_msg void OnDigitalCheck();
    afx_msg void OnFeedForward();
    afx_msg void OnHelpButton();
    // The element's picture for its type, loop position and reference (null: none).
    const CBmpPixs* ElementPicture() const;
    // The bitmap id of the plant's timing picture drawn under it (0: none).
    int TimingPicture() const;
    // A plant of the plant type for the peak-current modulator's slopes (null: none).
    std::unique_ptr<CPlant> PcmcPlant() const;

protected:
    afx_msg void OnPaint();
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    DECLARE_MESSAGE_MAP()

private:
    void SetCaptions();
    void ShowRow(int row, const char* caption, bool enabled = true);
    void HideRow(int row);
    void EnableRow(int row, bool enabled);
    bool UpdateDividerValues();
    void PlaceDividerButton(int row);
    void ApplyPfcConstraints();
    void ShowDigitalRows(bool enabled);
    double m_Sn = 0.0, m_Sf = 0.0;
};
