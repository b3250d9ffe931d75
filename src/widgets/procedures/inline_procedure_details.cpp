/*
 * Builds the block of extra items inside an expanded procedure entry and lets an editor add,
 * change or delete them. The constructor lays out the header and the load state once, connects the
 * controller's signals and starts the first load. From then on the controller's changed signal
 * runs draw(), which drops the previous items widget and builds a new one from the controller's
 * lists, so item views are replaced and not updated in place. Their callbacks carry copies of the
 * item data they need and lead back to the dialogs here. An accepted dialog hands over to the
 * controller, by a reload or a delete.
 */
#include "widgets/procedures/inline_procedure_details.h"

#include "controllers/procedures/procedimento_items_controller.h"
#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "platform/platform_services.h"
#include "platform/url_opener.h"
#include "utils/api_constants.h"
#include "utils/file_address.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/my_custom_scroll_behavior.h"
#include "widgets/common/section_state.h"
#include "widgets/common/snack_bar.h"
#include "widgets/info_items/media_item_card.h"
#include "widgets/procedures/add_edit_item_dialog.h"
#include "widgets/procedures/detail_item_widget.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A media item's card shows its title, or the kind's label when it has none.
MediaItemCard::Entry mediaEntry(const DetailItem &item)
{
    return {item.type, item.title.isEmpty() ? std::nullopt : std::optional<QString>(item.title)};
}

// Hands back the box and, through column, its layout, already holding the heading and a 12 px gap,
// so a caller only appends below. The box has no parent yet: it gets one when draw() adds it to
// the parts. The style is bound to the object name because a rule without a selector would also
// put the border and background on the labels and views inside.
QFrame *partBox(const QString &objectName, const QString &heading, QVBoxLayout **column)
{
    auto *box = new QFrame;
    box->setObjectName(objectName);
    box->setStyleSheet(QStringLiteral("#%1 { background: #FAFAFA; border: 1px solid #EEEEEE; border-radius: 12px; }")
                           .arg(objectName));
    *column = new QVBoxLayout(box);
    (*column)->setContentsMargins(16, 16, 16, 16);
    (*column)->setSpacing(0);
    (*column)->addWidget(Theme::label(heading, 16, QFont::Bold, Theme::darkGrey));
    (*column)->addSpacing(12);
    return box;
}

} // namespace

// mayEdit is fixed for the life of the widget: it decides on the add button, on the text for an
// empty list and on the edit and delete actions of the item views. A change of rights therefore
// needs a new widget.
InlineProcedureDetails::InlineProcedureDetails(int procedimentoId, bool mayEdit, QWidget *parent)
    : QWidget(parent), m_id(procedimentoId), m_mayEdit(mayEdit),
      m_controller(new ProcedimentoItemsController(procedimentoId, this)),
      m_state(new SectionState(Theme::brandRed,
                               {QStringLiteral("Erro ao carregar detalhes: "), Theme::textPrimary,
                                // Without it (one who may not edit), nothing shows instead of the items.
                                mayEdit ? QStringLiteral("Nenhuma informação adicional cadastrada.") : QString()},
                               QMargins(0, 16, 0, 16))),
      m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("inlineProcedureDetails"));
    m_column->setContentsMargins(0, 16, 0, 0);
    m_column->setSpacing(0);
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    m_column->addWidget(line);
    m_column->addSpacing(8);
    auto *header = new QHBoxLayout;
    header->addWidget(Theme::label(QStringLiteral("Informações Adicionais"), 16, QFont::Bold, Theme::darkGrey), 1);
    // For one who may not edit, m_add stays null, which addButton() passes on to its callers.
    if (m_mayEdit) {
        m_add = new QPushButton(QStringLiteral("Adicionar"));
        m_add->setObjectName(QStringLiteral("addItemButton"));
        m_add->setProperty("variant", QStringLiteral("text"));
        m_add->setIcon(IconFont::icon(Glyphs::add, Theme::brandRed, 18));
        m_add->setCursor(Qt::PointingHandCursor);
        connect(m_add, &QPushButton::clicked, this, [this] { showAddEditItemDialog(); });
        header->addWidget(m_add);
    }
    m_column->addLayout(header);
    m_column->addSpacing(16);
    m_column->addWidget(m_state);

    // Both signals are connected before reload(), so that nothing the load reports, even at once,
    // is missed.
    connect(m_controller, &ProcedimentoItemsController::changed, this, &InlineProcedureDetails::draw);
    connect(m_controller, &ProcedimentoItemsController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });
    m_controller->reload();
}

// Runs on every changed signal, whether the load is under way, failed or done. It first takes away
// the old items, then lets the state view decide whether there is content to show.
void InlineProcedureDetails::draw()
{
    if (m_content) {
        // Deleted from the event loop and not on the spot, since the redraw may have been set off
        // from a view inside it. The pointer is cleared at once because the returns below can
        // leave without making a new widget.
        m_content->deleteLater();
        m_content = nullptr;
    }
    const bool content = m_state->showLoad(m_controller->state(), m_controller->error(), m_controller->items().isEmpty());
    m_state->setVisible(!content);
    // The second test covers a finished load without items: there are no parts to build then, and
    // m_content stays null.
    if (!content || m_controller->items().isEmpty())
        return;
    const QList<DetailItem> media = m_controller->mediaItems();
    const QList<DetailItem> texts = m_controller->textItems();
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("itemParts"));
    auto *parts = Layouts::column(m_content, {0, 0, 0, 0}, 0);
    if (!media.isEmpty())
        parts->addWidget(mediaSection(media));
    // The gap belongs between the two parts, so it is added only when both exist; a lone part
    // starts right at the top.
    if (!media.isEmpty() && !texts.isEmpty())
        parts->addSpacing(24);
    if (!texts.isEmpty())
        parts->addWidget(textSection(texts));
    m_column->addWidget(m_content);
}

// Lays the cards in one row inside a scroll area of fixed height. The height follows the cards'
// size hint but has a floor: a hint of 96 gives 120, a hint of 140 gives 140. It is read after the
// row is filled, as an empty row would give no useful hint.
QWidget *InlineProcedureDetails::mediaSection(const QList<DetailItem> &items)
{
    QVBoxLayout *column = nullptr;
    QFrame *box = partBox(QStringLiteral("mediaPart"), QStringLiteral("Mídia e Arquivos"), &column);
    auto *strip = new QScrollArea;
    strip->setObjectName(QStringLiteral("mediaStrip"));
    strip->setFrameShape(QFrame::NoFrame);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Dragged sideways (or the wheel): a bar would cover the cards.
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setWidgetResizable(true);
    Theme::makeTransparent(strip);
    auto *cards = new QWidget;
    auto *row = Layouts::row(cards, {0, 0, 0, 0}, 12);
    for (const DetailItem &item : items) {
        MediaItemCard::Action onEdit;
        MediaItemCard::Action onDelete;
        // Without the right to edit both actions stay empty. The lambdas copy the item or its id
        // because the list they come from is a local of draw() and is gone when a menu is used.
        if (m_mayEdit) {
            onEdit = [this, item] { showAddEditItemDialog(item); };
            onDelete = [this, id = item.id] { deleteItem(id); };
        }
        row->addWidget(new MediaItemCard(
            mediaEntry(item), [this, address = item.content] { open(address); }, onEdit, onDelete));
    }
    // Takes up the width left over, so that a few cards stay at the left and are not spread over
    // the strip.
    row->addStretch(1);
    strip->setWidget(cards);
    cards->setAutoFillBackground(false);
    MyCustomScrollBehavior::apply(strip);
    // 120 px, or what the cards' two title lines need: never cut at the bottom.
    strip->setFixedHeight(std::max(120, cards->sizeHint().height()));
    column->addWidget(strip);
    return box;
}

// Stacks the items in one column, each at its full height. The flag puts the 24 px gap before
// every item but the first: three items get two gaps and none trails at the bottom.
QWidget *InlineProcedureDetails::textSection(const QList<DetailItem> &items)
{
    QVBoxLayout *column = nullptr;
    QFrame *box = partBox(QStringLiteral("textPart"), QStringLiteral("Observações e Detalhes"), &column);
    bool first = true;
    for (const DetailItem &item : items) {
        if (!first)
            column->addSpacing(24);
        first = false;
        DetailItemWidget::Action onEdit;
        DetailItemWidget::Action onDelete;
        if (m_mayEdit) {
            onEdit = [this, item] { showAddEditItemDialog(item); };
            onDelete = [this, id = item.id] { deleteItem(id); };
        }
        column->addWidget(new DetailItemWidget(item, onEdit, onDelete));
    }
    return box;
}

// The address is an item's content as stored, which can be a bare path, so it is resolved against
// the backend before it goes to the platform's opener.
void InlineProcedureDetails::open(const QString &address)
{
    const QUrl url = FileAddress::resolve(address);
    if (Platform::urlOpener().open(url))
        SnackBar::show(this, QStringLiteral("Não foi possível abrir ") + url.toString());
}

// Serves both adding and editing: without an item the dialog starts for a new one, with an item it
// gets a function that sends the change. The procedure's id goes along as text in both cases.
void InlineProcedureDetails::showAddEditItemDialog(const std::optional<DetailItem> &item)
{
    DetailItemEditorController::UpdateFunction update;
    if (item) {
        // Copied into the function, which runs when the dialog saves, long after the caller's
        // reference may have ended. It lets sendChange() know the item as it was before the edit.
        const DetailItem original = *item;
        update = [original](QString, QString title, QString content, int) {
            return ProcedimentoItemsController::sendChange(ApiConstants::baseUrl(), original, std::move(title),
                                                           std::move(content));
        };
    } else {
        // A new item has nothing to update, so this function answers with no item and sends
        // nothing. It is a coroutine to match the type the dialog expects.
        update = [](QString, QString, QString, int) -> QCoro::Task<std::optional<DetailItem>> {
            co_return std::nullopt;
        };
    }
    auto *dialog = new AddEditItemDialog(item, QString::number(m_id), ProcedimentoItemsController::resource,
                                         std::move(update), this);
    // Only an accepted dialog loads the items again; a cancelled one leaves the list as it is.
    DialogRunner::open(dialog, this, [this](int result) {
        if (result == QDialog::Accepted)
            m_controller->reload();
    });
}

// Asks first and deletes only on acceptance. The id is captured by value because the answer comes
// later, when this call has returned.
void InlineProcedureDetails::deleteItem(int itemId)
{
    auto *dialog = AppAlertDialog::confirmation(QStringLiteral("Confirmar Exclusão"),
                                                QStringLiteral("Tem certeza que deseja excluir este item?"),
                                                QStringLiteral("Excluir"), Theme::brandRed, this);
    DialogRunner::open(dialog, this, [this, itemId](int result) {
        if (result == QDialog::Accepted)
            m_controller->deleteItem(itemId);
    });
}
