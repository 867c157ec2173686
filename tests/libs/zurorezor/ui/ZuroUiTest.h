#pragma once
// What the database dialogs' tests share: the Qt application, scripted boxes, file dialogs and
// modal dialogs, the private database folders, and where the pictures go.
#include "tests/libs/zurorezor/ZuroTestSupport.h"
#include "tests/shell/dialogkit/DialogKitTest.h"

#include "platform/base/FileDialogs.h"
#include "platform/base/Services.h"
#include "platform/ui/Render.h"
#include "platform/ui/TestDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zurotest {

struct UiScene {
    explicit UiScene(const std::string& name) : folders((dv::dialogkittest::EnsureGui(), name)) {}
    std::vector<std::string> texts() const
    {
        std::vector<std::string> t;
        for (const auto& e : boxes.log) t.push_back(e.text.str());
        return t;
    }
    static CString picture(const std::string& name)
    {
        return CString(dv::testing::TestOutputFolder("zurorezor-dialogs") + "/" + name + ".png");
    }

    PrivateFolders folders;
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
    dv::ScriptedFileDialogs files;
    dv::FileDialogScope fileScope{&files};
    dv::ModalScripts scripts;
};

} // namespace zurotest
