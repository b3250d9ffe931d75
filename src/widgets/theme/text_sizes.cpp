#include "widgets/theme/text_sizes.h"

#include "widgets/behaviour/app_filter.h"
#include "widgets/theme/icon_fill.h"
#include "widgets/theme/theme.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolButton>

#include <cmath>

namespace {

const char *const kTextPx = "varenaTextPx";
const char *const kTextWeight = "varenaTextWeight";
const char *const kKindPx = "varenaKindPx";
const char *const kFollowsApp = "varenaFollowsAppFont";
// Where the style sheet keeps the font it puts back (Qt's own property).
const char *const kStyleSheetFont = "_q_styleSheetWidgetFont";
constexpr qreal kAppPx = 14;   // the application font, at full size

qreal &currentFactor()
{
    static qreal factor = 1.0;
    return factor;
}

QFont scaledFont(qreal px, int weight)
{
    QFont font(Theme::fontFamily());
    font.setPixelSize(Theme::scaled(px));
    font.setWeight(QFont::Weight(weight));
    return font;
}

int scaledWith(qreal px, qreal factor) { return int(std::lround(px * factor)); }

// The size a widget's kind takes, at full size: buttons, fields, menus, tool
// tips and the date picker's header (0 for any other widget). A size of its
// kind wins over one the code gave the widget.
qreal kindTextPx(const QWidget *widget)
{
    if (qobject_cast<const QPushButton *>(widget)) {
        const QString variant = widget->property("variant").toString();
        return variant == QLatin1String("text") || variant == QLatin1String("outlined") ? 14 : 16;
    }
    // A text browser only shows a text, at the size it is given.
    if (qobject_cast<const QLineEdit *>(widget)
        || (qobject_cast<const QTextEdit *>(widget) && !qobject_cast<const QTextBrowser *>(widget))
        || qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget)
        || qobject_cast<const QComboBox *>(widget))
        return 16;
    if (qobject_cast<const QMenu *>(widget))
        return 14;
    if (widget->inherits("QTipLabel"))
        return 12;
    if (qobject_cast<const QToolButton *>(widget)) {
        for (const QWidget *w = widget->parentWidget(); w; w = w->parentWidget()) {
            if (qobject_cast<const QCalendarWidget *>(w))
                return 14;
        }
    }
    return 0;
}

// Gives `widget` its font for good. The style sheet puts back, whenever it
// polishes a widget again (a property it styles changed, a style sheet set
// on it), the font the widget had when first polished: it keeps that font in
// this property, as Qt itself does for a widget under a style sheet of its
// own, so a size changed since is the one put back.
void keepFont(QWidget *widget, const QFont &font)
{
    widget->setFont(font);
    if (widget->property(kStyleSheetFont).isValid())
        widget->setProperty(kStyleSheetFont, QVariant::fromValue(font));
}

// `widget`'s own font at `px` (at full size) times the factor, kept.
void keepSize(QWidget *widget, qreal px)
{
    QFont font = widget->font();
    font.setPixelSize(Theme::scaled(px));
    keepFont(widget, font);
}

void applyTextColor(QWidget *widget, const QColor &color)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::ButtonText, color);
    // The style sheet keeps the palette a widget had when it last polished
    // it and puts that palette back whenever it polishes the widget again.
    // It also polishes widgets not yet shown, when a style sheet is set on
    // one of their parents: a colour given after that (an unset time's grey
    // given as a form is built) would go at the widget's first showing. Such
    // a widget (the style sheet keeps its font then too) is let go and
    // polished again around the change, so the new colour is the one kept.
    const bool kept = widget->property(kStyleSheetFont).isValid();
    if (kept)
        widget->style()->unpolish(widget);
    widget->setPalette(p);
    if (kept)
        widget->style()->polish(widget);
}

// Gives `w` the sizes of the current factor; its fonts were made for the
// factor `before`.
void refit(QWidget *w, qreal before)
{
    if (const QVariant kindPx = w->property(kKindPx); kindPx.isValid()) {
        // A widget of a sized kind; a size its own style sheet gives it
        // stays.
        if (w->font().pixelSize() == scaledWith(kindPx.toReal(), before))
            keepSize(w, kindPx.toReal());
    } else if (const QVariant px = w->property(kTextPx); px.isValid()) {
        // Only the size follows the factor: an italic or underlined text
        // stays so.
        QFont font = w->font();
        font.setPixelSize(Theme::scaled(px.toReal()));
        font.setWeight(QFont::Weight(w->property(kTextWeight).toInt()));
        keepFont(w, font);
    } else if (!w->isWindow() && (!w->testAttribute(Qt::WA_SetFont) || w->property(kFollowsApp).toBool())
               && w->font().pixelSize() == scaledWith(kAppPx, before)) {
        // The application font, which a widget inside a window under the
        // style sheet does not follow by itself.
        w->setProperty(kFollowsApp, true);
        keepSize(w, kAppPx);
    }
}

// Sizes every button, field, menu and tool tip by its kind when it is first
// polished, and fits a push button's icon to its fill when it shows
// (IconFill::fit). The style sheet carries no text size: a size in it would
// make every change of the text factor a new style sheet, and Qt polishes every
// widget again for that (a second or more with a few hundred widgets alive),
// where fonts change in a few milliseconds.
//
// A widget hidden while the factor changes (a section not open, a closed
// dialog kept for later) gets its sizes when it is next shown or painted
// (a hidden prototype a list draws its rows with), so a change costs only
// what is on screen; popups, which measure themselves before they show,
// get theirs at once.
class KindSizes : public QObject {
public:
    using QObject::QObject;

    // Forgets the widgets gone since the last change.
    void prune()
    {
        m_deferred.removeIf([](const auto &entry) { return entry.value().widget.isNull(); });
    }

    // `widget`'s fonts are still for the factor `before`.
    void defer(QWidget *widget, qreal before)
    {
        auto it = m_deferred.find(widget);
        if (it == m_deferred.end() || it->widget != widget)
            m_deferred.insert(widget, Deferred{widget, before});
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        // Polished by then (the style sheet's colours are in its palette),
        // not drawn yet.
        if (type == QEvent::Show) {
            if (auto *button = qobject_cast<QPushButton *>(watched))
                IconFill::fit(button);
        }
        if ((type == QEvent::Show || type == QEvent::Paint) && !m_deferred.isEmpty()) {
            if (auto it = m_deferred.find(watched); it != m_deferred.end()) {
                const Deferred deferred = *it;
                m_deferred.erase(it);
                // A widget made at the same address after the other's end
                // finds it gone.
                if (deferred.widget == watched)
                    refit(deferred.widget, deferred.before);
            }
        } else if (type == QEvent::Polish && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (const qreal px = kindTextPx(widget); px > 0) {
                widget->setProperty(kKindPx, px);
                keepSize(widget, px);
            }
        }
        return false;
    }

private:
    struct Deferred {
        QPointer<QWidget> widget;
        qreal before = 1.0;
    };
    QHash<const QObject *, Deferred> m_deferred;
};

} // namespace

namespace TextSizes {

void install() { AppFilter::install<KindSizes>(); }

QFont appFont() { return scaledFont(kAppPx, QFont::Normal); }

} // namespace TextSizes

namespace Theme {

qreal factorForWidth(int width) { return width < 1400 ? 0.92 : 1.0; }

qreal textFactor() { return currentFactor(); }

int scaled(qreal px) { return scaledWith(px, currentFactor()); }

void setTextFactor(qreal factor)
{
    if (qFuzzyCompare(factor, currentFactor()))
        return;
    const qreal before = currentFactor();
    currentFactor() = factor;
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        // The windows take the new application font themselves; the widgets
        // in them are given theirs, one font each, without polishing
        // anything again: those on screen at once, the hidden ones (the
        // sections not open, a closed dialog kept for later) when shown.
        app->setFont(TextSizes::appFont());
        KindSizes *sizes = AppFilter::find<KindSizes>();
        if (sizes)
            sizes->prune();
        for (QWidget *w : QApplication::allWidgets()) {
            // A popup (a menu, a drop-down's list) measures itself before
            // it shows: given its sizes now, hidden or not.
            if (w->isVisible() || !sizes || w->window()->windowType() == Qt::Popup)
                refit(w, before);
            else
                sizes->defer(w, before);
        }
    }
    Q_EMIT notifier()->textFactorChanged(factor);
}

void setTextStyle(QWidget *widget, qreal px, int weight)
{
    widget->setProperty(kTextPx, px);
    widget->setProperty(kTextWeight, weight);
    QFont font = scaledFont(px, weight);
    if (const QVariant kindPx = widget->property(kKindPx); kindPx.isValid())
        font.setPixelSize(scaled(kindPx.toReal()));
    keepFont(widget, font);
}

void setTextColor(QWidget *widget, const QColor &color) { applyTextColor(widget, color); }

} // namespace Theme
