#pragma once
// CWhMainDlg: the database dialog. It owns one list of each kind, reads them from the database
// file when it opens, lets the user edit each kind in the devices dialog, and writes the file
// on OK. Hidden, it also serves to pick a capacitor, diode or MOSFET by name.
#include "libs/zurorezor/ZurorezorFile.h"
#include "platform/ui/Dialog.h"

class ZURO_API CWhMainDlg : public CDialog {
    DECLARE_DYNAMIC(CWhMainDlg)
public:
    enum { IDD = 15000 };
    enum {
        IDC_CONDUCTORS = 15000,
        IDC_CAPACITORS = 15003,
        IDC_DIODES = 15004,
        IDC_MOSFETS = 15005,
        IDC_CORE_GEOMETRIES = 15006,
        IDC_CORE_MATERIALS = 15007,
        IDC_HELP_WARE = 15050,
    };

    CWhMainDlg();
    explicit CWhMainDlg(CWnd* parent);
    ~CWhMainDlg() override;

    // 1 when the six lists were read (the messages and the fallback: ZurorezorFile::Load).
    int LoadZurorezor();
    // 1 when the six lists were written to the user's file.
    int SaveZurorezor();

    // Run the devices dialog in select mode with `name` preselected; 1 with the chosen name in
    // `name`, 0 with `name` emptied.
    int SelectCapacitor(CString* name);
    int SelectDiode(CString* name);
    int SelectMosfet(CString* name);

    CConductorLst m_ConductorLst;
    CCapacitorLst m_CapacitorLst;
    CDiodeLst m_DiodeLst;
    CMosfetLst m_MosfetLst;
    CCoreLst m_CoreLst;
    CFerromagLst m_FerromagLst;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnBnClickedConductors();
    void OnBnClickedCapacitors();
    void OnBnClickedDiodes();
    void OnBnClickedMosfets();
    void OnBnClickedCoreGeometries();
    void OnBnClickedCoreMaterials();
    void OnBnClickedHelpWare();
    DECLARE_MESSAGE_MAP()

private:
    zuro::ZurorezorLists lists();
    void editKind(int kind);
    int selectKind(int kind, CString* name);
};
