#pragma once
// CDevicesDlg: one kind of device of the database in a list view, to add, modify, delete, import
// from and export to a text table (edit mode), or to pick one by name (select mode). The caller
// puts a copy of the kind's list into the dialog's list of that kind and takes it back afterwards,
// with the changed flag and the chosen name.
#include "libs/zurorezor/KindList.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListCtrl.h"

#include <memory>
#include <vector>

class ZURO_API CDevicesDlg : public CDialog {
    DECLARE_DYNAMIC(CDevicesDlg)
public:
    enum { IDD = 15002 };
    enum {
        IDC_LIST = 15001,
        IDC_ADD = 15008,
        IDC_DELETE = 15039,
        IDC_MODIFY = 15040,
        IDC_DELETE_ALL = 15041,
        IDC_DEVICE_GROUP = 15042,
        IDC_IMPORT = 15043,
        IDC_EXPORT = 15050,
        IDC_SELECT = 15051,
        IDC_DATABASE_GROUP = 15052,
        IDC_HELP = 15053,
    };

    explicit CDevicesDlg(CWnd* parent = nullptr);
    ~CDevicesDlg() override;

    int m_Kind = 0;
    int m_Changed = 0;
    int m_SelectMode = 0;
    CString m_SelectedName = "Nothing selected";
    CConductorLst m_ConductorLst;
    CCapacitorLst m_CapacitorLst;
    CDiodeLst m_DiodeLst;
    CMosfetLst m_MosfetLst;
    CCoreLst m_CoreLst;
    CFerromagLst m_FerromagLst;
    CListCtrl m_ListCtrl;

    // The list of m_Kind, seen without its record type.
    std::unique_ptr<zuro::KindList> KindView();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnAdd();
    void OnDelete();
    void OnDeleteAll();
    void OnModify();
    void OnSelect();
    void OnImport();
    void OnExport();
    void OnHelp();
    void OnColumnClick(NMHDR* header, LRESULT* result);
    void OnItemActivate(NMHDR* header, LRESULT* result);
    void OnGetDispInfo(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void refresh();
    std::vector<int> selectedRows() const;
    static int compareRows(LPARAM a, LPARAM b, LPARAM sortData);

    // The texts the list view shows, one row per record in list order; an item's data is its row.
    std::vector<std::vector<CString>> m_cells;
    int m_sortColumn = 0;
};
