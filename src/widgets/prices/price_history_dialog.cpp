/*
 * Lists the price changes of one row as cards, from the entries a PriceHistoryController loads.
 * The constructor draws once and starts the load; each changed signal then runs redraw(), which
 * clears the column and builds it again from the controller's state, so no card is carried over.
 * Reverting is left to the caller: the button passes the entry's id to the function given at
 * construction.
 */
#include "widgets/prices/price_history_dialog.h"

#include "controllers/prices/price_history_controller.h"
#include "platform/glyphs.h"
#include "utils/currency.h"
#include "widgets/common/clear_layout.h"
#include "widgets/common/glyph_label.h"
#include "widgets/common/section_state.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One colour for the revert button's icon and its text.
const QColor kOrange(0xF5, 0x7C, 0x00);

// Wrapping lets a long author name or adjustment text make the card taller instead of pushing the
// dialog wider.
QLabel *line(const QString &text, int px = 14, int weight = QFont::Normal)
{
    auto *label = Theme::label(text, px, weight, Theme::textPrimary);
    label->setWordWrap(true);
    return label;
}

// The ring while the history loads (no message), or the message centred
// across the dialog's width, on one line while it fits.
SectionState *stateBox(const QString &message = {})
{
    auto *state = new SectionState(Theme::brandRed, QMargins(0, 24, 0, 24));
    state->setObjectName(QStringLiteral("historyState"));
    if (!message.isEmpty())
        state->showMessage(message, Theme::textPrimary);
    return state;
}

} // namespace

// Made ahead of the base class, whose constructor takes the body and the button; the private
// constructor then goes on using the same pointers.
PriceHistoryDialog::Parts PriceHistoryDialog::makeParts()
{
    return {new QWidget, new QPushButton(QStringLiteral("FECHAR"))};
}

PriceHistoryDialog::PriceHistoryDialog(const QString &name, std::optional<int> rowId, bool canRevert,
                                       std::function<void(int)> revert, QWidget *parent)
    : PriceHistoryDialog(name, rowId, canRevert, std::move(revert), makeParts(), parent)
{
}

// The controller is a child of the dialog and goes with it. A missing rowId is passed on as it is,
// for the controller to deal with.
PriceHistoryDialog::PriceHistoryDialog(const QString &name, std::optional<int> rowId, bool canRevert,
                                       std::function<void(int)> revert, Parts parts, QWidget *parent)
    : StandardDialog(QStringLiteral("Histórico de Preços: ") + name, parts.body, {parts.close}, 600, true, parent),
      m_controller(new PriceHistoryController(rowId, this)), m_canRevert(canRevert), m_revert(std::move(revert))
{
    setObjectName(QStringLiteral("priceHistoryDialog"));
    connect(static_cast<QPushButton *>(parts.close), &QPushButton::clicked, this, &QDialog::accept);
    // The one layout redraw() empties and fills, so it has to exist before the first call.
    m_column = new QVBoxLayout(parts.body);
    m_column->setContentsMargins(24, 16, 24, 16);
    m_column->setSpacing(8);
    // A failed load shows in the dialog itself ("Erro: …"); its feedback
    // needs no snack bar besides.
    connect(m_controller, &PriceHistoryController::changed, this, &PriceHistoryDialog::redraw);
    // Draws the controller's state before the load is asked for. The signal is connected already,
    // so a change during load() is drawn as well.
    redraw();
    m_controller->load();
}

// Each state that has no entries to show puts a single box in the column and returns; only a
// finished load gets as far as the cards.
void PriceHistoryDialog::redraw()
{
    clearLayout(m_column);
    switch (m_controller->state()) {
    // Both states draw the ring, so nothing jumps when the load begins.
    case PriceHistoryController::State::Idle:
    case PriceHistoryController::State::Loading:
        m_column->addWidget(stateBox());
        return;
    case PriceHistoryController::State::Failed:
        m_column->addWidget(stateBox(QStringLiteral("Erro: ") + m_controller->error()));
        return;
    case PriceHistoryController::State::Empty:
    case PriceHistoryController::State::Loaded:
        break;
    }
    // The list itself decides, not the state: a load that ended as Loaded but without entries gets
    // the same message as Empty.
    if (m_controller->entries().isEmpty()) {
        m_column->addWidget(stateBox(QStringLiteral("Nenhum histórico de alteração encontrado.")));
        return;
    }
    // Cards follow the controller's order; nothing is sorted here.
    for (const PriceHistoryEntry &entry : m_controller->entries()) {
        auto *card = new QFrame;
        card->setObjectName(QStringLiteral("historyCard"));
        // The rule names the card's object because QLabel is a QFrame too: a plain QFrame rule
        // would draw the border and round corners around every line of text inside.
        card->setStyleSheet(QStringLiteral("QFrame#historyCard { background: white; border: 1px solid #E0E0E0;"
                                           " border-radius: 8px; }"));
        auto *column = Layouts::column(card, {12, 12, 12, 12}, 4);
        column->addWidget(line(QStringLiteral("Alterado por: ") + entry.author, 14, QFont::Bold));
        // An entry without a date keeps this line with nothing after the colon, whereas a missing
        // vigência or adjustment below leaves out its whole line.
        column->addWidget(line(QStringLiteral("Data: ")
                               + (entry.changedAt ? entry.changedAt->toString(QStringLiteral("dd/MM/yyyy HH:mm"))
                                                  : QString())));
        auto *divider = new QFrame;
        divider->setFrameShape(QFrame::HLine);
        divider->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
        column->addWidget(divider);
        // Both prices go into one arg() call, which fills the two places in a single pass, so
        // nothing in the first text can be taken for a place marker.
        column->addWidget(line(QStringLiteral("Pix: %1 -> %2")
                                   .arg(Currency::format(entry.oldPix), Currency::format(entry.newPix))));
        column->addWidget(line(QStringLiteral("Cartão: %1 -> %2")
                                   .arg(Currency::format(entry.oldCartao), Currency::format(entry.newCartao))));
        if (entry.vigencia)
            column->addWidget(line(QStringLiteral("Vigência: ") + entry.vigencia->toString(QStringLiteral("dd/MM/yyyy"))));
        if (entry.adjustment) {
            auto *adjustment = line(*entry.adjustment, 12);
            // font() gives a copy, so the italic version has to be set back on the label; its size
            // and weight stay as line() made them.
            QFont italic = adjustment->font();
            italic.setItalic(true);
            adjustment->setFont(italic);
            column->addWidget(adjustment);
        }
        // The right alone is not enough: an entry without an id has nothing to pass to the revert
        // function.
        if (m_canRevert && entry.id) {
            auto *button = new QPushButton(QStringLiteral("Reverter"));
            button->setObjectName(QStringLiteral("reverter"));
            button->setIcon(IconFont::icon(Glyphs::undo, kOrange, 18));
            button->setCursor(Qt::PointingHandCursor);
            button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: none; }")
                                      .arg(kOrange.name()));
            // Copied for the click, which comes long after the loop; by then the entry this refers
            // to may be gone with a newer list.
            const int id = *entry.id;
            // m_revert must hold a function whenever canRevert is true, since calling an empty
            // std::function throws. The dialog neither closes nor loads again by itself after the
            // call.
            connect(button, &QPushButton::clicked, this, [this, id] { m_revert(id); });
            // The alignment keeps the button at its own width; without it the button would stretch
            // across the card.
            column->addWidget(button, 0, Qt::AlignRight);
        }
        m_column->addWidget(card);
    }
}
