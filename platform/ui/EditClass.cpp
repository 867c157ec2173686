// The "Edit" window class (and the rich edit names, served by the same edit): single-line and
// multi-line edits.
#include "platform/ui/Edit.h"
#include "platform/ui/WndClass.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>

#include <algorithm>

namespace dv::detail {

namespace {

// A multi-line edit: Enter goes to the dialog unless the style asks for it.
class TextEditWidget : public DvWidget<QPlainTextEdit> {
public:
    using DvWidget<QPlainTextEdit>::DvWidget;

protected:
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

    bool Message(WndLink& link, UINT message, WPARAM wParam, LPARAM, LRESULT& result) const override
    {
        if (message != EM_LIMITTEXT) return false;
        // 0 lifts the limit; the largest limit is the one Windows gives a single-line edit.
        result = 0;
        if (auto* e = qobject_cast<QLineEdit*>(link.widget))
            e->setMaxLength(wParam == 0 ? 0x7FFFFFFE : static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFE)));
        return true;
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
DV_REGISTER_WND_CLASS("RichEdit20A", EditClass);
DV_REGISTER_WND_CLASS("RICHEDIT50W", EditClass);
DV_REGISTER_WND_CLASS("RichEdit", EditClass);

} // namespace dv::detail
