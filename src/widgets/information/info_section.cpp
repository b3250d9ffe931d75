#include "widgets/information/info_section.h"

#include "controllers/information/link_list_controller.h"
#include "controllers/admin/unidades_controller.h"
#include "platform/glyphs.h"
#include "providers/user_profile_provider.h"
#include "widgets/common/centred_column.h"
#include "widgets/common/section_head.h"
#include "widgets/information/contacts_card.h"
#include "widgets/common/info_widgets.h"
#include "widgets/information/link_list.h"
#include "widgets/information/units_list.h"
#include "widgets/theme/theme.h"
#include "widgets/common/glyph_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using InfoWidgets::InfoCard;

namespace {

// Used between columns and between rows. cardWidth() and CardColumns::arrange() must use the same
// gap, or a row would no longer fill the width.
constexpr int kGap = 16;
constexpr int kInfoMaxWidth = 1600;

QToolButton *addButton(const IconFont::Glyph &glyph, const QString &tooltip, const QString &objectName)
{
    auto *button = new QToolButton;
    button->setObjectName(objectName);
    IconFont::setIcon(button, glyph, Theme::brandRed, 24);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(tooltip);
    // The button has a glyph and no text, so the tooltip also serves as its name for screen
    // readers.
    button->setAccessibleName(tooltip);
    return button;
}

// A part built into the section once it is on screen shows with it now, not
// a turn later as a widget given to a shown layout does.
void showWithSection(const QWidget *section, QWidget *part)
{
    // In a section that is not visible yet nothing is needed: the part appears together with its
    // parent.
    if (section->isVisible())
        part->show();
}

} // namespace

namespace InfoSectionLayout {

// The limits themselves belong to the smaller layout: 1100 gives 2 columns and 1101 gives 4, 700
// gives 1 and 701 gives 2. There is no step with three.
int columns(qreal width) { return width > 1100 ? 4 : width > 700 ? 2 : 1; }

// What is left after the n - 1 gaps, shared equally: at 1600 it is (1600 - 3 * 16) / 4 = 388, at
// 1100 it is (1100 - 16) / 2 = 542.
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
    // A QLayout subclass has to delete its own items. takeAt(0) gives null once the list is empty,
    // which ends the loop; the widgets stay with their parent widget.
    ~CardColumns() override
    {
        while (QLayoutItem *item = takeAt(0))
            delete item;
    }

    int lastColumns() const { return m_lastColumns; }

    void addItem(QLayoutItem *item) override { m_items.append(item); }
    int count() const override { return int(m_items.size()); }
    // value() gives null for an index out of range, as Qt expects when it walks through a layout's
    // items.
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override
    {
        return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    // A dry run of the same arrange() that places the cards, so the height announced and the
    // height used cannot drift apart.
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    // A zero minimum lets the page become narrower than its cards would ask for; the column count
    // then adapts.
    QSize minimumSize() const override { return {0, 0}; }
    QSize sizeHint() const override { return {kInfoMaxWidth, heightForWidth(kInfoMaxWidth)}; }
    void setGeometry(const QRect &rect) override
    {
        QLayout::setGeometry(rect);
        // Recorded only when the cards are really placed, not when a height is measured, so
        // lastColumns() tells what is on screen.
        m_lastColumns = InfoSectionLayout::columns(rect.width());
        arrange(rect, true);
    }

private:
    // Cards with wrapping text grow taller as they get narrower, so their height is asked for at
    // the given width; the others have one preferred height.
    static int heightOf(QLayoutItem *item, int width)
    {
        return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
    }

    // Walks the cards row by row and returns the total height; positions are set only when `apply`
    // is true. The layout's margins are not counted.
    int arrange(const QRect &rect, bool apply) const
    {
        const int n = InfoSectionLayout::columns(rect.width());
        // Rounded down so that a row never runs past the right edge: at 1201 the width is 288.25,
        // so cards of 288 start at 0, 304, 608 and 912 and end at 1200. The lower bound keeps very
        // small widths from turning negative.
        const int width = std::max(0, int(std::floor(InfoSectionLayout::cardWidth(rect.width()))));
        int y = rect.y();
        for (int start = 0; start < m_items.size(); start += n) {
            int rowHeight = 0;
            // The bound on the item count lets the last row be shorter than n.
            for (int i = start; i < std::min<int>(start + n, int(m_items.size())); ++i) {
                QLayoutItem *item = m_items.at(i);
                const int height = heightOf(item, width);
                if (apply)
                    item->setGeometry(QRect(rect.x() + (i - start) * (width + kGap), y, width, height));
                rowHeight = std::max(rowHeight, height);
            }
            y += rowHeight + kGap;
        }
        // Each row adds a gap below itself, so the last one is taken off again: rows of 200 and
        // 150 bring y to 382, and the result is 366.
        return m_items.isEmpty() ? 0 : y - kGap - rect.y();
    }

    QList<QLayoutItem *> m_items;
    int m_lastColumns = 1;

public:
    // Puts `widget` in the place of the item at `index`, whose widget goes.
    void replaceAt(int index, QWidget *widget)
    {
        if (index < 0 || index >= m_items.size())
            return;
        // The new item is put straight into m_items, past addWidget(), so the widget has to be
        // given its parent here.
        addChildWidget(widget);
        QLayoutItem *old = m_items.at(index);
        m_items[index] = new QWidgetItem(widget);
        // The widget is read before its item is deleted, because deleting a layout item does not
        // delete the widget it holds.
        if (QWidget *gone = old->widget())
            gone->deleteLater();
        delete old;
        invalidate();
    }
};

InfoSection::InfoSection(UserProfileProvider *profiles, QWidget *parent) : InfoSection(profiles, nullptr, parent) {}

InfoSection::InfoSection(UserProfileProvider *profiles, SharedReads *reads, QWidget *parent)
    : QWidget(parent), DashboardSection(this), m_profiles(profiles),
      m_manualsData(new LinkListController(LinkListKind::manuals(), this)),
      m_linksData(new LinkListController(LinkListKind::usefulLinks(), this)),
      m_unitsData(new UnidadesController(UnidadesController::Deletions::Quiet, this)),
      m_manualsCard(new InfoCard(QStringLiteral("manualsCard"), QStringLiteral("Manuais e Documentos"))),
      m_linksCard(new InfoCard(QStringLiteral("linksCard"), QStringLiteral("Links Úteis"))),
      m_unitsCard(new InfoCard(QStringLiteral("unitsCard"), QStringLiteral("Unidades"))), m_columns(new CardColumns)
{
    setObjectName(QStringLiteral("infoSection"));
    m_manualsData->reload();
    m_linksData->reload();
    // Has to come before the reload() it is meant for. `reads` is null when the shorter
    // constructor was used.
    m_unitsData->shareFirstLoad(reads);
    m_unitsData->reload();

    QVBoxLayout *column = centredColumn(this, kInfoMaxWidth);
    const SectionHead head = addSectionHead(
        column, QStringLiteral("Informações Gerais"),
        QStringLiteral("Acesse manuais, contatos importantes e informações sobre nossas unidades."), Theme::textPrimary,
        Theme::textSecondary);
    head.title->setObjectName(QStringLiteral("infoHeading"));
    head.intro->setWordWrap(true);

    auto *cardsHost = new QWidget;
    cardsHost->setObjectName(QStringLiteral("infoCards"));
    cardsHost->setLayout(m_columns);
    // arrange() ignores margins, so they are set to zero to match.
    m_columns->setContentsMargins(0, 0, 0, 0);
    // The directory's place holds an empty stand-in until its turn.
    for (QWidget *card : {static_cast<QWidget *>(m_manualsCard), static_cast<QWidget *>(m_linksCard), new QWidget,
                          static_cast<QWidget *>(m_unitsCard)})
        m_columns->addWidget(card);
    column->addWidget(cardsHost);
    column->addStretch(1);

    BuildTurns::queue(this, "information: manuals", [this, profiles] {
        m_manuals = new LinkList(profiles, m_manualsData);
        m_manualsCard->contentLayout()->addWidget(m_manuals);
        showWithSection(this, m_manuals);
    });
    BuildTurns::queue(this, "information: useful links", [this, profiles] {
        m_links = new LinkList(profiles, m_linksData);
        m_linksCard->contentLayout()->addWidget(m_links);
        showWithSection(this, m_links);
    });
    BuildTurns::queue(this, "information: contacts", [this] {
        m_contacts = new ContactsCard;
        m_columns->replaceAt(2, m_contacts);
        showWithSection(this, m_contacts);
    });
    BuildTurns::queue(this, "information: units", [this, profiles] {
        m_units = new UnitsList(profiles, m_unitsData);
        m_unitsCard->contentLayout()->addWidget(m_units);
        showWithSection(this, m_units);
    });

    if (m_profiles)
        connect(m_profiles, &UserProfileProvider::changed, this, &InfoSection::followProfile);
    // Called once by hand because the signal reports only later changes. It touches just the
    // cards, which exist already, so it need not wait for the queued parts.
    followProfile();
}

QList<QWidget *> InfoSection::cards() const
{
    // m_contacts is set in its queued turn, not in the constructor, so the cards are read through
    // whole().
    const InfoSection *built = whole();
    return {built->m_manualsCard, built->m_linksCard, built->m_contacts, built->m_unitsCard};
}

int InfoSection::columnCount() const { return whole()->m_columns->lastColumns(); }

QToolButton *InfoSection::addManualButton() const
{
    // Null while the card has no add button, since the cast passes a null header action through.
    return qobject_cast<QToolButton *>(whole()->m_manualsCard->headerAction());
}

QToolButton *InfoSection::addLinkButton() const
{
    return qobject_cast<QToolButton *>(whole()->m_linksCard->headerAction());
}

QToolButton *InfoSection::addUnitButton() const
{
    return qobject_cast<QToolButton *>(whole()->m_unitsCard->headerAction());
}

void InfoSection::followProfile()
{
    // Without a provider the user counts as one who may not post, and no add buttons appear.
    const bool canPost = m_profiles && m_profiles->canPostNotice();
    if (!canPost) {
        m_manualsCard->setHeaderAction(nullptr);
        m_linksCard->setHeaderAction(nullptr);
        m_unitsCard->setHeaderAction(nullptr);
        return;
    }
    // A button already there is kept, so repeated profile changes do not make a new one each time.
    if (!m_manualsCard->headerAction()) {
        QToolButton *button = addButton(Glyphs::addCircleOutline, QStringLiteral("Adicionar Manual"),
                                        QStringLiteral("addManual"));
        // The list is looked up at the click, not captured now, because the button can be made
        // before the queued turn that creates the list.
        connect(button, &QToolButton::clicked, this, [this] { manualsList()->showAddDialog(); });
        m_manualsCard->setHeaderAction(button);
    }
    if (!m_linksCard->headerAction()) {
        QToolButton *button = addButton(Glyphs::addLink, QStringLiteral("Adicionar Link"), QStringLiteral("addLink"));
        connect(button, &QToolButton::clicked, this, [this] { usefulLinksList()->showAddDialog(); });
        m_linksCard->setHeaderAction(button);
    }
    if (!m_unitsCard->headerAction()) {
        QToolButton *button = addButton(Glyphs::addBusiness, QStringLiteral("Adicionar Unidade"),
                                        QStringLiteral("addUnit"));
        connect(button, &QToolButton::clicked, this, [this] { unitsList()->showAddEditDialog(); });
        m_unitsCard->setHeaderAction(button);
    }
}
