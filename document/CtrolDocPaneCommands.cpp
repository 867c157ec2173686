// The commands of the panes' context menus and the help menu: copy, print and preview a pane,
// the help pages, the comments board, the phase translations, and the notices of the floating
// graph windows that the user closed them.
#include "document/CtrolDoc.h"

#include "libs/common/HelpTopics.h"

#include "platform/base/Services.h"

namespace {

// Help topics of the design window's commands.
constexpr int kTopicContents = 1;
constexpr int kTopicPfcCompensatorPane = 14;
constexpr int kTopicPfcWaveformPane = 15;
constexpr int kTopicPfcMagnitudePane = 16;
constexpr int kTopicWaveforms = 87;

// The pane's picture goes to the clipboard as a device-independent bitmap. A pane without a
// picture says so; a clipboard that cannot be opened ends the command without a word.
void CopyPane(CCtrolDoc& doc, CDocumentView* pane)
{
    const std::vector<BYTE> dib = pane ? doc.Host().CapturePaneDIB(pane) : std::vector<BYTE>{};
    if (dib.empty()) {
        AfxMessageBox("Image cannot be copied to clipboard", MB_OK);
        return;
    }
    doc.Host().PutClipboardDIB(dib);
}

// A pane that is not there prints nothing.
void PrintPane(CCtrolDoc& doc, CDocumentView* pane, bool preview)
{
    if (pane) doc.Host().PrintPane(pane, preview);
}

} // namespace

void CCtrolDoc::CopyMagnitudePicture() { CopyPane(*this, GetMagnitudeView()); }
void CCtrolDoc::CopyPhasePicture() { CopyPane(*this, GetPhaseView()); }
void CCtrolDoc::CopyNyquistPicture() { CopyPane(*this, GetNyquistView()); }
void CCtrolDoc::CopyTransientsPicture() { CopyPane(*this, GetTransientsView()); }
void CCtrolDoc::CopyWaveformPicture() { CopyPane(*this, GetWaveformView()); }
void CCtrolDoc::CopyWaveformExtraPicture() { CopyPane(*this, GetWaveformExtraView()); }

void CCtrolDoc::PrintMagnitude() { PrintPane(*this, GetMagnitudeView(), false); }
void CCtrolDoc::PrintPhase() { PrintPane(*this, GetPhaseView(), false); }
void CCtrolDoc::PrintNyquist() { PrintPane(*this, GetNyquistView(), false); }
void CCtrolDoc::PrintTransients() { PrintPane(*this, GetTransientsView(), false); }
void CCtrolDoc::PreviewMagnitude() { PrintPane(*this, GetMagnitudeView(), true); }
void CCtrolDoc::PreviewPhase() { PrintPane(*this, GetPhaseView(), true); }
void CCtrolDoc::PreviewNyquist() { PrintPane(*this, GetNyquistView(), true); }
void CCtrolDoc::PreviewTransients() { PrintPane(*this, GetTransientsView(), true); }

void CCtrolDoc::OnHelpContents() { OpenHelpTopic(kTopicContents); }
void CCtrolDoc::OnPfcCompensatorPaneHelp() { OpenHelpTopic(kTopicPfcCompensatorPane); }
void CCtrolDoc::OnPfcWaveformPaneHelp() { OpenHelpTopic(kTopicPfcWaveformPane); }
void CCtrolDoc::OnPfcMagnitudePaneHelp() { OpenHelpTopic(kTopicPfcMagnitudePane); }
void CCtrolDoc::OnWaveformHelp() { OpenHelpTopic(kTopicWaveforms); }

void CCtrolDoc::OnComments()
{
    CString text = m_comments;
    if (Host().RunCommentsBoard(text, "Document comments") != IDOK) return;
    m_comments = text;
    SetModifiedFlag(TRUE);
}

void CCtrolDoc::OnPhaseTranslations()
{
    std::vector<double> values(m_phaseTranslation.begin(), m_phaseTranslation.end());
    if (Host().RunPhaseTranslations(values) != IDOK || values.size() != m_phaseTranslation.size()) return;
    std::copy(values.begin(), values.end(), m_phaseTranslation.begin());
    RefreshGraphs();
    SetModifiedFlag(TRUE);
    UpdateAllWindows();
}

void CCtrolDoc::CloseTransferFunctionsWnd()
{
    m_transferFunctionsShown = false;
    Host().DestroyFloatingWindow(DocFloatingWindow::TransferFunctions);
}

void CCtrolDoc::CloseWaveformsWnd()
{
    m_waveformsShown = false;
    Host().DestroyFloatingWindow(DocFloatingWindow::Waveforms);
}
