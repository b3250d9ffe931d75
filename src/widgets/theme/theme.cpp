#include "widgets/theme/theme.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/theme/card_shadow.h"
#include "widgets/theme/plain_label.h"
#include "widgets/theme/popup_corners.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QStyle>
#include <QFontDatabase>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPointer>
#include <QPushButton>
#include <QFrame>
#include <QListView>
#include <QScrollArea>
#include <QStyleFactory>
#include <QTextDocument>
#include <QTextBrowser>
#include <QThreadPool>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <future>
#include <memory>
#include <optional>

namespace {

const char *const kTextPx = "varenaTextPx";
const char *const kTextWeight = "varenaTextWeight";
const char *const kKindPx = "varenaKindPx";
const char *const kFollowsApp = "varenaFollowsAppFont";
// Where the style sheet keeps the font it puts back (Qt's own property).
const char *const kStyleSheetFont = "_q_styleSheetWidgetFont";
// A push button's icon as its code gave it, and the one the theme drew in
// its text colour instead (see fitIconToFill).
const char *const kOwnIcon = "varenaOwnIcon";
const char *const kFittedIconKey = "varenaFittedIconKey";
constexpr qreal kAppPx = 14;   // the application font, at full size

qreal &currentFactor()
{
    static qreal factor = 1.0;
    return factor;
}

QString rgba(const QColor &c) { return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha()); }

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

// WCAG's relative luminance and the contrast of two colours (1 to 21).
qreal luminance(const QColor &color)
{
    const auto channel = [](qreal c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

qreal contrast(const QColor &a, const QColor &b)
{
    const qreal la = luminance(a);
    const qreal lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The one colour an icon is drawn in (a glyph: one colour, its edges
// shaded by opacity), or none for a picture of several colours.
std::optional<QColor> iconColour(const QIcon &icon, QSize size)
{
    const QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    qreal red = 0, green = 0, blue = 0, weight = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() < 128)
                continue;
            red += pixel.redF();
            green += pixel.greenF();
            blue += pixel.blueF();
            ++weight;
        }
    }
    if (weight == 0)
        return std::nullopt;
    const QColor average = QColor::fromRgbF(float(red / weight), float(green / weight), float(blue / weight));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() >= 128
                && std::abs(pixel.red() - average.red()) + std::abs(pixel.green() - average.green())
                           + std::abs(pixel.blue() - average.blue()) > 48)
                return std::nullopt;
        }
    }
    return average;
}

// A one-colour icon (a glyph) on a filled push button that would hardly
// show on the fill (a contrast under 3:1, the least for a picture that says
// something) is drawn in the button's text colour, as its text is: a dark
// paper clip on the red button becomes white. Icons of several colours, and
// buttons without a fill of their own, keep theirs.
void fitIconToFill(QPushButton *button)
{
    QIcon own = button->icon();
    if (button->property(kFittedIconKey).toLongLong() == own.cacheKey() && !own.isNull())
        own = button->property(kOwnIcon).value<QIcon>();
    if (own.isNull())
        return;
    const QPalette palette = button->palette();
    const QColor fill = palette.color(QPalette::Button);
    const QColor text = palette.color(QPalette::ButtonText);
    const QSize size = button->iconSize();
    const std::optional<QColor> colour = fill.alpha() >= 200 ? iconColour(own, size) : std::nullopt;
    QIcon shown = own;
    if (colour && contrast(*colour, fill) < 3.0 && contrast(text, fill) >= 3.0) {
        shown = QIcon();
        for (const qreal ratio : {1.0, 2.0}) {
            QPixmap pixmap = own.pixmap(size, ratio);
            QPainter painter(&pixmap);
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(QRect(QPoint(), pixmap.size()), text);
            painter.end();
            shown.addPixmap(pixmap);
        }
    }
    button->setProperty(kOwnIcon, QVariant::fromValue(own));
    button->setProperty(kFittedIconKey, shown.cacheKey());
    if (shown.cacheKey() != button->icon().cacheKey())
        button->setIcon(shown);
}

// Sizes every button, field, menu and tool tip by its kind when it is first
// polished, and fits a push button's icon to its fill when it shows
// (fitIconToFill). The style sheet carries no text size: a size in it would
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
                fitIconToFill(button);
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

// The application's style without a focus box of its own (the dotted
// rectangle, Fusion's faint box on a tool button): the focus ring is the one
// mark. Wrapping the style is the only way to reach the box the style draws
// for itself inside a control, which the style sheet's "outline" does not.
// It also gives a calendar's month arrows the theme's chevrons, white on the
// date picker's dark header (the toolkit's own arrows are green pictures).
class ThemeStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element == PE_FrameFocusRect)
            return;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const override
    {
        if ((icon == SP_ArrowLeft || icon == SP_ArrowRight) && qobject_cast<const QCalendarWidget *>(widget))
            return IconFont::icon(icon == SP_ArrowLeft ? Glyphs::chevronLeft : Glyphs::chevronRight, Qt::white, 24);
        return QProxyStyle::standardIcon(icon, option, widget);
    }
};

QPointer<KindSizes> &kindSizes()
{
    static QPointer<KindSizes> instance;
    return instance;
}

} // namespace

namespace Theme {

qreal factorForWidth(int width) { return width < 1400 ? 0.92 : 1.0; }

qreal textFactor() { return currentFactor(); }

int scaled(qreal px) { return scaledWith(px, currentFactor()); }

Notifier *notifier()
{
    static Notifier *instance = new Notifier;
    return instance;
}

QString fontFamily()
{
    static const QString family = [] {
        const QStringList families = QFontDatabase::families();
        return families.contains(QStringLiteral("Poppins")) ? QStringLiteral("Poppins")
                                                            : QApplication::font().family();
    }();
    return family;
}

QFont font(qreal px, int weight)
{
    QFont f(fontFamily());
    f.setPixelSize(scaled(px));
    f.setWeight(QFont::Weight(weight));
    return f;
}

QPalette palette()
{
    QPalette p;
    const QColor white(Qt::white);
    p.setColor(QPalette::Window, white);
    p.setColor(QPalette::WindowText, textPrimary);
    p.setColor(QPalette::Base, white);
    p.setColor(QPalette::AlternateBase, fieldFill);
    p.setColor(QPalette::Text, textPrimary);
    p.setColor(QPalette::Button, fieldFill);
    p.setColor(QPalette::ButtonText, textPrimary);
    p.setColor(QPalette::Highlight, brandRed);
    p.setColor(QPalette::HighlightedText, white);
    p.setColor(QPalette::PlaceholderText, grey);
    p.setColor(QPalette::ToolTipBase, QColor(0x61, 0x61, 0x61));
    p.setColor(QPalette::ToolTipText, white);
    p.setColor(QPalette::Link, brandRed);
    p.setColor(QPalette::BrightText, white);
    const QColor disabled(0, 0, 0, 97);   // black at 38 %
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    return p;
}

QString styleSheet()
{
    const QString red = brandRed.name();
    QString css;
    // Raised buttons: brand red, white text 16/600, radius 8, 20 × 12 inner
    // spacing. The text sizes of buttons, fields, menus and tool tips are
    // given as fonts (KindSizes above), not here.
    css += QStringLiteral(
               "QPushButton { background-color: %1; color: white; border: none; border-radius: 8px;"
               " padding: 12px 20px; font-weight: 600; }"
               "QPushButton:hover { background-color: #CC0511; }"
               "QPushButton:pressed { background-color: #B00410; }"
               "QPushButton:disabled { background-color: #F08C92; color: white; }"
               "QPushButton:focus { outline: none; }")
               .arg(red);
    css += QStringLiteral(
               "QPushButton[variant=\"text\"] { background-color: transparent; color: %1; padding: 6px 8px;"
               " font-weight: 500; }"
               "QPushButton[variant=\"text\"]:hover { background-color: rgba(227,6,19,20); }"
               "QPushButton[variant=\"text\"]:pressed { background-color: rgba(227,6,19,40); }"
               "QPushButton[variant=\"text\"]:disabled { background-color: transparent; color: rgba(0,0,0,97); }"
               "QPushButton[variant=\"text\"][emphasis=\"bold\"] { font-weight: 700; }"
               "QPushButton[variant=\"outlined\"] { background-color: transparent; color: %1;"
               " border: 1px solid %1; }"
               "QPushButton[variant=\"outlined\"]:hover { background-color: rgba(227,6,19,20); }")
               .arg(red);
    // Text fields: filled light grey, radius 8, no visible border until focused.
    css += QStringLiteral(
               "QLineEdit, QTextEdit, QPlainTextEdit, QSpinBox, QDoubleSpinBox, QDateEdit, QTimeEdit, QComboBox {"
               " background-color: #F5F5F5; border: 1px solid transparent; border-radius: 8px;"
               " padding: 12px 16px; color: %1; selection-background-color: rgba(227,6,19,90);"
               " selection-color: black; }"
               "QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus,"
               " QDateEdit:focus, QTimeEdit:focus, QComboBox:focus { border: 2px solid %2; padding: 11px 15px; }"
               "QLineEdit[focusControl=\"true\"]:focus { border: 1px solid transparent; padding: 12px 16px; }"
               "QLineEdit[bare=\"true\"], QLineEdit[bare=\"true\"]:focus { background-color: transparent; border: none;"
               " padding: 0px; }"
               "QLineEdit[bare=\"true\"][readOnly=\"true\"] { color: rgba(0,0,0,138); }"
               // A read-only text box shows its text and never looks like it
               // takes input: no red frame when it has the focus (a
               // TextField draws its own).
               "QTextEdit[readOnly=\"true\"]:focus, QPlainTextEdit[readOnly=\"true\"]:focus {"
               " border: 1px solid transparent; padding: 12px 16px; }"
               // A drop-down with a validator text under it (ChoiceField) is
               // outlined in the error colour, as an invalid TextField is, and
               // so is the label in its empty box.
               "QComboBox[invalid=\"true\"] { border-color: %3; }"
               "QComboBox[invalid=\"true\"][unchosen=\"true\"] { color: %3; }")
               .arg(rgba(textPrimary), red, rgba(errorText));
    // The flat field look leaves no native arrows: drop-downs and spin boxes
    // get drawn ones at their end, with the text kept clear of them (a
    // drop-down's text area already ends where its arrow begins, so its
    // padding at the end is small: more would keep that room twice). A
    // drop-down opens its list below the field (above it where below has no
    // room), as tall as its entries up to ten and then scrolling: the
    // menu-like list that opens over the field measured itself without the
    // scroll arrows it then showed, cutting entries (WholeRows keeps the
    // list inside its window, in whole entries).
    css += QStringLiteral(
        "QComboBox { padding-right: 4px; combobox-popup: 0; }"
        "QComboBox:focus { padding-right: 3px; }"
        "QComboBox::drop-down { subcontrol-origin: border; subcontrol-position: center right; width: 36px;"
        " border: none; background: transparent; }"
        "QComboBox::down-arrow { image: url(:/assets/icons/arrow_down.svg); width: 24px; height: 24px; }"
        "QComboBox::down-arrow:disabled { image: url(:/assets/icons/arrow_down_disabled.svg); }"
        "QAbstractSpinBox { padding-right: 32px; }"
        "QAbstractSpinBox:focus { padding-right: 31px; }"
        "QAbstractSpinBox::up-button, QAbstractSpinBox::down-button { subcontrol-origin: border; width: 28px;"
        " border: none; background: transparent; }"
        "QAbstractSpinBox::up-button { subcontrol-position: top right; margin-top: 4px; }"
        "QAbstractSpinBox::down-button { subcontrol-position: bottom right; margin-bottom: 4px; }"
        "QAbstractSpinBox::up-arrow { image: url(:/assets/icons/arrow_up.svg); width: 20px; height: 20px; }"
        "QAbstractSpinBox::down-arrow { image: url(:/assets/icons/arrow_down.svg); width: 20px; height: 20px; }"
        "QAbstractSpinBox::up-arrow:disabled, QAbstractSpinBox::up-arrow:off"
        " { image: url(:/assets/icons/arrow_up_disabled.svg); }"
        "QAbstractSpinBox::down-arrow:disabled, QAbstractSpinBox::down-arrow:off"
        " { image: url(:/assets/icons/arrow_down_disabled.svg); }");
    // Compact fields for tool rows (a page number without step buttons, a zoom
    // choice): dynamic property compact = true.
    css += QStringLiteral(
        "QSpinBox[compact=\"true\"], QComboBox[compact=\"true\"] { padding: 4px 8px; border-radius: 6px; }"
        "QSpinBox[compact=\"true\"]:focus, QComboBox[compact=\"true\"]:focus { padding: 3px 7px; }"
        "QComboBox[compact=\"true\"] { padding-right: 4px; }"
        "QComboBox[compact=\"true\"]:focus { padding-right: 3px; }"
        "QComboBox[compact=\"true\"]::drop-down { width: 28px; }");
    // Popup menus: white, radius 8, text 14 at 87 %.
    css += QStringLiteral(
               "QMenu { background-color: white; border: 1px solid #E6E6E6; border-radius: 8px; padding: 6px 0px;"
               " color: %1; }"
               "QMenu::item { padding: 10px 24px; background-color: transparent; }"
               "QMenu::item:selected { background-color: #F2F2F2; }"
               "QMenu::item:disabled { color: rgba(0,0,0,97); }"
               "QMenu::separator { height: 1px; background-color: #E0E0E0; margin: 8px 0px; }"
               "QToolTip { color: white; background-color: #616161; border: none; padding: 4px 8px; }")
               .arg(rgba(textPrimary));
    // Every drop-down's open list has the menus' look: white inside a light
    // line with corners of 8 (PopupCorners cuts the window to them), 6 px
    // above the first entry and below the last, the entry under the pointer
    // or the keyboard on light grey with the text unchanged.
    css += QStringLiteral(
               "QComboBox QAbstractItemView { background-color: white; border: 1px solid #E6E6E6;"
               " border-radius: 8px; outline: none; padding: 6px 0px; color: %1;"
               " selection-background-color: #F2F2F2; selection-color: %1; }"
               "QComboBox QAbstractItemView::item { padding: 8px 12px; border: none; color: %1; }"
               "QComboBox QAbstractItemView::item:selected, QComboBox QAbstractItemView::item:hover"
               " { background-color: #F2F2F2; color: %1; }"
               "QComboBox QAbstractItemView::item:disabled { color: rgba(0,0,0,97); }")
               .arg(rgba(textPrimary));
    // A button that opens its menu at once (the "more" dots) is its icon
    // alone, with no arrow drawn beside it.
    css += QStringLiteral("QToolButton[popupMode=\"2\"]::menu-indicator { image: none; width: 0px; }");
    // Cards: 0xF7F7F7, radius 12 (the shadow is added in code).
    css += QStringLiteral("QFrame[card=\"true\"] { background-color: #F7F7F7; border-radius: 12px; }");
    // Date picker: white, header 0x3D3D3D with white text, days at 87 %.
    css += QStringLiteral(
               "QCalendarWidget QWidget#qt_calendar_navigationbar { background-color: #3D3D3D; }"
               "QCalendarWidget QToolButton { color: white; background-color: transparent; }"
               "QCalendarWidget QAbstractItemView { background-color: white; color: %1;"
               " selection-background-color: %2; selection-color: white; }")
               .arg(rgba(textPrimary), red);
    css += QStringLiteral("QScrollArea { background: transparent; border: none; }"
                          "QCheckBox { spacing: 8px; }");
    // Scroll bars: a grey handle that stands out on any background, darker
    // under the pointer and while dragged; no arrow buttons.
    css += QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 12px; margin: 0px; }"
        "QScrollBar:horizontal { background: transparent; height: 12px; margin: 0px; }"
        "QScrollBar::handle { background: rgba(0,0,0,89); border-radius: 4px; margin: 2px; }"
        "QScrollBar::handle:vertical { min-height: 32px; }"
        "QScrollBar::handle:horizontal { min-width: 32px; }"
        "QScrollBar::handle:hover { background: rgba(0,0,0,128); }"
        "QScrollBar::handle:pressed { background: rgba(0,0,0,160); }"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none; background: none; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: none; }");
    return css;
}

void apply(QApplication &app)
{
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        app.setStyle(new ThemeStyle(fusion));
    app.setPalette(palette());
    app.setFont(scaledFont(kAppPx, QFont::Normal));
    app.setStyleSheet(styleSheet());
    if (!kindSizes()) {
        kindSizes() = new KindSizes(&app);
        app.installEventFilter(kindSizes());
    }
    PopupCorners::install();
}

void paintFocusRing(QPainter &painter, const QRectF &outer, qreal radius)
{
    constexpr qreal red = 2;
    constexpr qreal white = 1;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const auto band = [&](qreal from, qreal width, const QColor &color) {
        const qreal middle = from + width / 2;
        const QRectF line = outer.adjusted(middle, middle, -middle, -middle);
        if (line.width() <= 0 || line.height() <= 0)
            return;
        const qreal r = std::clamp(radius - middle, 0.0, std::min(line.width(), line.height()) / 2);
        painter.setPen(QPen(color, width));
        painter.drawRoundedRect(line, r, r);
    };
    band(0, red, brandRed);
    band(red, white, Qt::white);
    painter.restore();
}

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
        app->setFont(scaledFont(kAppPx, QFont::Normal));
        KindSizes *sizes = kindSizes();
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

namespace {

// The style sheet's rules for an invalid drop-down follow its properties
// once it is polished again.
void restyleInvalid(QComboBox *box)
{
    box->setProperty("unchosen", box->currentIndex() < 0);
    box->style()->unpolish(box);
    box->style()->polish(box);
    box->update();
}

} // namespace

void setInvalid(QComboBox *box, bool invalid)
{
    if (!box->property("invalidFollowed").toBool()) {
        box->setProperty("invalidFollowed", true);
        // The label in the box takes the error colour, a choice does not.
        QObject::connect(box, &QComboBox::currentIndexChanged, box, [box] {
            if (box->property("invalid").toBool())
                restyleInvalid(box);
        });
    }
    if (box->property("invalid").toBool() == invalid)
        return;
    box->setProperty("invalid", invalid);
    restyleInvalid(box);
}

QLabel *plainLabel(const QString &text, QWidget *parent) { return new PlainLabel(text, parent); }

QLabel *label(const QString &text, qreal px, int weight, const QColor &color, QWidget *parent)
{
    QLabel *l = plainLabel(text, parent);
    setTextStyle(l, px, weight);
    setTextColor(l, color);
    return l;
}

QString plainToolTip(const QString &text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

QString plainWindowTitle(const QString &text)
{
    QString title = text;
    return title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

QString cssColor(const QColor &color) { return rgba(color); }

void addShadow(QWidget *widget, qreal blur, const QColor &color, QPointF offset, int radius)
{
    CardShadow::attach(widget, blur, color, radius, offset);
}

void makeTransparent(QScrollArea *area)
{
    area->setFrameShape(QFrame::NoFrame);
    area->viewport()->setAutoFillBackground(false);
    if (QWidget *content = area->widget())
        content->setAutoFillBackground(false);
}

QFrame *whiteCard(const QString &objectName, int radius)
{
    auto *card = new QFrame;
    card->setObjectName(objectName);
    card->setStyleSheet(QStringLiteral("#%1 { background: white; border-radius: %2px; }").arg(objectName).arg(radius));
    return card;
}

void makeCardList(QListView *view)
{
    view->setFrameShape(QFrame::NoFrame);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    view->viewport()->setAutoFillBackground(false);
}

QScrollArea *scroller(QWidget *content)
{
    auto *area = new QScrollArea;
    area->setWidget(content);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    makeTransparent(area);
    return area;
}

namespace {

// The logo's file is a 512 px, 16-bit PNG: reading it takes the GUI thread
// some 10 ms, most of the login screen's making.
QImage readLogo() { return QImage(QStringLiteral(":/assets/images/logo1.png")); }

std::shared_future<QImage> &logoRead()
{
    static std::shared_future<QImage> read;
    return read;
}

} // namespace

void preloadLogo()
{
    // Once: logo() lets go of the read picture once it has its own.
    static bool started = false;
    if (started)
        return;
    started = true;
    std::shared_future<QImage> &read = logoRead();
    auto task = std::make_shared<std::packaged_task<QImage()>>(readLogo);
    read = task->get_future().share();
    QThreadPool::globalInstance()->start([task] { (*task)(); });
}

QPixmap logo()
{
    static const QPixmap pixmap = [] {
        QImage image;
        if (logoRead().valid()) {
            image = logoRead().get();
            // The pixmap is a converted copy: the 16-bit picture (2 MiB)
            // is not kept beside it.
            logoRead() = {};
        } else {
            image = readLogo();
        }
        if (!image.isNull())
            return QPixmap::fromImage(image);
        // Stand-in: the brand's red disc with a white "V".
        QPixmap drawn(300, 300);
        drawn.fill(Qt::transparent);
        QPainter p(&drawn);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(brandRed);
        p.drawEllipse(QRectF(10, 10, 280, 280));
        QFont font(fontFamily());
        font.setPixelSize(170);
        font.setWeight(QFont::Bold);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(drawn.rect(), Qt::AlignCenter, QStringLiteral("V"));
        return drawn;
    }();
    return pixmap;
}

} // namespace Theme
