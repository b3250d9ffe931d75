/*
 * Shows one info item as a card with a title, foldable text or a picture, and controls for
 * editing. build() creates the child widgets once, and refresh() fills them and shows or hides
 * them by the item's type. The setters store the item, the edit mode, the query or the folding and
 * then call refresh(), so the card is always redrawn from that state. Clicks on the card, clicks
 * on the text and key presses lead to onTap(), which folds a text or emits openRequested for a
 * PDF. Pictures open in the viewer directly, while editing and deleting are only signalled.
 */
#include "widgets/info_items/info_item_widget.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "utils/file_address.h"
#include "widgets/behaviour/focus_mark.h"
#include "widgets/behaviour/tap_target.h"
#include "widgets/info_items/animated_height.h"
#include "widgets/common/edit_delete_menu.h"
#include "widgets/common/full_screen_image_viewer.h"
#include "widgets/common/glyph_label.h"
#include "widgets/common/network_image_label.h"
#include "widgets/common/progress_ring.h"
#include "widgets/common/reorderable_list.h"
#include "widgets/info_items/item_markup.h"
#include "widgets/theme/card_shadow.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using IconFont::Glyph;
using IconFont::Style;



constexpr int kPreviewLoadingHeight = 150;
// Strip left free above and below the painted box. The focus mark, layout margins, shadow and
// paintEvent() all use it, so changing it moves them together.
constexpr int kItemCardGap = 4;

IconFont::Glyph iconFor(const QString &type)
{
    if (type == InfoItems::typeText)
        return Glyphs::textFields;
    if (type == InfoItems::typeImage)
        return Glyphs::image;
    if (type == InfoItems::typePdf)
        return Glyphs::pictureAsPdf;
    // Unknown types still get an icon, so the title keeps its indent.
    return Glyphs::info;
}

// The picture of an image item: as wide as the card, as high as the
// picture's proportions ask once loaded (150 px while it loads or when it
// cannot be loaded), a ring while loading; a tap opens the viewer.
class PicturePreview : public QWidget {
public:
    explicit PicturePreview(QWidget *parent = nullptr)
        : QWidget(parent), m_picture(new NetworkImageLabel(this)), m_ring(new ProgressRing(Theme::greyDark, 24, 2.5, this))
    {
        m_picture->setFit(NetworkImageLabel::Fit::Cover);
        m_picture->setCornerRadius(8);
        // Lets clicks on the picture fall through to this widget, whose handlers open the viewer.
        m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        setCursor(Qt::PointingHandCursor);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // Without this flag the layout would not ask heightForWidth(), and the picture would not
        // follow the card's width.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        connect(m_picture, &NetworkImageLabel::stateChanged, this, [this](NetworkImageLabel::State state) {
            m_ring->setVisible(state == NetworkImageLabel::State::Loading);
            // A state change also changes the height, from the loading height to the picture's own
            // or back, so the layout has to measure again.
            updateGeometry();
        });
    }

    NetworkImageLabel *picture() const { return m_picture; }

    void setAddress(const QString &address)
    {
        m_address = address;
        m_picture->setAddress(address);
        // Reads the state directly, so the ring is right even if setting the address causes no
        // stateChanged.
        m_ring->setVisible(m_picture->state() == NetworkImageLabel::State::Loading);
        updateGeometry();
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const QImage image = m_picture->image();
        // Also keeps a zero width out of the division below.
        if (m_picture->state() != NetworkImageLabel::State::Loaded || image.isNull() || image.width() == 0)
            return kPreviewLoadingHeight;
        const QSizeF size = image.deviceIndependentSize();
        // Scales the height with the width: a 400 x 300 picture in a 200 px card gets 150 px. A
        // 2000 x 1 strip would round to 0 there, so the result is held at 1 or more.
        return qMax(1, qRound(width * size.height() / size.width()));
    }
    // A width of 0 would give no usable height, so 300 stands in for it.
    QSize sizeHint() const override { return {300, heightForWidth(width() > 0 ? width() : 300)}; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        m_picture->setGeometry(rect());
        // Centres the ring: 24 px wide in 300 px, it starts at 138.
        m_ring->move((width() - m_ring->width()) / 2, (height() - m_ring->height()) / 2);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A press that is dragged off the picture before release does not count as a tap.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            showFullScreenImage(this, FileAddress::resolve(m_address).toString());
            event->accept();
            return;
        }
        QWidget::mouseReleaseEvent(event);
    }
    // Accepting the press keeps it from travelling on to the card and the widgets around it.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }

private:
    NetworkImageLabel *m_picture;
    ProgressRing *m_ring;
    QString m_address;
};

} // namespace

InfoItemWidget::InfoItemWidget(const InfoItem &item, bool isEditable, QWidget *parent)
    : QFrame(parent), m_item(item), m_editable(isEditable)
{
    setObjectName(QStringLiteral("infoItemCard"));
    setCursor(Qt::PointingHandCursor);
    // Enter and space tap the card as a click does; an image opens as a
    // click on it does.
    TapTarget::attachKeys(this, [this] { onKeyTap(); });
    FocusMark::setShape(this, 16, QMargins(0, kItemCardGap, 0, kItemCardGap));
    // Has to come before refresh(), which uses the child widgets without null checks.
    build();
    refresh();
    // The factor is written into the HTML when it is made, so a changed factor needs the texts
    // rendered again.
    connect(Theme::notifier(), &Theme::Notifier::textFactorChanged, this, [this] { refresh(); });
}

QString InfoItemWidget::hintFor(const QString &type)
{
    if (type == InfoItems::typeImage)
        return QStringLiteral("Toque para visualizar a imagem");
    if (type == InfoItems::typePdf)
        return QStringLiteral("Toque para abrir o PDF");
    // The empty string, for texts and unknown types, makes refresh() hide the hint line.
    return {};
}

QString InfoItemWidget::highlightedHtml(const QString &text, const QString &query)
{
    return ItemMarkup::toHtml(ItemMarkup::highlightSpans(text, query, 600), Theme::textFactor());
}

// Null until build() has run. The cast holds because build() stores nothing but a PicturePreview
// in m_preview.
NetworkImageLabel *InfoItemWidget::preview() const
{
    return m_preview ? static_cast<PicturePreview *>(m_preview)->picture() : nullptr;
}

// Creates the widgets for every type, whatever the current item is, so setItem() can turn a text
// card into a picture card without rebuilding.
void InfoItemWidget::build()
{
    // The vertical margin is 4 + 12 = 16 px: 4 lie outside the painted box and 12 inside it.
    auto *outer = Layouts::column(this, {16, kItemCardGap + 12, 8, kItemCardGap + 12}, 8);

    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    m_icon = new QLabel;
    m_icon->setFixedSize(24, 24);
    m_icon->setAlignment(Qt::AlignCenter);
    row->addWidget(m_icon, 0, Qt::AlignTop);

    auto *block = new QWidget;
    auto *column = Layouts::column(block, {0, 2, 0, 0}, 4);
    m_title = Theme::plainLabel();
    m_title->setObjectName(QStringLiteral("infoItemTitle"));
    // Rich text for the search highlight; ItemMarkup::toHtml escapes every
    // span, so a title shows as written.
    m_title->setTextFormat(Qt::RichText);
    m_title->setWordWrap(true);
    // Rich text takes the clicks of its links; the title has none and leaves
    // them to the card.
    m_title->setTextInteractionFlags(Qt::NoTextInteraction);
    Theme::setTextStyle(m_title, 14, QFont::DemiBold);
    Theme::setTextColor(m_title, Theme::darkGrey);
    column->addWidget(m_title);

    m_text = Theme::plainLabel();
    m_text->setObjectName(QStringLiteral("infoItemText"));
    // Rich text for the item's own markup (colours, weights, the highlight),
    // drawn by ItemMarkup::toHtml from escaped spans: no tag of the stored
    // text reaches the label, and nothing outside is loaded.
    m_text->setTextFormat(Qt::RichText);
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_text->setCursor(Qt::IBeamCursor);
    Theme::setTextStyle(m_text, 14, QFont::Normal);
    Theme::setTextColor(m_text, Theme::darkGrey);
    // Selectable text handles the mouse itself, so clicks on it are watched through the filter to
    // still count as taps on the card.
    m_text->installEventFilter(this);
    column->addWidget(m_text);

    m_toggleRow = new QWidget;
    auto *toggleLine = Layouts::row(m_toggleRow, {0, 0, 0, 0}, 0);
    m_ellipsis = Theme::label(QStringLiteral("..."), 14, QFont::Normal, Theme::darkGrey);
    toggleLine->addWidget(m_ellipsis, 0, Qt::AlignVCenter);
    m_toggle = new QPushButton;
    m_toggle->setObjectName(QStringLiteral("infoItemToggle"));
    m_toggle->setProperty("variant", QStringLiteral("text"));
    m_toggle->setProperty("emphasis", QStringLiteral("bold"));
    m_toggle->setCursor(Qt::PointingHandCursor);
    m_toggle->setStyleSheet(QStringLiteral("QPushButton { padding: 0px 2px; min-height: 0px; }"));
    Theme::setTextStyle(m_toggle, 14, QFont::Bold);
    connect(m_toggle, &QPushButton::clicked, this, [this] { setExpanded(!m_expanded); });
    toggleLine->addWidget(m_toggle, 0, Qt::AlignVCenter);
    toggleLine->addStretch(1);
    column->addWidget(m_toggleRow);

    // Only title, text and toggle are wrapped, so folding glides while the icon, handle and menu
    // stay at the top.
    m_titleBlock = new AnimatedHeight(block, 300);
    row->addWidget(m_titleBlock, 1);

    m_handle = new ReorderHandle;
    m_handle->setToolTip(QStringLiteral("Arrastar para reordenar"));
    m_handle->setFixedSize(28, 28);
    auto *handleIcon = new QLabel(m_handle);
    handleIcon->setGeometry(0, 0, 28, 28);
    handleIcon->setAlignment(Qt::AlignCenter);
    // The icon covers the whole handle, so it has to let the mouse through for the handle to be
    // dragged.
    handleIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    IconFont::setGlyph(handleIcon, Glyphs::dragHandle, Theme::grey, 22);
    row->addWidget(m_handle, 0, Qt::AlignTop);

    m_menu = new QToolButton;
    m_menu->setObjectName(QStringLiteral("infoItemMenu"));
    m_menu->setToolTip(QStringLiteral("Mais opções"));
    m_menu->setAutoRaise(true);
    m_menu->setCursor(Qt::PointingHandCursor);
    IconFont::setIcon(m_menu, Glyphs::moreVert, Theme::greyDark, 20);
    connect(m_menu, &QToolButton::clicked, this, &InfoItemWidget::openMenu);
    row->addWidget(m_menu, 0, Qt::AlignTop);
    outer->addLayout(row);

    auto *preview = new PicturePreview;
    m_preview = preview;
    outer->addWidget(preview);

    m_hint = Theme::label(QString(), 12, QFont::Normal, Theme::greyDark);
    m_hint->setObjectName(QStringLiteral("infoItemHint"));
    m_hint->setContentsMargins(40, 0, 0, 0);
    outer->addWidget(m_hint);
}

// The shadow takes its tint from the folding state, at an alpha of 13 out of 255, about 5 percent.
// update() then repaints the border, which paintEvent() picks from the same state.
void InfoItemWidget::refreshFrame()
{
    const QColor shade = m_expanded ? Theme::brandRed : Theme::grey;
    CardShadow::attach(this, 4, QColor(shade.red(), shade.green(), shade.blue(), 13), 16, QPointF(0, 2),
                       QMargins(0, kItemCardGap, 0, kItemCardGap));
    update();
}

// Brings all child widgets in line with the stored state. It covers each type on every call, so
// nothing of a former type stays visible.
void InfoItemWidget::refresh()
{
    const QString type = InfoItems::type(m_item);
    const bool isText = type == InfoItems::typeText;
    const QString content = InfoItems::content(m_item).value_or(QString());

    IconFont::setGlyph(m_icon, iconFor(type), Theme::grey, 20);
    m_title->setText(
        highlightedHtml(InfoItems::title(m_item).value_or(QStringLiteral("Item sem título")), m_query));

    m_text->setVisible(isText);
    // Hidden first and shown again only if the rendering asks for a toggle, so items of other
    // types and texts without one show no row.
    m_toggleRow->setVisible(false);
    if (isText) {
        const ItemMarkup::Rendering rendering = ItemMarkup::render(content, m_expanded, m_query);
        // arg() replaces only %1; the percent sign in 150% has no digit after it and stays.
        m_text->setText(QStringLiteral("<div align=\"justify\" style=\"line-height:150%;\">%1</div>")
                            .arg(ItemMarkup::toHtml(rendering, Theme::textFactor())));
        if (rendering.toggle != ItemMarkup::Toggle::None) {
            m_ellipsis->setVisible(rendering.ellipsis);
            m_toggle->setText(rendering.toggle == ItemMarkup::Toggle::ReadMore ? QStringLiteral(" Ler mais")
                                                                               : QStringLiteral(" Ler menos"));
            m_toggleRow->setVisible(true);
        }
    }

    m_handle->setVisible(m_editable);
    m_menu->setVisible(m_editable);

    auto *preview = static_cast<PicturePreview *>(m_preview);
    // An image item without content shows no preview, and no empty address is set.
    const bool showPreview = type == InfoItems::typeImage && !content.isEmpty();
    // Refreshes also come from searching and text scaling; the comparison keeps them from setting
    // the same address again.
    if (showPreview && preview->picture()->address() != content)
        preview->setAddress(content);
    preview->setVisible(showPreview);

    const QString hint = hintFor(type);
    m_hint->setText(hint);
    m_hint->setVisible(!hint.isEmpty());
    refreshFrame();
}

// Folding and search query carry over to the new item.
void InfoItemWidget::setItem(const InfoItem &item)
{
    m_item = item;
    refresh();
}

void InfoItemWidget::setEditable(bool editable)
{
    m_editable = editable;
    refresh();
}

void InfoItemWidget::setSearchQuery(const QString &query)
{
    // An unchanged query returns early and spares rendering the HTML again.
    if (query == m_query)
        return;
    m_query = query;
    refresh();
}

// Does not look at the type: for an item that is not text it changes only the border and shadow
// colours.
void InfoItemWidget::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    refresh();
}

// A PDF passes its content on unresolved, and one without content does nothing. A text folds or
// unfolds even when its rendering has no toggle, which still shows in the border. Images do
// nothing here because their preview takes its own clicks.
void InfoItemWidget::onTap()
{
    const QString type = InfoItems::type(m_item);
    if (type == InfoItems::typePdf) {
        const QString content = InfoItems::content(m_item).value_or(QString());
        if (!content.isEmpty())
            Q_EMIT openRequested(content);
    } else if (type == InfoItems::typeText) {
        setExpanded(!m_expanded);
    }
}

// The preview handles only the mouse, so keys on the card have to open the picture from here. With
// the preview hidden, an image falls through to onTap(), which ignores it.
void InfoItemWidget::onKeyTap()
{
    if (InfoItems::type(m_item) == InfoItems::typeImage && m_preview && m_preview->isVisible())
        showFullScreenImage(this, FileAddress::resolve(InfoItems::content(m_item).value_or(QString())).toString());
    else
        onTap();
}

// The card changes nothing itself; whoever listens to the two signals edits or deletes the item.
QMenu *InfoItemWidget::openMenu()
{
    return EditDeleteMenu::open(m_menu, [this] { Q_EMIT editRequested(); }, [this] { Q_EMIT deleteRequested(); },
                                EditDeleteMenu::Look::RedDelete);
}

void InfoItemWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing outside the card cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        onTap();
        event->accept();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

bool InfoItemWidget::eventFilter(QObject *watched, QEvent *event)
{
    // The text can be selected; a click that selects nothing is a tap on the card.
    if (watched == m_text && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // After dragging over words the label has a selection, so the release ends the selecting
        // and does not fold the card.
        if (mouse->button() == Qt::LeftButton && !m_text->hasSelectedText()) {
            // Queued because onTap() may replace the label's text, and the label has yet to handle
            // this release. The call is dropped if the card is destroyed first.
            QMetaObject::invokeMethod(this, [this] { onTap(); }, Qt::QueuedConnection);
        }
    }
    return QFrame::eventFilter(watched, event);
}

void InfoItemWidget::paintEvent(QPaintEvent *)
{
    // A white box with rounded corners, 4 px clear of the neighbours above
    // and below; the border follows the folding.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // An alpha of 128 out of 255 makes the red about half transparent.
    const QColor border = m_expanded ? QColor(0xE3, 0x06, 0x13, 128) : Theme::grey300;
    p.setPen(QPen(border, 1));
    p.setBrush(Qt::white);
    // A 1 px pen is centred on its path, so the half pixel puts the line on whole pixels. In a
    // card of 300 x 100 the path runs from 4.5 to 95.5 vertically and the line fills rows 4 and
    // 95.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, kItemCardGap + 0.5, -0.5, -kItemCardGap - 0.5), 16, 16);
}
