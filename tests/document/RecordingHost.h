#pragma once
// A document host that logs what the document asks of its windows, answering as a desktop would
// whose windows are all open: a work area, report windows that exist.
#include "document/CtrolDoc.h"
#include "document/CtrolDocWindows.h"

#include <memory>
#include <string>
#include <vector>

namespace dv::testing {

// A method panel that logs what the document asks of it into a list the caller keeps. Its window
// exists from Create to DestroyWindow; `refuseCreate` makes Create fail.
class RecordingPanel : public CMethodPanel {
public:
    explicit RecordingPanel(std::vector<std::string>& log) : m_log(log) {}
    bool window = false;
    bool refuseCreate = false;

    BOOL Create() override
    {
        m_log.push_back("create");
        window = !refuseCreate;
        return window ? TRUE : FALSE;
    }
    bool HasWindow() const override { return window; }
    void ShowWindow(int command) override { m_log.push_back("show " + std::to_string(command)); }
    void MoveWindow(const RECT&) override { m_log.push_back("box"); }
    void DestroyWindow() override
    {
        m_log.push_back("destroy");
        window = false;
    }
    void Recalculate() override { m_log.push_back("recalculate"); }
    void SetManualFrequency(int index, double f) override
    {
        m_log.push_back("manual " + std::to_string(index) + " " + std::to_string(f));
    }
    bool SetSolutionPoint(double fc, double phM, int showMessages, int& result) override
    {
        m_log.push_back("point " + std::to_string(fc) + " " + std::to_string(phM) + " " + std::to_string(showMessages));
        result = 1;
        return true;
    }
    void OpenSolutionMap() override { m_log.push_back("map opened"); }
    void ShowSolutionMap(bool show) override { m_log.push_back(show ? "map shown" : "map hidden"); }
    void CloseSolutionMap() override { m_log.push_back("map closed"); }
    // A map window of `mapRect` while `mapOpen`.
    bool mapOpen = false;
    RECT mapRect{0, 0, 0, 0};
    bool GetSolutionMapRect(RECT& rect) const override
    {
        if (mapOpen) rect = mapRect;
        return mapOpen;
    }
    void MoveSolutionMap(const RECT& rect) override
    {
        m_log.push_back("map moved");
        mapRect = rect;
        placedByUser = false;
    }
    // The person moved the open map since MoveSolutionMap.
    bool placedByUser = false;
    bool SolutionMapPlacedByUser() const override { return mapOpen && placedByUser; }
    void UpdateK() override { m_log.push_back("K"); }
    void SetSolutionMapStatus(const CString& text) override { m_log.push_back("status " + std::string(text)); }

private:
    std::vector<std::string>& m_log;
};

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
    void OrganizePanelsFirstTime() override { calls.push_back("panels"); }
    void ShowAsNewDesignWindow() override { calls.push_back("new window"); }
    bool HasReportWindows() override { return reportWindows; }
    void SetReportTexts(const CString& input, const CString& output) override
    {
        calls.push_back("in:" + std::string(input));
        calls.push_back("out:" + std::string(output));
    }
    void RefreshWaveforms(CGraphicsSetData&) override { calls.push_back("waveforms"); }
    void RefreshTransferFunctions(CGraphicsSetData&) override { calls.push_back("transfer"); }
    void AfterFileTransfer(bool reading) override { calls.push_back(reading ? "after reading" : "after writing"); }
    void PostMainFrameCommand(int id) override { calls.push_back("post " + std::to_string(id)); }
    // The panel logs into the same list; it is the document's, `panel` only looks at it.
    std::unique_ptr<CMethodPanel> CreateMethodPanel() override
    {
        auto made = std::make_unique<RecordingPanel>(calls);
        panel = made.get();
        return made;
    }
    RecordingPanel* panel = nullptr;
};

// Gives the document a recording host (or one derived from it) and answers it; the document owns
// it.
template <class Host = RecordingHost>
Host& RecordHost(CCtrolDoc& doc)
{
    auto host = std::make_unique<Host>();
    Host& ref = *host;
    doc.SetHost(std::move(host));
    return ref;
}

} // namespace dv::testing
