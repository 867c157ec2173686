/*
 * Builds one picture control from a fixed table of percent rectangles, one for each block type
 * that has a place. Pictures are added in table order when the window opens, so a table index is
 * also the picture index that reloads use. A reload asks the converter for each block's stored
 * picture id, while a resize only hands the control a new area.
 */
#include "blocks/ui/SchematicDlg.h"

#include "blocks/Converter.h"
#include "blocks/Entity.h"
#include "blocks/EntityEvents.h"
#include "libs/pixoran/Pixoran.h"
#include "shell/app/MainFrame.h"
#include "shell/dialogkit/PictureControls.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/WinDefs.h"

#include <algorithm>

namespace {

using namespace dv::rc;

const dv::DialogTemplate kTemplate = {
    CSchematicDlg::IDD,
    "Schematic",
    0, 0, 363, 249,
    DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    "MS Sans Serif",
    8,
    {
        CONTROL("", CSchematicDlg::IDC_PICTURES, "Static", SS_OWNERDRAW, 7, 7, 349, 235),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

} // namespace

IMPLEMENT_DYNAMIC(CSchematicDlg, CResizableDlg)

BEGIN_MESSAGE_MAP(CSchematicDlg, CResizableDlg)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

const std::vector<CSchematicDlg::Slot>& CSchematicDlg::Slots()
{
    // Left column: power stage, control structure, phase-locked loop; right column: current,
    // grid-voltage and output-voltage sensors, modulator.
    static const std::vector<Slot> table{
        {1, 0, 0, 60, 27},   {7, 0, 27, 60, 53},  {6, 0, 80, 60, 20},  {3, 60, 0, 40, 20},
        {4, 60, 20, 40, 20}, {5, 60, 40, 40, 20}, {8, 60, 60, 40, 40},
    };
    return table;
}

// The result's last two fields hold width and height, not the right and bottom edges. Each value
// is truncated on its own, so neighbours can lie a pixel apart: in an area 199 high starting at 0,
// slot 1 starts at 53 and is 105 high, ending at 158, while slot 2 starts at 159.
RECT CSchematicDlg::SlotRect(int slot, const RECT& area)
{
    // A slot outside the table, negative ones included, makes at() throw.
    const Slot& s = Slots().at(static_cast<size_t>(slot));
    const int w = area.right - area.left;
    const int h = area.bottom - area.top;
    return RECT{area.left + s.left * w / 100, area.top + s.top * h / 100, s.width * w / 100, s.height * h / 100};
}

CSchematicDlg::CSchematicDlg(CConverter* converter)
    : CResizableDlg(IDD), m_converter(converter), m_pictures(std::make_unique<CEMFManyPictures>())
{
}

CSchematicDlg::~CSchematicDlg() = default;

void CSchematicDlg::DoDataExchange(CDataExchange* dx)
{
    CResizableDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_PICTURES, *m_pictures);
}

BOOL CSchematicDlg::OnInitDialog()
{
    CResizableDlg::OnInitDialog();
    // Over the design window, when there is one, so the whole converter is seen at its size.
    if (CMDIChildWnd* frame = GetActiveChildFrame(); frame && frame->m_hWnd) {
        CRect r;
        frame->GetWindowRect(&r);
        MoveWindow(r.left, r.top, r.Width(), r.Height());
    }
    std::vector<int> types;
    for (const Slot& s : Slots()) {
        m_pictures->AddPicture({s.left, s.top, s.width, s.height});
        types.push_back(s.type);
    }
    // Every slot's type is listed here, so the first load covers each block the converter has.
    UpdatePictures(types);
    LayoutArea(0, 0);
    return TRUE;
}

int CSchematicDlg::UpdatePictures(const std::vector<int>& types)
{
    int loaded = 0;
    const std::vector<Slot>& table = Slots();
    for (size_t i = 0; i < table.size(); ++i) {
        // Walking the table instead of the list loads a type listed twice only once and ignores
        // types without a slot.
        if (std::find(types.begin(), types.end(), table[i].type) == types.end()) continue;
        CEntity* block = m_converter ? m_converter->GetEntity(table[i].type) : nullptr;
        // A missing block leaves its slot's picture as it was and is not counted.
        if (!block) continue;
        m_pictures->SetPicture(static_cast<int>(i), GetEmfID(block->GetStoredPictureId()));
        ++loaded;
    }
    if (loaded && m_pictures->GetSafeHwnd()) m_pictures->Invalidate(TRUE);
    return loaded;
}

bool CSchematicDlg::LayoutArea(int dx, int dy)
{
    if (!CResizableDlg::LayoutArea(dx, dy)) return false;
    if (m_pictures->GetSafeHwnd()) {
        RECT area;
        GetAreaRect(&area);
        m_pictures->SetPictureRect(area.left, area.top, area.right, area.bottom);
    }
    return true;
}

// The base handler is not called, so the close request ends with this notice.
void CSchematicDlg::OnClose()
{
    // The window manager hides the window; it lives as long as the design.
    Notify(entity_event::kSchematicClosed);
}
