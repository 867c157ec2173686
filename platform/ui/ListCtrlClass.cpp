// The list view window class: a tree view without branches over a table model that keeps the
// rows' cells, item data and images; selection and focus live in the view's selection model.
#include "platform/ui/ListCtrl.h"
#include "platform/ui/ListCtrlInternal.h"
#include "platform/ui/WndClass.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTreeView>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace dv::detail {

namespace {

// Answers LVM_* messages by translating them into changes of a table model and of the view's
// selection model. ListViewClass::Create builds the view and its model and connects Qt's signals
// to the notifications sent to the parent; Message validates the parameters and calls the model or
// the state helpers. Rows added to a hidden view by a handler may be held back from Qt for a
// while, so code that needs Qt's numbering must call Announce first. While the model's quiet flag
// is set, selection changes caused by rebuilding are not reported.
bool IsCallback(LPCSTR text) { return text == LPSTR_TEXTCALLBACK; }

// Two lengths can differ here: rows may hold more entries than Qt has been told of, and a row may
// hold fewer cells than there are columns. A missing cell reads as empty text.
class ListModel : public QAbstractTableModel {
public:
    // A callback cell stores no text; its text is fetched through CellText whenever it is needed.
    struct Cell {
        CString text;
        bool callback = false;
    };
    struct Row {
        std::vector<Cell> cells;
        LPARAM param = 0;
        int image = -1;
    };
    struct Column {
        CString text;
        int fmt = LVCFMT_LEFT;
    };

    // The view is the model's QObject parent, so Qt deletes the model along with it.
    explicit ListModel(QWidget* view) : QAbstractTableModel(view), m_view(view) {}

    // The rows Qt knows of: all but those still waiting to be announced.
    int rowCount(const QModelIndex& parent = {}) const override
    {
        // With 10 rows of which 3 wait to be announced, Qt is told 7. A valid parent has no
        // children, which keeps the tree view flat.
        return parent.isValid() ? 0 : static_cast<int>(rows.size()) - unannounced;
    }
    // The rows the list holds.
    int RowTotal() const { return static_cast<int>(rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(columns.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // Checked against the announced count, so a row Qt has not heard of is never served.
        if (!index.isValid() || index.row() >= rowCount()) return {};
        if (role == Qt::DisplayRole) return Q(CellText(index.row(), index.column()));
        if (role == Qt::TextAlignmentRole) return Alignment(index.column());
        // Images belong to the first column only. A number outside the image list, such as the
        // default -1, shows none.
        if (role == Qt::DecorationRole && index.column() == 0 && images) {
            int image = rows[static_cast<size_t>(index.row())].image;
            if (image >= 0 && image < static_cast<int>(images->images.size()))
                return images->images[static_cast<size_t>(image)];
        }
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
        if (role == Qt::DisplayRole) return Q(columns[static_cast<size_t>(section)].text);
        if (role == Qt::TextAlignmentRole) return Alignment(section);
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    // The text of a cell; a callback cell asks the parent for it each time.
    CString CellText(int row, int column) const
    {
        const Row& r = rows[static_cast<size_t>(row)];
        if (column < 0 || column >= static_cast<int>(r.cells.size())) return {};
        const Cell& c = r.cells[static_cast<size_t>(column)];
        if (!c.callback) return c.text;
        // The parent may write into this buffer or point pszText at its own text, so pszText has
        // to be read again after the notification.
        char buffer[1024] = {};
        NMLVDISPINFO info;
        info.hdr.code = LVN_GETDISPINFO;
        info.item.mask = LVIF_TEXT;
        info.item.iItem = row;
        info.item.iSubItem = column;
        info.item.pszText = buffer;
        info.item.cchTextMax = static_cast<int>(sizeof buffer);
        info.item.lParam = r.param;
        NotifyParent(m_view, info.hdr);
        // A parent that answers null or the callback marker itself gives an empty text; the marker
        // is no real address and must not be read as a string.
        if (!info.item.pszText || IsCallback(info.item.pszText)) return {};
        // Ends the text if the parent filled the buffer without a terminator. This is done only
        // for the local buffer, because the parent's own text is not ours to write to.
        if (info.item.pszText == buffer) buffer[sizeof buffer - 1] = '\0';
        return CString(info.item.pszText);
    }

    void SetCell(int row, int column, LPCSTR text)
    {
        Row& r = rows[static_cast<size_t>(row)];
        // Rows grow on demand: setting column 3 of a row with one cell makes four, with empty ones
        // at 1 and 2. The column must not be negative, which the message handlers check.
        if (column >= static_cast<int>(r.cells.size())) r.cells.resize(static_cast<size_t>(column) + 1);
        Cell& c = r.cells[static_cast<size_t>(column)];
        c.callback = IsCallback(text);
        c.text = c.callback || !text ? CString() : CString(text);
        // A hidden view paints every cell when it is shown: filling a list before its dialog shows
        // announces nothing cell by cell.
        if (column < columnCount() && row < rowCount() && m_view->isVisible())
            emit dataChanged(index(row, column), index(row, column));
    }

    // Rows appended to a hidden view from a handler wait to be announced together: a dialog fills
    // its list before it shows, and Qt's views take each announced row as a change of its own (a
    // hidden one restarts a timer for each). Anything else that touches the list, an event of the
    // view, or the end of the handler that sent the rows announces them.
    void AppendUnannounced(Row row)
    {
        rows.push_back(std::move(row));
        ++unannounced;
        // One pending announcement serves the whole batch, so rows added after the first only
        // raise the count.
        if (settling) return;
        settling = true;
        SettleAfterSender(this, [this] { Announce(); });
    }
    void Announce()
    {
        // Cleared even if nothing is waiting, so the next held-back row schedules an announcement
        // again. If a message or event has already announced the rows, the scheduled call finds a
        // count of 0 and does nothing.
        settling = false;
        if (unannounced == 0) return;
        const int first = rowCount();
        const bool wasQuiet = quiet; // rows added at the end change no selection
        quiet = true;
        // With 5 known rows and 3 waiting, this announces rows 5 to 7. The count is reset between
        // the begin and end calls because Qt expects rowCount to answer 5 before the insertion and
        // 8 after it.
        beginInsertRows({}, first, first + unannounced - 1);
        unannounced = 0;
        endInsertRows();
        quiet = wasQuiet;
    }
    // Runs before the view handles an event, so the view works with the full list by then.
    // Answering false lets the event go on to the view.
    bool eventFilter(QObject*, QEvent*) override
    {
        if (unannounced) Announce();
        return false;
    }

    // Held-back rows must be announced first; otherwise the position given to Qt would not match
    // its own row count.
    void InsertRow(int at, Row row)
    {
        beginInsertRows({}, at, at);
        rows.insert(rows.begin() + at, std::move(row));
        endInsertRows();
    }
    void RemoveRow(int at)
    {
        beginRemoveRows({}, at, at);
        rows.erase(rows.begin() + at);
        endRemoveRows();
    }
    void Clear()
    {
        beginResetModel();
        rows.clear();
        endResetModel();
    }
    // Keeps the texts under their columns: cells A, B with a column inserted at 1 become A, empty,
    // B. A row too short to reach the new column needs no cell, as a missing one reads as empty.
    void InsertColumn(int at, Column column)
    {
        beginInsertColumns({}, at, at);
        columns.insert(columns.begin() + at, std::move(column));
        for (Row& r : rows)
            if (at < static_cast<int>(r.cells.size())) r.cells.insert(r.cells.begin() + at, Cell{});
        endInsertColumns();
    }
    // Rows that have no cell at this column are left alone; in the others the later cells move one
    // place to the left.
    void RemoveColumn(int at)
    {
        beginRemoveColumns({}, at, at);
        columns.erase(columns.begin() + at);
        for (Row& r : rows)
            if (at < static_cast<int>(r.cells.size())) r.cells.erase(r.cells.begin() + at);
        endRemoveColumns();
    }
    // Puts the rows in the order given (order[i]: the old index of the new row i).
    void Reorder(const std::vector<int>& order)
    {
        beginResetModel();
        std::vector<Row> sorted;
        sorted.reserve(rows.size());
        // Rows are moved out of the old vector, so order must name each old index exactly once.
        // For rows A, B, C the order 2, 0, 1 gives C, A, B.
        for (int i : order) sorted.push_back(std::move(rows[static_cast<size_t>(i)]));
        rows = std::move(sorted);
        // A model reset makes the selection model forget selection and current row; Sort saves
        // them beforehand and puts them back.
        endResetModel();
    }
    void ImagesChanged()
    {
        if (!rows.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
    }

    std::vector<Row> rows;
    std::vector<Column> columns;
    std::shared_ptr<ImageListData> images;
    DWORD extendedStyle = 0;
    bool quiet = false; // rebuilding: the selection model's changes are no one's doing
    int unannounced = 0; // rows at the end that Qt does not know of yet
    bool settling = false; // an announcement waits for the end of the handler

private:
    QVariant Alignment(int column) const
    {
        // The low two bits hold the alignment, and other format bits are ignored. A value that is
        // neither right nor centre falls back to left.
        int fmt = columns[static_cast<size_t>(column)].fmt & 3;
        Qt::Alignment h = fmt == LVCFMT_RIGHT ? Qt::AlignRight : fmt == LVCFMT_CENTER ? Qt::AlignHCenter : Qt::AlignLeft;
        return QVariant::fromValue(h | Qt::AlignVCenter);
    }

    QWidget* m_view;
};

// The unchecked cast holds because Create gives the view a ListModel and nothing here replaces it.
ListModel* ModelOf(const QTreeView* v) { return static_cast<ListModel*>(v->model()); }

void SendItemNotification(QTreeView* v, UINT code, int row, int column)
{
    NMITEMACTIVATE n;
    n.hdr.code = code;
    n.iItem = row;
    n.iSubItem = column;
    // For a row outside the list the item data stays 0 and the notification is still sent.
    if (row >= 0 && row < ModelOf(v)->rowCount()) n.lParam = ModelOf(v)->rows[static_cast<size_t>(row)].param;
    NotifyParent(v, n.hdr);
}

// LVN_ITEMCHANGED for every row whose selection changed, as the control sends it whether a
// person or the program changed it.
void SendSelectionChanges(QTreeView* v, const QItemSelection& selected, const QItemSelection& deselected)
{
    ListModel* m = ModelOf(v);
    if (m->quiet) return;
    auto send = [&](const QItemSelection& range, bool nowSelected) {
        std::vector<int> rows;
        // A selected row yields one index per column, so a row of three columns appears three
        // times and is reduced to one notification.
        for (const QModelIndex& i : range.indexes())
            if (std::find(rows.begin(), rows.end(), i.row()) == rows.end()) rows.push_back(i.row());
        std::sort(rows.begin(), rows.end());
        for (int row : rows) {
            // Checked again for each row, because the parent's handler for an earlier notification
            // may have removed rows.
            if (row >= m->rowCount()) continue;
            NMLISTVIEW n;
            n.hdr.code = LVN_ITEMCHANGED;
            n.iItem = row;
            n.uChanged = LVIF_STATE;
            n.uNewState = nowSelected ? LVIS_SELECTED : 0;
            n.uOldState = nowSelected ? 0 : LVIS_SELECTED;
            n.lParam = m->rows[static_cast<size_t>(row)].param;
            NotifyParent(v, n.hdr);
        }
    };
    // Deselection goes out first, so when the selection moves from row 1 to row 4 the parent hears
    // of row 1 losing it before row 4 gains it.
    send(deselected, false);
    send(selected, true);
}

// Used both at creation and for later style changes, so it sets each property either way instead
// of only switching it on.
void ApplyListStyle(QTreeView* v, DWORD style)
{
    v->setSelectionMode((style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                : QAbstractItemView::ExtendedSelection);
    v->setHeaderHidden((style & LVS_NOCOLUMNHEADER) != 0);
    v->header()->setSectionsClickable((style & LVS_NOSORTHEADER) == 0);
}

class ListViewClass : public WndClassBehaviour {
public:
    QWidget* Create(DWORD style, DWORD exStyle, QWidget* parent) const override
    {
        auto* v = new DvWidget<QTreeView>(parent);
        auto* model = new ListModel(v);
        v->setModel(model);
        // The model watches the view's events in order to announce held-back rows in time.
        v->installEventFilter(model);
        v->setRootIsDecorated(false);
        v->setItemsExpandable(false);
        // Equal heights spare Qt from measuring each row, and LVM_GETCOUNTPERPAGE relies on them
        // when it takes the first row's height for the rest.
        v->setUniformRowHeights(true);
        v->setAllColumnsShowFocus(true);
        v->setSelectionBehavior(QAbstractItemView::SelectRows);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->setIconSize(QSize(16, 16));
        v->header()->setStretchLastSection(false);
        v->header()->setSectionsMovable(false);
        v->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        v->setFocusPolicy(Qt::StrongFocus);
        bool bordered = (style & WS_BORDER) || (exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
        if (!bordered) v->setFrameShape(QFrame::NoFrame);
        ApplyListStyle(v, style);
        // Must come after setModel, which gives the view a new selection model; a connection made
        // earlier would be to the wrong object.
        QObject::connect(v->selectionModel(), &QItemSelectionModel::selectionChanged, v,
                         [v](const QItemSelection& s, const QItemSelection& d) { SendSelectionChanges(v, s, d); });
        QObject::connect(v, &QTreeView::clicked, v,
                         [v](const QModelIndex& i) { SendItemNotification(v, NM_CLICK, i.row(), i.column()); });
        QObject::connect(v, &QTreeView::doubleClicked, v,
                         [v](const QModelIndex& i) { SendItemNotification(v, NM_DBLCLK, i.row(), i.column()); });
        QObject::connect(v, &QTreeView::activated, v,
                         [v](const QModelIndex& i) { SendItemNotification(v, LVN_ITEMACTIVATE, i.row(), i.column()); });
        QObject::connect(v->header(), &QHeaderView::sectionClicked, v, [v](int column) {
            NMLISTVIEW n;
            n.hdr.code = LVN_COLUMNCLICK;
            n.iItem = -1;
            n.iSubItem = column;
            NotifyParent(v, n.hdr);
        });
        return v;
    }
    std::unique_ptr<CWnd> NewObject() const override { return std::make_unique<CListCtrl>(); }

    void ApplyStyle(WndLink& link, DWORD) const override
    {
        if (auto* v = qobject_cast<QTreeView*>(link.widget)) ApplyListStyle(v, link.style);
    }

    CtlColorUse CtlColor(const WndLink&) const override { return {WM_CTLCOLORLISTBOX, true, true}; }

    bool Message(WndLink& link, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) const override
    {
        auto* v = qobject_cast<QTreeView*>(link.widget);
        if (!v) return false;
        ListModel* m = ModelOf(v);
        // Only appending and setting texts leave rows unannounced; every other message sees the
        // list as Qt does.
        if (message != LVM_INSERTITEM && message != LVM_SETITEMTEXT) m->Announce();
        const int index = static_cast<int>(wParam);
        // Counts held-back rows too, so LVM_SETITEMTEXT can fill a row that was just appended
        // without forcing an announcement. For the other messages that use it, the two counts are
        // equal by now.
        const bool validRow = index >= 0 && index < m->RowTotal();
        const bool validColumn = index >= 0 && index < m->columnCount();
        auto* item = reinterpret_cast<LVITEM*>(lParam);
        auto* column = reinterpret_cast<LVCOLUMN*>(lParam);
        QItemSelectionModel* sel = v->selectionModel();
        result = 0;
        switch (message) {
        case LVM_GETITEMCOUNT: result = m->rowCount(); return true;
        case LVM_INSERTCOLUMN: {
            if (!column || index < 0) {
                result = -1;
                return true;
            }
            // A position past the end appends: with 2 columns, 9 becomes 2, and the place really
            // used is the answer.
            int at = std::min(index, m->columnCount());
            ListModel::Column c;
            if ((column->mask & LVCF_TEXT) && column->pszText) c.text = column->pszText;
            // The first column is always left-aligned, as the control draws it.
            if ((column->mask & LVCF_FMT) && at > 0) c.fmt = column->fmt;
            m->InsertColumn(at, c);
            v->header()->resizeSection(at, (column->mask & LVCF_WIDTH) ? std::max(0, column->cx) : 60);
            result = at;
            return true;
        }
        case LVM_DELETECOLUMN:
            if (validColumn) m->RemoveColumn(index);
            result = validColumn;
            return true;
        case LVM_GETCOLUMN:
            if (!column || !validColumn) {
                result = FALSE;
                return true;
            }
            // The caller's mask chooses which fields are written; with a mask of 0 the call only
            // tells whether the column exists.
            if (column->mask & LVCF_FMT) column->fmt = m->columns[static_cast<size_t>(index)].fmt;
            if (column->mask & LVCF_WIDTH) column->cx = v->header()->sectionSize(index);
            if ((column->mask & LVCF_TEXT) && column->pszText && column->cchTextMax > 0)
                CopyOut(m->columns[static_cast<size_t>(index)].text, column->pszText, column->cchTextMax);
            if (column->mask & LVCF_SUBITEM) column->iSubItem = index;
            result = TRUE;
            return true;
        case LVM_GETCOLUMNWIDTH: result = validColumn ? v->header()->sectionSize(index) : 0; return true;
        case LVM_SETCOLUMNWIDTH:
            if (!validColumn) {
                result = FALSE;
                return true;
            }
            // Both automatic widths are handled alike, by fitting the column to its contents.
            // Other negative widths become 0.
            if (lParam == LVSCW_AUTOSIZE || lParam == LVSCW_AUTOSIZE_USEHEADER) v->resizeColumnToContents(index);
            else v->header()->resizeSection(index, std::max(0, static_cast<int>(lParam)));
            result = TRUE;
            return true;
        case LVM_INSERTITEM: {
            // Only the first cell can create a row; the other columns are filled later through
            // LVM_SETITEM or LVM_SETITEMTEXT.
            if (!item || item->iItem < 0 || item->iSubItem != 0) {
                result = -1;
                return true;
            }
            // Counted with the held-back rows, so successive appends in one handler get successive
            // indexes although Qt has not seen the earlier ones.
            int at = std::min(item->iItem, m->RowTotal());
            ListModel::Row r;
            // Room for a text in every column: filling the row's other columns then allocates
            // nothing more.
            r.cells.reserve(std::max<size_t>(1, m->columns.size()));
            r.cells.resize(1);
            if (item->mask & LVIF_TEXT) {
                r.cells[0].callback = IsCallback(item->pszText);
                if (!r.cells[0].callback && item->pszText) r.cells[0].text = item->pszText;
            }
            if (item->mask & LVIF_PARAM) r.param = item->lParam;
            if (item->mask & LVIF_IMAGE) r.image = item->iImage;
            // Sent by a handler (DispatchGuard counts this message too) to a hidden view, at the end.
            if (at == m->RowTotal() && !(item->mask & LVIF_STATE) && !v->isVisible() && DispatchGuard::Depth() > 1) {
                m->AppendUnannounced(std::move(r));
                result = at;
                return true;
            }
            // This row goes to Qt at once, so earlier held-back ones must be made known first or
            // the positions would disagree.
            m->Announce();
            {
                // The quiet scope ends before SetState, so shifts caused by the insertion go
                // unreported while a selection the caller asked for is still notified.
                QuietModel q(m);
                m->InsertRow(at, std::move(r));
            }
            if (item->mask & LVIF_STATE) SetState(v, at, item->state, item->stateMask);
            result = at;
            return true;
        }
        case LVM_DELETEITEM:
            if (validRow) {
                // Removing a selected row changes Qt's selection, which the parent should not
                // receive as LVN_ITEMCHANGED.
                QuietModel q(m);
                m->RemoveRow(index);
            }
            result = validRow;
            return true;
        case LVM_DELETEALLITEMS: {
            QuietModel q(m);
            m->Clear();
            result = TRUE;
            return true;
        }
        case LVM_GETITEM: {
            if (!item || item->iItem < 0 || item->iItem >= m->rowCount()) {
                result = FALSE;
                return true;
            }
            const ListModel::Row& r = m->rows[static_cast<size_t>(item->iItem)];
            if (item->mask & LVIF_PARAM) item->lParam = r.param;
            if (item->mask & LVIF_IMAGE) item->iImage = r.image;
            // Only states named in stateMask are answered, so a caller that leaves it at 0 gets 0.
            if (item->mask & LVIF_STATE) item->state = State(v, item->iItem) & item->stateMask;
            if ((item->mask & LVIF_TEXT) && item->pszText && item->cchTextMax > 0)
                CopyOut(m->CellText(item->iItem, item->iSubItem), item->pszText, item->cchTextMax);
            result = TRUE;
            return true;
        }
        case LVM_SETITEM: {
            if (!item || item->iItem < 0 || item->iItem >= m->rowCount() || item->iSubItem < 0) {
                result = FALSE;
                return true;
            }
            ListModel::Row& r = m->rows[static_cast<size_t>(item->iItem)];
            if (item->mask & LVIF_PARAM) r.param = item->lParam;
            if (item->mask & LVIF_IMAGE) {
                r.image = item->iImage;
                m->ImagesChanged();
            }
            if (item->mask & LVIF_TEXT) m->SetCell(item->iItem, item->iSubItem, item->pszText);
            // Done outside any quiet scope, so a changed selection is reported to the parent.
            if (item->mask & LVIF_STATE) SetState(v, item->iItem, item->state, item->stateMask);
            result = TRUE;
            return true;
        }
        case LVM_SETITEMTEXT:
            if (!item || !validRow || item->iSubItem < 0) {
                result = FALSE;
                return true;
            }
            m->SetCell(index, item->iSubItem, item->pszText);
            result = TRUE;
            return true;
        case LVM_GETITEMTEXT:
            // Leaves the buffer untouched and answers the 0 set above.
            if (!item || !validRow || !item->pszText || item->cchTextMax <= 0) return true;
            result = CopyOut(m->CellText(index, item->iSubItem), item->pszText, item->cchTextMax);
            return true;
        case LVM_SETITEMSTATE:
            if (!item || (index != -1 && !validRow)) {
                result = FALSE;
                return true;
            }
            if (index == -1)
                for (int row = 0; row < m->rowCount(); ++row) SetState(v, row, item->state, item->stateMask);
            else
                SetState(v, index, item->state, item->stateMask);
            result = TRUE;
            return true;
        case LVM_GETITEMSTATE: result = validRow ? (State(v, index) & static_cast<UINT>(lParam)) : 0; return true;
        case LVM_GETSELECTEDCOUNT: result = static_cast<LRESULT>(sel->selectedRows().size()); return true;
        case LVM_GETNEXTITEM: {
            // A row must have all the wanted states; with none wanted, the next row matches. The
            // search begins after the given index, so with rows 1 and 4 selected, -1 finds 1, 1
            // finds 4 and 4 gives -1.
            const UINT want = static_cast<UINT>(lParam) & (LVNI_SELECTED | LVNI_FOCUSED);
            result = -1;
            for (int row = std::max(0, index + 1); row < m->rowCount(); ++row)
                if ((State(v, row) & want) == want) {
                    result = row;
                    break;
                }
            return true;
        }
        case LVM_ENSUREVISIBLE:
            if (validRow) v->scrollTo(m->index(index, 0), QAbstractItemView::EnsureVisible);
            result = validRow;
            return true;
        case LVM_GETTOPINDEX: {
            // A point just inside the viewport finds the first visible row; an empty list answers
            // 0.
            QModelIndex top = v->indexAt(QPoint(1, 1));
            result = top.isValid() ? top.row() : 0;
            return true;
        }
        case LVM_GETCOUNTPERPAGE: {
            int rowHeight = m->rowCount() > 0 ? v->visualRect(m->index(0, 0)).height() : 0;
            // Without a measurable row the height is estimated from the font. A viewport 200
            // pixels high with 16-pixel rows answers 12, and the result is at least 1, even for a
            // tiny view.
            if (rowHeight <= 0) rowHeight = v->fontMetrics().height() + 2;
            result = std::max(1, v->viewport()->height() / rowHeight);
            return true;
        }
        case LVM_SORTITEMS: {
            auto compare = reinterpret_cast<PFNLVCOMPARE>(lParam);
            if (!compare) {
                result = FALSE;
                return true;
            }
            Sort(v, compare, static_cast<LPARAM>(wParam));
            result = TRUE;
            return true;
        }
        case LVM_SETIMAGELIST: {
            // Only the small image list is kept; the other slots are ignored and answer 0.
            if (index != LVSIL_SMALL) {
                result = 0;
                return true;
            }
            // Taken before the replacement, which may release the last reference to the old data.
            // The answer is therefore a handle to look up with ImageListOf, not a pointer to read
            // through.
            result = reinterpret_cast<LRESULT>(m->images.get());
            m->images = ImageListOf(reinterpret_cast<HIMAGELIST>(lParam));
            if (m->images) v->setIconSize(QSize(m->images->cx, m->images->cy));
            m->ImagesChanged();
            return true;
        }
        case LVM_GETIMAGELIST:
            result = index == LVSIL_SMALL ? reinterpret_cast<LRESULT>(m->images.get()) : 0;
            return true;
        case LVM_SETEXTENDEDLISTVIEWSTYLE: {
            result = m->extendedStyle;
            // Bits outside the mask keep their value: style 0x21 with mask 0x20 and lParam 0
            // becomes 0x01. A mask of 0 replaces the whole style.
            DWORD mask = wParam ? static_cast<DWORD>(wParam) : ~DWORD(0);
            m->extendedStyle = (m->extendedStyle & ~mask) | (static_cast<DWORD>(lParam) & mask);
            return true;
        }
        case LVM_GETEXTENDEDLISTVIEWSTYLE: result = m->extendedStyle; return true;
        default: return false;
        }
    }

    // A person clicking a row: it alone is selected and focused, then NM_CLICK.
    bool ChooseItem(WndLink& link, int index) const override
    {
        auto* v = qobject_cast<QTreeView*>(link.widget);
        if (v) ModelOf(v)->Announce();
        if (!v || index < 0 || index >= ModelOf(v)->rowCount()) return false;
        QModelIndex i = ModelOf(v)->index(index, 0);
        // No quiet scope here, so the selection handler sends LVN_ITEMCHANGED for a changed
        // selection before the click signal below leads to NM_CLICK.
        v->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        emit v->clicked(i);
        return true;
    }

    // Finds the first row whose first cell has exactly this text. Callback cells are asked of the
    // parent row by row until one matches.
    int ItemIndex(const WndLink& link, const QString& text) const override
    {
        auto* v = qobject_cast<QTreeView*>(link.widget);
        if (!v) return -1;
        ListModel* m = ModelOf(v);
        m->Announce();
        for (int row = 0; row < m->rowCount(); ++row)
            if (Q(m->CellText(row, 0)) == text) return row;
        return -1;
    }

private:
    // Keeps the selection model's reactions to a rebuild from being reported.
    struct QuietModel {
        // Remembers the earlier value, so that a scope nested in another does not end the outer
        // one's silence.
        explicit QuietModel(ListModel* model) : m(model), was(model->quiet) { m->quiet = true; }
        ~QuietModel() { m->quiet = was; }
        QuietModel(const QuietModel&) = delete;
        QuietModel& operator=(const QuietModel&) = delete;
        ListModel* m;
        bool was;
    };

    // Copies text into a buffer of size characters, cut to fit; answers the characters copied.
    static int CopyOut(const CString& text, LPTSTR buffer, int size)
    {
        // The size must be at least 1, which the callers check. Ten characters into a buffer of 8
        // copy 7 plus the terminator and answer 7.
        int n = std::min(text.GetLength(), size - 1);
        std::memcpy(buffer, text.c_str(), static_cast<size_t>(n));
        buffer[n] = '\0';
        return n;
    }

    // Derives the LVIS_* bits from the selection model each time, so there is no second copy of
    // the state to keep in step.
    static UINT State(const QTreeView* v, int row)
    {
        UINT s = 0;
        if (v->selectionModel()->isRowSelected(row, {})) s |= LVIS_SELECTED;
        if (v->selectionModel()->currentIndex().row() == row && v->selectionModel()->currentIndex().isValid())
            s |= LVIS_FOCUSED;
        return s;
    }

    // Only states named in mask change; a bit in mask that is clear in state removes that state
    // from the row.
    static void SetState(QTreeView* v, int row, UINT state, UINT mask)
    {
        QItemSelectionModel* sel = v->selectionModel();
        QModelIndex i = ModelOf(v)->index(row, 0);
        if (mask & LVIS_FOCUSED) {
            // NoUpdate moves the focus without touching the selection, which has its own mask bit
            // below.
            if (state & LVIS_FOCUSED) sel->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
            else if (sel->currentIndex().row() == row) sel->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        }
        if (mask & LVIS_SELECTED) {
            // A single-selection list has to drop the old row when a new one is selected;
            // otherwise the row is added to those already selected.
            bool single = v->selectionMode() == QAbstractItemView::SingleSelection;
            if (state & LVIS_SELECTED)
                sel->select(i, (single ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Select) |
                                   QItemSelectionModel::Rows);
            else
                sel->select(i, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        }
    }

    // Sorts by the program's comparison (a stable order for equal items); selection and focus
    // stay with their items.
    static void Sort(QTreeView* v, PFNLVCOMPARE compare, LPARAM data)
    {
        ListModel* m = ModelOf(v);
        // Sorts row numbers rather than rows, so the comparison reads unmoved data and the old
        // positions remain available for the states.
        std::vector<int> order(static_cast<size_t>(m->rowCount()));
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return compare(m->rows[static_cast<size_t>(a)].param, m->rows[static_cast<size_t>(b)].param, data) < 0;
        });
        std::vector<UINT> states(order.size());
        // Read before the rows move, but stored by new position: if old row 2 comes first,
        // states[0] holds the state of row 2.
        for (size_t i = 0; i < order.size(); ++i) states[i] = State(v, order[i]);
        // Covers both the reset and the restoring below, so the parent gets no LVN_ITEMCHANGED for
        // items that merely changed place.
        QuietModel q(m);
        m->Reorder(order);
        for (size_t i = 0; i < states.size(); ++i)
            if (states[i]) SetState(v, static_cast<int>(i), states[i], LVIS_SELECTED | LVIS_FOCUSED);
    }
};

} // namespace

DV_REGISTER_WND_CLASS(WC_LISTVIEW, ListViewClass);

} // namespace dv::detail
