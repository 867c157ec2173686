// The "Static" window class: labels, frames, and pictures named by resource number.
#include "platform/ui/Static.h"
#include "platform/ui/GdiInternal.h"
#include "platform/ui/WndClass.h"

#include <QLabel>

namespace dv::detail {

namespace {

// Holds no data of its own: style, text and picture live in the WndLink passed to each call.
class StaticClass : public WndClassBehaviour {
public:
    QWidget* Create(DWORD style, DWORD exStyle, QWidget* parent) const override
    {
        auto* l = new DvWidget<QLabel>(parent);
        l->setTextFormat(Qt::PlainText);
        l->setFocusPolicy(Qt::NoFocus);
        // A sunken edge takes precedence over a plain border when both are asked for.
        if ((style & SS_SUNKEN) || (exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)))
            l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        else if (style & WS_BORDER)
            l->setFrameStyle(QFrame::Box | QFrame::Plain);
        return l;
    }

    std::unique_ptr<CWnd> NewObject() const override { return std::make_unique<CStatic>(); }

    // Sets alignment and wrapping anew from the whole style; oldStyle only decides whether a
    // repaint is needed.
    void ApplyStyle(WndLink& link, DWORD oldStyle) const override
    {
        auto* l = qobject_cast<QLabel*>(link.widget);
        if (!l) return;
        DWORD style = link.style;
        DWORD type = style & SS_TYPEMASK;
        Qt::Alignment h = type == SS_CENTER ? Qt::AlignHCenter : type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
        Qt::Alignment v = (style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop;
        // For pictures SS_CENTERIMAGE centres both ways; without it they sit at the top left.
        if (type == SS_BITMAP || type == SS_ICON) h = (style & SS_CENTERIMAGE) ? Qt::AlignHCenter : Qt::AlignLeft;
        l->setAlignment(h | v);
        l->setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
        if ((style ^ oldStyle) & SS_TYPEMASK) l->update();
    }

    // STM_SETIMAGE shows a bitmap (a picture static takes the size of its picture unless it
    // centres it) and answers the bitmap shown before; STM_GETIMAGE answers the one shown.
    bool Message(WndLink& link, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) const override
    {
        if (message != STM_SETIMAGE && message != STM_GETIMAGE) return false;
        result = 0;
        auto* label = qobject_cast<QLabel*>(link.widget);
        // Other image types count as handled, with the answer 0.
        if (!label || wParam != IMAGE_BITMAP) return true;
        // Read before the link is changed below, so that STM_SETIMAGE answers the previous bitmap.
        result = link.bitmap ? reinterpret_cast<LRESULT>(link.bitmap->Handle()) : 0;
        if (message == STM_GETIMAGE) return true;
        auto data = SharedOf(reinterpret_cast<HGDIOBJ>(lParam));
        // A handle of another kind is treated like null and clears the picture.
        if (data && data->kind != GdiKind::Bitmap) data.reset();
        link.bitmap = data;
        if (data) {
            label->setPixmap(QPixmap::fromImage(data->image));
            if (!(link.style & SS_CENTERIMAGE)) label->resize(data->image.size());
        } else {
            label->setPixmap(QPixmap());
        }
        return true;
    }

    // The meaning of the text depends on the type: a resource number for bitmaps, ignored for
    // icons, and a caption otherwise.
    void SetText(WndLink& link, const QString& q) const override
    {
        auto* l = qobject_cast<QLabel*>(link.widget);
        if (!l) return;
        DWORD type = link.style & SS_TYPEMASK;
        if (type == SS_BITMAP) {
            // A picture static names its bitmap resource by number ("149" or "#149").
            QString id = q.startsWith('#') ? q.mid(1) : q;
            bool ok = false;
            UINT resource = id.toUInt(&ok);
            CBitmap picture;
            // Text that is no number, or a bitmap that does not load, leaves the present picture
            // in place.
            if (ok && picture.LoadBitmap(resource)) {
                // The link shares the bitmap's data, because the local picture ends with this
                // block.
                link.bitmap = SharedOf(picture.m_hObject);
                l->setPixmap(QPixmap::fromImage(link.bitmap->image));
                if (!(link.style & SS_CENTERIMAGE)) l->resize(link.bitmap->image.size());
            }
        } else if (type != SS_ICON) {
            // QLabel treats "&" as a mnemonic only when it has a buddy, so without one the marks
            // are stripped first, unless SS_NOPREFIX wants them shown as they are.
            if (l->buddy() || (link.style & SS_NOPREFIX)) l->setText(q);
            else l->setText(StripMnemonics(q));
        }
    }

    bool IsOwnerDrawn(const WndLink& link) const override { return (link.style & SS_TYPEMASK) == SS_OWNERDRAW; }

    UINT ClickNotification(const WndLink& link, bool doubleClick) const override
    {
        // Without SS_NOTIFY the answer is 0 for both kinds of click.
        if (!(link.style & SS_NOTIFY)) return 0;
        return doubleClick ? STN_DBLCLK : STN_CLICKED;
    }

    // Refuses a buddy when the text has no "&" or SS_NOPREFIX makes it an ordinary character. The
    // test reads link.text because the label's own text may already be stripped.
    bool TakeBuddy(WndLink& link, QWidget* buddy) const override
    {
        auto* l = qobject_cast<QLabel*>(link.widget);
        if (!l || (link.style & SS_NOPREFIX) || link.text.Find('&') < 0) return false;
        l->setBuddy(buddy);
        // With a buddy the label shows its mnemonic underlined instead of the bare "&".
        l->setText(Q(link.text));
        return true;
    }
};

} // namespace

// Registers under the class name that CStatic::Create passes.
DV_REGISTER_WND_CLASS(WC_STATIC, StaticClass);

} // namespace dv::detail
