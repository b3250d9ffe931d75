/*
 * Draws the items of an InfoItemList as one replaceable widget and puts it on a details screen.
 * build() chooses between a ring, a message and a box with the media strip and the text cards;
 * Area owns the layout place, fills a Hooks with the screen's callbacks and swaps the old widget
 * for the new one in redraw(). The folding of the text cards passes from one draw to the next
 * through a map, which rememberFolding() fills from the old widget before build() reads it. Clicks
 * come after the draw has ended, so their handlers hold copies of the callbacks, not references to
 * the Hooks.
 */
#include "widgets/info_items/info_items_view.h"

#include "platform/url_opener.h"
#include "utils/file_address.h"
#include "widgets/behaviour/keyboard_move.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/keep_place.h"
#include "widgets/common/my_custom_scroll_behavior.h"
#include "widgets/common/reorderable_list.h"
#include "widgets/common/section_state.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/wrapped_label.h"
#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/info_items/add_edit_info_dialog.h"
#include "widgets/info_items/info_item_widget.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace InfoItemsView {

namespace {

// The lambdas copy what they need from `hooks`: in redraw() it is a local that is gone before the
// first click.
QWidget *mediaStrip(const QList<InfoItem> &media, const Hooks &hooks)
{
    auto *strip = new QScrollArea;
    strip->setObjectName(QStringLiteral("mediaStrip"));
    strip->setFrameShape(QFrame::NoFrame);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setWidgetResizable(true);
    Theme::makeTransparent(strip);
    auto *cards = new QWidget;
    auto *row = Layouts::row(cards, {0, 0, 0, 6}, 12);
    for (const InfoItem &item : media) {
        std::function<void()> open;
        // An item without content has nothing to open.
        if (const std::optional<QString> content = InfoItems::content(item))
            open = [hooks, address = *content] { hooks.open(address); };
        std::function<void()> edit;
        std::function<void()> remove;
        if (hooks.authorized) {
            edit = [hooks, item] { hooks.edit(item); };
            remove = [hooks, id = InfoItems::id(item).value_or(0)] { hooks.remove(id); };
        }
        row->addWidget(hooks.mediaCard(item, open, edit, remove));
    }
    // The stretch takes the width left over, so a few cards stay together at the left instead of
    // being spread over the strip.
    row->addStretch(1);
    strip->setWidget(cards);
    MyCustomScrollBehavior::apply(strip);
    // The cards keep their whole height (120 px, more when their two title
    // lines and the shadow under them ask for it): a sideways bar, when the
    // cards overflow, comes under them rather than out of their height.
    const int content = std::max(120, cards->sizeHint().height());
    strip->setFixedHeight(content);
    QScrollBar *sideways = strip->horizontalScrollBar();
    // A range with max above min means the cards are wider than the strip and the bar shows. With
    // cards 120 px high and a bar 14 px high the strip grows to 134 px, and it returns to 120 px
    // once the cards fit again.
    QObject::connect(sideways, &QScrollBar::rangeChanged, strip, [strip, sideways, content](int min, int max) {
        strip->setFixedHeight(content + (max > min ? sideways->sizeHint().height() : 0));
    });
    return strip;
}

InfoItemWidget *textView(const InfoItem &item, bool editable, const Hooks &hooks, const QHash<qint64, bool> &unfolded)
{
    auto *card = new InfoItemWidget(item, editable);
    // An id missing from the map gives false, so a card not seen before starts folded.
    card->setExpanded(unfolded.value(InfoItems::id(item).value_or(0)));
    auto open = hooks.open;
    // With the screen as the receiver the connection ends when the screen is destroyed, so no
    // click reaches a callback after that.
    QObject::connect(card, &InfoItemWidget::openRequested, hooks.context, [open](const QString &address) {
        open(address);
    });
    return card;
}

} // namespace

QWidget *build(const InfoItemList &items, const Hooks &hooks, const QHash<qint64, bool> &unfolded,
               QPointer<ReorderableList> &reorderable)
{
    // Cleared before any return: a ring, a message or a static column must not leave the caller
    // with the list of an earlier draw.
    reorderable = nullptr;
    // A list not yet asked for looks the same as one being loaded. Empty and Loaded both go on to
    // the checks below, which look at the items themselves.
    switch (items.state()) {
    case InfoItemList::State::Idle:
    case InfoItemList::State::Loading: {
        auto *state = new SectionState(Theme::brandRed, QMargins(0, 16, 0, 16));
        state->setObjectName(QStringLiteral("itemsLoading"));
        return state;
    }
    case InfoItemList::State::Failed:
        return centredMessage(QStringLiteral("Erro: ") + items.error());
    case InfoItemList::State::Empty:
    case InfoItemList::State::Loaded:
        break;
    }
    if (items.items().isEmpty())
        return centredMessage(QStringLiteral("Nenhuma informação adicional."));
    // Here the list does hold items, so if neither kind has one to show the message differs from
    // the one for an empty list.
    const QList<InfoItem> media = items.shownMedia();
    const QList<InfoItem> texts = items.shownTexts();
    if (media.isEmpty() && texts.isEmpty())
        return centredMessage(QStringLiteral("Nenhum resultado encontrado."));

    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("itemsBox"));
    auto *column = Layouts::column(box, {0, 0, 0, 0}, 0);
    if (!media.isEmpty()) {
        column->addWidget(Theme::label(QStringLiteral("Arquivos e Mídia"), 16, QFont::DemiBold, Theme::darkGrey));
        column->addSpacing(12);
        column->addWidget(mediaStrip(media, hooks));
        if (!texts.isEmpty())
            column->addSpacing(hooks.mediaSpacing);
    }
    if (texts.isEmpty())
        return box;

    // Dragging and search marking exclude each other here: cards in the reorderable list get no
    // search text, and those in the static column get no handle or menu, whether or not the user
    // is authorized.
    if (items.isReorderable()) {
        auto *list = new ReorderableList;
        list->setObjectName(QStringLiteral("reorderableItems"));
        list->setSpacing(12);
        for (const InfoItem &item : texts) {
            InfoItemWidget *card = textView(item, true, hooks, unfolded);
            const qint64 id = InfoItems::id(item).value_or(0);
            auto edit = hooks.edit;
            auto remove = hooks.remove;
            // The item is captured by value, so the dialog gets it as this card was drawn, even if
            // the list has changed since.
            QObject::connect(card, &InfoItemWidget::editRequested, hooks.context, [edit, item] { edit(item); });
            QObject::connect(card, &InfoItemWidget::deleteRequested, hooks.context, [remove, id] { remove(id); });
            // Its key gives it the focus back when the list is drawn anew
            // after a keyboard move; the menu key opens its own menu, which
            // holds the moves.
            list->addRow(card, QString::number(id));
            if (KeyboardMove::Movable *movable = KeyboardMove::Movable::of(card))
                movable->setMenu([card] { card->openMenu(); });
        }
        auto reorder = hooks.reorder;
        // The positions count text rows only, as the media cards are not in this list. With two
        // pictures and three texts, the first text is row 0.
        QObject::connect(list, &ReorderableList::rowDropped, hooks.context,
                         [reorder](int from, int drop) { reorder(from, drop); });
        // Handed out through a QPointer, which turns null by itself when the list is deleted with
        // its box.
        reorderable = list;
        column->addWidget(list);
    } else {
        auto *list = new QWidget;
        list->setObjectName(QStringLiteral("staticItems"));
        auto *rows = Layouts::column(list, {0, 0, 0, 0}, 12);
        for (const InfoItem &item : texts) {
            InfoItemWidget *card = textView(item, false, hooks, unfolded);
            card->setSearchQuery(items.searchText());
            rows->addWidget(card);
        }
        column->addWidget(list);
    }
    return box;
}

void rememberFolding(const QWidget *area, QHash<qint64, bool> &unfolded)
{
    // Starting from an empty map drops the ids no longer under `area`. With card 7 unfolded and
    // card 9 folded the map becomes 7 true, 9 false, whatever it held before.
    unfolded.clear();
    if (!area)
        return;
    // The search goes through all levels below `area`, so it finds cards in either kind of list. A
    // card whose item has no id is passed over, as there is no key to find it by later.
    for (const InfoItemWidget *card : area->findChildren<InfoItemWidget *>())
        if (const auto id = InfoItems::id(card->item()))
            unfolded.insert(*id, card->isExpanded());
}

void launch(QWidget *context, const QString &address)
{
    const QUrl url = FileAddress::resolve(address);
    if (Platform::urlOpener().open(url))
        SnackBar::show(context, QStringLiteral("Não foi possível abrir o link: ") + url.toString());
}

void confirmDelete(QWidget *context, std::function<void()> onConfirmed)
{
    auto *question = AppAlertDialog::destructiveConfirmation(
        QStringLiteral("Confirmar Exclusão"), QStringLiteral("Você tem certeza que deseja excluir este item?"),
        QStringLiteral("Excluir"), context);
    question->setObjectName(QStringLiteral("deleteItemDialog"));
    DialogRunner::open(
        question, context,
        [onConfirmed](int result) {
            // Any other result, such as a cancelled question, leaves the item alone.
            if (result == QDialog::Accepted)
                onConfirmed();
        },
        true);
}

// The area is a child of `screen`, so it does not outlive the widget it points to. The place
// enters the column before the button and stays there, which keeps redrawn items above "Adicionar
// Item". Nothing is drawn yet: the items appear at the first redraw().
Area::Area(QVBoxLayout *column, QWidget *screen, InfoItemOwner owner, Setup setup)
    : QObject(screen), m_screen(screen), m_owner(std::move(owner)), m_setup(std::move(setup)),
      m_place(new QVBoxLayout)
{
    m_place->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_place);
    // Decided once, at construction. For a user without the right m_add stays null, and so does
    // what addButton() returns.
    if (m_setup.authorized) {
        m_add = new QPushButton(QStringLiteral("Adicionar Item"));
        m_add->setObjectName(QStringLiteral("addItemButton"));
        m_add->setIcon(IconFont::icon(Glyphs::add, Qt::white, 20));
        m_add->setCursor(Qt::PointingHandCursor);
        connect(m_add, &QPushButton::clicked, this, [this] { editItem(std::nullopt); });
        column->addWidget(m_add, 0, Qt::AlignHCenter);
    }
}

// Reads the folding, builds the new items and only then swaps the widgets; the old cards must
// still exist for the first step. On the first call there are no old items and the map stays
// empty.
void Area::redraw()
{
    // A text keeps its folding while it stays in the list.
    if (m_items)
        rememberFolding(m_items, m_unfolded);
    Hooks hooks;
    hooks.context = m_screen;
    hooks.authorized = m_setup.authorized;
    hooks.mediaSpacing = m_setup.mediaSpacing;
    hooks.mediaCard = m_setup.mediaCard;
    hooks.open = [this](const QString &address) { launch(m_screen, address); };
    hooks.edit = [this](const InfoItem &item) { editItem(item); };
    // The question holds its own copy of the remove callback and the id, so its answer does not
    // depend on the card that asked, which a redraw may have replaced meanwhile.
    hooks.remove = [this](qint64 id) {
        confirmDelete(m_screen, [remove = m_setup.remove, id] { remove(id); });
    };
    hooks.reorder = m_setup.reorder;
    // Kept aside because the next line overwrites m_items, while the swap needs both widgets.
    QWidget *old = m_items;
    m_items = build(*m_setup.items, hooks, m_unfolded, m_reorderable);
    // The old items go at once but are deleted later (the drop or the tap
    // that led here may come from one of them). A reload (after a refused
    // reordering, a saved or deleted item) keeps their room under its ring,
    // so the page around stays where the user is.
    const InfoItemList::State state = m_setup.items->state();
    // These must be the same states for which build() returns the ring; otherwise a ring would
    // take its own small height or a finished list the height of the old one.
    const bool ring = state == InfoItemList::State::Idle || state == InfoItemList::State::Loading;
    KeepPlace::replace(m_place, old, m_items, ring ? KeepPlace::Room::OfOld : KeepPlace::Room::Own);
}

void Area::editItem(std::optional<InfoItem> item)
{
    // The owner is passed without being moved from, since later dialogs need it too; the item
    // belongs to this dialog alone.
    auto *dialog = new AddEditInfoDialog(m_owner, std::move(item), m_screen);
    DialogRunner::open(dialog, m_screen, [reload = m_setup.reload](int result) {
        if (result == QDialog::Accepted)
            reload();
    });
}

QWidget *centredMessage(const QString &text, const QString &objectName)
{
    auto *label = new WrappedLabel(text);
    label->setObjectName(objectName);
    // Error texts come in here as well, so a "<" in one must appear as typed and not start a rich
    // text tag.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    Theme::setTextStyle(label, 14);
    Theme::setTextColor(label, Theme::textSecondary);
    label->setContentsMargins(0, 16, 0, 16);
    return label;
}

} // namespace InfoItemsView
