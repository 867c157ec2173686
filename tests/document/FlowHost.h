#pragma once
// A document host whose data-input dialogs answer what a test scripts: each Run*Input calls the
// test's function (which may change the input, and the document as a dialog's "Start
// calculations" would) and answers its result; without a function the dialog is cancelled. The
// host logs every dialog it runs, and everything the recording host logs.
#include "document/DesignInputs.h"
#include "powerstage/DesignWizardRules.h"
#include "tests/document/RecordingHost.h"

#include <functional>
#include <string>

namespace dv::testing {

class FlowHost : public RecordingHost {
public:
    std::function<int(SingleLoopInput&)> singleLoop;
    std::function<int(DoubleLoopInput&)> doubleLoop;
    std::function<int(PeakInput&)> peak;
    std::function<int(PfcInput&)> pfc;
    std::function<int(DigitalControlInput&)> digitalControl;
    std::function<int(DesignWizardRun&)> wizard;
    // The output window as the host keeps it.
    bool outputWindow = false;

    int RunSingleLoopInput(SingleLoopInput& input) override { return Run("single loop", singleLoop, input); }
    int RunDoubleLoopInput(DoubleLoopInput& input) override { return Run("double loop", doubleLoop, input); }
    int RunPeakInput(PeakInput& input) override { return Run("peak", peak, input); }
    int RunPfcInput(PfcInput& input) override { return Run("pfc", pfc, input); }
    int RunDigitalControlInput(DigitalControlInput& input) override
    {
        return Run("digital control", digitalControl, input);
    }
    int RunDesignWizard(DesignWizardRun& run) override { return Run("wizard", wizard, run); }
    bool HasOutputReportWindow() override { return outputWindow; }
    bool OpenOutputReportWindow() override
    {
        calls.push_back("open output");
        outputWindow = true;
        return true;
    }
    void CloseOutputReportWindow() override
    {
        calls.push_back("close output");
        outputWindow = false;
    }
    void CloseAllWindows() override { calls.push_back("close all"); }

private:
    template <class Input>
    int Run(const char* dialog, const std::function<int(Input&)>& answer, Input& input)
    {
        calls.push_back(std::string("dialog ") + dialog);
        return answer ? answer(input) : IDCANCEL;
    }
};

inline FlowHost& AttachFlowHost(CCtrolDoc& doc) { return RecordHost<FlowHost>(doc); }

} // namespace dv::testing
