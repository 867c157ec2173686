#pragma once
// CDLDataInput: the data input of a DC-DC converter under average current control, two loops
// around one plant. The user builds a chain, plant → inner sensor → inner compensator → inner
// design point → outer sensor → outer compensator → outer design point, each combo offering only
// what the double-loop combination table allows under the choices above it; a change unloads
// everything below it. The inner loop is designed as soon as its design point is picked, because
// the outer loop is designed on the plant that the closed inner loop presents to it.
//
// By concern: DLDataInput.cpp (opening, combos, chain, picture buttons, pictures),
// DLDataInputEditors.cpp (the element editors), DLDataInputCalc.cpp (calculations, checks, OK,
// Cancel, maps, painting).
#include "core/MetaFunci.h"
#include "inputdlg/DialogRecords.h"
#include "inputdlg/SmallSolutionMap.h"
#include "platform/base/String.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Dialog.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CCtrolDoc;
class CDC;
class CDocDat;
class CPlant;

// What the element parameter dialog is given and answers: the element, where it sits, and its
// rows of texts (engineering notation), which the editors prefill and read back.
struct ElementDialogRequest {
    int type = 0;
    CString name;
    int designType = 0;
    CCtrolDoc* doc = nullptr;
    int loopPosition = 0; // 1 inner loop, 2 outer loop, 0 not given
    bool fromDefaults = false;
    int plantType = 0;
    double fsw = 0;
    double Vo = 0;
    int digital = 0;
    // The peak-current modulator's dialog derives its slopes from these.
    double Vin = 0, L = 0, Nt = 0, Lm = 0, Rs = 0;
    int mode = 0;
    double modulatorValues[2] = {0, 0};
    std::array<CString, 10> rows;
};

// What the equation editor is given and answers: a copy of the element, which it edits.
struct EquationEditorRequest {
    CMetaFunci element;
    int kind = 0; // 85 sensor, 86 analog compensator, 87 digital compensator
    double fmin = 0;
    double fmax = 0;
    int mode = 1;
    bool isNew = false;
    bool tsGiven = false;
    double Ts = 0;
    bool fswGiven = false;
    double fsw = 0;
    int presetPlant = 0;
};

class CDLDataInput : public CDialog {
    DECLARE_DYNAMIC(CDLDataInput)
public:
    enum { IDD = 213 };
    enum {
        IDC_PLANT_COMBO = 1098,
        IDC_PLANT_BUTTON = 1115,
        IDC_INNER_SENSOR_COMBO = 1111,
        IDC_INNER_SENSOR_BUTTON = 1116,
        IDC_INNER_COMP_COMBO = 1113,
        IDC_INNER_COMP_BUTTON = 1117,
        IDC_INNER_MAP = 1262,
        IDC_INNER_FC = 1043,
        IDC_INNER_PHM = 1044,
        IDC_OUTER_SENSOR_COMBO = 1112,
        IDC_OUTER_SENSOR_BUTTON = 1118,
        IDC_OUTER_COMP_COMBO = 1114,
        IDC_OUTER_COMP_BUTTON = 1120,
        IDC_OUTER_MAP = 1280,
        IDC_OUTER_FC = 1361,
        IDC_OUTER_PHM = 1362,
        IDC_FMIN = 1009,
        IDC_FMAX = 1010,
        IDC_PHMMIN = 1265,
        IDC_START = 1119,
        IDC_HELP_BUTTON = 1286,
        IDC_ORIGIN = 1501,
    };
    static constexpr int kDesignType = 2;

    explicit CDLDataInput(CWnd* parent = nullptr);
    ~CDLDataInput() override;

    // The plant copies take the source's class and type.
    void SetInnerPlant(const CPlant& source);
    void SetOuterPlant(const CPlant& source);
    CPlant& Plant() { return *m_plant; }
    CPlant& OuterPlant() { return *m_outerPlant; }
    std::unique_ptr<CPlant> TakePlant();
    // The loops as the dialog's last calculation designed them (null before the first); the
    // document gets them on OK.
    const CDocDat* CalculatedInner() const { return m_working.Inner(); }
    const CDocDat* CalculatedOuter() const { return m_working.Outer(); }
    // After OK: whether the document holds the data already.
    InputChange Change() const { return m_change; }

    // ---- Set by the creator, read back after OK ----
    CCtrolDoc* m_pDoc = nullptr;
    CMetaFunci m_innerSensor, m_innerCompensator, m_innerModulator;
    CMetaFunci m_outerSensor, m_outerCompensator, m_outerModulator;
    double m_fmin = 0, m_fmax = 0;
    CString m_innerFc, m_outerFc; // engineering notation
    double m_innerPhM = 0, m_outerPhM = 0;
    double m_PhMmin = 0;

    // ---- State ----
    int m_modified = 0;
    std::vector<int> m_plantIds, m_innerSensorIds, m_innerCompIds, m_outerSensorIds, m_outerCompIds;
    SmallSolutionMap m_innerMap, m_outerMap;
    double m_scaleX = 1, m_scaleY = 1;
    CString m_plantText, m_innerSensorText, m_outerSensorText;

    // ---- The chain ----
    afx_msg void OnPlantSelChange();
    afx_msg void OnInnerSensorSelChange();
    afx_msg void OnInnerCompensatorSelChange();
    afx_msg void OnOuterSensorSelChange();
    afx_msg void OnOuterCompensatorSelChange();
    afx_msg void OnPlantButton();
    afx_msg void OnInnerSensorButton();
    afx_msg void OnInnerCompensatorButton();
    afx_msg void OnOuterSensorButton();
    afx_msg void OnOuterCompensatorButton();
    afx_msg void OnInnerSolutionMap();
    afx_msg void OnOuterSolutionMap();
    afx_msg void OnStartCalculations();
    afx_msg void OnHelp();
    afx_msg void OnOKButton();

    // ---- Calculations and checks ----
    int CalculateInnerLoop();
    int CalculateOuterLoop(int calculateOuter);
    int StoreDesign(int calculateOuter);
    void AfterInnerEquationCompensator();
    void OpenOuterStage();
    bool ValidateInput();
    bool CheckFrequencies();
    // Whether the first `count` elements of the chain (plant, inner sensor, inner compensator,
    // outer sensor, outer compensator) are loaded; the first missing one is asked for.
    static constexpr size_t kPlantOnly = 1, kInnerElements = 3, kAllElements = 5;
    bool ElementsLoaded(size_t count);

    // ---- Maps ----
    bool ComputeInnerMapData(int n, LoopSweep& sweep);
    bool ComputeOuterMapData(int n, LoopSweep& sweep);
    bool BuildSmallMap(int map);
    void UpdateInnerMapValidity();
    void UpdateOuterMapValidity();
    void UpdateInnerMapButton();
    void UpdateOuterMapButton();

    // ---- Element editors ----
    bool EditPlant(bool isNew);
    bool EditSensor(int comboId, CMetaFunci& sensor, int loopPosition, bool isNew, const std::vector<int>& ids);
    bool EditCompensator(int comboId, CMetaFunci& compensator, CMetaFunci& modulator, int loop, bool isNew);
    bool EditInnerEquationSensor(bool isNew);
    bool EditOuterEquationSensor(bool isNew);
    bool EditInnerEquationCompensator(int type, bool isNew);
    bool EditOuterEquationCompensator(int type, bool isNew);

    // The loop lines between the picture buttons, by the screen's dots per inch.
    static void DrawLoopLines(CDC& dc, int dpiX, int dpiY);

protected:
    // The second dialogs. Until the element dialogs, the plant dialog and the equation editor are
    // joined, none is shown and none is confirmed; tests answer them.
    virtual bool RunPlantDialog(CPlant& plant, bool fromDefaults);
    virtual bool RunElementDialog(ElementDialogRequest& request);
    virtual bool RunEquationEditor(EquationEditorRequest& request);

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnPaint();
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    int PlantType() const;
    bool PlantLoaded() const;
    void ResetInput();
    void PlacePictureButtons();
    void SetElementPicture(int code, int variant, int loop, int buttonId);
    void FillPlantCombo();
    void FillInnerSensorCombo();
    void FillInnerCompensatorCombo();
    void FillOuterSensorCombo();
    void FillOuterCompensatorCombo();
    void FillCombo(int comboId, std::vector<int>& ids, const std::vector<int>& source, bool sensors);
    void SelectId(int comboId, const std::vector<int>& ids, int id);
    int SelectedId(int comboId, const std::vector<int>& ids);
    void KeepInnerCompensatorSettings();
    void Unload(CMetaFunci& element, int comboId, int buttonId, std::vector<int>& ids);
    void EnablePair(int comboId, int buttonId, bool enable);
    void ZeroInnerDesignPoint();
    void ZeroOuterDesignPoint();
    // Unloads the outer sensor and compensator, with their pictures, and zeroes the outer point.
    void UnloadOuterStage();
    void SetInnerMapEnabled(bool enable);
    void SetOuterMapEnabled(bool enable);
    void AfterOuterCompensator(bool equation);
    void RefreshDocument();
    // Runs a calculation of the loops on the dialog's working records, so that the design window
    // shows the design as it was until OK. Answers the calculation's answer.
    int OnWorkingRecords(const std::function<int()>& calculation) { return m_working.Run(*m_pDoc, calculation); }
    // The dialog's data as the design file would store them.
    InputImage Image() const;
    // The full map of loop 1 (inner) or 2 (outer); true when a point was confirmed.
    bool RunFullMap(int map);
    CBitmap& BitmapFor(int buttonId);

    std::unique_ptr<CPlant> m_plant;
    std::unique_ptr<CPlant> m_outerPlant;
    // The loop records of the dialog's calculations, handed to the document on OK.
    WorkingRecords m_working;
    InputChanges m_changes;
    InputChange m_change = InputChange::kNew;
    CBitmap m_bitmaps[5];
    CBitmap m_startBitmap;
    int m_dpiX = 96, m_dpiY = 96;
};

// The OK refusal when the rise time does not fit in the switching period.
CString SwitchingPeriodMessage(double fsw, double tr);
