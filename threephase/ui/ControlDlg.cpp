#include "threephase/ui/ControlDlg.h"

#include "blocks/Converter.h"
#include "shell/dialogkit/PictureControls.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNAMIC(CControlDlg, CEntityDlg)

CControlDlg::CControlDlg(CConverter* converter, CEntity* entity) : CEntityDlg(IDD_ENTITY, converter, entity)
{
    m_rowCount = 1;
    m_columnCount = 1;
    m_extraWidth = 300;
    m_extraHeight = 500;
}

void CControlDlg::Refresh()
{
    CEntityDlg::Refresh();
    const bool active = m_converter && m_converter->IsFilterLCLActive();
    for (int id : {IDOK, IDCANCEL})
        if (CWnd* button = GetDlgItem(id)) button->EnableWindow(active);
}

// The extra percentages alone give a wide, low window (the minimum height is that of the button
// row), in which the diagram, kept at its aspect ratio, takes a corner: the height follows the
// picture instead.
void CControlDlg::InitLayout()
{
    CEntityDlg::InitLayout();
    const double ratio = m_metafilePicture ? m_metafilePicture->GetAspectRatio() : 0.0;
    if (!(ratio > 0)) return;
    CRect area, window, client;
    GetAreaRect(&area);
    GetWindowRect(&window);
    GetClientRect(&client);
    // The controls are laid out for the client size of the last size change: the area's bottom,
    // which follows the buttons, moves by the difference to the size the window has now.
    const int areaH = area.Height() + client.Height() - (m_clientRect.bottom - m_clientRect.top);
    if (area.Width() <= 0 || areaH <= 0) return;
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    const int aroundX = window.Width() - area.Width(), aroundY = window.Height() - areaH;
    int pictureW = area.Width();
    int pictureH = static_cast<int>(std::lround(pictureW / ratio));
    const int roomH = static_cast<int>(work.bottom - work.top) - aroundY;
    if (pictureH > roomH && roomH > 0) {
        pictureH = roomH;
        pictureW = static_cast<int>(std::lround(pictureH * ratio));
    }
    MoveWindow(window.left, window.top, std::max<int>(pictureW + aroundX, GetMinWidth()), pictureH + aroundY, TRUE);
}
