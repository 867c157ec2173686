#pragma once
// The equation editor made modeless as the tests need it (its openers run it modal), with the
// message boxes scripted and the curve style file in a folder of the test's own.
#include "tools/EquationModelFile.h"
#include "tools/ui/EquationEditorDlg.h"

#include "libs/nimbrel/Nimbrel.h"
#include "tests/TestOutput.h"
#include "tests/shell/dialogkit/DialogKitTest.h"

#include "platform/base/Services.h"
#include "platform/ui/TestDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace dv::editortest {

inline std::string S(const CString& s) { return std::string(s); }

class EquationEditor : public ::testing::Test {
protected:
    using E = CEquationEditorDlg;

    void SetUp() override
    {
        dv::dialogkittest::EnsureGui();
        UseTsExternalToNimbrel(); // as the program starts
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = dv::testing::TestOutputFolder(std::string("editor-") + info->name());
        tromod::SetCurveStyleFolder(folder.c_str());
    }
    void TearDown() override
    {
        if (editor.GetSafeHwnd()) editor.DestroyWindow();
        dv::test::ProcessEvents();
        tromod::SetCurveStyleFolder("");
    }
    // The editor of an element of that kind (8778: the standalone editor) with its text.
    void Open(int kind, const CString& code, bool ownTs = false, double ts = 1e-5, bool multipleReturns = true)
    {
        CMetaFunci element;
        element.m_type = kind == E::kStandalone ? 0 : kind;
        element.m_equation = code;
        element.m_ownTs = ownTs;
        element.m_Ts = ts;
        element.m_Fsw = 100000;
        editor.m_kind = kind;
        editor.m_multipleReturns = kind == E::kStandalone && multipleReturns;
        editor.m_editingCompensator = kind == 86 || kind == 87;
        editor.m_editingPlant = editor.m_editingSensor = editor.m_modulatorData = editor.m_digital = false;
        editor.SetFunci(element);
        ASSERT_TRUE(editor.Create(E::IDD, nullptr));
        editor.ShowWindow(SW_SHOW);
        if (kind == E::kStandalone) dv::test::SetText(editor, E::IDC_CODE, code);
    }
    CString Check()
    {
        CString error;
        checked = editor.CheckCode(error);
        return error;
    }
    std::string Path(const char* name) const { return folder + "/" + name; }

    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
    E editor;
    bool checked = false;
    std::string folder;
};

} // namespace dv::editortest
