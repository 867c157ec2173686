#pragma once
// A document with the program's host (so that its commands open the program's windows) holding
// the computed voltage-mode buck single loop with a Type 3 at 20 kHz and 60 degrees; message
// boxes scripted.
#include "document/CtrolDoc.h"
#include "shell/app/DesignHost.h"
#include "tests/loopdesign/LoopDesignFixture.h"
#include "tests/shell/dialogkit/DialogKitTest.h"

#include "platform/base/Services.h"

#include <gtest/gtest.h>

#include <memory>

namespace dv::testing {

class HostedType3Design : public ::testing::Test {
protected:
    void SetUp() override
    {
        dv::dialogkittest::EnsureGui();
        doc.SetHost(std::make_unique<CDesignHost>(doc));
        doc.m_designType = CCtrolDoc::kDesignSingleLoop;
        VoltageModeBuckLoop(doc.m_outerRecord, 4, 20000, 60);
        doc.RelinkNestedRecords();
        ASSERT_EQ(doc.CalcSingleLoop(0, 0), 1);
    }

    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
    CCtrolDoc doc;
};

} // namespace dv::testing
