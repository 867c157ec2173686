#pragma once
// CPeakCMCDataIn: the data input of a DC-DC converter under peak current mode control. One
// voltage loop around a plant whose duty cycle a peak-current modulator sets: the current sensor
// (a sensing resistance) and the modulator (its external ramp and attenuation) come first, then
// the voltage sensor, the compensator and the design point picked on the solution map. The plant
// computes its peak-current-mode functions from Rs and Se before a design can be stored.
//
// By concern: PeakCMCDataIn.cpp (opening, access rules, combos, chain, pictures, map, OK,
// painting), PeakCMCDataInEditors.cpp (the element editors).
#include "core/MetaFunci.h"
#include "core/Trafunci0.h"
#include "inputdlg/DLDataInput.h"
#include "inputdlg/SmallSolutionMap.h"
#include "platform/base/String.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Dialog.h"

#include <array>
#include <memory>
#include <vector>

class CCtrolDoc;
class CDC;
class CPlant;

class CPeakCMCDataIn : public CDialog {
    DECLARE_DYNAMIC(CPeakCMCDataIn)
public:
    enum { IDD = 302 };
    enum {
        IDC_PLANT_COMBO = 1098,
        IDC_PLANT_BUTTON = 1115,
        IDC_CURRENT_SENSOR_BUTTON = 1679,
        IDC_MODULATOR_BUTTON = 1678,
        IDC_SENSOR_COMBO = 1111,
        IDC_SENSOR_BUTTON = 1116,
        IDC_COMPENSATOR_COMBO = 1113,
        IDC_COMPENSATOR_BUTTON = 1117,
        IDC_MAP = 1262,
        IDC_FC = 1043,
        IDC_PHM = 1044,
        IDC_FMIN = 1009,
        IDC_FMAX = 1010,
        IDC_HELP_BUTTON = 1677,
        IDC_START = 1119,
        IDC_ORIGIN = 1501,
    };
    static constexpr int kDesignType = 5218;

    explicit CPeakCMCDataIn(CWnd* parent = nullptr);
    ~CPeakCMCDataIn() override;

    void SetInnerPlant(const CPlant& source);
    void SetOuterPlant(const CPlant& source);
    CPlant& Plant() { return *m_plant; }
    std::unique_ptr<CPlant> TakePlant();
    std::unique_ptr<CPlant> TakeSecondPlant();
    // After OK: whether the document holds the data already.
    InputChange Change() const { return m_change; }

    // ---- Set by the creator, read back after OK ----
    CCtrolDoc* m_pDoc = nullptr;
    CMetaFunci m_currentSensor, m_pcmcModulator;
    CMetaFunci m_sensor, m_compensator, m_modulator;
    CTrafunci0 m_pcmcSet;
    // Rs, Att, Se, Tsw, four further values and the minimum phase margin, in the record's order.
    std::array<double, 9> m_values{};
    double& Rs() { return m_values[0]; }
    double& Att() { return m_values[1]; }
    double& Se() { return m_values[2]; }
    double& Tsw() { return m_values[3]; }
    double PhMmin() const { return m_values[8]; }
    double m_fc = 0, m_PhM = 0, m_fmin = 0, m_fmax = 0;

    // ---- State ----
    int m_modified = 0;
    std::vector<int> m_plantIds, m_sensorIds, m_compensatorIds;
    SmallSolutionMap m_map;
    double m_scaleX = 1, m_scaleY = 1;
    CString m_plantText, m_sensorText;

    afx_msg void OnPlantSelChange();
    afx_msg void OnSensorSelChange();
    afx_msg void OnCompensatorSelChange();
    afx_msg void OnPlantButton();
    afx_msg void OnSensorButton();
    afx_msg void OnCompensatorButton();
    afx_msg void OnCurrentSensorButton();
    afx_msg void OnModulatorButton();
    afx_msg void OnSolutionMapButton();
    afx_msg void OnOKButton();
    afx_msg void OnHelp();

    bool ComputeSolutionMapData(int n, LoopSweep& sweep);
    bool BuildSmallMap();
    void UpdateMapValidity();
    void UpdateMapButton();
    void UpdateSensorAccess();
    void UpdateModulatorAccess();
    // The plant's peak-current-mode functions from Rs and Se into the dialog's set.
    bool ComputePcmcSet();

    bool EditPlant(bool isNew);
    bool EditSensor(bool isNew);
    bool EditCompensator(bool isNew);
    bool EditModulator(bool isNew);
    bool EditEquationSensor(bool isNew);
    bool EditEquationCompensator(int type, bool isNew);

    static void DrawLoopLines(CDC& dc, int dpiX, int dpiY);

protected:
    virtual bool RunPlantDialog(CPlant& plant, bool fromDefaults);
    virtual bool RunElementDialog(ElementDialogRequest& request);
    virtual bool RunEquationEditor(EquationEditorRequest& request);

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    afx_msg void OnPaint();
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    // The dialog's data as the design file would store them.
    InputImage Image() const;
    InputChanges m_changes;
    InputChange m_change = InputChange::kNew;
    int PlantType() const;
    bool PlantLoaded() const;
    void SetInputState(int level);
    void SetElementPicture(int code, int variant, int loop, int buttonId);
    void SetSensorPicture(int type);
    void SetCompensatorPicture(int type);
    void SetTitleFromPlant(int type);
    void FillSensorCombo();
    void FillCompensatorCombo();
    int FindCompensatorIndex(int type) const;
    void ZeroDesignPoint();
    void EnableChain();
    void AfterDesignPointChange();
    void KeepCompensatorSettings();
    CBitmap& BitmapFor(int buttonId);

    std::unique_ptr<CPlant> m_plant;
    std::unique_ptr<CPlant> m_secondPlant;
    CBitmap m_bitmaps[5];
    CBitmap m_startBitmap;
    int m_dpiX = 96, m_dpiY = 96;
};
