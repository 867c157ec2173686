#pragma once
// The static splitter: a grid of panes (views made by run-time class) with bars between the rows
// and columns that the user drags with the mouse or, after the split command, with the arrow
// keys. Each row and column has an ideal size and a minimum; the layout gives each one its ideal
// size while room is left, hides one whose ideal size is below its minimum, and gives the last
// shown one what remains.
#include "platform/ui/ControlBar.h"

#include <vector>

struct CCreateContext;

class CSplitterWnd : public CWnd {
    DECLARE_DYNAMIC(CSplitterWnd)
public:
    CSplitterWnd();
    ~CSplitterWnd() override;

    // rows x columns panes (1 to 16 each); the panes are made with CreateView afterwards.
    BOOL CreateStatic(CWnd* parent, int rows, int columns, DWORD style = WS_CHILD | WS_VISIBLE,
                      UINT id = AFX_IDW_PANE_FIRST);
    // Makes the pane of (row, column) from its run-time class (a window class derived from CWnd)
    // and passes context to its creation; its initial size becomes the ideal width of the column
    // and the ideal height of the row. The pane's id is AFX_IDW_PANE_FIRST + 16 x row + column,
    // so that pane (0, 0) is the frame's first pane. A pane made here deletes itself when its
    // window goes, as views do.
    virtual BOOL CreateView(int row, int column, const CRuntimeClass* viewClass, SIZE initialSize, CCreateContext* context);

    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    CWnd* GetPane(int row, int column) const;
    int IdFromRowCol(int row, int column) const { return static_cast<int>(AFX_IDW_PANE_FIRST) + row * 16 + column; }
    BOOL IsChildPane(CWnd* wnd, int* row, int* column) const;

    // The column's ideal width and minimum (current: the width it has now, 0 when hidden).
    void SetColumnInfo(int column, int ideal, int minimum);
    void GetColumnInfo(int column, int& current, int& minimum) const;
    void SetRowInfo(int row, int ideal, int minimum);
    void GetRowInfo(int row, int& current, int& minimum) const;
    // Lays the panes out again after a change of sizes.
    virtual void RecalcLayout();

    // The pane holding the focus (null when none does), and making one active.
    CWnd* GetActivePane(int* row = nullptr, int* column = nullptr) const;
    void SetActivePane(int row, int column, CWnd* wnd = nullptr);
    // The next (or previous) shown pane in reading order becomes active, going round.
    void ActivateNext(BOOL previous = FALSE);
    BOOL CanActivateNext(BOOL previous = FALSE) const;
    // Starts moving the bars with the keyboard: the arrow keys move them, Enter keeps the new
    // sizes, Escape leaves them as they were.
    BOOL DoKeyboardSplit();
    BOOL IsTracking() const { return m_tracking != Tracking::None; }
    // The splitter that holds wnd as a pane (null when none does).
    static CSplitterWnd* GetParentSplitter(const CWnd* wnd, BOOL anyState = FALSE);
    BOOL PreTranslateMessage(MSG* msg) override;

    // The width of the bars between panes, in pixels.
    static constexpr int kSplitterGap = 7;
    // How far one arrow key moves a bar in keyboard tracking.
    static constexpr int kKeyStep = 8;

protected:
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnKillFocus(CWnd* newWnd);
    DECLARE_MESSAGE_MAP()

private:
    struct RowColInfo {
        int ideal = 0;
        int minimum = 0;
        int current = 0;
        int start = 0; // where the row or column begins, in client coordinates
    };
    enum class Tracking { None, Mouse, Keyboard };
    static void LayoutRowCol(std::vector<RowColInfo>& infos, int size);
    // The bar under a point: the column whose right edge it follows (or -1), likewise the row.
    void HitBars(CPoint point, int& column, int& row) const;
    void StartTracking(int column, int row, CPoint at, Tracking how);
    void TrackTo(CPoint at);
    void EndTracking(bool accept);

    std::vector<RowColInfo> m_rows;
    std::vector<RowColInfo> m_columns;
    std::vector<CWnd*> m_panes; // row-major; null until made
    Tracking m_tracking = Tracking::None;
    int m_trackColumn = -1;
    int m_trackRow = -1;
    CPoint m_trackAt;
    CPoint m_trackOffset;
    std::vector<RowColInfo> m_savedRows, m_savedColumns;
};
