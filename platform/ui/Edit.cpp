#include "platform/ui/Edit.h"
#include "platform/ui/WndInternal.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CEdit, CWnd)

namespace {
QLineEdit* Line(const CWnd* w) { return qobject_cast<QLineEdit*>(dv::detail::WidgetOf(w)); }
QPlainTextEdit* Multi(const CWnd* w) { return qobject_cast<QPlainTextEdit*>(dv::detail::WidgetOf(w)); }
} // namespace

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_EDIT, "", style, rect, parent, id);
}

void CEdit::SetSel(int start, int end, BOOL)
{
    if (auto* e = Line(this)) {
        int n = static_cast<int>(e->text().size());
        if (start < 0) {
            e->deselect();
            return;
        }
        if (end < 0 || end > n) end = n;
        start = std::min(start, n);
        e->setSelection(start, end - start);
    } else if (auto* t = Multi(this)) {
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
}

void CEdit::GetSel(int& start, int& end) const
{
    start = end = 0;
    if (auto* e = Line(this)) {
        if (e->hasSelectedText()) {
            start = e->selectionStart();
            end = e->selectionEnd();
        } else {
            start = end = e->cursorPosition();
        }
    } else if (auto* t = Multi(this)) {
        start = t->textCursor().selectionStart();
        end = t->textCursor().selectionEnd();
    }
}

DWORD CEdit::GetSel() const
{
    int s, e;
    GetSel(s, e);
    return MAKELONG(static_cast<DWORD>(s), static_cast<DWORD>(e));
}

void CEdit::ReplaceSel(LPCTSTR text, BOOL)
{
    QString q = dv::detail::Q(text ? text : "");
    if (auto* e = Line(this)) e->insert(q);
    else if (auto* t = Multi(this)) t->insertPlainText(q.replace("\r\n", "\n"));
}

BOOL CEdit::SetReadOnly(BOOL readOnly) { return ModifyStyle(readOnly ? 0 : ES_READONLY, readOnly ? ES_READONLY : 0) || TRUE; }

void CEdit::SetLimitText(UINT max)
{
    if (auto* e = Line(this)) e->setMaxLength(max == 0 ? 0x7FFFFFFE : static_cast<int>(std::min<UINT>(max, 0x7FFFFFFE)));
}

UINT CEdit::GetLimitText() const
{
    if (auto* e = Line(this)) return static_cast<UINT>(e->maxLength());
    return 0x7FFFFFFE;
}

int CEdit::GetLineCount() const
{
    if (auto* t = Multi(this)) return t->document()->blockCount();
    return 1;
}

int CEdit::GetLine(int index, LPTSTR buffer, int maxLength) const
{
    if (!buffer || maxLength <= 0) return 0;
    CString line;
    if (auto* e = Line(this)) {
        if (index != 0) return 0;
        line = dv::detail::C(e->text());
    } else if (auto* t = Multi(this)) {
        QTextBlock b = t->document()->findBlockByNumber(index);
        if (!b.isValid()) return 0;
        line = dv::detail::C(b.text());
    }
    int n = std::min(line.GetLength(), maxLength);
    std::memcpy(buffer, line.c_str(), static_cast<size_t>(n));
    if (n < maxLength) buffer[n] = '\0';
    return n;
}

void CEdit::SetMargins(UINT left, UINT right)
{
    if (auto* e = Line(this)) {
        QMargins m = e->textMargins();
        e->setTextMargins(static_cast<int>(left), m.top(), static_cast<int>(right), m.bottom());
    } else if (auto* t = Multi(this)) {
        t->document()->setDocumentMargin(std::max(left, right));
    }
}

DWORD CEdit::GetMargins() const
{
    if (auto* e = Line(this)) {
        QMargins m = e->textMargins();
        return MAKELONG(static_cast<DWORD>(m.left()), static_cast<DWORD>(m.right()));
    }
    return 0;
}

void CEdit::SetPasswordChar(char ch)
{
    if (auto* e = Line(this)) e->setEchoMode(ch ? QLineEdit::Password : QLineEdit::Normal);
}

void CEdit::Clear()
{
    if (auto* e = Line(this)) e->del();
    else if (auto* t = Multi(this)) t->textCursor().removeSelectedText();
}

void CEdit::Copy()
{
    if (auto* e = Line(this)) e->copy();
    else if (auto* t = Multi(this)) t->copy();
}

void CEdit::Cut()
{
    if (auto* e = Line(this)) e->cut();
    else if (auto* t = Multi(this)) t->cut();
}

void CEdit::Paste()
{
    if (auto* e = Line(this)) e->paste();
    else if (auto* t = Multi(this)) t->paste();
}

BOOL CEdit::Undo()
{
    if (auto* e = Line(this)) {
        e->undo();
        return TRUE;
    }
    if (auto* t = Multi(this)) {
        t->undo();
        return TRUE;
    }
    return FALSE;
}

BOOL CEdit::CanUndo() const
{
    if (auto* e = Line(this)) return e->isUndoAvailable();
    if (auto* t = Multi(this)) return t->document()->isUndoAvailable();
    return FALSE;
}

void CEdit::SetModify(BOOL modified)
{
    if (auto* e = Line(this)) e->setModified(modified != FALSE);
    else if (auto* t = Multi(this)) t->document()->setModified(modified != FALSE);
}

BOOL CEdit::GetModify() const
{
    if (auto* e = Line(this)) return e->isModified();
    if (auto* t = Multi(this)) return t->document()->isModified();
    return FALSE;
}

void CEdit::LineScroll(int lines, int)
{
    if (auto* t = Multi(this)) t->verticalScrollBar()->setValue(t->verticalScrollBar()->value() + lines);
}
