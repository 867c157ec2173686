#pragma once
// CConverterUI: the window manager of one three-phase design. It makes every window of the design
// when the design starts or loads (all hidden), shows, hides and centres them, remembers which the
// user has open, saves their states with the document, and hands the model's events to the
// windows. Closing a window only hides it: every window lives as long as the design.
//
// Window ids: 0..8, 10 and 12 the blocks' dialogs, 14..21 the graph windows, 22 the schematic.
#include "core/Observer.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

class CArchive;
class CConverter;
class CConverterGraphicsDlg;
class CCtrolDoc;
class CDialog;
class CEntityDlg;
class CGraphicsSetData;
class CSchematicDlg;
class CWnd;

class CConverterUI : public CObserver {
public:
    // Observes the model and makes the windows (see CreateWindows).
    CConverterUI(CConverter& model, CCtrolDoc* doc);
    CConverterUI(const CConverterUI&) = delete;
    CConverterUI& operator=(const CConverterUI&) = delete;
    ~CConverterUI() override;

    void Update(CSubject* subject, int eventId) override;

    // Shown already: brought to the top; otherwise shown and flagged open.
    void ShowWindow(int id);
    // A shown window is hidden and its flag cleared; nothing otherwise.
    void HideWindow(int id);
    bool IsWindowShown(int id) const;
    bool IsDialogActive(int id) const;
    void SetDialogActive(int id, bool active);
    // Every window centred over the main window, shown or not.
    void CenterAllWindows();
    // Each flagged window shown (true), or every window hidden; a dialog's Sweep window follows
    // it. The flags stay.
    void ShowAllWindows(bool show);
    // The window-state record: per window a shown byte and the window's own record. After a read
    // the windows follow the design: without synchronisation the PLL's graph windows close, its
    // dialog goes inactive and the single-line diagram offers no PLL; without EMI filter the
    // attenuation window closes, with one the filter's dialog is active.
    void Serialize(CArchive& ar);

    // The window of an id (null for an id without one); the lookups by kind.
    CWnd* GetWindow(int id) const;
    CEntityDlg* GetDialog(int id) const;
    CConverterGraphicsDlg* GetGraphWindow(int id) const;
    CSchematicDlg* GetSchematic() const;
    // The ids of the windows, ascending.
    std::vector<int> GetWindowIds() const;

private:
    void CreateWindows();
    // The window takes a copy of the set (unless it holds that very set) and redraws.
    void CopySetInto(int id, CGraphicsSetData& set);
    void CopySetInto(CConverterGraphicsDlg& window, CGraphicsSetData& set);
    void RequestClose(int id);
    // Every graph window the block owns takes the block's design point and redraws.
    void RefreshDesignPoints(CSubject* block);
    // The status line of every solution map the block owns takes the block's loop status.
    void RefreshLoopStatus(CSubject* block);
    void AfterLoad();

    CConverter& m_model;
    const std::set<int> m_graphIds{14, 15, 16, 17, 18, 19, 20, 21};
    std::map<int, std::unique_ptr<CEntityDlg>> m_dialogs;
    std::map<int, std::unique_ptr<CConverterGraphicsDlg>> m_graphWindows;
    std::map<int, std::unique_ptr<CDialog>> m_otherWindows;
    std::map<int, bool> m_shown;
    // The transfer-function windows that were given their first curve.
    std::set<int> m_curvesOffered;
    CCtrolDoc* m_doc; // not owned
};
