#include "document/CtrolDoc.h"
#include "platform/base/Screen.h"

#include "plants/Plant.h"

IMPLEMENT_DYNCREATE(CCtrolDoc, CDocument)

namespace {

struct NameEntry {
    int id;
    const char* name;
};

// The order is the order in which the input dialogs list them.
constexpr NameEntry kSensorNames[] = {
    {18, "Voltage divider"}, {19, "Embedded V.div."},   {20, "Current sensor"}, {21, "Hall effect sensor"},
    {50, "Isolated V.sensor"}, {70, "Resistive sensor"}, {85, "Equation"},
};
constexpr NameEntry kCompensatorNames[] = {
    {17, "Type 2"},      {4, "Type 3"},         {30, "PI analog"},  {31, "Single pole"},
    {34, "Type 2_unatt"}, {35, "Type 3_unatt"}, {36, "PI_unatt"},   {37, "Single pole_unatt"},
    {56, "PI digital"},  {57, "PID digital"},   {86, "Equation"},   {87, "Equation digital"},
    {39, "PI"},
};
constexpr NameEntry kMultiplierNames[] = {{61, "Multiplier"}, {62, "UC3854A Multiplier"}};

template <size_t N>
void Fill(DocNameTable& table, const NameEntry (&entries)[N])
{
    table.names.clear();
    table.ids.clear();
    for (const NameEntry& e : entries) {
        table.names.emplace_back(e.name);
        table.ids.push_back(e.id);
    }
    table.count = static_cast<int>(N);
}

} // namespace

CCtrolDoc::CCtrolDoc()
{
    ResetLoopRecord(m_outerRecord);
    ResetLoopRecord(m_innerRecord);
    m_identifier = kIdentifier;
    m_tcSL.Init();
    m_tcDL.Init();
    m_tcPeak.Init();
    m_tcPFC.Init();
    FillNameTables();
    UpdateStatusBar(FALSE);
    m_cursorCurve = -1;
    m_simKeyword = "components";
    m_transientOffsetText = "0 m";
    m_transientScaleText = "1";
    m_fpgaPort = "com1";
    // The report windows reach down to the bottom of the primary screen's work area (the headless
    // screen has one too).
    const int reportBottom = dv::Screen().WorkArea().bottom - 2;
    m_inputReportRect.bottom = reportBottom;
    m_outputReportRect.bottom = reportBottom;
    // The settings file may replace the settings values and sets the study range of the four
    // records; the range the Settings command shows is read from the file again when it opens.
    ReadSettings();
    m_defaultFmin = 1.0;
    m_defaultFmax = 999000.0;
}

CCtrolDoc::~CCtrolDoc()
{
    UpdateStatusBar(FALSE);
}

void CCtrolDoc::FillNameTables()
{
    Fill(m_sensorTable, kSensorNames);
    Fill(m_compensatorTable, kCompensatorNames);
    Fill(m_multiplierTable, kMultiplierNames);
}

void CCtrolDoc::ResetLoopRecord(CDocDat& record)
{
    DocDatValues& v = record.m_values;
    v.showG = 0;
    v.showK = 0;
    v.showLoop[DocDatValues::kShowR] = 0;
    v.showLoop[DocDatValues::kShowA] = 0;
    v.showLoop[DocDatValues::kShowT] = 0;
    v.showLoop[DocDatValues::kShowCL] = 0;
    v.resultsReport = CString();
    v.inputReport = CString();
    // No saved design frequencies: the next input change asks no question about them.
    v.savedManualFreqs = {};
    v.methodBoxFlag = 0;
    if (CPlant* plant = record.GetPlant())
        plant->m_type = 0;
    record.m_sensor.m_type = 0;
    record.m_compensator.m_type = 0;
    v.refStepEnable = 0;
    v.vinStepEnable = 0;
    v.ioStepEnable = 0;
    v.rampEnable = 0;
    v.designMethod = 0;
    v.kPlus = 4.0;
    v.manualFreqs = {1500.0, 2500.0, 70000.0, 70000.0, 2000.0};
    v.bodePoints = 300;
    v.nyquistPoints = 600;
    // The modulator of a new design: a plain gain of 0.825.
    record.m_modulator.SetRegulatorCoefs(0.0, 0.0, 0.825, 0.0, 0.0, 1.0, 23);
}


namespace {
ActiveDesignLookup* g_activeLookup = nullptr;
} // namespace

CCtrolDoc* GetActiveCtrolDoc() { return g_activeLookup ? g_activeLookup->ActiveDesign() : nullptr; }

ActiveDesignLookup* SetActiveDesignLookup(ActiveDesignLookup* lookup)
{
    ActiveDesignLookup* previous = g_activeLookup;
    g_activeLookup = lookup;
    return previous;
}

LoopDesignContext CCtrolDoc::GetLoopDesignContext()
{
    LoopDesignContext context;
    context.designType = m_designType;
    context.completeDesign = m_completeDesignDone;
    context.completeDesignPower = m_completeDesign.m_PoMin;
    context.outer = &m_outerRecord;
    context.inner = &m_innerRecord;
    return context;
}

