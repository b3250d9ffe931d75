#include "widgets/theme/theme.h"

#include "widgets/theme/card_shadow.h"
#include "widgets/theme/wheel_guard.h"
#include "widgets/theme/whole_rows.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStyleFactory>
#include <QTextDocument>

#include <cmath>

namespace {

const char *const kTextPx = "varenaTextPx";
const char *const kTextWeight = "varenaTextWeight";
const char *const kTextColor = "varenaTextColor";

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

void applyTextColor(QWidget *widget, const QColor &color)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::ButtonText, color);
    widget->setPalette(p);
}

} // namespace

namespace Theme {

qreal factorForWidth(int width) { return width < 1400 ? 0.92 : 1.0; }

qreal textFactor() { return currentFactor(); }

int scaled(qreal px) { return int(std::lround(px * currentFactor())); }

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

QString styleSheet(qreal factor)
{
    auto px = [factor](qreal size) { return QString::number(std::lround(size * factor)) + QStringLiteral("px"); };
    const QString red = brandRed.name();
    QString css;
    // Raised buttons: brand red, white text 16/600, radius 8, 20 × 12 inner spacing.
    css += QStringLiteral(
               "QPushButton { background-color: %1; color: white; border: none; border-radius: 8px;"
               " padding: 12px 20px; font-size: %2; font-weight: 600; }"
               "QPushButton:hover { background-color: #CC0511; }"
               "QPushButton:pressed { background-color: #B00410; }"
               "QPushButton:disabled { background-color: #F08C92; color: white; }"
               "QPushButton:focus { outline: none; }")
               .arg(red, px(16));
    css += QStringLiteral(
               "QPushButton[variant=\"text\"] { background-color: transparent; color: %1; padding: 6px 8px;"
               " font-size: %2; font-weight: 500; }"
               "QPushButton[variant=\"text\"]:hover { background-color: rgba(227,6,19,20); }"
               "QPushButton[variant=\"text\"]:pressed { background-color: rgba(227,6,19,40); }"
               "QPushButton[variant=\"text\"]:disabled { background-color: transparent; color: rgba(0,0,0,97); }"
               "QPushButton[variant=\"text\"][emphasis=\"bold\"] { font-weight: 700; }"
               "QPushButton[variant=\"outlined\"] { background-color: transparent; color: %1;"
               " border: 1px solid %1; font-size: %2; }"
               "QPushButton[variant=\"outlined\"]:hover { background-color: rgba(227,6,19,20); }")
               .arg(red, px(14));
    // Text fields: filled light grey, radius 8, no visible border until focused.
    css += QStringLiteral(
               "QLineEdit, QTextEdit, QPlainTextEdit, QSpinBox, QDoubleSpinBox, QDateEdit, QTimeEdit, QComboBox {"
               " background-color: #F5F5F5; border: 1px solid transparent; border-radius: 8px;"
               " padding: 12px 16px; font-size: %1; color: %2; selection-background-color: rgba(227,6,19,90);"
               " selection-color: black; }"
               "QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus,"
               " QDateEdit:focus, QTimeEdit:focus, QComboBox:focus { border: 2px solid %3; padding: 11px 15px; }"
               "QLineEdit[bare=\"true\"], QLineEdit[bare=\"true\"]:focus { background-color: transparent; border: none;"
               " padding: 0px; }"
               "QLineEdit[bare=\"true\"][readOnly=\"true\"] { color: rgba(0,0,0,138); }")
               .arg(px(16), rgba(textPrimary), red);
    // The flat field look leaves no native arrows: drop-downs and spin boxes
    // get drawn ones at their end, with the text kept clear of them (a
    // drop-down's text area already ends where its arrow begins, so its
    // padding at the end is small: more would keep that room twice). A
    // drop-down opens its list below the field (above it where below has no
    // room), as tall as its entries up to ten and then scrolling: the
    // menu-like list that opens over the field measured itself without the
    // scroll arrows it then showed, cutting entries (WholeRows handles the
    // screen's edge).
    css += QStringLiteral(
        "QComboBox { padding-right: 4px; combobox-popup: 0; }"
        "QComboBox QAbstractItemView::item { padding: 4px 12px; }"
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
               " font-size: %1; color: %2; }"
               "QMenu::item { padding: 10px 24px; background-color: transparent; }"
               "QMenu::item:selected { background-color: #F2F2F2; }"
               "QMenu::item:disabled { color: rgba(0,0,0,97); }"
               "QMenu::separator { height: 1px; background-color: #E0E0E0; margin: 8px 0px; }"
               "QToolTip { color: white; background-color: #616161; border: none; padding: 4px 8px; font-size: %3; }")
               .arg(px(14), rgba(textPrimary), px(12));
    // A button that opens its menu at once (the "more" dots) is its icon
    // alone, with no arrow drawn beside it.
    css += QStringLiteral("QToolButton[popupMode=\"2\"]::menu-indicator { image: none; width: 0px; }");
    // Cards: 0xF7F7F7, radius 12 (the shadow is added in code).
    css += QStringLiteral("QFrame[card=\"true\"] { background-color: #F7F7F7; border-radius: 12px; }");
    // Date picker: white, header 0x3D3D3D with white text, days at 87 %.
    css += QStringLiteral(
               "QCalendarWidget QWidget#qt_calendar_navigationbar { background-color: #3D3D3D; }"
               "QCalendarWidget QToolButton { color: white; background-color: transparent; font-size: %1; }"
               "QCalendarWidget QAbstractItemView { background-color: white; color: %2;"
               " selection-background-color: %3; selection-color: white; }")
               .arg(px(14), rgba(textPrimary), red);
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
        app.setStyle(fusion);
    app.setPalette(palette());
    app.setFont(scaledFont(14, QFont::Normal));
    app.setStyleSheet(styleSheet(currentFactor()));
    WheelGuard::install();
    WholeRows::install();
}

void setTextFactor(qreal factor)
{
    if (qFuzzyCompare(factor, currentFactor()))
        return;
    currentFactor() = factor;
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        app->setFont(scaledFont(14, QFont::Normal));
        app->setStyleSheet(styleSheet(factor));
        for (QWidget *w : QApplication::allWidgets()) {
            // The style sheet's new polish puts back the palette each widget
            // had when it was first polished: a text colour changed since
            // (a status turned green) is given again.
            if (const QVariant color = w->property(kTextColor); color.isValid())
                applyTextColor(w, color.value<QColor>());
            const QVariant px = w->property(kTextPx);
            if (!px.isValid())
                continue;
            // Only the size follows the factor: an italic or underlined
            // text stays so.
            QFont font = w->font();
            font.setPixelSize(scaled(px.toReal()));
            font.setWeight(QFont::Weight(w->property(kTextWeight).toInt()));
            w->setFont(font);
        }
    }
    Q_EMIT notifier()->textFactorChanged(factor);
}

void setTextStyle(QWidget *widget, qreal px, int weight)
{
    widget->setProperty(kTextPx, px);
    widget->setProperty(kTextWeight, weight);
    widget->setFont(scaledFont(px, weight));
}

void setTextColor(QWidget *widget, const QColor &color)
{
    widget->setProperty(kTextColor, color);
    applyTextColor(widget, color);
}

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(parent);
    // Before the text: a name or a message that looks like markup is shown as
    // typed, never rendered.
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    return l;
}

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

QPixmap logo()
{
    static const QPixmap pixmap = [] {
        QPixmap fromAssets(QStringLiteral(":/assets/images/logo1.png"));
        if (!fromAssets.isNull())
            return fromAssets;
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
