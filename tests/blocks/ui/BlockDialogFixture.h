#pragma once
// What the tests of the block windows share: a Qt application on the offscreen platform with the
// headless services, a converter of test blocks, and a dialog on one of them that records what
// the base asks of it.
#include "tests/blocks/TestEntities.h"
#include "tests/shell/dialogkit/DialogKitTest.h"

#include "blocks/ui/EntityDlg.h"
#include "blocks/ui/SweepDlg.h"
#include "platform/base/Screen.h"
#include "platform/base/Services.h"
#include "platform/ui/TestDriver.h"
#include "shell/dialogkit/PictureControls.h"
#include "platform/ui/UiServices.h"

#include <gtest/gtest.h>

#include <memory>

namespace blocks_test {

class CTestEntityDlg : public CEntityDlg {
public:
    CTestEntityDlg(CConverter* converter, CEntity* entity) : CEntityDlg(IDD_ENTITY, converter, entity) {}

    bool afterApplyAnswer = true;
    int afterApplies = 0;
    int refreshes = 0;
    // The range dialog's answer: false for Cancel, else the two texts it accepts.
    bool rangeAccepted = false;
    CString rangeMaximum, rangeMinimum;
    struct RangeAsked {
        CString maximum, minimum;
        double current;
    };
    std::vector<RangeAsked> rangeAsked;

    bool AfterApply() override
    {
        ++afterApplies;
        return afterApplyAnswer;
    }
    void Refresh() override
    {
        ++refreshes;
        CEntityDlg::Refresh();
    }
    bool RunRangeDialog(CString& maximumText, CString& minimumText, double current) override
    {
        rangeAsked.push_back({maximumText, minimumText, current});
        if (!rangeAccepted) return false;
        maximumText = rangeMaximum;
        minimumText = rangeMinimum;
        return true;
    }
    CRect Rect(int id) const
    {
        CRect r;
        GetDlgItem(id)->GetWindowRect(&r);
        ScreenToClient(&r);
        return r;
    }
    HENHMETAFILE Metafile() const { return m_metafilePicture->GetMetafile(); }
    using CEntityDlg::OnCancel;
    using CEntityDlg::OnOK;
    int RowCount() const { return m_rowCount; }
    int ColumnCount() const { return m_columnCount; }
    bool ByRows() const { return m_byRows; }
    int ExtraHeight() const { return m_extraHeight; }
};

class BlockWindows : public ::testing::Test {
protected:
    void SetUp() override { dv::dialogkittest::EnsureGui(); }

    // A converter of test blocks; block 10 is the one the dialog edits.
    void MakeModel(std::function<void(TestEntity&)> configure = {})
    {
        converter.reset();
        factory.made.clear();
        converterEvents.heard.clear();
        factory.configure = std::move(configure);
        converter = std::make_unique<CConverter>(factory.Factory());
        converter->Attach(&converterEvents);
    }
    TestEntity& Block(int type = 10) { return *factory.made.at(type); }

    dv::HeadlessScreen screen;
    dv::ScreenScope screenScope{&screen};
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
    TestFactory factory;
    std::unique_ptr<CConverter> converter;
    EventRecorder converterEvents;
};

} // namespace blocks_test
