// The templates of the element dialogs: every control the dialogs address, with its kind.
#include "inputdlg/Planta.h"
#include "inputdlg/VrefVo.h"
#include "plants/ui/PlantDlg.h"
#include "plants/ui/PlantTxtDlg.h"

#include "platform/ui/Dialog.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// One control a template must contain. Leaving out the last value means the control has to be
// visible.
struct Expected {
    int id;
    const char* className;
    // Null and "" differ here: null skips the comparison, while "" demands an empty text.
    const char* text; // null: not checked
    bool visible = true;
};

// Checks one template against a list of expected controls. The match runs one way: a control that
// is in the template but not in the list raises no failure, unless its id is a duplicate.
void CheckTemplate(UINT templateId, const char* caption, const char* font, const std::vector<Expected>& controls)
{
    // Adds the template id to each failure message below, since the same helper serves several
    // dialogs.
    SCOPED_TRACE(templateId);
    const dv::DialogTemplate* t = dv::FindDialogTemplate(templateId);
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->caption, caption);
    EXPECT_STREQ(t->fontFace, font);
    EXPECT_EQ(t->fontPoints, 8);
    std::map<int, const dv::DialogControl*> byId;
    // IDC_STATIC is shared by controls that are never addressed by id, so they are left out;
    // otherwise they would be reported as duplicates.
    for (const dv::DialogControl& c : t->controls)
        if (c.id != IDC_STATIC) {
            EXPECT_EQ(byId.count(c.id), 0u) << "duplicate id " << c.id;
            // The map keeps addresses of the template's own controls, so c has to stay a
            // reference. After a duplicate id, the later control is the one compared.
            byId[c.id] = &c;
        }
    for (const Expected& e : controls) {
        // Stops the helper before the lookup below, where [] would insert a null pointer for an
        // unknown id and then dereference it.
        ASSERT_TRUE(byId.count(e.id)) << e.id;
        const dv::DialogControl& c = *byId[e.id];
        EXPECT_STREQ(c.className, e.className) << e.id;
        if (e.text) {
            EXPECT_STREQ(c.text, e.text) << e.id;
        }
        // The style is masked down to its visibility bit and compared both ways, so a control
        // listed as hidden fails if the template shows it.
        EXPECT_EQ((c.style & WS_VISIBLE) != 0, e.visible) << e.id;
    }
}

TEST(ElementTemplates, EveryControlTheDialogsUse)
{
    std::vector<Expected> planta;
    for (int i = 0; i < CPlanta::kRowCount; ++i) {
        // Label texts are passed as null and so go unchecked; the edits must start out empty.
        planta.push_back({CPlanta::kLabelIds[i], WC_STATIC, nullptr});
        planta.push_back({CPlanta::kEditIds[i], WC_EDIT, ""});
    }
    const char* opNames[] = {"Conduction mode", "Duty cycle", "IL avg (A)", "IL max (A)",
                             "IL min (A)", "Io avg (A)", "Vo (V)"};
    // Labels and edits form two consecutive runs of seven ids: k = 0 gives 1453 and 1460, k = 6
    // gives 1459 and 1466.
    for (int k = 0; k < 7; ++k) {
        planta.push_back({1453 + k, WC_STATIC, opNames[k]});
        planta.push_back({1460 + k, WC_EDIT, ""});
    }
    const std::vector<Expected> plantaOwn = {
        {1469, WC_BUTTON, " Steady-state dc operating point "},
        {1387, WC_STATIC, "Line frequency (Hz)"},
        {1388, WC_COMBOBOX, ""},
        {1424, WC_BUTTON, "Calculate digital compensator"},
        {1563, WC_BUTTON, "Use feedforward"},
        {1562, WC_STATIC, "(included in Plant schema)"},
        {1149, WC_BUTTON, "&Update read only boxes"},
        {1152, WC_BUTTON, "Set &defaults"},
        {1493, WC_BUTTON, "Modify Vcc..."},
        {9, WC_BUTTON, "&Help"},
        {IDOK, WC_BUTTON, "OK"},
        {IDCANCEL, WC_BUTTON, "Cancel"},
        {1155, WC_BUTTON, "&Save as..."},
        {1275, WC_EDIT, "", false},
    };
    planta.insert(planta.end(), plantaOwn.begin(), plantaOwn.end());
    CheckTemplate(CPlanta::IDD, "Plant", "MS Sans Serif", planta);

    CheckTemplate(CVrefVo::IDD, "Warning", "MS Shell Dlg",
                  {{1491, WC_EDIT, ""}, {1492, WC_EDIT, ""}, {IDOK, WC_BUTTON, "OK"}, {IDCANCEL, WC_BUTTON, "Cancel"}});

    std::vector<Expected> plant = {
        {1152, WC_BUTTON, "Set defaults"},   {1823, WC_BUTTON, "Calculate"},
        {1660, WC_BUTTON, "Waveforms"},      {1661, WC_BUTTON, "Transfer func."},
        {9, WC_BUTTON, "&Help"},             {IDCANCEL, WC_BUTTON, "&Cancel"},
        {IDOK, WC_BUTTON, "&OK"},            {2032, WC_STATIC, "Steady-state dc operating point"},
        {2033, WC_STATIC, "Input parameters"}, {1980, WC_STATIC, "InputLabelGuide", false},
        {1982, WC_EDIT, "", false},          {2035, WC_STATIC, ""},
    };
    // Expected stores bare char pointers, so the strings must outlive the CheckTemplate call. The
    // vector gets its full size of 12 up front and never grows, and each string is assigned before
    // its c_str is taken, so the pointers stay valid.
    static std::vector<std::string> outputs(12);
    for (int k = 0; k < 12; ++k) {
        outputs[k] = "Output" + std::to_string(k);
        // Here labels and edits alternate: k = 0 gives label 2004 and edit 2005, k = 11 gives 2026
        // and 2027.
        plant.push_back({2004 + 2 * k, WC_STATIC, outputs[k].c_str()});
        plant.push_back({2005 + 2 * k, WC_EDIT, ""});
    }
    CheckTemplate(CPlantDlg::IDD, "Plant", "MS Sans Serif", plant);
    const dv::DialogTemplate* t338 = dv::FindDialogTemplate(CPlantDlg::IDD);
    // The size is compared exactly, so any change to the dialog's layout size must be made here as
    // well.
    EXPECT_EQ(t338->cx, 549);
    EXPECT_EQ(t338->cy, 316);

    CheckTemplate(CPlantTxtDlg::IDD, "Plant", "MS Sans Serif",
                  {{1351, WC_EDIT, ""},
                   {1178, WC_BUTTON, "..."},
                   {1352, WC_STATIC, "Vo(V)"},
                   {1018, WC_EDIT, ""},
                   {1014, WC_EDIT, ""},
                   {9, WC_BUTTON, "&Help"},
                   {IDCANCEL, WC_BUTTON, "&Cancel"},
                   {IDOK, WC_BUTTON, "&OK"}});
    const dv::DialogTemplate* t234 = dv::FindDialogTemplate(CPlantTxtDlg::IDD);
    EXPECT_EQ(t234->cx, 432);
    EXPECT_EQ(t234->cy, 231);
}

} // namespace
