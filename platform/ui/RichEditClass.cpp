// The "RichEdit20A" window class: a multi-line edit of formatted characters on a QTextEdit.
//
// A position counts one character per line break, as the document of a QTextEdit does, so
// positions need no translation. Three things differ from the plain edit and are kept in the
// widget: the event mask (EN_CHANGE only when it holds ENM_CHANGE), the guard that keeps the
// class's own formatting from counting as a change of the text, and the hidden selection, which
// lives apart from the widget's cursor while it is hidden so that the selection is still read,
// set and formatted but not painted.
#include "platform/ui/GdiObject.h"
#include "platform/ui/RichEditCtrl.h"
#include "platform/ui/WndClass.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>

#include <algorithm>
#include <cstring>

namespace dv::detail {

namespace {

// The face name and the height the program gave, kept beside Qt's family and point size so that
// they read back exactly ("Courier New", not the family that stands for it; twips, not points).
constexpr int kFaceProperty = QTextFormat::UserProperty + 1;
constexpr int kTwipsProperty = QTextFormat::UserProperty + 2;

QColor QtColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
COLORREF Colorref(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

// Holds the per-control state that RichEditClass, which has no data of its own, reads and changes
// in its messages. The handler connected in Create reads eventMask and formatting to decide
// whether a document change is told to the parent.
class RichTextWidget : public DvWidget<QTextEdit> {
public:
    using DvWidget<QTextEdit>::DvWidget;

    DWORD eventMask = ENM_NONE;
    int formatting = 0; // > 0 while the class changes formats: no EN_CHANGE for those
    bool hidden = false;
    // Meaningful while hidden is true. As a cursor on the same document it is moved along by Qt
    // when text before it is inserted or removed, so it keeps marking the same characters.
    QTextCursor hiddenCursor;
    CHARFORMAT defaultFormat;
    QMargins formatInsets;

    // The selection whether shown or hidden.
    QTextCursor Selection() const { return hidden ? hiddenCursor : textCursor(); }
    // Selection hands out a copy, so a caller that moves or edits with that cursor has to pass it
    // back here for the control to take it on.
    void SetSelection(const QTextCursor& c)
    {
        if (hidden) hiddenCursor = c;
        else setTextCursor(c);
    }
    void HideSelection(bool hide)
    {
        if (hide == hidden) return;
        if (hide) {
            hiddenCursor = textCursor();
            QTextCursor shown = hiddenCursor;
            shown.clearSelection();
            setTextCursor(shown);
            hidden = true;
        } else {
            hidden = false;
            setTextCursor(hiddenCursor);
        }
    }
    void SetFormatInsets(const QMargins& insets)
    {
        formatInsets = insets;
        setViewportMargins(insets);
    }
    template <class F>
    void Formatting(F f)
    {
        // A count instead of a flag lets calls nest. It works because the document emits
        // contentsChange while f is still running, so the handler in Create sees a value above 0.
        ++formatting;
        f();
        --formatting;
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        if (enter && !(Link().style & ES_WANTRETURN) && !(e->modifiers() & Qt::ControlModifier)) {
            e->ignore();
            return;
        }
        DvWidget<QTextEdit>::keyPressEvent(e);
    }
};

// The Qt format that applies the members the mask names.
QTextCharFormat ToQt(const CHARFORMAT& cf, const QPalette& palette)
{
    // Starts with no properties set: merging touches just the properties present, so members
    // outside the mask leave each character's own value alone.
    QTextCharFormat f;
    if (cf.dwMask & CFM_FACE) {
        f.setFontFamilies(QStringList{QString::fromStdString(FontFamilyFor(cf.szFaceName, cf.bPitchAndFamily))});
        f.setProperty(kFaceProperty, QString::fromLatin1(cf.szFaceName));
    }
    if ((cf.dwMask & CFM_SIZE) && cf.yHeight > 0) {
        f.setFontPointSize(cf.yHeight / 20.0);
        f.setProperty(kTwipsProperty, static_cast<int>(cf.yHeight));
    }
    if (cf.dwMask & CFM_COLOR) {
        f.setForeground(QtColor((cf.dwEffects & CFE_AUTOCOLOR) ? Colorref(palette.color(QPalette::Text)) : cf.crTextColor));
    }
    // For the four effects the mask decides whether to write and the effect bit decides what:
    // CFM_BOLD without CFE_BOLD writes Normal and so removes bold, while no CFM_BOLD leaves the
    // weight as it is.
    if (cf.dwMask & CFM_BOLD) f.setFontWeight((cf.dwEffects & CFE_BOLD) ? QFont::Bold : QFont::Normal);
    if (cf.dwMask & CFM_ITALIC) f.setFontItalic(cf.dwEffects & CFE_ITALIC);
    if (cf.dwMask & CFM_UNDERLINE) f.setFontUnderline(cf.dwEffects & CFE_UNDERLINE);
    if (cf.dwMask & CFM_STRIKEOUT) f.setFontStrikeOut(cf.dwEffects & CFE_STRIKEOUT);
    return f;
}

// The whole format of a character, every member valid.
void FromQt(const QTextCharFormat& f, const QFont& widgetFont, const QPalette& palette, CHARFORMAT& cf)
{
    cf.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_FACE | CFM_COLOR | CFM_SIZE;
    const QFont font = f.font().resolve(widgetFont);
    const QString face = f.hasProperty(kFaceProperty) ? f.stringProperty(kFaceProperty) : font.family();
    std::memset(cf.szFaceName, 0, sizeof cf.szFaceName);
    std::strncpy(cf.szFaceName, face.toLatin1().constData(), LF_FACESIZE - 1);
    // Without a stored height the point size is converted and rounded to the nearest twip: 8.25
    // points give 165.
    cf.yHeight = f.hasProperty(kTwipsProperty) ? f.intProperty(kTwipsProperty)
                                               : static_cast<LONG>(font.pointSizeF() * 20.0 + 0.5);
    cf.dwEffects = 0;
    if (font.bold()) cf.dwEffects |= CFE_BOLD;
    if (font.italic()) cf.dwEffects |= CFE_ITALIC;
    if (font.underline()) cf.dwEffects |= CFE_UNDERLINE;
    if (font.strikeOut()) cf.dwEffects |= CFE_STRIKEOUT;
    if (f.hasProperty(QTextFormat::ForegroundBrush)) {
        cf.crTextColor = Colorref(f.foreground().color());
    } else {
        cf.dwEffects |= CFE_AUTOCOLOR;
        cf.crTextColor = Colorref(palette.color(QPalette::Text));
    }
}

// The format of the first selected character, or the one typing would get.
QTextCharFormat SelectionFormat(const QTextCursor& selection)
{
    if (!selection.hasSelection()) return selection.charFormat();
    const int start = selection.selectionStart();
    // A selection that starts at a line break: the break's own format. A cursor after the break
    // stands at the start of the next line and would answer for that line's first character;
    // the break is the separator in front of the next block, whose format the block keeps.
    const QTextBlock block = selection.document()->findBlock(start);
    // A block's length counts its separator. With the lines "ab" and "cd" the first block has
    // position 0 and length 3, so the break is at 2. The last block has no next one and falls
    // through.
    if (block.isValid() && start == block.position() + block.length() - 1 && block.next().isValid())
        return block.next().charFormat();
    QTextCursor first(selection.document());
    // charFormat describes the character in front of the cursor, hence one past start. The
    // selection is not empty here, so start + 1 is at most its end.
    first.setPosition(start + 1);
    return first.charFormat();
}

// The line at the top of the view (a point just inside it: the one above ends where it starts).
int FirstVisibleLine(const QTextEdit& t) { return t.cursorForPosition(QPoint(2, 2)).blockNumber(); }

// Qt counts the final paragraph separator as a character, so an empty document has a count of 1
// and a length of 0.
int TextLength(const QTextDocument* doc) { return doc->characterCount() - 1; }

QTextCursor Range(QTextDocument* doc, int start, int end)
{
    QTextCursor c(doc);
    const int n = TextLength(doc);
    if (start < 0) return c; // no selection: the caller keeps its caret
    // A negative end means the end of the text. With 5 characters, 2 and -1 select 2 to 5, while 9
    // and 12 both clamp to 5 and select nothing. Clamping matters because setPosition refuses a
    // position outside the document.
    if (end < 0 || end > n) end = n;
    c.setPosition(std::min(start, n));
    c.setPosition(end, QTextCursor::KeepAnchor);
    return c;
}

// Expects lone "\n" breaks: a "\r\n" already in the text would come out as "\r\r\n".
QString WindowsText(QString plain) { return plain.replace(QChar::ParagraphSeparator, "\n").replace("\n", "\r\n"); }
// Pairs are replaced first; taken the other way round, each "\r\n" would turn into two line
// breaks.
QString QtText(QString text) { return text.replace("\r\n", "\n").replace('\r', '\n'); }

class RichEditClass : public WndClassBehaviour {
public:
    QWidget* Create(DWORD style, DWORD exStyle, QWidget* parent) const override
    {
        bool bordered = (style & WS_BORDER) || (exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
        auto* e = new RichTextWidget(parent);
        e->setAcceptRichText(false);
        e->setTabChangesFocus(true);
        e->setLineWrapMode((style & (WS_HSCROLL | ES_AUTOHSCROLL)) ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
        e->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        e->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        if (!bordered) e->setFrameShape(QFrame::NoFrame);
        e->document()->setDocumentMargin(1);
        e->defaultFormat.dwMask = CFM_FACE | CFM_SIZE | CFM_COLOR;
        e->defaultFormat.dwEffects = CFE_AUTOCOLOR;
        std::strncpy(e->defaultFormat.szFaceName, e->font().family().toLatin1().constData(), LF_FACESIZE - 1);
        e->defaultFormat.yHeight = static_cast<LONG>(e->font().pointSizeF() * 20.0 + 0.5);
        // contentsChange also reports format changes, with equal non-zero counts for removed and
        // added, so the counts alone cannot tell them from typing; formatting does. Naming e as
        // the context ends the connection with the widget.
        QObject::connect(e->document(), &QTextDocument::contentsChange, e, [e](int, int removed, int added) {
            if (e->formatting > 0 || (removed == 0 && added == 0)) return;
            if (e->eventMask & ENM_CHANGE) NotifyParent(e, EN_CHANGE);
        });
        return e;
    }

    std::unique_ptr<CWnd> NewObject() const override { return std::make_unique<CRichEditCtrl>(); }

    void ApplyStyle(WndLink& link, DWORD) const override
    {
        if (auto* t = qobject_cast<QTextEdit*>(link.widget)) t->setReadOnly(link.style & ES_READONLY);
    }

    void SetText(WndLink& link, const QString& text) const override
    {
        // RichTextWidget declares no meta-object of its own, so qobject_cast can check for
        // QTextEdit at most; the static_cast relies on Create having made the widget.
        if (auto* t = static_cast<RichTextWidget*>(qobject_cast<QTextEdit*>(link.widget))) {
            t->setPlainText(QtText(text));
            if (t->hidden) t->hiddenCursor = t->textCursor();
        }
    }

    bool GetText(const WndLink& link, CString& text) const override
    {
        auto* t = qobject_cast<QTextEdit*>(link.widget);
        if (!t) return false;
        text = C(WindowsText(t->toPlainText()));
        return true;
    }

    UINT FocusNotification(const WndLink&, bool gained) const override { return gained ? EN_SETFOCUS : EN_KILLFOCUS; }

    // Returns true for a message it answers, with the reply in result, and false to leave the
    // message to its caller. A null lParam is accepted where a pointer is expected: EM_REPLACESEL
    // then just deletes the selection and EM_SETRECT drops the insets.
    bool Message(WndLink& link, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) const override
    {
        auto* t = static_cast<RichTextWidget*>(qobject_cast<QTextEdit*>(link.widget));
        if (!t) return false;
        QTextDocument* doc = t->document();
        result = 0;
        switch (message) {
        case EM_SETSEL:
            // A negative start drops the selection and leaves the caret where it is. It is handled
            // before Range, whose cursor for that case stands at 0.
            if (static_cast<int>(wParam) < 0) {
                QTextCursor c = t->Selection();
                c.clearSelection();
                t->SetSelection(c);
            } else {
                t->SetSelection(Range(doc, static_cast<int>(wParam), static_cast<int>(lParam)));
            }
            return true;
        case EM_EXSETSEL: {
            const auto* range = reinterpret_cast<const CHARRANGE*>(lParam);
            if (!range) return true;
            if (range->cpMin < 0) {
                QTextCursor c = t->Selection();
                c.clearSelection();
                t->SetSelection(c);
            } else {
                t->SetSelection(Range(doc, range->cpMin, range->cpMax));
            }
            result = t->Selection().selectionEnd();
            return true;
        }
        case EM_GETSEL:
        case EM_EXGETSEL: {
            const QTextCursor c = t->Selection();
            const int start = c.selectionStart(), end = c.selectionEnd();
            if (message == EM_EXGETSEL) {
                if (auto* range = reinterpret_cast<CHARRANGE*>(lParam)) *range = CHARRANGE{start, end};
                return true;
            }
            if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
            if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
            // Each half holds 16 bits, so positions above 65535 come back whole only through the
            // two pointers.
            result = MAKELONG(static_cast<DWORD>(start), static_cast<DWORD>(end));
            return true;
        }
        case EM_REPLACESEL: {
            QTextCursor c = t->Selection();
            c.insertText(QtText(Q(lParam ? reinterpret_cast<LPCTSTR>(lParam) : "")));
            t->SetSelection(c);
            return true;
        }
        case EM_SETCHARFORMAT: {
            auto* cf = reinterpret_cast<CHARFORMAT*>(lParam);
            if (!cf || cf->cbSize < sizeof(CHARFORMAT)) return true;
            const QTextCharFormat format = ToQt(*cf, t->palette());
            t->Formatting([&] {
                // SCF_DEFAULT is 0 and cannot be tested as a bit, so it is what remains when
                // neither other bit is set; SCF_ALL wins over SCF_SELECTION.
                if (wParam & SCF_ALL) {
                    QTextCursor all(doc);
                    all.select(QTextCursor::Document);
                    all.mergeCharFormat(format);
                } else if (wParam & SCF_SELECTION) {
                    QTextCursor c = t->Selection();
                    c.mergeCharFormat(format);
                    // With nothing selected, the merged format lives in the cursor copy as the
                    // format for the next typing, and would be lost unless the cursor is put back.
                    // With a selection the document already holds the change.
                    if (!c.hasSelection()) t->SetSelection(c);
                } else {
                    MergeDefault(*t, *cf);
                }
            });
            result = TRUE;
            return true;
        }
        case EM_GETCHARFORMAT: {
            auto* cf = reinterpret_cast<CHARFORMAT*>(lParam);
            if (!cf || cf->cbSize < sizeof(CHARFORMAT)) return true;
            if (wParam & SCF_SELECTION) FromQt(SelectionFormat(t->Selection()), t->font(), t->palette(), *cf);
            else *cf = t->defaultFormat;
            result = static_cast<LRESULT>(cf->dwMask);
            return true;
        }
        case EM_SETEVENTMASK:
            // The old mask is read before it is overwritten, so a caller can silence EN_CHANGE and
            // later restore what was set.
            result = static_cast<LRESULT>(t->eventMask);
            t->eventMask = static_cast<DWORD>(lParam);
            return true;
        case EM_GETEVENTMASK: result = static_cast<LRESULT>(t->eventMask); return true;
        case EM_HIDESELECTION: t->HideSelection(wParam != 0); return true;
        case EM_SETRECT: {
            const auto* r = reinterpret_cast<const RECT*>(lParam);
            // The insets from the area inside the control's border, which follow the control's size.
            const QRect inner = t->contentsRect();
            // QRect's right and bottom are the last pixel inside, a RECT's are one past it, hence
            // the + 1. With an inner area of 200 by 100 at 0, 0 and a RECT of 10, 5, 190, 95, the
            // right inset is 199 + 1 - 190 = 10 and the bottom one 99 + 1 - 95 = 5.
            if (!r) t->SetFormatInsets(QMargins());
            else
                t->SetFormatInsets(QMargins(r->left - inner.left(), r->top - inner.top(), inner.right() + 1 - r->right,
                                            inner.bottom() + 1 - r->bottom));
            return true;
        }
        case EM_GETRECT:
            if (auto* r = reinterpret_cast<RECT*>(lParam)) {
                const QRect v = t->viewport()->geometry();
                *r = RECT{v.left(), v.top(), v.right() + 1, v.bottom() + 1};
            }
            return true;
        case EM_SETMARGINS: {
            // Starting from the present frame format keeps the side whose flag is missing. The
            // left margin is the low word of lParam, the right one the high word. Qt can report a
            // new frame format as a document change, so it is set through Formatting.
            QTextFrameFormat frame = doc->rootFrame()->frameFormat();
            if (wParam & EC_LEFTMARGIN) frame.setLeftMargin(LOWORD(static_cast<DWORD>(lParam)));
            if (wParam & EC_RIGHTMARGIN) frame.setRightMargin(HIWORD(static_cast<DWORD>(lParam)));
            t->Formatting([&] { doc->rootFrame()->setFrameFormat(frame); });
            return true;
        }
        case EM_SETREADONLY:
            if (link.wnd) link.wnd->ModifyStyle(wParam ? 0 : ES_READONLY, wParam ? ES_READONLY : 0);
            result = TRUE;
            return true;
        // A line is a text block in the three line messages, so a wrapped paragraph counts once
        // and their numbers agree.
        case EM_GETLINECOUNT: result = doc->blockCount(); return true;
        case EM_GETFIRSTVISIBLELINE: result = FirstVisibleLine(*t); return true;
        case EM_LINESCROLL: {
            // Lines have the heights of their characters: scroll to where the target line starts.
            const int first = FirstVisibleLine(*t);
            const int target = std::clamp(first + static_cast<int>(lParam), 0, doc->blockCount() - 1);
            const QRectF line = doc->documentLayout()->blockBoundingRect(doc->findBlockByNumber(target));
            t->verticalScrollBar()->setValue(static_cast<int>(line.top()));
            result = TRUE;
            return true;
        }
        // Has to agree with GetText, so a break counts as two characters: two lines of two letters
        // give 6.
        case WM_GETTEXTLENGTH: result = C(WindowsText(t->toPlainText())).GetLength(); return true;
        case WM_CLEAR: {
            QTextCursor c = t->Selection();
            c.removeSelectedText();
            t->SetSelection(c);
            return true;
        }
        case WM_COPY: t->copy(); return true;
        case WM_CUT: t->cut(); return true;
        case WM_PASTE: t->paste(); return true;
        case EM_UNDO:
        case WM_UNDO:
            t->undo();
            result = TRUE;
            return true;
        case EM_CANUNDO: result = doc->isUndoAvailable(); return true;
        case EM_SETMODIFY: doc->setModified(wParam != 0); return true;
        case EM_GETMODIFY: result = doc->isModified(); return true;
        default: return false;
        }
    }

    CtlColorUse CtlColor(const WndLink&) const override { return {WM_CTLCOLOREDIT, true, false}; }

    void SelectAllText(WndLink& link) const override
    {
        if (auto* t = qobject_cast<QTextEdit*>(link.widget)) t->selectAll();
    }

    bool TypeText(WndLink& link, const QString& text) const override
    {
        auto* t = qobject_cast<QTextEdit*>(link.widget);
        if (!t || t->isReadOnly()) return false;
        t->setFocus();
        // Selecting everything first makes the text replace the old content. insertPlainText edits
        // as typing does, so the change can be undone and is reported by contentsChange.
        t->selectAll();
        t->insertPlainText(QtText(text));
        return true;
    }

private:
    // The default format is what an empty control types with and what text that was never
    // formatted shows: the document's font and the text colour.
    static void MergeDefault(RichTextWidget& t, const CHARFORMAT& cf)
    {
        // Changes the remembered format first and then rebuilds font and palette from the whole of
        // it, so members the mask leaves out keep the values of earlier calls.
        CHARFORMAT& d = t.defaultFormat;
        if (cf.dwMask & CFM_FACE) std::memcpy(d.szFaceName, cf.szFaceName, sizeof d.szFaceName);
        if ((cf.dwMask & CFM_SIZE) && cf.yHeight > 0) d.yHeight = cf.yHeight;
        if (cf.dwMask & CFM_COLOR) {
            d.crTextColor = cf.crTextColor;
            d.dwEffects = (d.dwEffects & ~CFE_AUTOCOLOR) | (cf.dwEffects & CFE_AUTOCOLOR);
        }
        const DWORD effects = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
        // Works because each of the four CFM_ bits equals its CFE_ bit. With bold and italic set
        // (3), a mask of CFM_BOLD (1) and no effects, 3 & ~1 leaves 2: bold goes, italic stays.
        d.dwEffects = (d.dwEffects & ~(cf.dwMask & effects)) | (cf.dwEffects & cf.dwMask & effects);
        d.dwMask |= cf.dwMask;
        QFont font(QString::fromStdString(FontFamilyFor(d.szFaceName, d.bPitchAndFamily)));
        font.setPointSizeF(d.yHeight / 20.0);
        font.setBold(d.dwEffects & CFE_BOLD);
        font.setItalic(d.dwEffects & CFE_ITALIC);
        font.setUnderline(d.dwEffects & CFE_UNDERLINE);
        font.setStrikeOut(d.dwEffects & CFE_STRIKEOUT);
        t.document()->setDefaultFont(font);
        QPalette palette = t.palette();
        // Automatic colour is taken from the application's palette, because this widget's own may
        // still hold the colour of an earlier call.
        palette.setColor(QPalette::Text, (d.dwEffects & CFE_AUTOCOLOR) ? QApplication::palette().color(QPalette::Text)
                                                                       : QtColor(d.crTextColor));
        t.setPalette(palette);
    }
};

} // namespace

// The name has to match the one CRichEditCtrl::Create passes.
DV_REGISTER_WND_CLASS("RichEdit20A", RichEditClass);

} // namespace dv::detail
