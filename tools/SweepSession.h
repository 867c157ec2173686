#pragma once
// The input-parameter sweep on a live design, without its window: the loop being modified, the
// tab, the twelve rows' texts, the selected row and the slider. The window shows this state and
// hands its events here; tests drive it directly. Every step writes into the document's records
// and recalculates through the document, so every view follows.
#include "tools/SweepRows.h"

#include "platform/base/String.h"

class CCtrolDoc;
class CDocDat;

namespace sweep {

// A record designed by the Manual method, its integrator frequency set so that its loop crosses
// 0 dB at the record's cross frequency (its zeros and poles stay); other records are left as
// they are.
void FollowCrossFrequencyByHand(CDocDat& record);

class ParamSweepSession {
public:
    static constexpr const char* kIncorrectData = "Incorrect data detected.\nPlease, fix the problem and try again.";
    static constexpr const char* kZeroCrossFrequency = "Cross frequency cannot be equal to zero";
    static constexpr const char* kSolutionNotFound = "Solution not found.";
    static constexpr const char* kRecommendCancel = "Solution not found, so it's recommended to Cancel.\nDo you wish to Cancel?";
    static constexpr const char* kInnerLoopPlant = "Inner loop is used as the plant";

    // structure: 1 single loop, 2 double loop; loop: the loop to modify (0 outer, 1 inner).
    ParamSweepSession(CCtrolDoc& doc, int structure, int loop);

    CCtrolDoc& Document() const { return m_doc; }
    int Structure() const { return m_structure; }
    int Loop() const { return m_loop; }
    void SetLoop(int loop) { m_loop = loop; }
    int Tab() const { return m_tab; }
    void SetTab(int tab) { m_tab = tab; }
    bool PeakCurrent() const;

    // The record "Loop to be modified" names; null without one.
    CDocDat* Record() const;
    // The context of the moment; false without a record.
    bool Context(SweepContext& context) const;

    // Rows of the tab and loop of the moment: labels (empty: hidden), description, texts, row 1
    // selected, the slider on its value.
    void RebuildRows();
    const std::array<CString, kRowCount>& Labels() const { return m_labels; }
    const CString& Description() const { return m_description; }
    bool RowShown(int row) const;

    RowGrid rows;
    int selectedRow = 0;
    double variation = 50;
    bool calculateOuter = false; // check 1259
    bool calculateInner = false; // check 1266
    CString message;             // the red message field; not empty after a failed step
    int sliderPosition = 5000;
    int lastPosition = -1;
    bool sliderEnabled = true;
    // The text of the selected row that the last refusal named (0 value, 1 minimum, 2 maximum);
    // -1 after a check that passed.
    int refusedColumn = -1;

    // The slider at the selected row's value (a row the context lacks: 50 in 0..100); nothing
    // moves when a text does not parse.
    void SyncSlider();
    // Row n selected: its slider position, refused (slider unchanged) when the value is outside
    // its range; the row becomes the selected one whatever.
    void SelectRow(int row);
    // A row text typed: the slider waits for Apply.
    void RowEdited() { sliderEnabled = false; }

    // The slider reported position p; a position already seen does nothing. True when a step ran.
    bool SliderAt(int position);
    // One step at position p (see the .cpp).
    void SliderMoved(int position);
    // Writes the selected row and recalculates; 1 on success.
    int Apply(bool showMessages, bool resyncSlider);

    // OK and Cancel: true when the sweep ended (the window then goes).
    bool Ok();
    void Cancel();
    // "Loop to be shown": the panes follow that loop.
    void ShowLoop(int loop);

private:
    // The selected row checked; a refusal is said (naming the text and its range) and false.
    bool CheckRowOrSay(const SweepContext& c);
    void ClearStatusValues();
    void RefreshDocument();
    bool ParseRow(int row, double& value, double& minimum, double& maximum) const;

    CCtrolDoc& m_doc;
    int m_structure;
    int m_loop;
    int m_tab = kTabGeneral;
    std::array<CString, kRowCount> m_labels;
    CString m_description;
};

} // namespace sweep
