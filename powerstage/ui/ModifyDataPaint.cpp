// The four tabs of the "Modify Data" dialog: the two drawn ones painted from their figures over
// the topology pictures, the two text ones written into the rich edit.
#include "powerstage/ui/ModifyData.h"

#include "core/NameTables.h"
#include "document/CtrolDoc.h"
#include "libs/pixoran/Pixoran.h"
#include "plants/Plant.h"
#include "powerstage/GenDatWiz.h"
#include "shell/dialogkit/PixsPicture.h"
#include "shell/dialogkit/RECManager.h"

#include "platform/ui/Brush.h"
#include "platform/ui/DC.h"
#include "platform/ui/Font.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/Pen.h"

using namespace modify_data;

namespace {

// Client pixels, fixed: the frame's left and top follow the origin, its right and bottom do not,
// so moving the origin means changing these as well.
constexpr int kFrameRight = 822, kFrameBottom = 615;

} // namespace

void CModifyData::OnPaint()
{
    // Needed on the text tabs too, although nothing is drawn there: constructing it validates the
    // window's update region, without which WM_PAINT would keep coming.
    CPaintDC dc(this);
    if (m_nTab >= kDigitalCompensator) {
        m_RichEdit.ShowWindow(SW_SHOW);
        return;
    }
    m_RichEdit.ShowWindow(SW_HIDE);
    // The DC's default white brush fills the frame, which wipes the drawing of the tab shown
    // before.
    dc.Rectangle(m_xOrg - 10, m_yOrg - 10, kFrameRight, kFrameBottom);
    const SchematicValues values = SchematicInputs();
    // The schematic is built from the document's present values, the efficiency figure from the
    // losses copied when the dialog opened.
    const Figure figure = m_nTab == kSchematic ? SchematicFigure(values, m_xOrg, m_yOrg)
                                               : EfficiencyFigure(values.plantType, m_Losses, m_xOrg, m_yOrg);
    // The picture goes first because the texts and shapes are laid over it; an id of 0 means the
    // figure has none.
    if (figure.pictureId) DrawPixsPicture(dc, getBMPPixs(figure.pictureId, 0, 0), m_xOrg, m_yOrg);
    DrawFigure(dc, figure);
}

// Leaves the DC as it was found: mode, colour, alignment and font are put back after the texts,
// pen and brush after each shape.
void CModifyData::DrawFigure(CDC& dc, const Figure& figure)
{
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc.GetTextColor();
    const UINT oldAlign = dc.GetTextAlign();
    CFont* oldFont = dc.GetCurrentFont();
    for (const FigureText& t : figure.texts) {
        CFont font;
        font.CreateFont(t.height, 0, 0, 0, t.bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
        dc.SelectObject(&font);
        dc.SetTextColor(t.colour);
        // The alignment decides what t.x means: the middle, the right edge or the left edge of the
        // text, while t.y is its top in all three cases.
        dc.SetTextAlign(TA_TOP | (t.align == FigureText::kCentre ? TA_CENTER
                                  : t.align == FigureText::kRight ? TA_RIGHT
                                                                  : TA_LEFT));
        dc.TextOut(t.x, t.y, t.text);
        // The font lives for one turn of the loop and must be out of the DC before it is
        // destroyed, since GDI does not delete a font that is still selected.
        dc.SelectObject(oldFont);
    }
    dc.SetTextAlign(oldAlign);
    dc.SetTextColor(oldColour);
    dc.SetBkMode(oldMode);

    // Bars filled and outlined in their colour; sectors and legend squares outlined in black.
    auto shape = [&](COLORREF outline, COLORREF fill, auto draw) {
        // Pen and brush are locals of the call, so both are deselected below before they go out of
        // scope; `draw` runs while they are selected.
        CPen pen(PS_SOLID, 1, outline);
        CBrush brush(fill);
        CPen* oldPen = dc.SelectObject(&pen);
        CBrush* oldBrush = dc.SelectObject(&brush);
        draw();
        dc.SelectObject(oldPen);
        dc.SelectObject(oldBrush);
    };
    for (const FigureBox& b : figure.bars)
        shape(b.colour, b.colour, [&] { dc.Rectangle(b.left, b.top, b.right, b.bottom); });
    // Pie runs counterclockwise from the start point's radius to the end point's, so swapping the
    // two points would paint the rest of the circle instead.
    for (const FigureSector& s : figure.sectors)
        shape(RGB(0, 0, 0), s.colour,
              [&] { dc.Pie(s.left, s.top, s.right, s.bottom, s.xStart, s.yStart, s.xEnd, s.yEnd); });
    for (const FigureBox& b : figure.legend)
        shape(RGB(0, 0, 0), b.colour, [&] { dc.Rectangle(b.left, b.top, b.right, b.bottom); });
}

// Reads the document and not the edits, so a value just typed does not show in the drawing until a
// recalculation has taken it over.
SchematicValues CModifyData::SchematicInputs() const
{
    SchematicValues v;
    const CDocDat& record = m_pDoc->m_outerRecord;
    // Without a plant these fields keep the defaults of SchematicValues.
    if (const CPlant* plant = record.GetPlant()) {
        v.plantType = plant->m_type;
        // The accessors' names do not tell them apart: B is the input voltage here and A the
        // output voltage.
        v.vin = plant->GetParamB();
        v.vo = plant->GetParamA();
        v.L = plant->m_L;
        v.RL = plant->m_RL;
        v.C = plant->m_C;
        v.Rc = plant->m_Rc;
        v.R = plant->m_R;
    }
    const CGenDatWiz& design = m_pDoc->m_completeDesign;
    v.snubC = design.m_SnubC;
    v.snubR = design.m_SnubR;
    // The sensor's divider and the Type 3 compensator with its input resistor.
    v.Ra = record.m_sensor.m_Jn[0];
    v.Rb = record.m_sensor.m_Jn[1];
    const CccValues& c = record.m_ccc;
    v.R11 = c.R11;
    v.R1 = c.R1;
    v.C1 = c.C1;
    v.R2 = c.R2;
    v.C2 = c.C2;
    v.C3 = c.C3;
    return v;
}

// The part names come from the design, not from the edits, so they are the parts the design holds
// even while another name is being typed.
PartListValues CModifyData::PartListInputs() const
{
    PartListValues v;
    const CGenDatWiz& g = m_pDoc->m_completeDesign;
    const CSeleAlgor& s = g.m_Selector;
    const CPlant* plant = m_pDoc->m_outerRecord.GetPlant();
    v.topology = plant ? GetPlantDisplayName(plant->m_type) : CString();
    v.mosfet = g.m_strMosfetSel;
    v.diode = g.m_strDiodeSel;
    v.capC = s.m_CapC;
    v.capV = s.m_CapV;
    v.capI = s.m_CapI;
    v.capName = s.m_CapName;
    v.capParallel = s.m_CapParallel;
    v.capCr = s.m_CapCr;
    v.capVr = s.m_CapVr;
    v.capIr = s.m_CapIr;
    v.capESR = s.m_CapESR;
    v.material = s.m_MaterialName;
    v.Bsat = s.m_Bsat;
    v.Kc = s.m_Kc;
    v.alfa = s.m_alfa;
    v.beta = s.m_beta;
    v.core = s.m_CoreName;
    v.turns = s.m_CoreN;
    v.fill = s.m_CoreFill;
    // A gap of 500 in the selector becomes 0.0005 here.
    v.gap = s.m_CoreGap * 1e-6; // the selector keeps the air gap in micrometres
    v.L = s.m_CoreL;
    v.Ae = s.m_CoreAe;
    v.Wa = s.m_CoreWa;
    v.le = s.m_Corele;
    v.Cf = s.m_CoreCf;
    v.Ve = s.m_CoreVe;
    v.lm = s.m_Corelm;
    v.lw = s.m_Corelw;
    v.conductor = s.m_CondName;
    v.strands = s.m_Condn_c;
    v.D = s.m_CondD;
    v.Dext = s.m_CondD_ext;
    v.flyback = plant && plant->m_type == kFlyback;
    v.snubR = g.m_SnubR;
    v.snubC = g.m_SnubC;
    v.snubCoefficient = m_pDoc->m_wizardStartValue;
    return v;
}

TextRuns CModifyData::TabText(int tab) const
{
    if (tab == kPartList) return PartListText(PartListInputs());
    // The compensator's continuous function: numerator and denominator, s^4 first.
    const auto& num = m_pDoc->m_outerRecord.m_compensator.m_poly[2];
    const auto& den = m_pDoc->m_outerRecord.m_compensator.m_poly[3];
    // With s^4 at index 0, num[2] to num[4] are the s^2, s and constant terms, and den[1] to
    // den[4] run from s^3 down to the constant.
    return CoefficientsText({num[2], num[3], num[4], den[1], den[2], den[3], den[4]});
}

void CModifyData::FillRichEdit()
{
    CRECManager writer;
    writer.m_pControl = &m_RichEdit;
    // The control is filled anew at each change to a text tab, so the earlier text has to go
    // first.
    writer.ClearText();
    writer.SetMargins(kTextMargin, kTextMargin, kTextMargin, kTextMargin);
    writer.m_face = kTextFace;
    for (const TextRun& run : TabText(m_nTab)) {
        writer.m_colour = run.colour;
        writer.AddText(run.text);
    }
    // The text is read from its heading on.
    m_RichEdit.SetSel(0, 0);
    m_RichEdit.LineScroll(-m_RichEdit.GetFirstVisibleLine());
}
