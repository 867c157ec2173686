#pragma once
// CInputDialog: the parameter dialog of any element that implements CInputInterface. Its rows
// are made at run time from what the element declares: a label and an edit box per stored value,
// a label and a drop-down list per option, a check box per check option. They are laid out in a
// grid, by rows or by columns as the user chooses from the context menu, below a picture of the
// element. Sizes and spacings come from hidden guide controls of the dialog template.
//
// The dialog never writes into its element: its owner reads the values (UpdateData, ReadValues),
// writes them into a candidate copy of the element, checks that copy (CheckInput), and only then
// changes the real element. Plant and block dialogs derive from it through the hooks below.
#include "core/InputInterface.h"
#include "shell/dialogkit/ResizableDlg.h"

#include "platform/ui/Menu.h"

#include <map>
#include <memory>
#include <vector>

class CBitmapPicture;
class CButton;
class CComboBox;
class CEdit;
class CEMFPicture;
class CStatic;

class CInputDialog : public CResizableDlg {
    DECLARE_DYNAMIC(CInputDialog)
public:
    // The block dialogs' template ("Entity").
    enum { IDD_ENTITY = 408 };
    // Controls every template used with this dialog holds.
    enum {
        IDC_LABEL_GUIDE = 1980,  // hidden: size of every label, its top the row pitch, its font for all
        IDC_EDIT_GUIDE = 1982,   // hidden: size of every edit box and its place beside the label
        IDC_OPTION_GUIDE = 2076, // hidden drop-down list: width of option rows, height of a closed list
        IDC_PICTURE = 2035,      // the picture's placeholder: its top-left is the drawing area's
        IDC_FIXED_TOP = 2033,    // a fixed layout starts one row pitch below its top
        IDC_SWEEP = 1008,        // hidden in the block template; the block dialogs use it
    };
    // The arrangement menu and its commands.
    enum : UINT { IDR_ARRANGEMENT_MENU = 312, ID_FIX_ROWS = 33315, ID_FIX_COLUMNS = 33316, ID_CONFIGURE_INPUT = 33322 };
    // Generated controls take ids from here on: value label 5000 + 2i, its edit 5001 + 2i, then the
    // option labels and lists, then the check boxes, without gaps.
    static constexpr int kFirstGeneratedId = 5000;

    CInputDialog(UINT templateId, CInputInterface* element);
    ~CInputDialog() override;

    // Shows the element's visible values in the edit boxes, in engineering notation with a blank
    // before the prefix ("4.7 k").
    void LoadValues();
    // Parses the texts of the enabled edit boxes (exchanged from the controls by the caller) into
    // GetValues(); a disabled box shows a result and keeps the value last loaded. A text that is
    // no number, or a negative value, shows its message, puts the focus on that edit box and
    // answers false; values parsed before it stay.
    bool ReadValues();
    // Asks the element's own check; a refusal shows its message, focuses the row it names and
    // answers false.
    bool CheckInput(CInputInterface* element);
    // Shows picture `id`: a metafile of the picture library in metafile mode, else a bitmap of the
    // program. The picture is repainted.
    void SetPicture(UINT id);

    // The label of visible input `index` as the dialog shows it ("" for no such row).
    CString InputName(int index) const;
    // The text typed in visible input `index` ("" for no such row).
    CString InputText(int index) const;
    // Puts the focus on the edit box of visible input `index` (nothing for no such row).
    void FocusEdit(int index);

    // The values of the visible inputs, as last loaded or parsed.
    const std::vector<double>& GetValues() const { return m_values; }
    CInputInterface* GetElement() const { return m_element; }

    // Hooks of the derived dialogs.
    // After the user chose another item of option `key` (the dialog data were just read).
    virtual void OnComboChanged(int key);
    // The item to show when the element's selection is not below the list's count; the base
    // answers the selection itself, which leaves the list without a choice.
    virtual int GetFallbackSelection(CComboBox* list, int selection);
    // After the user clicked check box `key` (the dialog data were just read).
    virtual void OnCheckChanged(int key);
    // Lays the controls out afresh from the element and shows its values, options and checks.
    // Text typed and not applied is replaced.
    virtual void Refresh();
    // First step of every refresh: the base shows nothing new.
    virtual void UpdatePicture();
    // The arrangement menu at a point of the client area (not offered in fixed layouts).
    virtual void ShowLayoutMenu(CPoint point);
    // Moves OK, Cancel and Help by (dx, dy), each that the template has.
    virtual void OnSpecialItem(int dx, int dy);
    // After the user changed a value, an option or a check of the dialog (never while the dialog
    // itself shows the element's values); the base does nothing.
    virtual void OnInputEdited();

    bool MoveControls(int dx, int dy) override;
    int GetAreaLeft() override;
    int GetAreaRight() override;
    int GetAreaBottom() override;
    int GetAreaTop() override;
    bool LayoutArea(int dx, int dy) override;
    int GetMinWidth() override;
    int GetMinHeight() override;

    // The arrangement: rows per column when arranged by rows, the number of columns otherwise.
    int m_rowCount = 4;
    int m_columnCount = 1;
    bool m_byRows = true;
    // The minimum size follows the rows shown.
    bool m_autoMinSize = true;
    // Block dialogs show metafiles of the picture library; the others a bitmap of the program.
    bool m_metafileMode = false;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg void OnHelpButton();
    DECLARE_MESSAGE_MAP()

    CInputInterface* m_element; // not owned
    // Above 0 while the dialog writes the element's values into its controls.
    int m_showingValues = 0;
    // Counts the dialog as showing the element's values while it lives.
    class ShowingValues {
    public:
        explicit ShowingValues(int& count) : m_count(count) { ++m_count; }
        ~ShowingValues() { --m_count; }
        ShowingValues(const ShowingValues&) = delete;
        ShowingValues& operator=(const ShowingValues&) = delete;

    private:
        int& m_count;
    };
    CMenu m_menu;
    CWnd* m_labelGuide = nullptr; // the template's guides, not owned
    CWnd* m_editGuide = nullptr;
    CRect m_labelGuideRect;       // client pixels
    CRect m_editGuideRect;
    // The grid of the last layout.
    int m_gridX = 0, m_gridY = 0, m_labelRight = 0, m_labelBottom = 0;
    int m_rowsPerColumn = 0;
    int m_cellWidth = 0;
    int m_rowPitch = 0;
    int m_columnPitch = 0;
    int m_cellCounter = 0;
    std::unique_ptr<CBitmapPicture> m_bitmapPicture;
    std::unique_ptr<CEMFPicture> m_metafilePicture;

    std::vector<std::unique_ptr<CStatic>> m_labels; // one label and one edit box per stored value
    std::vector<std::unique_ptr<CEdit>> m_edits;
    std::vector<CString> m_valueTexts;
    std::vector<double> m_values;
    std::map<int, std::unique_ptr<CStatic>> m_optionLabels; // by option key
    std::map<int, std::unique_ptr<CComboBox>> m_optionLists;
    std::map<int, std::unique_ptr<CButton>> m_checkBoxes;   // by check key

private:
    // Whether the edit box of row `index` takes input: enabled, or not made yet.
    bool IsInputEdit(size_t index) const;
    void CreateGeneratedControls();
    void ArrangeControls();
    // The next free cell of the grid, in client pixels.
    CPoint NextCell();
    // The controls that bound what is shown now: the first and last value rows, options and
    // check boxes the element lists.
    struct Shown {
        std::vector<CWnd*> first;     // first label, first option label, first check box
        std::vector<CWnd*> firstLeft; // first label, first option list, first check box
        std::vector<CWnd*> last;      // last edit box, last option list, last check box
    };
    Shown ShownControls() const;
    // Topmost top of the first shown controls; false when nothing is shown.
    bool TopOfShown(const Shown& shown, int& top) const;
    CRect ItemRect(int id) const;
    CWnd* CurrentPicture() const;
    bool m_pictureBound = false;
};
