#pragma once
// CDeviceDlg: the form in which the user types one device: its name and up to eleven values, as
// text in the units the descriptions name. Given the list the device goes to, OK checks the texts
// (CheckTypedDevice) and a refusal keeps the form open with what was typed, the focus on the row
// to put right; the devices dialog converts the texts.
#include "libs/zurorezor/KindList.h"
#include "libs/zurorezor/ZurorezorApi.h"
#include "platform/ui/Dialog.h"

class ZURO_API CDeviceDlg : public CDialog {
    DECLARE_DYNAMIC(CDeviceDlg)
public:
    enum { IDD = 15003 };
    enum { IDC_NAME = 15009, IDC_NAME_LABEL = 15028, IDC_NAME_DESCRIPTION = 15029 };
    static constexpr int kRows = 11;
    // Label, edit and description of value row r (0-based).
    static int LabelId(int r) { return r < 9 ? 15019 + r : 15046 + (r - 9); }
    static int EditId(int r) { return r < 9 ? 15010 + r : 15044 + (r - 9); }
    static int DescriptionId(int r) { return r < 9 ? 15030 + r : 15048 + (r - 9); }

    explicit CDeviceDlg(CWnd* parent = nullptr);

    int m_Kind = 0;
    CString m_Name;
    CString m_Values[kRows];
    // The list the device is added to or rewritten in (null: nothing is checked), and whether it is
    // a new device, whose name the list must not hold yet.
    const zuro::KindList* m_List = nullptr;
    bool m_NewDevice = false;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
};
