/*
 * Runs a colour choice through a replaceable picker. DoModal passes the starting colour, the
 * shared custom colours and a result slot to the service g_picker points to, and stores the result
 * when the run reports OK. SetColorPicker swaps that pointer for the whole program and falls back
 * to the headless picker, so the pointer is never null.
 */
#include "platform/ui/ColorDialog.h"
#include "platform/ui/GdiInternal.h"
#include "platform/ui/Wnd.h"

#include <QApplication>
#include <QColorDialog>

namespace dv {

bool ScriptedColorPicker::Run(COLORREF initial, COLORREF*, COLORREF& chosen)
{
    // Logged before the queue is looked at, so a cancelled run is recorded too.
    started.push_back(initial);
    if (answers.empty()) return false;
    std::optional<COLORREF> answer = answers.front();
    answers.pop_front();
    if (!answer) return false;
    chosen = *answer;
    return true;
}

bool QtColorPicker::Run(COLORREF initial, COLORREF* custom, COLORREF& chosen)
{
    // Qt keeps its custom colours in static storage, so they are loaded before the dialog is
    // built.
    if (custom)
        for (int i = 0; i < 16 && i < QColorDialog::customCount(); ++i)
            QColorDialog::setCustomColor(i, detail::ToQColor(custom[i]));
    QColorDialog dialog(detail::ToQColor(initial), QApplication::activeWindow());
    const bool ok = dialog.exec() == QDialog::Accepted;
    // Copied back before the result is checked, so custom colours edited in a cancelled dialog are
    // kept as well.
    if (custom)
        for (int i = 0; i < 16 && i < QColorDialog::customCount(); ++i)
            custom[i] = detail::FromQRgb(QColorDialog::customColor(i).rgb());
    if (!ok) return false;
    chosen = detail::FromQRgb(dialog.selectedColor().rgb());
    return true;
}

namespace {
HeadlessColorPicker g_headless;
ColorPickerService* g_picker = &g_headless;
} // namespace

ColorPickerService& ColorPicker() { return *g_picker; }

ColorPickerService* SetColorPicker(ColorPickerService* service)
{
    ColorPickerService* previous = g_picker;
    g_picker = service ? service : &g_headless;
    return previous;
}

} // namespace dv

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent)
{
    m_cc.rgbResult = initial;
    // With the bit forced on, DoModal starts at initial; a caller that clears it in m_cc.Flags
    // afterwards gets black instead.
    m_cc.Flags = flags | CC_RGBINIT;
    m_cc.hwndOwner = parent ? parent->m_hWnd : nullptr;
    m_cc.lpCustColors = GetSavedCustomColors();
}

INT_PTR CColorDialog::DoModal()
{
    COLORREF initial = (m_cc.Flags & CC_RGBINIT) ? m_cc.rgbResult : RGB(0, 0, 0);
    COLORREF chosen = initial;
    if (!dv::ColorPicker().Run(initial, m_cc.lpCustColors, chosen)) return IDCANCEL;
    // Keeps the three colour bytes: 0xFF102030 is stored as 0x00102030.
    m_cc.rgbResult = chosen & 0x00ffffffu;
    return IDOK;
}

COLORREF* CColorDialog::GetSavedCustomColors()
{
    static COLORREF colours[16] = {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                   RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                   RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                   RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};
    return colours;
}
