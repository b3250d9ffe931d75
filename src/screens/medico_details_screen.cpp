/*
 * Shows one doctor's details in an expandable dialog and lets an authorized user change them. The
 * constructor builds the header and two cards from the controller's doctor, connects the
 * controller's signals and only then starts it. The details card is built once, while the items
 * area is rebuilt whole by drawItems() each time the controller reports itemsChanged. Search text,
 * drops, deletions and reloads go to the controller, and the redraw follows from its signal, so
 * the widgets hold no item data of their own beyond what their cards and callbacks copy. Folding
 * is the one piece of view state carried from one redraw to the next.
 */
#include "screens/medico_details_screen.h"

#include "controllers/info_item_editor_controller.h"
#include "controllers/medico_details_controller.h"
#include "platform/clipboard.h"
#include "platform/glyphs.h"
#include "platform/url_opener.h"
#include "providers/user_profile_provider.h"
#include "utils/file_address.h"
#include "widgets/common/add_edit_info_dialog.h"
#include "widgets/common/alert_dialog.h"
#include "widgets/common/base_card.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/flow_layout.h"
#include "widgets/common/glyph_label.h"
#include "widgets/common/info_item_widget.h"
#include "widgets/common/reorderable_list.h"
#include "widgets/common/scroll_behavior.h"
#include "widgets/common/section_state.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/wrapped_label.h"
#include "widgets/dashboard_sections/medico_section/add_medico_dialog.h"
#include "widgets/dashboard_sections/medico_section/media_item_card.h"
#include "widgets/theme/theme.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using IconFont::Glyph;
using IconFont::Style;



QLabel *heading(const QString &text, qreal px)
{
    return Theme::label(text, px, QFont::DemiBold, Theme::darkGrey);
}

// An icon, a label and under it the value; with a copy value, a copy button
// whose tooltip is "Copiar <LABEL>".
QWidget *detailRow(const Glyph &glyph, const QString &label, const QString &value, const QString &copyTooltip,
                   std::function<void()> onCopy, const QString &objectName)
{
    // With an empty `value` the label stands alone, and with an empty `onCopy` no button is made,
    // so `copyTooltip` is then unused. The sub-especialidades row uses both.
    auto *row = new QWidget;
    row->setObjectName(objectName);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(12);
    auto *icon = new QLabel;
    IconFont::setGlyph(icon, glyph, Theme::brandRed, 18);
    layout->addWidget(icon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(Theme::label(label, 12, QFont::Normal, Theme::greyDark));
    if (!value.isEmpty()) {
        auto *valueLabel = new WrappedLabel(value);
        valueLabel->setObjectName(QStringLiteral("detailValue"));
        valueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        Theme::setTextStyle(valueLabel, 14, QFont::Medium);
        texts->addWidget(valueLabel);
    }
    layout->addLayout(texts, 1);
    if (onCopy) {
        auto *copy = new QToolButton;
        copy->setObjectName(QStringLiteral("copyButton"));
        copy->setIcon(IconFont::icon(Glyphs::contentCopy, Theme::grey, 20));
        copy->setToolTip(copyTooltip);
        copy->setAutoRaise(true);
        copy->setCursor(Qt::PointingHandCursor);
        // `row` is the context of the connection, so the callback goes away with the row it
        // belongs to.
        QObject::connect(copy, &QToolButton::clicked, row, std::move(onCopy));
        layout->addWidget(copy, 0, Qt::AlignTop);
    }
    return row;
}

QWidget *centredMessage(const QString &text)
{
    auto *label = new WrappedLabel(text);
    label->setObjectName(QStringLiteral("itemsMessage"));
    label->setAlignment(Qt::AlignCenter);
    Theme::setTextStyle(label, 14);
    Theme::setTextColor(label, Theme::textSecondary);
    label->setContentsMargins(0, 16, 0, 16);
    return label;
}

} // namespace

// `medico` is moved into the controller, so everything after the initializer list reads the doctor
// through m_controller->medico(). The controller is a child of the dialog and lives as long as it
// does.
MedicoDetailsScreen::MedicoDetailsScreen(Medico medico, UserProfileProvider *profiles, QWidget *parent)
    : ExpandableDetailsDialog(parent), m_controller(new MedicoDetailsController(std::move(medico), profiles, this))
{
    setObjectName(QStringLiteral("MedicoDetailsScreen"));
    const Medico &m = m_controller->medico();
    setTitle(m.formattedName());
    // The two-argument arg() fills both places in one pass, so a "%2" inside the CRM text would
    // stay as typed. Two chained arg() calls would replace it with the specialty.
    addHeaderLine(Glyphs::medicalServices, QStringLiteral("CRM: %1 | %2").arg(m.crm, m.specialty));
    addHeaderLine(Glyphs::place, m.unit);
    // Authorization is read while the dialog is built: without it the edit button is not created
    // at all, rather than created and disabled.
    if (m_controller->isAuthorized()) {
        m_editMedico = addHeaderAction(Glyphs::edit, QStringLiteral("Editar Médico"));
        m_editMedico->setObjectName(QStringLiteral("editMedicoButton"));
        connect(m_editMedico, &QToolButton::clicked, this, &MedicoDetailsScreen::showEditMedicoDialog);
    }

    auto *columns = new QWidget;
    // Starts stacked; arrangeColumns() turns it once the body reports its width. Side by side, the
    // stretch factors 2 and 3 share the width: of 1000 px, 24 go to the spacing and the remaining
    // 976 split into about 390 and 586, as far as the cards' minimum widths allow.
    m_columns = new QBoxLayout(QBoxLayout::TopToBottom, columns);
    m_columns->setContentsMargins(0, 0, 0, 0);
    m_columns->setSpacing(24);
    m_columns->addWidget(buildDetailsCard(), 2, Qt::AlignTop);
    m_columns->addWidget(buildInfoCard(), 3, Qt::AlignTop);
    body()->addWidget(columns);
    // Takes up the spare height, so that short cards stay at the top of the body.
    body()->addStretch(1);
    connect(this, &ExpandableDetailsDialog::bodyWidthChanged, this, &MedicoDetailsScreen::arrangeColumns);

    // Connected before start() below, so a signal sent during start() is not lost. The constructor
    // does not call drawItems() itself: the items area stays empty until the first itemsChanged.
    // buildInfoCard() has to come earlier still, because it creates the layout that drawItems()
    // fills.
    connect(m_controller, &MedicoDetailsController::itemsChanged, this, &MedicoDetailsScreen::drawItems);
    connect(m_controller, &MedicoDetailsController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });
    m_controller->start();
}

const Medico &MedicoDetailsScreen::medico() const { return m_controller->medico(); }

// Null whenever the items on screen are not the reorderable list: while loading, after a failure,
// with a message instead of items, or with the static list.
ReorderableList *MedicoDetailsScreen::reorderableList() const { return m_reorderable.data(); }

bool MedicoDetailsScreen::showsTwoColumns() const { return m_columns->direction() == QBoxLayout::LeftToRight; }

void MedicoDetailsScreen::arrangeColumns(int bodyWidth)
{
    // A body exactly twoColumnWidth wide already gets two columns. The direction is set only when
    // it changes, so resizing within one arrangement does not force a new layout each time.
    const auto direction = bodyWidth >= twoColumnWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_columns->direction() != direction)
        m_columns->setDirection(direction);
}

QWidget *MedicoDetailsScreen::buildDetailsCard()
{
    const Medico &m = m_controller->medico();
    auto *card = new BaseCard;
    card->setObjectName(QStringLiteral("detailsCard"));
    QVBoxLayout *column = card->column();
    column->addWidget(heading(QStringLiteral("Detalhes"), 20));
    column->addSpacing(8);

    QString registros = QStringLiteral("CRM: %1 | %2").arg(m.crm, m.specialty);
    if (!m.rqe.isEmpty())
        registros += QStringLiteral("\nRQE: ") + m.rqe;
    // The copied text is made by registrosText() from the controller's doctor at the moment of the
    // click; it is not the string shown in the row.
    column->addWidget(detailRow(
        Glyphs::medicalServices, QStringLiteral("Registros"), registros, QStringLiteral("Copiar Registros"),
        [this] {
            Clipboard::copyText(MedicoDetailsController::registrosText(m_controller->medico()));
            SnackBar::show(this, QStringLiteral("Registros copiados!"), SnackBar::Kind::Success);
        },
        QStringLiteral("registrosRow")));

    // Without any schedule lines the row shows a fixed text and gets no copy button, as there
    // would be nothing useful to copy.
    const QStringList lines = MedicoDetailsController::scheduleLines(m.schedule);
    if (lines.isEmpty()) {
        column->addWidget(detailRow(Glyphs::schedule, QStringLiteral("Horários"), QStringLiteral("Não definidos"), {}, {},
                                    QStringLiteral("horariosRow")));
    } else {
        const QString label = QStringLiteral("Horários de Atendimento");
        const QString text = lines.join(QLatin1Char('\n'));
        // Label and text are captured by value because the callback runs long after this method
        // has returned. The upper-case label serves both tooltip and message: "Copiar HORÁRIOS DE
        // ATENDIMENTO", then "HORÁRIOS DE ATENDIMENTO copiado!".
        column->addWidget(detailRow(
            Glyphs::schedule, label, text, QStringLiteral("Copiar ") + label.toUpper(),
            [this, label, text] {
                Clipboard::copyText(text);
                SnackBar::show(this, label.toUpper() + QStringLiteral(" copiado!"), SnackBar::Kind::Success, 2000);
            },
            QStringLiteral("horariosRow")));
    }

    column->addWidget(detailRow(Glyphs::place, QStringLiteral("Unidade"), m.unit, {}, {}, QStringLiteral("unitRow")));
    auto *divider = new QFrame;
    divider->setObjectName(QStringLiteral("detailsDivider"));
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background-color: #E0E0E0;"));
    column->addSpacing(8);
    column->addWidget(divider);
    column->addSpacing(8);

    if (!m.specialties.isEmpty()) {
        // The empty value makes detailRow() leave out its value label; the chips below take that
        // place, as a separate widget that can wrap over several lines.
        column->addWidget(detailRow(Glyphs::star, QStringLiteral("Sub-especialidades"), QString(), {}, {},
                                    QStringLiteral("specialtiesRow")));
        auto *chips = new QWidget;
        chips->setObjectName(QStringLiteral("specialtyChips"));
        auto *flow = new FlowLayout(8, 8, Qt::AlignLeft, chips);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const QString &sub : m.specialties) {
            auto *chip = Theme::label(sub, 12, QFont::Medium, Theme::brandRed);
            chip->setObjectName(QStringLiteral("specialtyChip"));
            chip->setContentsMargins(10, 4, 10, 4);
            // The alpha of 26 out of 255 gives a tint of about 10 percent.
            chip->setStyleSheet(QStringLiteral("background-color: rgba(51,51,51,26); border-radius: 12px;"));
            flow->addWidget(chip);
        }
        column->addWidget(chips);
    }
    return card;
}

QWidget *MedicoDetailsScreen::buildInfoCard()
{
    auto *card = new BaseCard;
    card->setObjectName(QStringLiteral("infoCard"));
    QVBoxLayout *column = card->column();
    column->setSpacing(16);
    column->addWidget(heading(QStringLiteral("Informações Adicionais"), 20));

    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("itemsSearch"));
    m_search->setPlaceholderText(QStringLiteral("Buscar nas informações..."));
    m_search->addAction(IconFont::icon(Glyphs::search, Theme::greyDark, 20), QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(true);
    m_search->setMinimumHeight(44);
    // The field sits outside m_itemsArea, so the redraws that a search leads to do not replace it,
    // and the user keeps focus and cursor while typing.
    connect(m_search, &QLineEdit::textChanged, m_controller, &MedicoDetailsController::setSearchText);
    column->addWidget(m_search);

    // Holds a single widget at a time, the one last returned by buildItems().
    m_itemsArea = new QVBoxLayout;
    m_itemsArea->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_itemsArea);

    if (m_controller->isAuthorized()) {
        m_addItem = new QPushButton(QStringLiteral("Adicionar Item"));
        m_addItem->setObjectName(QStringLiteral("addItemButton"));
        m_addItem->setIcon(IconFont::icon(Glyphs::add, Qt::white, 20));
        m_addItem->setCursor(Qt::PointingHandCursor);
        // No item means a new one; the edit actions call the same method with a copy of theirs.
        connect(m_addItem, &QPushButton::clicked, this, [this] { showItemDialog(std::nullopt); });
        column->addWidget(m_addItem, 0, Qt::AlignHCenter);
    }
    return card;
}

void MedicoDetailsScreen::drawItems()
{
    // The old items go at once but are deleted later: the drop or the tap
    // that led here may come from one of them.
    if (m_items) {
        // A card keeps its folding while it stays in the list; one that
        // leaves it (a reload passes through the ring, a search hides it)
        // comes back folded.
        m_unfolded.clear();
        // The search is recursive, as the cards sit inside a list inside the items box. Cards
        // without an id are skipped, because nothing could match them to their successor. This
        // must happen before buildItems(), which reads m_unfolded to set up the new cards.
        for (const InfoItemWidget *card : m_items->findChildren<InfoItemWidget *>())
            if (const auto id = InfoItems::id(card->item()))
                m_unfolded.insert(*id, card->isExpanded());
        m_itemsArea->removeWidget(m_items);
        // removeWidget() only takes the widget out of the layout; it remains a visible child.
        // Without hide() the old items would be seen along with the new ones until the event loop
        // deletes them.
        m_items->hide();
        m_items->deleteLater();
    }
    m_items = buildItems();
    m_itemsArea->addWidget(m_items);
}

// Gives a new widget without a parent, which drawItems() hands to the layout. The cases go from
// the general to the particular: loading or failed, no items at all, items but none that match the
// search, and finally the media strip, the text cards or both.
QWidget *MedicoDetailsScreen::buildItems()
{
    // Reset first, because several paths below return without a reorderable list, and the previous
    // list still exists until its deferred deletion.
    m_reorderable = nullptr;
    switch (m_controller->itemsState()) {
    case MedicoDetailsController::ItemsState::Loading: {
        auto *state = new SectionState(Theme::brandRed, QMargins(0, 16, 0, 16));
        state->setObjectName(QStringLiteral("itemsLoading"));
        return state;
    }
    case MedicoDetailsController::ItemsState::Failed:
        return centredMessage(QStringLiteral("Erro: ") + m_controller->itemsError());
    case MedicoDetailsController::ItemsState::Loaded:
        break;
    }
    // items() is the whole list and the shown lists are what the search leaves of it. Testing the
    // whole list first keeps "nothing there" apart from "nothing found".
    if (m_controller->items().isEmpty())
        return centredMessage(QStringLiteral("Nenhuma informação adicional."));
    const QList<InfoItem> media = m_controller->shownMedia();
    const QList<InfoItem> texts = m_controller->shownTexts();
    if (media.isEmpty() && texts.isEmpty())
        return centredMessage(QStringLiteral("Nenhum resultado encontrado."));

    const bool authorized = m_controller->isAuthorized();
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("itemsBox"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (!media.isEmpty()) {
        column->addWidget(heading(QStringLiteral("Arquivos e Mídia"), 16));
        auto *strip = new QScrollArea;
        strip->setObjectName(QStringLiteral("mediaStrip"));
        strip->setFixedHeight(120);
        strip->setFrameShape(QFrame::NoFrame);
        strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Lets the row of cards take the strip's height; when the cards need more width than there
        // is, the strip scrolls sideways.
        strip->setWidgetResizable(true);
        Theme::makeTransparent(strip);
        auto *cards = new QWidget;
        auto *row = new QHBoxLayout(cards);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        for (const InfoItem &item : media) {
            const QString content = InfoItems::content(item).value_or(QString());
            // Both actions stay empty for a user who is not authorized, so the card receives
            // nothing to call.
            MedicoDetails::MediaItemCard::Action onEdit;
            MedicoDetails::MediaItemCard::Action onDelete;
            if (authorized) {
                // The callbacks hold copies of the item, its id and its content, since the lists
                // they come from end with this method.
                onEdit = [this, item] { showItemDialog(item); };
                const qint64 id = InfoItems::id(item).value_or(0);
                onDelete = [this, id] { confirmDeleteItem(id); };
            }
            row->addWidget(new MedicoDetails::MediaItemCard(
                item, [this, content] { launchUrl(content); }, onEdit, onDelete));
        }
        // Keeps a few cards at the left instead of spreading them over the strip.
        row->addStretch(1);
        strip->setWidget(cards);
        MyCustomScrollBehavior::apply(strip);
        column->addWidget(strip);
    }
    // When only media match, the box ends here and m_reorderable stays null.
    if (texts.isEmpty())
        return box;

    // Folding is kept across redraws (a new search, a new order).
    auto rememberFolding = [this](InfoItemWidget *card, const InfoItem &item) {
        // An id that is not in m_unfolded gives false, so cards that are new to the list start
        // folded.
        card->setExpanded(m_unfolded.value(InfoItems::id(item).value_or(0)));
        connect(card, &InfoItemWidget::openRequested, this, &MedicoDetailsScreen::launchUrl);
    };
    // Only this branch connects editing and deleting for text cards. In the static branch they can
    // be opened and folded, and they receive the search text instead.
    if (m_controller->isReorderable()) {
        auto *list = new ReorderableList;
        list->setObjectName(QStringLiteral("reorderableItems"));
        list->setSpacing(12);
        for (const InfoItem &item : texts) {
            auto *card = new InfoItemWidget(item, true);
            rememberFolding(card, item);
            const qint64 id = InfoItems::id(item).value_or(0);
            connect(card, &InfoItemWidget::editRequested, this, [this, item] { showItemDialog(item); });
            connect(card, &InfoItemWidget::deleteRequested, this, [this, id] { confirmDeleteItem(id); });
            list->addRow(card);
        }
        // Rows were added in the order of `texts`, so positions in the list match positions in the
        // shown texts. The drop goes straight to the controller.
        connect(list, &ReorderableList::rowDropped, m_controller, &MedicoDetailsController::reorder);
        m_reorderable = list;
        column->addWidget(list);
    } else {
        auto *list = new QWidget;
        list->setObjectName(QStringLiteral("staticItems"));
        auto *rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(12);
        for (const InfoItem &item : texts) {
            auto *card = new InfoItemWidget(item, false);
            card->setSearchQuery(m_controller->searchText());
            rememberFolding(card, item);
            rows->addWidget(card);
        }
        column->addWidget(list);
    }
    return box;
}

void MedicoDetailsScreen::launchUrl(const QString &address)
{
    // Media cards and text cards both open their addresses through this method, so the resolving
    // is done in one place.
    const QUrl url = FileAddress::resolve(address);
    if (Platform::urlOpener().open(url))
        SnackBar::show(this, QStringLiteral("Não foi possível abrir o link: ") + url.toString());
}

void MedicoDetailsScreen::showItemDialog(std::optional<InfoItem> item)
{
    // The owner ties the item to this doctor by id. With an item the dialog edits it, without one
    // it adds a new item.
    auto *dialog = new AddEditInfoDialog(InfoItemOwner::medico(m_controller->medico().id), std::move(item), this);
    // The screen does not patch its list from the dialog's result: acceptance makes the controller
    // reload the items, and any other result leaves them as they are.
    DialogRunner::open(dialog, this, [this](int result) {
        if (result == QDialog::Accepted)
            m_controller->reloadItems();
    });
}

void MedicoDetailsScreen::confirmDeleteItem(qint64 id)
{
    // Only the id is kept while the question is open, not the card, because a redraw in the
    // meantime may replace the card that asked.
    auto *question = AppAlertDialog::confirmation(QStringLiteral("Confirmar Exclusão"),
                                                  QStringLiteral("Você tem certeza que deseja excluir este item?"),
                                                  QStringLiteral("Excluir"), Theme::failure, this);
    question->setObjectName(QStringLiteral("deleteItemDialog"));
    DialogRunner::open(
        question, this,
        [this, id](int result) {
            if (result == QDialog::Accepted)
                m_controller->deleteItem(id);
        },
        true);
}

void MedicoDetailsScreen::showEditMedicoDialog()
{
    // The last argument runs after a successful edit. Header and details card were built once from
    // the earlier data, so the dialog closes then instead of updating them.
    editMedicoInForm(m_controller->medico(), m_controller->references(), this, this, [this] {
        // The confirmation goes to the window below, once this dialog closed.
        QWidget *window = parentWidget();
        done(QDialog::Accepted);
        // A dialog without a parent has no window below it, so the message falls back on the
        // dialog itself.
        SnackBar::show(window ? window : this, QStringLiteral("Médico atualizado com sucesso!"),
                       SnackBar::Kind::Success);
    });
}
