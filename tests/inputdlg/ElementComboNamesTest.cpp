// Every name an element combo of the data-input dialogs can offer shows whole while the combo is
// closed: the name's advance in the combo's font against the text room the style leaves beside
// the arrow.
#include "PfcFixture.h"

#include "document/CtrolDoc.h"
#include "inputdlg/DLDataInput.h"
#include "inputdlg/DataInpu.h"
#include "inputdlg/Pfc.h"
#include "core/NameTables.h"

#include "platform/ui/QtBridge.h"
#include "platform/ui/TestDriver.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Names = std::set<std::string>;

// The combo's edit field: where a closed drop-down list draws the chosen item.
int TextRoom(QComboBox& combo)
{
    // A hand-built option is enough to ask the style for its layout: initFrom copies the widget's
    // general state, such as its rectangle, font metrics and direction, but knows nothing specific
    // to combo boxes. The frame flag is therefore set separately, because the style may take the
    // frame's width off the edit field.
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.frame = true;
    return combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo).width();
}

// Each name against the room of the combo it is offered in.
void ExpectNamesFit(CDialog& dlg, const std::map<int, Names>& namesByCombo)
{
    // Combos with no entry in the map are not measured, so a test covers just the ids it has
    // filled in.
    for (const auto& [id, names] : namesByCombo) {
        auto* combo = qobject_cast<QComboBox*>(dv::QtWidget(dlg.GetDlgItem(id)));
        // A failed ASSERT returns from this helper alone. The remaining combos go unmeasured, but
        // the script in MeasureIn still goes on to its Cancel click and the modal loop can end.
        ASSERT_NE(combo, nullptr) << id;
        // An empty set would pass the loop below without measuring anything, so it counts as a
        // failure. Indexing the map with [] creates such an empty set when no name was inserted.
        ASSERT_FALSE(names.empty()) << id;
        const int room = TextRoom(*combo);
        for (const std::string& name : names) {
            const int advance = combo->fontMetrics().horizontalAdvance(QString::fromStdString(name));
            // Both widths are in pixels and equality passes: a name of 120 px fits a room of 120
            // px, while 121 px fails.
            EXPECT_LE(advance, room) << "combo " << id << ": \"" << name << "\" " << advance << " px in " << room;
        }
    }
}

class ElementComboNames : public ::testing::Test {
protected:
    void SetUp() override { dv::inputdlgtest::EnsureGui(); }

    std::string Plant(int id) const { return std::string(GetPlantDisplayName(id)); }
    std::string Sensor(int id) const { return std::string(doc.GetSensorComboName(id)); }
    std::string Regulator(int id) const { return std::string(doc.GetRegulatorComboName(id)); }

    // Opens the dialog and measures the names in it; `listed` first adds what only the open
    // dialog knows.
    void MeasureIn(CDialog& d, int idd, std::map<int, Names>& names,
                   const std::function<void(CDialog&)>& listed = {})
    {
        // The script has to be registered before DoModal, which does not return until the dialog
        // closes. The widths are taken inside it because the combos, with their final size and
        // font, exist just while the dialog is open. Capturing by reference works since names and
        // listed outlive the DoModal call below.
        scripts.Expect(idd, [&](CDialog& dlg) {
            // This must run before the measuring: the callback may add names to the same map that
            // ExpectNamesFit reads next, which is why MeasureIn takes the map by non-const
            // reference.
            if (listed) listed(dlg);
            ExpectNamesFit(dlg, names);
            dv::test::Click(dlg, IDCANCEL);
        });
        d.DoModal();
        EXPECT_TRUE(scripts.Problems().empty());
    }

    CCtrolDoc doc;
    dv::ModalScripts scripts;
};

TEST_F(ElementComboNames, SingleLoopShowsEveryPlantSensorAndCompensatorWhole)
{
    std::map<int, Names> names;
    const CTcSL& t = doc.m_tcSL;
    // A plant of the user's own kind is not listed (the dialog hides the combo for it); its
    // sensors and compensators are.
    for (int p : t.GetPlants()) {
        // The same sensor or compensator can turn up under several plants. The sets keep one copy
        // of each name, so a repeat is measured once.
        for (int s : t.GetSensors(p)) {
            names[CDataInpu::IDC_SENSOR_COMBO].insert(Sensor(s));
            for (int c : t.GetCompensators(p, s)) names[CDataInpu::IDC_COMPENSATOR_COMBO].insert(Regulator(c));
        }
    }
    CDataInpu d;
    d.m_pDoc = &doc;
    MeasureIn(d, CDataInpu::IDD, names, [&](CDialog& dlg) {
        // The plant names are read from the open combo rather than from the document's table,
        // because the table also holds plants that the combo leaves out.
        auto* plants = qobject_cast<QComboBox*>(dv::QtWidget(dlg.GetDlgItem(CDataInpu::IDC_PLANT_COMBO)));
        ASSERT_NE(plants, nullptr);
        for (int i = 0; i < plants->count(); ++i)
            names[CDataInpu::IDC_PLANT_COMBO].insert(plants->itemText(i).toStdString());
        // The size counts distinct texts, so two items with the same text count as one. The check
        // also keeps a nearly empty list from passing as a good fit.
        EXPECT_GE(names[CDataInpu::IDC_PLANT_COMBO].size(), 16u);
    });
}

TEST_F(ElementComboNames, DoubleLoopShowsEveryElementWhole)
{
    std::map<int, Names> names;
    const CTcDL& t = doc.m_tcDL;
    using D = CDLDataInput;
    // The table is walked as a tree: each level's choices depend on the ids picked above it, so
    // the calls pass the whole path so far. Together the loops reach each combination the table
    // allows, not just those of the first selection.
    for (int p : t.GetPlants()) {
        names[D::IDC_PLANT_COMBO].insert(Plant(p));
        for (int is : t.GetInnerSensors(p)) {
            names[D::IDC_INNER_SENSOR_COMBO].insert(Sensor(is));
            for (int ic : t.GetInnerCompensators(p, is)) {
                names[D::IDC_INNER_COMP_COMBO].insert(Regulator(ic));
                for (int os : t.GetOuterSensors(p, is, ic)) {
                    names[D::IDC_OUTER_SENSOR_COMBO].insert(Sensor(os));
                    for (int oc : t.GetOuterCompensators(p, is, ic, os))
                        names[D::IDC_OUTER_COMP_COMBO].insert(Regulator(oc));
                }
            }
        }
    }
    D d;
    d.m_pDoc = &doc;
    // The loop values and the document pointer are filled in before MeasureIn, since that call
    // opens the dialog.
    d.m_fmin = 10;
    d.m_fmax = 1e6;
    d.m_innerFc = "0";
    d.m_outerFc = "0";
    MeasureIn(d, D::IDD, names);
}

TEST_F(ElementComboNames, PfcShowsEveryElementAndMultiplierWhole)
{
    std::map<int, Names> names;
    const CTcPFC& t = doc.m_tcPFC;
    // The nesting follows the argument order of this table's getters, where the plant comes third,
    // after the multiplier and the inner sensor. In the double-loop table the plant comes first.
    for (int m : t.GetMultipliers()) {
        names[CPfc::IDC_MULTIPLIER_COMBO].insert(std::string(doc.GetMultiplierComboName(m)));
        for (int is : t.GetInnerSensors(m)) {
            names[CPfc::IDC_INNER_SENSOR_COMBO].insert(Sensor(is));
            for (int p : t.GetPlants(m, is)) {
                names[CPfc::IDC_PLANT_COMBO].insert(Plant(p));
                for (int ic : t.GetInnerCompensators(m, is, p)) {
                    names[CPfc::IDC_INNER_COMPENSATOR_COMBO].insert(Regulator(ic));
                    for (int os : t.GetOuterSensors(m, is, p, ic)) {
                        names[CPfc::IDC_OUTER_SENSOR_COMBO].insert(Sensor(os));
                        for (int oc : t.GetOuterCompensators(m, is, p, ic, os))
                            names[CPfc::IDC_OUTER_COMPENSATOR_COMBO].insert(Regulator(oc));
                    }
                }
            }
        }
    }
    CPfc d;
    d.m_pDoc = &doc;
    // The callback just measures; unlike the script in MeasureIn, it holds no Cancel click.
    dv::inputdlgtest::RunPfcDialog(d, scripts, [&](CPfc& dlg) { ExpectNamesFit(dlg, names); });
    EXPECT_TRUE(scripts.Problems().empty());
}

} // namespace
