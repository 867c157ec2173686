#pragma once
// A document host that logs what the document asks of its windows, answering as a desktop would
// whose windows are all open: a work area, report windows that exist.
#include "document/CtrolDoc.h"
#include "document/CtrolDocWindows.h"

#include <memory>
#include <string>
#include <vector>

namespace dv::testing {

class RecordingHost : public CtrolDocHost {
public:
    std::vector<std::string> calls;
    RECT workArea{0, 0, 1280, 1000};
    RECT mainFrame{0, 0, 0, 0};
    bool reportWindows = true;

    bool GetMainFrameWorkArea(RECT& area) override
    {
        area = workArea;
        return true;
    }
    void MoveMainFrame(const RECT& rect) override
    {
        calls.push_back("main");
        mainFrame = rect;
    }
    void MoveMethodBox(const RECT&) override { calls.push_back("box"); }
    void OrganizePanelsFirstTime() override { calls.push_back("panels"); }
    void UpdateMethodBoxK(double k) override { calls.push_back("K " + std::to_string(k)); }
    bool HasReportWindows() override { return reportWindows; }
    void SetReportTexts(const CString& input, const CString& output) override
    {
        calls.push_back("in:" + std::string(input));
        calls.push_back("out:" + std::string(output));
    }
    void RefreshWaveforms(CGraphicsSetData&) override { calls.push_back("waveforms"); }
    void RefreshTransferFunctions(CGraphicsSetData&) override { calls.push_back("transfer"); }
    void AfterFileTransfer(bool reading) override { calls.push_back(reading ? "after reading" : "after writing"); }
};

// Gives the document a recording host and answers it (the document owns it).
inline RecordingHost& RecordHost(CCtrolDoc& doc)
{
    auto host = std::make_unique<RecordingHost>();
    RecordingHost& ref = *host;
    doc.SetHost(std::move(host));
    return ref;
}

} // namespace dv::testing
