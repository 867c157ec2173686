// The PFC data input: template 248, opening, the placement of the picture buttons and the map
// rectangles, and the painting of the block diagram and the map frames.
#include "inputdlg/Pfc.h"

#include "core/CompensatorKinds.h"
#include "libs/common/HelpTopics.h"
#include "libs/common/PathHelpers.h"
#include "inputdlg/ModulatorPicture.h"
#include "libs/nimbrel/Nimbrel.h"
#include "plants/Plant.h"
#include "plants/PlantFactory.h"

#include "platform/base/Screen.h"
#include "platform/base/Services.h"
#include "platform/ui/Brush.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/Pen.h"

#include <typeinfo>

namespace {

using namespace dv::rc;

// The picture buttons' top-left corners are where the block-diagram lines end at 96 dpi (the
// 8-point font's 1.5 x 1.625 pixels per dialog unit): plant (179, 46), inner sensor (150, 186),
// outer sensor (538, 186), inner compensator (31, 328), multiplier (240, 328), outer compensator
// (419, 328). The two small maps sit at x 638 pixels inside their groups. The combos above the
// lower buttons stop short of the lines that pass beside them (x 185, 394 and 573).
// A picture button shows its picture alone; its caption only while it has none.
constexpr DWORD kPictureButton = BS_BITMAP | WS_TABSTOP;

// Positions are in dialog units. The plant button's 119 x 1.5 = 178.5 and 28 x 1.625 = 45.5 round
// to its corner (179, 46), and its 153 x 68 units come to about 230 x 111 pixels. Moving a picture
// button here therefore also means changing the line ends in LoopLines, and changing its size
// means changing PlacePictureButtons, which sets the final size.
const dv::DialogTemplate kTemplate = {
    CPfc::IDD,
    "PFC Boost converter",
    0, 0, 535, 296,
    DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    "MS Shell Dlg",
    8,
    {
        LTEXT(".", CPfc::IDC_ORIGIN, 0, 0, 4, 8),
        LTEXT("Plant", IDC_STATIC, 119, 2, 60, 8),
        COMBOBOX(CPfc::IDC_PLANT_COMBO, 119, 12, 130, 100, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        LTEXT("Choose the multiplier first (below)", CPfc::IDC_PLANT_HINT, 254, 14, 160, 8),
        PUSHBUTTON("Plant button", CPfc::IDC_PLANT_BUTTON, 119, 28, 153, 68, kPictureButton),
        LTEXT("Inner loop sensor", CPfc::IDC_INNER_SENSOR_LABEL, 100, 90, 70, 8),
        COMBOBOX(CPfc::IDC_INNER_SENSOR_COMBO, 100, 100, 80, 100, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        PUSHBUTTON("Sensor but", CPfc::IDC_INNER_SENSOR_BUTTON, 100, 114, 47, 48, kPictureButton),
        LTEXT("Outer loop sensor", IDC_STATIC, 296, 90, 70, 8),
        COMBOBOX(CPfc::IDC_OUTER_SENSOR_COMBO, 296, 100, 78, 100, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        PUSHBUTTON("Sensor but2", CPfc::IDC_OUTER_SENSOR_BUTTON, 359, 114, 47, 48, kPictureButton),
        LTEXT("Inner loop compensator", IDC_STATIC, 21, 178, 100, 8),
        COMBOBOX(CPfc::IDC_INNER_COMPENSATOR_COMBO, 21, 188, 100, 100, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        PUSHBUTTON("Regulator button", CPfc::IDC_INNER_COMPENSATOR_BUTTON, 21, 202, 127, 68, kPictureButton),
        LTEXT("Multiplier && Vrms feed-forward", CPfc::IDC_MULTIPLIER_LABEL, 160, 178, 100, 8),
        COMBOBOX(CPfc::IDC_MULTIPLIER_COMBO, 160, 188, 100, 100,
                 CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP),
        PUSHBUTTON("Multiplier", CPfc::IDC_MULTIPLIER_BUTTON, 160, 202, 110, 68, kPictureButton),
        LTEXT("Outer loop compensator", IDC_STATIC, 279, 178, 100, 8),
        COMBOBOX(CPfc::IDC_OUTER_COMPENSATOR_COMBO, 279, 188, 100, 100, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        PUSHBUTTON("Regulator button2", CPfc::IDC_OUTER_COMPENSATOR_BUTTON, 279, 202, 127, 68, kPictureButton),
        GROUPBOX(" Frequency range (Hz)", IDC_STATIC, 419, 2, 110, 50),
        LTEXT("min", IDC_STATIC, 426, 18, 18, 8),
        EDITTEXT(CPfc::IDC_FMIN, 448, 16, 74, 12, ES_AUTOHSCROLL),
        LTEXT("max", IDC_STATIC, 426, 34, 18, 8),
        EDITTEXT(CPfc::IDC_FMAX, 448, 32, 74, 12, ES_AUTOHSCROLL),
        GROUPBOX("Sol.map. (inner loop)", IDC_STATIC, 419, 60, 110, 102),
        LTEXT("Cross.freq.", IDC_STATIC, 426, 126, 44, 8),
        EDITTEXT(CPfc::IDC_INNER_FC, 472, 124, 50, 11, ES_AUTOHSCROLL | ES_READONLY),
        LTEXT("Phase marg.", IDC_STATIC, 426, 138, 44, 8),
        EDITTEXT(CPfc::IDC_INNER_PHM, 472, 136, 50, 11, ES_AUTOHSCROLL | ES_READONLY),
        PUSHBUTTON("Solution map (&inner loop)...", CPfc::IDC_INNER_MAP_BUTTON, 426, 148, 96, 12),
        GROUPBOX("Sol.map. (outer loop)", IDC_STATIC, 419, 162, 110, 102),
        LTEXT("Cross.freq.", IDC_STATIC, 426, 226, 44, 8),
        EDITTEXT(CPfc::IDC_OUTER_FC, 472, 224, 50, 11, ES_AUTOHSCROLL | ES_READONLY),
        LTEXT("Phase marg.", IDC_STATIC, 426, 238, 44, 8),
        EDITTEXT(CPfc::IDC_OUTER_PHM, 472, 236, 50, 11, ES_AUTOHSCROLL | ES_READONLY),
        PUSHBUTTON("Solution map (&outer loop)...", CPfc::IDC_OUTER_MAP_BUTTON, 426, 248, 96, 12),
        PUSHBUTTON(">", CPfc::IDC_APPLY, 21, 276, 30, 14),
        PUSHBUTTON("&Help", CPfc::IDC_HELP_BUTTON, 60, 276, 50, 14),
        PUSHBUTTON("&Cancel", IDCANCEL, 419, 276, 50, 14),
        DEFPUSHBUTTON("&OK", IDOK, 479, 276, 50, 14),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

using Line = std::vector<CPoint>;

} // namespace

IMPLEMENT_DYNAMIC(CPfc, CDialog)

BEGIN_MESSAGE_MAP(CPfc, CDialog)
    ON_CBN_SELCHANGE(CPfc::IDC_MULTIPLIER_COMBO, &CPfc::OnMultiplierSelChange)
    ON_CBN_SELCHANGE(CPfc::IDC_PLANT_COMBO, &CPfc::OnPlantSelChange)
    ON_CBN_SELCHANGE(CPfc::IDC_INNER_COMPENSATOR_COMBO, &CPfc::OnInnerCompensatorSelChange)
    ON_CBN_SELCHANGE(CPfc::IDC_OUTER_SENSOR_COMBO, &CPfc::OnOuterSensorSelChange)
    ON_CBN_SELCHANGE(CPfc::IDC_OUTER_COMPENSATOR_COMBO, &CPfc::OnOuterCompensatorSelChange)
    ON_BN_CLICKED(CPfc::IDC_MULTIPLIER_BUTTON, &CPfc::OnMultiplierButton)
    ON_BN_CLICKED(CPfc::IDC_PLANT_BUTTON, &CPfc::OnPlantButton)
    ON_BN_CLICKED(CPfc::IDC_INNER_SENSOR_BUTTON, &CPfc::OnInnerSensorButton)
    ON_BN_CLICKED(CPfc::IDC_INNER_COMPENSATOR_BUTTON, &CPfc::OnInnerCompensatorButton)
    ON_BN_CLICKED(CPfc::IDC_OUTER_SENSOR_BUTTON, &CPfc::OnOuterSensorButton)
    ON_BN_CLICKED(CPfc::IDC_OUTER_COMPENSATOR_BUTTON, &CPfc::OnOuterCompensatorButton)
    ON_BN_CLICKED(CPfc::IDC_APPLY, &CPfc::OnApply)
    ON_BN_CLICKED(CPfc::IDC_HELP_BUTTON, &CPfc::OnHelpButton)
    ON_BN_CLICKED(CPfc::IDC_INNER_MAP_BUTTON, &CPfc::OnInnerSolutionMap)
    ON_BN_CLICKED(CPfc::IDC_OUTER_MAP_BUTTON, &CPfc::OnOuterSolutionMap)
    ON_CBN_SELCHANGE(CPfc::IDC_INNER_SENSOR_COMBO, &CPfc::OnInnerSensorSelChange)
    ON_BN_CLICKED(IDOK, &CPfc::OnOK)
    ON_WM_PAINT()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CPfc::CPfc(CWnd* parent) : CDialog(IDD, parent), m_pPlant(CreatePlant(0)), m_pSecondPlant(CreatePlant(0)) {}

// Defined here, where Plant.h is included, because deleting the plants held by unique_ptr needs
// the complete CPlant type.
CPfc::~CPfc() = default;

namespace {
// Assignment cannot change the class of an existing object, so the target is first replaced by a
// new plant from the factory when its class or its m_type differs from the source's. The target
// must not be null, since typeid dereferences it; the constructor sees to that by creating both
// plants with type 0.
void CopyPlant(std::unique_ptr<CPlant>& target, const CPlant& plant)
{
    if (typeid(*target) != typeid(plant) || target->m_type != plant.m_type) target.reset(CreatePlant(plant.m_type));
    *target = plant;
}
} // namespace

void CPfc::SetPlant(const CPlant& plant) { CopyPlant(m_pPlant, plant); }
void CPfc::SetSecondPlant(const CPlant& plant) { CopyPlant(m_pSecondPlant, plant); }

// Hands the plant over to the caller, who then owns it.
std::unique_ptr<CPlant> CPfc::TakePlant()
{
    std::unique_ptr<CPlant> plant = std::move(m_pPlant);
    // A moved-from unique_ptr is null. A fresh plant of type 0 takes its place, so that SetPlant
    // and OnInitDialog can still dereference m_pPlant.
    m_pPlant.reset(CreatePlant(0));
    return plant;
}

// The fields are exchanged as text. OnInitDialog turns the frequency limits into numbers with
// ElectToNumb, so a limit that does not read is found there and not during the exchange.
void CPfc::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_FMIN, m_fminText);
    DDX_Text(dx, IDC_FMAX, m_fmaxText);
    DDX_Text(dx, IDC_INNER_FC, m_innerFcText);
    DDX_Text(dx, IDC_INNER_PHM, m_innerPhMText);
    DDX_Text(dx, IDC_OUTER_FC, m_outerFcText);
    DDX_Text(dx, IDC_OUTER_PHM, m_outerPhMText);
}

void CPfc::PlacePictureButtons()
{
    // The buttons keep their corners (where the diagram's lines end) and take their pictures'
    // sizes in pixels.
    struct Size {
        int id, cx, cy;
    };
    // GetWindowRect answers in screen coordinates, while MoveWindow wants them relative to the
    // dialog's client area. The origin label sits at (0, 0) in the template, so subtracting its
    // corner converts one into the other; the label must stay there.
    CRect origin;
    GetDlgItem(IDC_ORIGIN)->GetWindowRect(&origin);
    // These sizes fix where the diagram's lines may start. At 96 dpi the plant button ends at x
    // 179 + 230 = 409 and y 46 + 111 = 157, and LoopLines begins its right-hand line at x 410 and
    // its lower ones at y 157.
    for (const Size& s : {Size{IDC_PLANT_BUTTON, 230, 111}, Size{IDC_INNER_SENSOR_BUTTON, 71, 78},
                          Size{IDC_OUTER_SENSOR_BUTTON, 71, 78}, Size{IDC_INNER_COMPENSATOR_BUTTON, 191, 111},
                          Size{IDC_OUTER_COMPENSATOR_BUTTON, 191, 111}, Size{IDC_MULTIPLIER_BUTTON, 165, 111}}) {
        CWnd* button = GetDlgItem(s.id);
        CRect r;
        button->GetWindowRect(&r);
        button->MoveWindow(r.left - origin.left, r.top - origin.top, s.cx, s.cy);
    }
}

// Gives the frame of a small map in client pixels: loop 1 is the inner one, any other value the
// outer one. Left and width depend on dpiX alone, top and height on dpiY alone. Resolutions other
// than 120 and 144 use the 96 dpi numbers. The outer map at 96 dpi runs from (638, 277) to (638 +
// 139, 277 + 83) = (777, 360).
CRect CPfc::MapRect(int loop, int dpiX, int dpiY)
{
    // The maps are drawn in pixels, so their places follow the screen's resolution.
    const int left = dpiX == 120 ? 852 : dpiX == 144 ? 1062 : 638;
    const int width = dpiX == 120 ? 183 : dpiX == 144 ? 231 : 139;
    const int innerTop = dpiY == 120 ? 143 : dpiY == 144 ? 175 : 115;
    const int outerTop = dpiY == 120 ? 345 : dpiY == 144 ? 425 : 277;
    const int height = dpiY == 120 ? 103 : dpiY == 144 ? 128 : 83;
    const int top = loop == 1 ? innerTop : outerTop;
    return CRect(left, top, left + width, top + height);
}

// Needs m_dpiX and m_dpiY, so OnInitDialog reads the resolution first.
void CPfc::SetMapRectangles()
{
    m_innerMap.SetRect(MapRect(1, m_dpiX, m_dpiY));
    m_outerMap.SetRect(MapRect(2, m_dpiX, m_dpiY));
}

void CPfc::KeepInnerCompensatorSettings()
{
    // A design reopened for changes keeps how its inner compensator is built; what the last
    // design computed from it is cleared.
    const CMetaFunci kept = m_innerCompensator;
    // Clear empties the whole element, which is why the copy is taken before it. A field that is
    // not copied back below is lost whenever the dialog opens, so a new setting that should
    // survive reopening has to be added to this list.
    m_innerCompensator.Clear();
    m_innerCompensator.m_type = kept.m_type;
    m_innerCompensator.m_R11 = kept.m_R11;
    m_innerCompensator.m_K1 = kept.m_K1;
    m_innerCompensator.m_K2 = kept.m_K2;
    m_innerCompensator.m_K3 = kept.m_K3;
    // Only the first entry of m_Mn is carried over; the others stay as Clear left them.
    m_innerCompensator.m_Mn[0] = kept.m_Mn[0];
    m_innerCompensator.m_X3 = kept.m_X3;
    m_innerCompensator.m_tableLoaded = kept.m_tableLoaded;
    m_innerCompensator.m_equation = kept.m_equation;
    // The sampling values go back only for a digital compensator. An analog one keeps what Clear
    // set, even if the old element still held digital numbers.
    if (kept.m_digital) {
        m_innerCompensator.m_digital = kept.m_digital;
        m_innerCompensator.m_fs = kept.m_fs;
        std::copy(std::begin(kept.m_digitalParams), std::end(kept.m_digitalParams),
                  std::begin(m_innerCompensator.m_digitalParams));
    }
}

// Sets the dialog up in a fixed order: button places and map frames, then the selections from the
// multiplier down to the outer compensator with each loop's map after its own elements, and last
// the snapshots that later changes are measured against.
BOOL CPfc::OnInitDialog()
{
    CDialog::OnInitDialog();
    // A hidden window keeps its position, so PlacePictureButtons can still measure from this
    // label.
    GetDlgItem(IDC_ORIGIN)->ShowWindow(SW_HIDE);
    dv::RegisterDialogPictures();
    PlacePictureButtons();

    m_dpiX = dv::Screen().LogicalDpiX();
    m_dpiY = dv::Screen().LogicalDpiY();
    GetDpiScale(m_dpiX, m_dpiY, m_scaleX, m_scaleY);
    SetMapRectangles();

    // The button only borrows the bitmap handle, so the bitmap is a member that lives as long as
    // the dialog. If loading fails, the button keeps its ">" caption.
    if (m_applyBitmap.LoadBitmap(kApplyBitmap))
        static_cast<CButton*>(GetDlgItem(IDC_APPLY))->SetBitmap(static_cast<HBITMAP>(m_applyBitmap));

    RefreshControls();
    SelectId(kMultiplier, m_multiplier.m_type);
    SelectId(kInnerSensor, m_innerSensor.m_type);
    // With an empty plant nothing is selected here, and the two map builds below are skipped as
    // well.
    if (!m_pPlant->IsEmpty()) SelectId(kPlant, m_pPlant->m_type);
    // Has to run before the inner map is built, so that the map starts from the kept settings and
    // not from the last design's results. The type survives the clearing, so the selection on the
    // next line still finds it.
    KeepInnerCompensatorSettings();
    SelectId(kInnerCompensator, m_innerCompensator.m_type);
    // A design reopened shows its maps at once; a range that does not read yet is said when the
    // user asks for a map, not twice on opening.
    double fmin = 0, fmax = 0;
    // Both limits must read as numbers, the lower one must be above zero and the upper one
    // strictly greater. A range of 10 to 1000000 passes, while 0 to 1000 and 10 to 10 do not.
    const bool rangeReads = ElectToNumb(m_fminText, fmin) && ElectToNumb(m_fmaxText, fmax) && fmin > 0 && fmin < fmax;
    UpdateInnerMapValidity();
    if (!m_pPlant->IsEmpty() && rangeReads) BuildSmallMap(1);
    SelectId(kOuterSensor, m_outerSensor.m_type);
    SelectId(kOuterCompensator, m_outerCompensator.m_type);
    UpdateOuterMapValidity();
    // The outer map comes after the outer sensor and compensator have been selected, and after the
    // inner loop's map.
    if (!m_pPlant->IsEmpty() && rangeReads) BuildSmallMap(2);

    RefreshControls();
    // Taken after the last RefreshControls, so these are the texts the user sees on opening, one
    // for each combo in the order of Element.
    for (int e = 0; e < kElements; ++e) m_previousText[static_cast<size_t>(e)] = ComboText(static_cast<Element>(e));
    // Cleared after the steps above, so that setting up the dialog does not count as an edit by
    // the user.
    m_modified = 0;
    UpdateData(FALSE);
    // OK compares its data with these.
    m_changes.Opened(Image());
    // A new design starts at the multiplier: every level below it waits for it.
    GetDlgItem(m_multiplier.IsEmpty() ? IDC_MULTIPLIER_COMBO : IDC_PLANT_COMBO)->SetFocus();

    // Centred in the work area's size (its own corner is not added).
    const CRect work = dv::Screen().WorkArea();
    CRect window;
    GetWindowRect(&window);
    // With a work area of 1920 x 1040 and a window of 820 x 540, the corner goes to (1100 / 2, 500
    // / 2) = (550, 250).
    MoveWindow((work.Width() - window.Width()) / 2, (work.Height() - window.Height()) / 2, window.Width(),
               window.Height());
    Invalidate();

    // Each multiplier allows one inner sensor, which the program chooses.
    GetDlgItem(IDC_INNER_SENSOR_COMBO)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_INNER_SENSOR_LABEL)->ShowWindow(SW_HIDE);
    return TRUE;
}

void CPfc::OnHelpButton() { OpenHelpTopic(kHelpTopic); }

// ---- Painting ----

std::vector<std::vector<CPoint>> CPfc::LoopLines(int dpiX, int dpiY, int multiplierType)
{
    // Each inner list is one polyline in client pixels, running from the edge of one picture
    // button to the edge of the next. At 96 dpi the first leaves the plant's left edge at (179,
    // 57), goes down at x 17 and enters the inner compensator at (31, 412).
    struct Pt {
        int x, y;
    };
    using Table = std::vector<std::vector<Pt>>;
    static const Table k96 = {
        {{179, 57}, {17, 57}, {17, 412}, {31, 412}},   {{260, 157}, {260, 171}, {185, 171}, {185, 186}},
        {{223, 412}, {240, 412}},                      {{405, 412}, {419, 412}},
        {{410, 57}, {573, 57}, {573, 186}},            {{573, 265}, {573, 328}},
        {{309, 157}, {309, 171}, {394, 171}, {394, 328}},
    };
    // For multiplier type 61 the inner sensor, whose lower edge is at 186 + 78 = 264, is joined
    // straight down to the top of the inner compensator at y 328.
    static const Table k96m61 = {{{185, 265}, {185, 328}}};
    // For type 62 the same sensor is led to the right instead and enters the multiplier's left
    // edge at (240, 350).
    static const Table k96m62 = {{{185, 265}, {185, 297}, {231, 297}, {231, 350}, {240, 350}}};
    static const Table k120 = {
        {{239, 67}, {20, 67}, {20, 488}, {41, 488}},      {{320, 167}, {320, 200}, {235, 200}, {235, 230}},
        {{233, 488}, {319, 488}},                         {{485, 488}, {559, 488}},
        {{470, 67}, {753, 67}, {753, 230}},               {{753, 308}, {753, 333}, {713, 333}, {713, 403}},
        {{369, 167}, {369, 200}, {474, 200}, {474, 403}},
    };
    static const Table k120m61 = {{{235, 308}, {235, 333}, {195, 333}, {195, 403}}};
    static const Table k120m62 = {{{235, 308}, {235, 341}, {277, 341}, {277, 426}, {319, 426}}};
    static const Table k144 = {
        {{299, 82}, {25, 82}, {25, 589}, {52, 589}},
        {{380, 181}, {380, 242}, {286, 242}, {286, 287}},
        {{244, 589}, {399, 589}},
        {{565, 589}, {700, 589}},
        {{530, 82}, {933, 82}, {933, 287}},
        {{286, 366}, {286, 497}, {206, 497}, {206, 504}},
        {{429, 181}, {429, 242}, {554, 242}, {554, 397}, {605, 397}, {605, 497}, {554, 497}, {554, 504}},
        {{933, 366}, {933, 497}, {853, 497}, {853, 504}},
    };
    static const Table kNone;
    // x follows the horizontal resolution and y the vertical one; a pair of different standard
    // resolutions takes each coordinate from its own table, as the rectangles do.
    auto pick = [&](int dpi, const Table& a96, const Table& a120, const Table& a144) -> const Table& {
        // A resolution outside the three standard ones gets the empty table, so no lines are
        // drawn. MapRect differs here, as it falls back to the 96 dpi numbers.
        return dpi == 96 ? a96 : dpi == 120 ? a120 : dpi == 144 ? a144 : kNone;
    };
    auto extra = [&](int dpi) -> const Table& {
        if (dpi == 96) return multiplierType == 61 ? k96m61 : multiplierType == 62 ? k96m62 : kNone;
        if (dpi == 120) return multiplierType == 61 ? k120m61 : multiplierType == 62 ? k120m62 : kNone;
        return kNone;
    };
    std::vector<Line> lines;
    // Takes x from one table and y from the other, point by point. With 96 dpi across and 120 dpi
    // down, the first line becomes (179, 67), (17, 67), (17, 488), (31, 488).
    auto merge = [&](const Table& xs, const Table& ys) {
        // Lines and points are paired by their index, so tables or polylines of unequal length are
        // left out; otherwise the loop would read past the end of the shorter one. A line added to
        // one table must therefore have its partner at the same place in the others.
        if (xs.size() != ys.size()) return;
        for (size_t i = 0; i < xs.size(); ++i) {
            if (xs[i].size() != ys[i].size()) continue;
            Line line;
            for (size_t j = 0; j < xs[i].size(); ++j) line.emplace_back(xs[i][j].x, ys[i][j].y);
            lines.push_back(line);
        }
    };
    merge(pick(dpiX, k96, k120, k144), pick(dpiY, k96, k120, k144));
    merge(extra(dpiX), extra(dpiY));
    return lines;
}

// The type comes from the combo's current selection and not from m_multiplier. The ids in m_ids
// must be in the combo's order. Without a valid selection the type stays 0, which draws the common
// lines without the inner sensor's extra one.
void CPfc::DrawLoopLines(CDC& dc)
{
    int multiplier = 0;
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_MULTIPLIER_COMBO))) {
        const int i = combo->GetCurSel();
        if (i >= 0 && i < static_cast<int>(m_ids[kMultiplier].size())) multiplier = m_ids[kMultiplier][i];
    }
    DrawLoopLines(dc, m_dpiX, m_dpiY, multiplier);
}

void CPfc::DrawLoopLines(CDC& dc, int dpiX, int dpiY, int multiplierType)
{
    for (const Line& line : LoopLines(dpiX, dpiY, multiplierType)) {
        // front() needs at least one point, which holds because every polyline in the tables has
        // two or more.
        dc.MoveTo(line.front());
        for (size_t i = 1; i < line.size(); ++i) dc.LineTo(line[i]);
    }
}

// Draws the diagram first and the two map frames after it. The CPaintDC has to be created even if
// nothing were drawn, because it marks the window as painted; without it Windows would keep
// sending WM_PAINT.
void CPfc::OnPaint()
{
    CPaintDC dc(this);
    dc.SelectStockObject(NULL_BRUSH);
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* old = dc.SelectObject(&black);
    DrawLoopLines(dc);
    // The pen is destroyed before dc, as it was declared later, so the old pen must be selected
    // again first; a pen may not be deleted while a device context still holds it.
    dc.SelectObject(old);
    // A map not shown is an empty white frame.
    m_innerMap.Paint(dc);
    m_outerMap.Paint(dc);
}
