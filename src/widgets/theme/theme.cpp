#include "widgets/theme/theme.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/theme/card_shadow.h"
#include "widgets/theme/plain_label.h"
#include "widgets/theme/popup_corners.h"
#include "widgets/theme/text_sizes.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QProxyStyle>
#include <QFrame>
#include <QIconEngine>
#include <QListView>
#include <QScrollArea>
#include <QStyleFactory>
#include <QTextDocument>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <future>
#include <memory>

namespace {

QString rgba(const QColor &c) { return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha()); }

// A standard icon of the toolkit's dialog buttons ("Salvar", "Cancelar",
// "OK") with room beside it: the style draws a button's icon 4 px from its
// text, which leaves a picture that fills its square glued to the text (the
// application's own icons are glyphs with room of their own). Its pictures
// are as high as asked and `kRoom` wider, transparent on the text's side.
class RoomyIconEngine : public QIconEngine {
public:
    static constexpr int kRoom = 4;

    explicit RoomyIconEngine(QIcon icon) : m_icon(std::move(icon)) {}
    QIconEngine *clone() const override { return new RoomyIconEngine(m_icon); }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        m_icon.paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_icon.actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        const QPixmap picture = m_icon.pixmap(size / scale, scale, mode, state);
        if (picture.isNull())
            return picture;
        const int room = int(std::lround(kRoom * picture.devicePixelRatio()));
        QPixmap roomy(picture.width() + room, picture.height());
        roomy.fill(Qt::transparent);
        {
            QPainter painter(&roomy);
            const bool leftToRight = QGuiApplication::layoutDirection() == Qt::LeftToRight;
            painter.drawPixmap(leftToRight ? 0 : room, 0, picture);
        }
        roomy.setDevicePixelRatio(picture.devicePixelRatio());
        return roomy;
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return m_icon.availableSizes(mode, state);
    }
    QString key() const override { return QStringLiteral("RoomyIconEngine"); }

private:
    QIcon m_icon;
};

bool isDialogButtonIcon(QStyle::StandardPixmap icon)
{
    switch (icon) {
    case QStyle::SP_DialogOkButton:
    case QStyle::SP_DialogCancelButton:
    case QStyle::SP_DialogHelpButton:
    case QStyle::SP_DialogOpenButton:
    case QStyle::SP_DialogSaveButton:
    case QStyle::SP_DialogCloseButton:
    case QStyle::SP_DialogApplyButton:
    case QStyle::SP_DialogResetButton:
    case QStyle::SP_DialogDiscardButton:
    case QStyle::SP_DialogYesButton:
    case QStyle::SP_DialogNoButton:
    case QStyle::SP_DialogAbortButton:
    case QStyle::SP_DialogRetryButton:
    case QStyle::SP_DialogIgnoreButton:
    case QStyle::SP_DialogSaveAllButton:
    case QStyle::SP_DialogYesToAllButton:
    case QStyle::SP_DialogNoToAllButton:
        return true;
    default:
        return false;
    }
}

// The application's style without a focus box of its own (the dotted
// rectangle, Fusion's faint box on a tool button): the focus ring is the one
// mark. Wrapping the style is the only way to reach the box the style draws
// for itself inside a control, which the style sheet's "outline" does not.
// It also gives a calendar's month arrows the theme's chevrons, white on the
// date picker's dark header (the toolkit's own arrows are green pictures),
// and the dialog buttons' standard icons room beside their texts.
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
        if (isDialogButtonIcon(icon)) {
            const QIcon standard = QProxyStyle::standardIcon(icon, option, widget);
            return standard.isNull() ? standard : QIcon(new RoomyIconEngine(standard));
        }
        return QProxyStyle::standardIcon(icon, option, widget);
    }
};

} // namespace

namespace Theme {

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
    // A field's suggestion list (PopupCorners marks it) looks the same.
    for (const char *list : {"QComboBox QAbstractItemView", "QAbstractItemView[suggestionList=\"true\"]"})
        css += QStringLiteral(
                   "%2 { background-color: white; border: 1px solid #E6E6E6;"
                   " border-radius: 8px; outline: none; padding: 6px 0px; color: %1;"
                   " selection-background-color: #F2F2F2; selection-color: %1; }"
                   "%2::item { padding: 8px 12px; border: none; color: %1; }"
                   "%2::item:selected, %2::item:hover { background-color: #F2F2F2; color: %1; }"
                   "%2::item:disabled { color: rgba(0,0,0,97); }")
                   .arg(rgba(textPrimary), QLatin1String(list));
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
    app.setFont(TextSizes::appFont());
    app.setStyleSheet(styleSheet());
    TextSizes::install();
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
