/*
 * Builds a page of four cards and arranges them in one, two or four columns, depending on the
 * width. The constructor creates the lists and cards, puts them into a custom layout, and then
 * calls followProfile, which runs again each time the profile provider signals a change. That
 * method adds or removes the add buttons in three card headers according to the right to post
 * notices. The layout takes its column count and card width from the InfoSectionLayout functions,
 * and uses one routine both to measure and to place the cards.
 */
#include "widgets/dashboard_sections/info_section.h"

#include "platform/glyphs.h"
#include "providers/user_profile_provider.h"
#include "widgets/dashboard_sections/info_section/contacts_card.h"
#include "widgets/dashboard_sections/info_section/info_widgets.h"
#include "widgets/dashboard_sections/info_section/link_list.h"
#include "widgets/dashboard_sections/info_section/units_list.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using InfoWidgets::InfoCard;

namespace {

// Used between columns and between rows alike.
constexpr int kGap = 16;
constexpr int kMaxWidth = 1600;

// The button is created without a parent; followProfile hands it to a card header. It shows only
// an icon, so the tooltip text also serves as its accessible name.
QToolButton *addButton(const IconFont::Glyph &glyph, const QString &tooltip, const QString &objectName)
{
    auto *button = new QToolButton;
    button->setObjectName(objectName);
    button->setIcon(IconFont::icon(glyph, Theme::brandRed, 24));
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    return button;
}

} // namespace

namespace InfoSectionLayout {

// Both limits are exclusive: 1101 gives four columns, 1100 gives two, 701 gives two and 700 gives
// one. Three columns never occur.
int columns(qreal width) { return width > 1100 ? 4 : width > 700 ? 2 : 1; }

// n cards side by side leave n - 1 gaps. At 1600 there are four columns, so each card gets (1600 -
// 48) / 4 = 388.
qreal cardWidth(qreal width)
{
    const int n = columns(width);
    return (width - (n - 1) * kGap) / n;
}

} // namespace InfoSectionLayout

// The cards in rows of n, each card the computed width and as tall as it
// needs, a row as tall as its tallest card, cards aligned at the top.
class InfoSection::CardColumns : public QLayout {
public:
    // The layout owns its items, and QLayout does not delete them itself. takeAt returns null once
    // the list is empty, which ends the loop.
    ~CardColumns() override
    {
        while (QLayoutItem *item = takeAt(0))
            delete item;
    }

    // The column count of the last real placement; it stays 1 until the layout has been given a
    // geometry.
    int lastColumns() const { return m_lastColumns; }

    void addItem(QLayoutItem *item) override { m_items.append(item); }
    int count() const override { return int(m_items.size()); }
    // value() yields null for an index out of range, as QLayout expects when it walks through the
    // items.
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override
    {
        // QList::takeAt needs a valid index, while QLayout callers may pass one past the end and
        // expect null.
        return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    // A dry run of the placement: it returns the height and moves nothing.
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    // Reports no minimum, so the cards' own minimum sizes are not passed up to the surrounding
    // layout.
    QSize minimumSize() const override { return {0, 0}; }
    // The preferred height belongs to the preferred width, so it is that of the four-column
    // arrangement.
    QSize sizeHint() const override { return {kMaxWidth, heightForWidth(kMaxWidth)}; }
    void setGeometry(const QRect &rect) override
    {
        // The base class stores the rectangle that geometry() returns.
        QLayout::setGeometry(rect);
        m_lastColumns = InfoSectionLayout::columns(rect.width());
        arrange(rect, true);
    }

private:
    // Items whose height depends on their width, such as wrapped text, must be asked for the width
    // they will really get; others give their size hint.
    static int heightOf(QLayoutItem *item, int width)
    {
        return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
    }

    // Walks the cards row by row and returns the total height; only with `apply` does it move
    // them. At width 1000 there are two columns of 492, the second starting at x = 508. If the
    // first row's cards are 200 and 300 high, the second row starts at y = 316; if its tallest
    // card is 150 high, the result is 466.
    int arrange(const QRect &rect, bool apply) const
    {
        const int n = InfoSectionLayout::columns(rect.width());
        // Rounding down keeps a row inside the rectangle: 1101 gives 263.25, so 263, and four
        // cards with three gaps take 1100.
        const int width = std::max(0, int(std::floor(InfoSectionLayout::cardWidth(rect.width()))));
        int y = rect.y();
        for (int start = 0; start < m_items.size(); start += n) {
            int rowHeight = 0;
            // The upper bound stops at the list's end when the last row has fewer than n cards.
            for (int i = start; i < std::min<int>(start + n, int(m_items.size())); ++i) {
                QLayoutItem *item = m_items.at(i);
                const int height = heightOf(item, width);
                if (apply)
                    item->setGeometry(QRect(rect.x() + (i - start) * (width + kGap), y, width, height));
                rowHeight = std::max(rowHeight, height);
            }
            y += rowHeight + kGap;
        }
        // The loop adds a gap after the last row too, so it is taken off again. Without cards
        // there is no such gap, and the height is 0.
        return m_items.isEmpty() ? 0 : y - kGap - rect.y();
    }

    QList<QLayoutItem *> m_items;
    int m_lastColumns = 1;
};

InfoSection::InfoSection(UserProfileProvider *profiles, QWidget *parent)
    : QWidget(parent), DashboardSection(this), m_profiles(profiles),
      m_manuals(new LinkList(LinkListKind::manuals(), profiles)),
      m_links(new LinkList(LinkListKind::usefulLinks(), profiles)), m_contacts(new ContactsCard),
      m_units(new UnitsList(profiles)),
      m_manualsCard(new InfoCard(QStringLiteral("manualsCard"), QStringLiteral("Manuais e Documentos"))),
      m_linksCard(new InfoCard(QStringLiteral("linksCard"), QStringLiteral("Links Úteis"))),
      m_unitsCard(new InfoCard(QStringLiteral("unitsCard"), QStringLiteral("Unidades"))), m_columns(new CardColumns)
{
    setObjectName(QStringLiteral("infoSection"));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget;
    // On wider windows the content stops growing here, which matches the width used for the
    // layout's size hint.
    content->setMaximumWidth(kMaxWidth);
    outer->addWidget(content, 1);

    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *heading = Theme::label(QStringLiteral("Informações Gerais"), 24, QFont::Bold, Theme::textPrimary);
    heading->setObjectName(QStringLiteral("infoHeading"));
    column->addWidget(heading);
    column->addSpacing(8);
    auto *line = Theme::label(QStringLiteral("Acesse manuais, contatos importantes e informações sobre nossas unidades."),
                              16, QFont::Normal, Theme::textSecondary);
    line->setWordWrap(true);
    column->addWidget(line);
    column->addSpacing(24);

    m_manualsCard->contentLayout()->addWidget(m_manuals);
    m_linksCard->contentLayout()->addWidget(m_links);
    m_unitsCard->contentLayout()->addWidget(m_units);
    auto *cardsHost = new QWidget;
    cardsHost->setObjectName(QStringLiteral("infoCards"));
    cardsHost->setLayout(m_columns);
    m_columns->setContentsMargins(0, 0, 0, 0);
    // This order is the reading order on the page, left to right and then down; cards() lists them
    // in the same order.
    for (QWidget *card : {static_cast<QWidget *>(m_manualsCard), static_cast<QWidget *>(m_linksCard),
                          static_cast<QWidget *>(m_contacts), static_cast<QWidget *>(m_unitsCard)})
        m_columns->addWidget(card);
    column->addWidget(cardsHost);
    // Takes up spare height, so the cards stay at the top.
    column->addStretch(1);

    // The provider may be null; followProfile then treats the user as having no right to post.
    if (m_profiles)
        connect(m_profiles, &UserProfileProvider::changed, this, &InfoSection::followProfile);
    // The signal reports only later changes, so the present profile has to be applied once here.
    followProfile();
}

QList<QWidget *> InfoSection::cards() const { return {m_manualsCard, m_linksCard, m_contacts, m_unitsCard}; }

int InfoSection::columnCount() const { return m_columns->lastColumns(); }

// Null while the user may not post, since the header then has no action; the same holds for the
// two getters below.
QToolButton *InfoSection::addManualButton() const { return qobject_cast<QToolButton *>(m_manualsCard->headerAction()); }

QToolButton *InfoSection::addLinkButton() const { return qobject_cast<QToolButton *>(m_linksCard->headerAction()); }

QToolButton *InfoSection::addUnitButton() const { return qobject_cast<QToolButton *>(m_unitsCard->headerAction()); }

// Can run any number of times. A button already in place is kept, so repeated signals add neither
// a second button nor a second connection.
void InfoSection::followProfile()
{
    const bool canPost = m_profiles && m_profiles->canPostNotice();
    if (!canPost) {
        m_manualsCard->setHeaderAction(nullptr);
        m_linksCard->setHeaderAction(nullptr);
        m_unitsCard->setHeaderAction(nullptr);
        return;
    }
    if (!m_manualsCard->headerAction()) {
        QToolButton *button = addButton(Glyphs::addCircleOutline, QStringLiteral("Adicionar Manual"),
                                        QStringLiteral("addManual"));
        connect(button, &QToolButton::clicked, m_manuals, &LinkList::showAddDialog);
        m_manualsCard->setHeaderAction(button);
    }
    if (!m_linksCard->headerAction()) {
        QToolButton *button = addButton(Glyphs::addLink, QStringLiteral("Adicionar Link"), QStringLiteral("addLink"));
        connect(button, &QToolButton::clicked, m_links, &LinkList::showAddDialog);
        m_linksCard->setHeaderAction(button);
    }
    if (!m_unitsCard->headerAction()) {
        QToolButton *button = addButton(Glyphs::addBusiness, QStringLiteral("Adicionar Unidade"),
                                        QStringLiteral("addUnit"));
        // The lambda drops the click's checked flag and calls the dialog without arguments, for a
        // new unit.
        connect(button, &QToolButton::clicked, m_units, [this] { m_units->showAddEditDialog(); });
        m_unitsCard->setHeaderAction(button);
    }
}
