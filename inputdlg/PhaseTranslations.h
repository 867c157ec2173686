#pragma once
// CPhaseTranslations: the shift of -360, 0 or +360 degrees that the Bode phase plot adds to each
// of the nineteen transfer functions, so that a phase curve that wrapped by a full turn sits
// where the engineer expects it. The dialog only edits the nineteen numbers; the document keeps,
// saves and applies them.
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"

class CPhaseTranslations : public CDialog {
    DECLARE_DYNAMIC(CPhaseTranslations)
public:
    enum { IDD = 318 };
    static constexpr int kCount = 19;
    // The combos, in the order of the functions (the order the document stores them in).
    static constexpr int kComboIds[kCount] = {1796, 1089, 1017, 1449, 1281, 1164, 1166, 1450, 1803, 1451,
                                              1805, 1806, 1807, 1808, 1809, 1810, 1811, 1812, 1813};
    static constexpr const char* kLabels[kCount] = {
        "G(s)",   "K(s)",   "R(s)",     "Rz(s)",    "KR(s)",    "A(s)",     "T(s)",
        "Tz(s)",  "CL(s)",  "CLz(s)",   "Gvv(s)",   "Gvi(s)",   "GiLvi(s)", "GiLio(s)",
        "GiDvi(s)", "Gtvvi(s)", "Gtvio(s)", "Gtivi(s)", "Gtiio(s)"};

    explicit CPhaseTranslations(CWnd* parent = nullptr);

    // The shift of an item (0 "-360", 1 "0", 2 "360"; none reads 0) and the item showing a shift
    // (anything but exactly -360 or 360 shows "0").
    static double TranslationOfItem(int item);
    static int ItemOfTranslation(double degrees);

    // Set by the caller before DoModal, read back after IDOK; degrees, one per function.
    double m_translation[kCount] = {};

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    DECLARE_MESSAGE_MAP()

private:
    CComboBox m_combo[kCount];
};
