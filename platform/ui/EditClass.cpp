// The "Edit" window class (and the older rich edit names, served by the same edit): single-line
// and multi-line edits.
#include "platform/ui/Edit.h"
#include "platform/ui/WndClass.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <cstring>

namespace dv::detail {

namespace {

// EM_SETSEL: a start of -1 removes the selection, an end of -1 (or past the text) selects to
// the end.
void SetSelection(QLineEdit* e, QPlainTextEdit* t, int start, int end)
{
    if (e) {
        int n = static_cast<int>(e->text().size());
        if (start < 0) {
            e->deselect();
            return;
        }
        if (end < 0 || end > n) end = n;
        start = std::min(start, n);
        e->setSelection(start, end - start);
        return;
    }
    QTextCursor c = t->textCursor();
    int n = t->document()->characterCount() - 1;
    if (start < 0) {
        c.clearSelection();
    } else {
        if (end < 0 || end > n) end = n;
        c.setPosition(std::min(start, n));
        c.setPosition(end, QTextCursor::KeepAnchor);
    }
    t->setTextCursor(c);
}

// A multi-line edit: Enter goes to the dialog unless the style asks for it.
class TextEditWidget : public DvWidget<QPlainTextEdit> {
public:
    explicit TextEditWidget(QWidget* parent) : DvWidget<QPlainTextEdit>(parent) { SetTabStops(); }

protected:
    // Tab stops every eight characters of the edit's font (the advance of an 'x', which is every
    // character's in a fixed-pitch font), as a Windows edit control sets them by default (32
    // dialog units): the reports line their columns up with tabs.
    void SetTabStops() { setTabStopDistance(8.0 * QFontMetricsF(font()).horizontalAdvance(QChar('x'))); }
    void changeEvent(QEvent* e) override
    {
        DvWidget<QPlainTextEdit>::changeEvent(e);
        if (e->type() == QEvent::FontChange) SetTabStops();
    }

    void keyPressEvent(QKeyEvent* e) override
    {
        bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        if (enter && !(Link().style & ES_WANTRETURN) && !(e->modifiers() & Qt::ControlModifier)) {
            e->ignore();
            return;
        }
        DvWidget<QPlainTextEdit>::keyPressEvent(e);
    }
};

class EditClass : public WndClassBehaviour {
public:
    QWidget* Create(DWORD style, DWORD exStyle, QWidget* parent) const override
    {
        bool bordered = (style & WS_BORDER) || (exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
        if (style & ES_MULTILINE) {
            auto* e = new TextEditWidget(parent);
            e->setTabChangesFocus(true);
            e->setLineWrapMode((style & (WS_HSCROLL | ES_AUTOHSCROLL)) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
            e->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            e->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            if (!bordered) e->setFrameShape(QFrame::NoFrame);
            QObject::connect(e, &QPlainTextEdit::textChanged, e, [e] {
                NotifyParent(e, EN_UPDATE);
                NotifyParent(e, EN_CHANGE);
            });
            return e;
        }
        auto* e = new DvWidget<QLineEdit>(parent);
        e->setFrame(bordered);
        if (style & ES_PASSWORD) e->setEchoMode(QLineEdit::Password);
        if (style & ES_NUMBER) e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
        QObject::connect(e, &QLineEdit::textChanged, e, [e] {
            NotifyParent(e, EN_UPDATE);
            NotifyParent(e, EN_CHANGE);
        });
        QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            WndLink* l = LinkOf(e);
            if (!l) return;
            if (l->style & ES_UPPERCASE && t != t.toUpper()) e->setText(t.toUpper());
            if (l->style & ES_LOWERCASE && t != t.toLower()) e->setText(t.toLower());
        });
        return e;
    }

    std::unique_ptr<CWnd> NewObject() const override { return std::make_unique<CEdit>(); }

    void ApplyStyle(WndLink& link, DWORD oldStyle) const override
    {
        DWORD style = link.style;
        if (auto* e = qobject_cast<QLineEdit*>(link.widget)) {
            if (((style ^ oldStyle) & ES_READONLY) || (oldStyle & WS_VISIBLE) != (style & WS_VISIBLE)) {
                // A read-only edit shows the dialog face behind its text, as on Windows.
                QPalette pal = e->palette();
                pal.setColor(QPalette::Base, (style & ES_READONLY) ? QApplication::palette().color(QPalette::Window)
                                                                   : QApplication::palette().color(QPalette::Base));
                e->setPalette(pal);
            }
            e->setReadOnly(style & ES_READONLY);
            Qt::Alignment a = (style & ES_RIGHT) ? Qt::AlignRight : (style & ES_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft;
            e->setAlignment(a | Qt::AlignVCenter);
        } else if (auto* t = qobject_cast<QPlainTextEdit*>(link.widget)) {
            t->setReadOnly(style & ES_READONLY);
        }
    }

    void SetText(WndLink& link, const QString& text) const override
    {
        if (auto* e = qobject_cast<QLineEdit*>(link.widget)) {
            e->setText(text);
            // New text shows from its first character with the caret before it, as a Windows edit
            // shows it; a text wider than the edit would otherwise show only its end.
            e->setCursorPosition(0);
        } else if (auto* t = qobject_cast<QPlainTextEdit*>(link.widget)) {
            QString plain = text;
            plain.replace("\r\n", "\n");
            t->setPlainText(plain);
        }
    }

    bool GetText(const WndLink& link, CString& text) const override
    {
        if (auto* e = qobject_cast<QLineEdit*>(link.widget)) {
            text = C(e->text());
            return true;
        }
        if (auto* t = qobject_cast<QPlainTextEdit*>(link.widget)) {
            QString s = t->toPlainText();
            s.replace("\n", "\r\n");
            text = C(s);
            return true;
        }
        return false;
    }

    UINT FocusNotification(const WndLink&, bool gained) const override { return gained ? EN_SETFOCUS : EN_KILLFOCUS; }

    // The edit's own messages, and the clipboard and undo ones it answers.
    bool Message(WndLink& link, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) const override
    {
        auto* e = qobject_cast<QLineEdit*>(link.widget);
        auto* t = qobject_cast<QPlainTextEdit*>(link.widget);
        if (!e && !t) return false;
        result = 0;
        switch (message) {
        case EM_LIMITTEXT:
            // 0 lifts the limit; the largest limit is the one Windows gives a single-line edit.
            if (e) e->setMaxLength(wParam == 0 ? 0x7FFFFFFE : static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFE)));
            return true;
        case EM_GETLIMITTEXT: result = e ? e->maxLength() : 0x7FFFFFFE; return true;
        case EM_SETSEL: SetSelection(e, t, static_cast<int>(wParam), static_cast<int>(lParam)); return true;
        case EM_GETSEL: {
            int start = 0, end = 0;
            if (e) {
                start = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
                end = e->hasSelectedText() ? e->selectionEnd() : start;
            } else {
                start = t->textCursor().selectionStart();
                end = t->textCursor().selectionEnd();
            }
            if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
            if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
            result = MAKELONG(static_cast<DWORD>(start), static_cast<DWORD>(end));
            return true;
        }
        case EM_REPLACESEL: {
            QString q = Q(lParam ? reinterpret_cast<LPCTSTR>(lParam) : "");
            if (e) e->insert(q);
            else t->insertPlainText(q.replace("\r\n", "\n"));
            return true;
        }
        case EM_SETREADONLY:
            // The style bit follows, as GetStyle shows it.
            if (link.wnd) link.wnd->ModifyStyle(wParam ? 0 : ES_READONLY, wParam ? ES_READONLY : 0);
            result = TRUE;
            return true;
        case EM_GETLINECOUNT: result = t ? t->document()->blockCount() : 1; return true;
        case EM_GETLINE: {
            // lParam: the buffer, whose first WORD holds its size; the line is copied without a
            // terminating zero and the answer is the number of characters copied.
            auto* buffer = reinterpret_cast<char*>(lParam);
            if (!buffer) return true;
            WORD room = 0;
            std::memcpy(&room, buffer, sizeof room);
            CString line;
            if (e) {
                if (wParam != 0) return true;
                line = C(e->text());
            } else {
                QTextBlock block = t->document()->findBlockByNumber(static_cast<int>(wParam));
                if (!block.isValid()) return true;
                line = C(block.text());
            }
            int n = std::min(line.GetLength(), static_cast<int>(room));
            std::memcpy(buffer, line.c_str(), static_cast<size_t>(n));
            result = n;
            return true;
        }
        case EM_SETMARGINS: {
            int left = static_cast<int>(LOWORD(static_cast<DWORD>(lParam)));
            int right = static_cast<int>(HIWORD(static_cast<DWORD>(lParam)));
            if (e) {
                QMargins m = e->textMargins();
                e->setTextMargins((wParam & EC_LEFTMARGIN) ? left : m.left(), m.top(),
                                  (wParam & EC_RIGHTMARGIN) ? right : m.right(), m.bottom());
            } else {
                // A multi-line edit has one margin all round.
                t->document()->setDocumentMargin(std::max((wParam & EC_LEFTMARGIN) ? left : 0,
                                                          (wParam & EC_RIGHTMARGIN) ? right : 0));
            }
            return true;
        }
        case EM_GETMARGINS:
            if (e) {
                QMargins m = e->textMargins();
                result = MAKELONG(static_cast<DWORD>(m.left()), static_cast<DWORD>(m.right()));
            }
            return true;
        case EM_SETPASSWORDCHAR:
            if (e) e->setEchoMode(wParam ? QLineEdit::Password : QLineEdit::Normal);
            return true;
        case WM_CLEAR:
            if (e) e->del();
            else t->textCursor().removeSelectedText();
            return true;
        case WM_COPY:
            if (e) e->copy();
            else t->copy();
            return true;
        case WM_CUT:
            if (e) e->cut();
            else t->cut();
            return true;
        case WM_PASTE:
            if (e) e->paste();
            else t->paste();
            return true;
        case EM_UNDO:
        case WM_UNDO:
            if (e) e->undo();
            else t->undo();
            result = TRUE;
            return true;
        case EM_CANUNDO: result = e ? e->isUndoAvailable() : t->document()->isUndoAvailable(); return true;
        case EM_SETMODIFY:
            if (e) e->setModified(wParam != 0);
            else t->document()->setModified(wParam != 0);
            return true;
        case EM_GETMODIFY: result = e ? e->isModified() : t->document()->isModified(); return true;
        case EM_GETRECT: {
            // The formatting rectangle: inside the frame and the margins, less the room of a
            // scroll bar that the style asks for, shown or not (a Windows edit keeps its scroll
            // bars in place), so that the rectangle does not change as the text grows.
            auto* out = reinterpret_cast<RECT*>(lParam);
            if (!out) return true;
            QWidget* w = e ? static_cast<QWidget*>(e) : static_cast<QWidget*>(t);
            QRect r = w->contentsRect();
            if (e) {
                r = r.marginsRemoved(e->textMargins());
            } else {
                const int bar = t->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, t);
                if (link.style & WS_VSCROLL) r.setRight(r.right() - bar);
                if (link.style & WS_HSCROLL) r.setBottom(r.bottom() - bar);
                const int m = static_cast<int>(t->document()->documentMargin());
                r.adjust(m, m, -m, -m);
            }
            *out = RECT{r.left(), r.top(), r.left() + std::max(0, r.width()), r.top() + std::max(0, r.height())};
            return true;
        }
        case EM_GETFIRSTVISIBLELINE:
            // A plain multi-line edit scrolls by whole lines: its scroll position is the top line.
            result = t ? t->verticalScrollBar()->value() : 0;
            return true;
        case EM_LINESCROLL:
            // lParam lines down; a multi-line edit wraps or scrolls its lines only vertically here.
            if (t) t->verticalScrollBar()->setValue(t->verticalScrollBar()->value() + static_cast<int>(lParam));
            result = t ? TRUE : FALSE;
            return true;
        default: return false;
        }
    }

    CtlColorUse CtlColor(const WndLink& link) const override
    {
        // A read-only or disabled edit is coloured like a static, over its text area all the same.
        bool readOnly = true;
        if (auto* e = qobject_cast<QLineEdit*>(link.widget)) readOnly = e->isReadOnly() || !e->isEnabled();
        else if (auto* t = qobject_cast<QPlainTextEdit*>(link.widget)) readOnly = t->isReadOnly() || !t->isEnabled();
        return {readOnly ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, true, false};
    }

    void SelectAllText(WndLink& link) const override
    {
        if (auto* e = qobject_cast<QLineEdit*>(link.widget)) e->selectAll();
        else if (auto* t = qobject_cast<QPlainTextEdit*>(link.widget)) t->selectAll();
    }

    bool TypeText(WndLink& link, const QString& text) const override
    {
        if (auto* e = qobject_cast<QLineEdit*>(link.widget)) {
            if (e->isReadOnly()) return false;
            e->setFocus();
            e->setText(text);
            e->setModified(true);
            return true;
        }
        if (auto* t = qobject_cast<QPlainTextEdit*>(link.widget)) {
            if (t->isReadOnly()) return false;
            QString plain = text;
            plain.replace("\r\n", "\n");
            t->setPlainText(plain);
            return true;
        }
        return false;
    }
};

} // namespace

DV_REGISTER_WND_CLASS(WC_EDIT, EditClass);
DV_REGISTER_WND_CLASS("RICHEDIT50W", EditClass);
DV_REGISTER_WND_CLASS("RichEdit", EditClass);

} // namespace dv::detail
