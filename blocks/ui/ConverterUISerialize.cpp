// CConverterUI: the window-state record saved with the document.
//
//   per block window 0..8, 10, 12    1 byte shown, then the dialog's placement record
//   per graph window 14..21          1 byte shown, then the window's record (its rectangle and
//                                    what the window adds)
//   the schematic 22                 1 byte shown
#include "blocks/Converter.h"
#include "blocks/ui/ConverterUI.h"
#include "blocks/ui/EntityDlg.h"
#include "blocks/ui/UnifilarDlg.h"
#include "shell/graphwin/ConverterGraphicsDlg.h"

#include "platform/base/Archive.h"

#include <cstdint>

namespace {

constexpr int kBlockWindows[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12};

} // namespace

void CConverterUI::Serialize(CArchive& ar)
{
    auto shownByte = [&](int id) {
        if (ar.IsStoring()) {
            ar << std::uint8_t(IsWindowShown(id) ? 1 : 0);
        } else {
            std::uint8_t b = 0;
            ar >> b;
            m_shown[id] = b != 0;
        }
    };
    for (int id : kBlockWindows) {
        shownByte(id);
        if (CEntityDlg* dialog = GetDialog(id)) dialog->Serialize(ar);
    }
    for (int id = 14; id <= 21; ++id) {
        shownByte(id);
        if (CConverterGraphicsDlg* window = GetGraphWindow(id)) window->Serialize(ar);
    }
    shownByte(22);
    if (ar.IsLoading()) AfterLoad();
}

void CConverterUI::AfterLoad()
{
    if (m_model.IsSynchNone()) {
        for (int id : {15, 16, 20, 17}) RequestClose(id);
        SetDialogActive(6, false);
        if (auto* diagram = dynamic_cast<CUnifilarDlg*>(GetDialog(0))) diagram->DisablePLLChoice();
    }
    if (m_model.IsEMIFilterNone())
        RequestClose(21);
    else
        SetDialogActive(2, true);
}
