// CInputDialog: the grid of generated rows, the drawing area above it and the minimum size.
//
// The grid takes every measure from the template's hidden guides: a row is as far below the
// previous one as the label guide's top is below the client top, a column is the guides' width
// plus the left margin to the right of the previous one. Rows are placed so that the last one
// starts one row pitch above the Help button (a fixed layout starts one pitch below control
// 2033 instead), and the picture takes the space above the first row.
#include "shell/dialogkit/InputDialog.h"

#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Static.h"
#include "shell/dialogkit/PictureControls.h"

#include <algorithm>
#include <set>

namespace {

// Keeps the z-order: the tab order of the generated rows is their order of creation.
constexpr UINT kPlace = SWP_NOZORDER | SWP_NOACTIVATE;

} // namespace

// Screen coordinates from GetWindowRect are turned into client pixels of the dialog, the space in
// which SetWindowPos places child windows, so results can be used directly as positions.
CRect CInputDialog::ItemRect(int id) const
{
    CRect r;
    if (CWnd* item = GetDlgItem(id)) {
        item->GetWindowRect(&r);
        ScreenToClient(&r);
    }
    return r;
}

// Cells fill down a column before moving right. Every call uses up a cell, so callers ask only for
// a control they are about to place.
CPoint CInputDialog::NextCell()
{
    // A grid of no rows cannot come from the counts the dialog accepts, but a count read back from
    // a damaged file could give one: every cell then goes into its own column instead of failing.
    const int perColumn = std::max(1, m_rowsPerColumn);
    const int k = m_cellCounter++;
    // With 4 rows per column, cell 5 gives c = 1 and r = 1: second column, second row.
    const int c = k / perColumn, r = k % perColumn;
    return CPoint(m_gridX + c * m_columnPitch, m_gridY + r * m_rowPitch);
}

// Computes the grid, hides all generated controls, then places and shows those the element lists
// now: values first, then options, then check boxes, all drawing on one cell counter. Refresh runs
// this before LayoutArea because the drawing area ends above the rows placed here.
void CInputDialog::ArrangeControls()
{
    if (!m_element) return;
    const std::vector<CString> names = m_element->GetInputNames();
    const std::vector<int> comboIds = m_element->GetComboIds();
    const std::vector<int> checkIds = m_element->GetCheckIds();
    const bool fixedLayout = m_element->IsFixedLayout();

    int cells = 0;
    // A fixed-size dialog takes its cell count from the element; a count of 0 falls back to the
    // number of listed rows.
    if (m_fixedSize) cells = m_element->GetPictureCount();
    if (cells == 0) cells = static_cast<int>(names.size() + comboIds.size() + checkIds.size());

    if (cells != 0) {
        // The edit guide is measured afresh on each pass, while the label guide keeps the
        // rectangle read when the controls were created.
        m_editGuideRect = ItemRect(IDC_EDIT_GUIDE);
        m_rowPitch = m_labelGuideRect.top;
        m_cellWidth = m_editGuideRect.right - m_labelGuideRect.left;
        // In the Entity template the edit guide ends at 162 units and the left margin is 10, so
        // columns lie 172 units apart and a cell is 152 wide.
        m_columnPitch = fixedLayout ? 0 : m_editGuideRect.right + m_labelGuideRect.left;
        // Counts below 1 (see NextCell) are read as 1.
        const int rowCount = std::max(1, m_rowCount), columnCount = std::max(1, m_columnCount);
        // By rows, 6 cells with a row count of 4 make a column of 4 and one of 2. By columns the
        // division rounds up: 7 cells in 3 columns need (7 + 2) / 3 = 3 rows each.
        if (m_byRows) m_rowsPerColumn = fixedLayout ? cells : std::min(cells, rowCount);
        else m_rowsPerColumn = (cells + columnCount - 1) / columnCount;
        m_gridX = m_labelGuideRect.left;
        m_labelRight = m_labelGuideRect.right;
        // For example, with Help at 267, a pitch of 23 and 4 rows, the grid starts at 175 and its
        // last row at 244, which is 267 - 23.
        if (fixedLayout) m_gridY = ItemRect(IDC_FIXED_TOP).top + m_rowPitch;
        else m_gridY = ItemRect(IDHELP).top - m_rowsPerColumn * m_rowPitch;
        m_labelBottom = m_gridY + m_labelGuideRect.Height();
    }

    // Each layout pass starts again at the first cell; without this, a second Refresh would
    // continue behind the rows of the previous one.
    m_cellCounter = 0;
    for (auto& [key, box] : m_checkBoxes) box->ShowWindow(SW_HIDE);
    for (auto& [key, list] : m_optionLists) list->ShowWindow(SW_HIDE);
    for (auto& [key, label] : m_optionLabels) label->ShowWindow(SW_HIDE);
    for (auto& label : m_labels) label->ShowWindow(SW_HIDE);
    for (auto& edit : m_edits) edit->ShowWindow(SW_HIDE);

    const int labelW = m_labelGuideRect.Width(), labelH = m_labelGuideRect.Height();
    // The edit box keeps the guides' offset from its label. In the Entity template that is 100
    // units right and 3 up.
    const int editDx = m_editGuideRect.left - m_labelGuideRect.left, editDy = m_editGuideRect.top - m_labelGuideRect.top;
    // The element may name more inputs than it has stored values; the surplus names get no control
    // and use no cell. Labels and edit boxes are created in pairs, so one bound serves both.
    for (size_t i = 0; i < names.size() && i < m_labels.size(); ++i) {
        const CPoint at = NextCell();
        m_labels[i]->SetWindowPos(nullptr, at.x, at.y, labelW, labelH, kPlace);
        m_edits[i]->SetWindowPos(nullptr, at.x + editDx, at.y + editDy, m_editGuideRect.Width(),
                                 m_editGuideRect.Height(), kPlace);
        m_labels[i]->SetWindowText(names[i]);
        m_labels[i]->ShowWindow(SW_SHOW);
        m_edits[i]->ShowWindow(SW_SHOW);
    }

    const CRect option = ItemRect(IDC_OPTION_GUIDE);
    std::set<int> listed;
    for (int key : comboIds) {
        const auto label = m_optionLabels.find(key);
        if (label == m_optionLabels.end()) continue; // an option the element never offered
        listed.insert(key);
        const CPoint at = NextCell();
        // An option needs two lines, label above list, so the pair is raised by half a closed
        // list. With a list height of 14 and a label height of 8, the label starts 7 above the row
        // and the list 1 below it.
        const int yc = at.y - option.Height() / 2;
        label->second->SetWindowPos(nullptr, at.x, yc, option.Width(), labelH, kPlace);
        // The height given to a drop-down list includes its opened part, hence five closed
        // heights, as at creation.
        m_optionLists[key]->SetWindowPos(nullptr, at.x, yc + labelH, option.Width(), 5 * option.Height(), kPlace);
    }
    for (auto& [key, list] : m_optionLists) {
        const int show = listed.count(key) ? SW_SHOW : SW_HIDE;
        list->ShowWindow(show);
        m_optionLabels[key]->ShowWindow(show);
    }

    // Options and check boxes have separate keys. A leftover option key would show an unlisted
    // check box with the same number.
    listed.clear();
    for (int key : checkIds) {
        const auto box = m_checkBoxes.find(key);
        if (box == m_checkBoxes.end()) continue;
        listed.insert(key);
        const CPoint at = NextCell();
        box->second->SetWindowPos(nullptr, at.x, at.y, m_cellWidth, labelH, kPlace);
    }
    for (auto& [key, box] : m_checkBoxes) box->ShowWindow(listed.count(key) ? SW_SHOW : SW_HIDE);
}

CInputDialog::Shown CInputDialog::ShownControls() const
{
    Shown shown;
    if (!m_element) return shown;
    // Same bound as in ArrangeControls, so the last row taken here is one that was really placed.
    const size_t rows = std::min(m_element->GetInputNames().size(), m_labels.size());
    if (rows > 0) {
        shown.first.push_back(m_labels[0].get());
        shown.firstLeft.push_back(m_labels[0].get());
        shown.last.push_back(m_edits[rows - 1].get());
    }
    const std::vector<int> comboIds = m_element->GetComboIds();
    if (!comboIds.empty()) {
        if (auto it = m_optionLabels.find(comboIds.front()); it != m_optionLabels.end())
            shown.first.push_back(it->second.get());
        if (auto it = m_optionLists.find(comboIds.front()); it != m_optionLists.end())
            shown.firstLeft.push_back(it->second.get());
        if (auto it = m_optionLists.find(comboIds.back()); it != m_optionLists.end())
            shown.last.push_back(it->second.get());
    }
    const std::vector<int> checkIds = m_element->GetCheckIds();
    if (!checkIds.empty()) {
        if (auto it = m_checkBoxes.find(checkIds.front()); it != m_checkBoxes.end()) {
            shown.first.push_back(it->second.get());
            shown.firstLeft.push_back(it->second.get());
        }
        if (auto it = m_checkBoxes.find(checkIds.back()); it != m_checkBoxes.end())
            shown.last.push_back(it->second.get());
    }
    return shown;
}

namespace {

CRect ClientRectOf(const CWnd& parent, CWnd* control)
{
    CRect r;
    control->GetWindowRect(&r);
    parent.ScreenToClient(&r);
    return r;
}

} // namespace

// The first value row is not always the highest: an option that starts a column has its label
// raised above the row line, so all candidates are compared.
bool CInputDialog::TopOfShown(const Shown& shown, int& top) const
{
    if (shown.first.empty()) return false;
    top = ClientRectOf(*this, shown.first.front()).top;
    for (CWnd* c : shown.first) top = std::min<int>(top, ClientRectOf(*this, c).top);
    return true;
}

int CInputDialog::GetAreaLeft() { return ItemRect(IDC_PICTURE).left; }

int CInputDialog::GetAreaTop() { return ItemRect(IDC_PICTURE).top; }

int CInputDialog::GetAreaRight()
{
    CRect client;
    GetClientRect(&client);
    return client.right - 10;
}

int CInputDialog::GetAreaBottom()
{
    // Rows grow upward from the Help button, so more rows per column leave less height for the
    // picture. With nothing shown, the area reaches down to the button itself, less the same 10
    // pixels.
    int top = 0;
    if (!TopOfShown(ShownControls(), top)) top = ItemRect(IDHELP).top;
    return top - 10;
}

bool CInputDialog::LayoutArea(int dx, int dy)
{
    if (!CResizableDlg::LayoutArea(dx, dy)) return false;
    CRect area;
    GetAreaRect(&area);
    // The picture has no window until DoDataExchange has bound it to its placeholder, so until
    // then there is nothing to place.
    if (m_metafileMode) {
        if (m_metafilePicture->m_hWnd) m_metafilePicture->SetPictureRect(area.left, area.top, area.right, area.bottom);
    } else if (m_bitmapPicture->m_hWnd) {
        m_bitmapPicture->SetPictureRect(area.left, area.top, area.right, area.bottom);
    }
    return true;
}

bool CInputDialog::MoveControls(int dx, int dy)
{
    if (m_fixedSize) return false;
    auto move = [&](CWnd* c) {
        if (c && c->m_hWnd) MoveItem(c->GetDlgCtrlID(), dx, dy);
    };
    // Hidden controls move along with the visible ones. The guides stay where they are, since
    // their positions are the measures for the next ArrangeControls.
    for (size_t i = 0; i < m_labels.size(); ++i) {
        move(m_labels[i].get());
        move(m_edits[i].get());
    }
    for (auto& [key, list] : m_optionLists) {
        move(m_optionLabels[key].get());
        move(list.get());
    }
    for (auto& [key, box] : m_checkBoxes) move(box.get());
    return true;
}

int CInputDialog::GetMinWidth()
{
    const int base = CResizableDlg::GetMinWidth();
    // A nonzero minimum from the base class takes precedence over the one derived from the rows.
    if (base != 0 || !m_autoMinSize) return base;
    const Shown shown = ShownControls();
    if (shown.firstLeft.empty()) return ItemRect(IDOK).right - ItemRect(IDHELP).left + 40;
    int leftmost = ClientRectOf(*this, shown.firstLeft.front()).left;
    for (CWnd* c : shown.firstLeft) leftmost = std::min<int>(leftmost, ClientRectOf(*this, c).left);
    int rightmost = 0;
    for (CWnd* c : shown.last) rightmost = std::max<int>(rightmost, ClientRectOf(*this, c).right);
    // Controls spanning 20 to 320 give a minimum of 340 pixels.
    return rightmost - leftmost + 40;
}

int CInputDialog::GetMinHeight()
{
    const int base = CResizableDlg::GetMinHeight();
    if (base != 0 || !m_autoMinSize) return base;
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    // Caption and borders are added because the height is otherwise measured inside the client
    // area.
    const int frame = window.Height() - client.Height();
    const CRect help = ItemRect(IDHELP);
    int top = 0;
    if (!TopOfShown(ShownControls(), top)) return frame + help.Height() + 20;
    // Rows are placed relative to Help, so this distance does not depend on the current window
    // height. A frame of 40, rows from 300 and Help ending at 480 give 40 + 180 + 30 = 250.
    return frame + help.bottom - top + 30;
}
