/*
 * Displays one detail item in one of three forms chosen by its type string: formatted text, a
 * picture with its title over it, or a file row with an icon. The constructor picks the builder
 * once, and the type is consulted again for the menu's colour, for positioning and for activation.
 * Pictures and files react to a left click or the keyboard through activate(), which resolves the
 * item's content to an address. Text and file items are arranged by layouts, while the layers of a
 * picture are placed by hand in resizeEvent().
 */
#include "widgets/procedures/detail_item_widget.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "platform/platform_services.h"
#include "platform/url_opener.h"
#include "utils/file_address.h"
#include "widgets/behaviour/tap_target.h"
#include "widgets/common/edit_delete_menu.h"
#include "widgets/common/full_screen_image_viewer.h"
#include "widgets/common/markdown_view.h"
#include "widgets/common/network_image_label.h"
#include "widgets/common/snack_bar.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The dark gradient under an image item's title.
class Shade : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The gradient runs from the bottom edge, black at alpha 178 (about 70%), to fully transparent
    // at the top, so the picture shows no hard edge where the shade begins.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QLinearGradient gradient(0, height(), 0, 0);
        gradient.setColorAt(0, QColor(0, 0, 0, 178));
        gradient.setColorAt(1, QColor(0, 0, 0, 0));
        p.fillRect(rect(), gradient);
    }
};

// White text with a thin dark rim, readable over any picture.
class HaloLabel : public QLabel {
public:
    // Plain text keeps a title that contains tags from being read as rich text, matching
    // paintEvent(), which draws the raw string.
    explicit HaloLabel(const QString &text) : QLabel(text) { setTextFormat(Qt::PlainText); }

protected:
    // Replaces QLabel's own painting. The text is drawn four times in translucent black, shifted
    // one pixel left, right, up and down, and then once in white on top; the order matters, as the
    // dark copies would otherwise cover the white.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setFont(font());
        const QRect area = contentsRect();
        const int flags = int(alignment()) | Qt::TextWordWrap;
        p.setPen(QColor(0, 0, 0, 150));
        for (const QPoint step : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)})
            p.drawText(area.translated(step), flags, text());
        p.setPen(Qt::white);
        p.drawText(area, flags, text());
    }
};

} // namespace

DetailItemWidget::DetailItemWidget(const DetailItem &item, Action onEdit, Action onDelete, QWidget *parent)
    : QFrame(parent), m_item(item), m_onEdit(std::move(onEdit)), m_onDelete(std::move(onDelete))
{
    // The style sheets set by the builders select #detailItem, so the name keeps their border and
    // background on this frame and off its child widgets.
    setObjectName(QStringLiteral("detailItem"));
    if (m_item.type == QStringLiteral("text"))
        buildText();
    else if (m_item.type == QStringLiteral("image"))
        buildImage();
    else
        buildFile();
    // A picture or a file opens by Enter or space as by a click.
    if (m_item.type != QStringLiteral("text"))
        TapTarget::attachKeys(this, [this] { activate(); });
}

// Makes the "more options" button, or returns null unless both actions were given. Callers keep
// the result in m_menu and have to allow for null.
QToolButton *DetailItemWidget::makeMenu(QWidget *parent)
{
    if (!m_onEdit || !m_onDelete)
        return nullptr;
    auto *button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("itemMenu"));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(QStringLiteral("Mais opções"));
    // On a picture the button sits in the top corner, above the dark shade, and is drawn white; on
    // the light backgrounds of the other two forms it is grey.
    const QColor color = m_item.type == QStringLiteral("image") ? QColor(Qt::white) : Theme::greyDark;
    button->setIcon(IconFont::icon(Glyphs::moreVert, color, 20));
    // The actions are read from the members when the button is clicked, so the menu opens with the
    // ones this widget holds.
    connect(button, &QToolButton::clicked, this, [this, button] {
        EditDeleteMenu::open(button, m_onEdit, m_onDelete, EditDeleteMenu::Look::RedDelete);
    });
    return button;
}

void DetailItemWidget::buildText()
{
    setStyleSheet(QStringLiteral("#detailItem { background: #FAFAFA; border-left: 4px solid rgba(227, 6, 19, 178);"
                                 " border-top-right-radius: 8px; border-bottom-right-radius: 8px; }"));
    auto *column = Layouts::column(this, {20, 16, 16, 16}, 0);
    m_menu = makeMenu(this);
    // The heading row is left out when it would be empty. With a menu but no title, the stretch
    // takes the title's place and keeps the button at the right edge.
    if (!m_item.title.isEmpty() || m_menu) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        if (!m_item.title.isEmpty()) {
            m_title = Theme::label(m_item.title, 18, QFont::Bold, Theme::darkGrey);
            m_title->setWordWrap(true);
            row->addWidget(m_title, 1);
        } else {
            row->addStretch(1);
        }
        if (m_menu)
            row->addWidget(m_menu, 0, Qt::AlignTop);
        column->addLayout(row);
        if (!m_item.title.isEmpty())
            column->addSpacing(12);
    }
    auto *body = new MarkdownView;
    body->setObjectName(QStringLiteral("itemContent"));
    // A path in the text names a file on the backend, as the file items do.
    body->setPathLinksOnBackend(true);
    body->setMarkdown(m_item.content);
    column->addWidget(body);
}

// Stacks picture, shade and menu as direct children without a layout, so they overlap. Their
// creation order is the stacking order, and resizeEvent() gives them their geometry.
void DetailItemWidget::buildImage()
{
    setFixedHeight(200);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("#detailItem { border-radius: 12px; background: #EEEEEE; }"));
    Theme::addShadow(this, 8, QColor(0, 0, 0, 60), QPointF(0, 2), 12);

    m_picture = new NetworkImageLabel(this);
    m_picture->setObjectName(QStringLiteral("itemPicture"));
    m_picture->setFit(NetworkImageLabel::Fit::Cover);
    m_picture->setCornerRadius(12);
    // Clicks pass through the picture to this widget, whose mouseReleaseEvent() opens it. The
    // shade is set the same way below, which covers the title inside it too.
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_picture->setAddress(FileAddress::resolve(m_item.content).toString());

    m_shade = new Shade(this);
    m_shade->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *shadeRow = new QVBoxLayout(m_shade);
    shadeRow->setContentsMargins(12, 12, 12, 12);
    // The stretch pushes the title to the bottom, where the gradient is darkest.
    shadeRow->addStretch(1);
    m_title = new HaloLabel(m_item.title);
    Theme::setTextStyle(m_title, 16, QFont::Bold);
    m_title->setWordWrap(true);
    shadeRow->addWidget(m_title);

    m_menu = makeMenu(this);
}

// Builds the row for a PDF or any other file; the two differ only in icon, colour and fallback
// title.
void DetailItemWidget::buildFile()
{
    const bool pdf = m_item.type == QStringLiteral("pdf");
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("#detailItem { background: white; border: 1px solid #EEEEEE; border-radius: 8px; }"));
    auto *row = Layouts::row(this, {16, 8, 8, 8}, 16);
    auto *icon = new QLabel;
    icon->setObjectName(QStringLiteral("itemIcon"));
    // Rendered with the widget's device pixel ratio so that the icon stays sharp on scaled
    // displays.
    icon->setPixmap(IconFont::pixmap(pdf ? Glyphs::pictureAsPdf : Glyphs::article,
                                     pdf ? QColor(0xD3, 0x2F, 0x2F) : Theme::grey700, 36, devicePixelRatioF()));
    row->addWidget(icon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    const QString fallback = pdf ? QStringLiteral("Documento PDF") : QStringLiteral("Arquivo");
    // An item without a title still gets a readable line: "Documento PDF" for a PDF, "Arquivo" for
    // the rest.
    m_title = Theme::label(m_item.title.isEmpty() ? fallback : m_item.title, 16, QFont::Medium, Theme::textPrimary);
    m_title->setWordWrap(true);
    texts->addWidget(m_title);
    texts->addWidget(Theme::label(QStringLiteral("Clique para abrir"), 14, QFont::Normal, Theme::textSecondary));
    // The stretch factor gives the texts all spare width, which keeps the menu at the right end.
    row->addLayout(texts, 1);
    m_menu = makeMenu(this);
    if (m_menu)
        row->addWidget(m_menu);
}

// Shared by mouse and keyboard. The text check is needed because mouseReleaseEvent() calls this
// for every type, while the key handling is attached only to pictures and files.
void DetailItemWidget::activate()
{
    if (m_item.type == QStringLiteral("text"))
        return;
    const QUrl url = FileAddress::resolve(m_item.content);
    // Pictures are shown inside the application and return here; everything else goes to the
    // platform's URL opener.
    if (m_item.type == QStringLiteral("image")) {
        showFullScreenImage(this, url.toString());
        return;
    }
    if (Platform::urlOpener().open(url))
        SnackBar::show(this, QStringLiteral("Não foi possível abrir o link: ") + url.toString());
}

void DetailItemWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    // Qt sends the release to the widget that was pressed, even if the pointer has left it.
    // Testing the position lets the user cancel by dragging off: on an item 300 wide, a release at
    // x = 310 opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        activate();
}

// Places the layers of a picture item. m_picture and m_shade are null for the other types, whose
// contents the layouts arrange.
void DetailItemWidget::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    if (m_picture)
        m_picture->setGeometry(rect());
    if (m_shade) {
        // The shade is at least 80 high and grows with its title. In an item 200 high, a hint of
        // 60 gives a strip of 80 starting at y = 120.
        const int h = std::max(80, m_shade->sizeHint().height());
        m_shade->setGeometry(0, height() - h, width(), h);
    }
    // Only a picture's menu is outside a layout, so it has to be sized here before its width can
    // be used. With a width of 400 and a button 28 wide it lands at x = 368, 4 pixels from the
    // edge.
    if (m_menu && m_item.type == QStringLiteral("image")) {
        m_menu->adjustSize();
        m_menu->move(width() - m_menu->width() - 4, 4);
        m_menu->raise();
    }
}
