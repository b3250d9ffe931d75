/*
 * Shows the swap records of one month as rows in a card and turns presses on them into controller
 * calls. The controller holds the data: its changed signal leads to showRecords(), which picks the
 * loading view, a message or the list and builds the rows anew. Adding and editing start in
 * openRecordDialog(), which waits for a doctor list still loading before showRecordDialog() opens
 * the form; deleting starts in confirmDelete(). The saved and deleted signals both end in
 * runReloadHandler(), which lets a host load more than this panel.
 */
#include "widgets/schedule/shift_change_records_panel.h"

#include "controllers/reference_data.h"
#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/clear_layout.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/load_state_view.h"
#include "widgets/common/progress_ring.h"
#include "widgets/common/rounded_dialog.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/waiting_dialog.h"
#include "widgets/common/wrapped_label.h"
#include "widgets/schedule/add_shift_change_dialog.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"
#include "widgets/common/glyph_label.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using IconFont::Glyph;
using IconFont::Style;



QToolButton *iconButton(const Glyph &glyph, const QColor &color, const QString &tooltip, const QString &name)
{
    auto *button = IconFont::glyphButton(glyph, color, 20, tooltip, name);
    // The icon size of 20 plus 6 of padding on both sides makes 32, so a radius of 16 turns the
    // hover shade into a circle.
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 16px; padding: 6px; }"
                                         " QToolButton:hover { background: rgba(0,0,0,18); }"));
    return button;
}

} // namespace

// Members are initialised in the order the class declares them, so m_card has to stay declared
// before m_cardLayout, which is built on it.
ShiftChangeRecordsPanel::ShiftChangeRecordsPanel(QWidget *parent)
    : QWidget(parent), m_records(new ShiftChangeRecordsController(this)),
      m_monthField(new QComboBox), m_card(new QFrame),
      m_cardLayout(new QVBoxLayout(m_card))
{
    setObjectName(QStringLiteral("shiftChangeRecordsPanel"));
    auto *layout = Layouts::column(this, {0, 0, 0, 0}, 12);

    auto *loading = new QWidget;
    auto *ringBox = new QVBoxLayout(loading);
    ringBox->setContentsMargins(0, 24, 0, 24);
    ringBox->addWidget(new ProgressRing(Theme::brandRed, 32, 3), 0, Qt::AlignCenter);

    auto *message = new WrappedLabel;
    message->setObjectName(QStringLiteral("recordsMessage"));
    Theme::setTextStyle(message, 15);
    Theme::setTextColor(message, Theme::textSecondary);
    message->setAlignment(Qt::AlignCenter);
    message->setContentsMargins(0, 24, 0, 24);
    // Built here and not in the initialiser list because it needs the two widgets above.
    // showRecords() uses it without a check, so it must exist before the first reload().
    m_body = new LoadStateView(loading, message, {});

    auto *list = new QWidget;
    auto *listLayout = Layouts::column(list, {0, 0, 0, 16}, 4);
    listLayout->addWidget(Theme::label(QStringLiteral("Filtrar por Mês"), 12, QFont::Medium, Theme::textSecondary));
    m_monthField->setObjectName(QStringLiteral("monthField"));
    m_monthField->setAccessibleName(QStringLiteral("Filtrar por Mês"));
    m_monthField->setCursor(Qt::PointingHandCursor);
    m_monthField->setStyleSheet(QStringLiteral("QComboBox { background-color: white; border: 1px solid #9E9E9E; }"
                                               " QComboBox:focus { border: 2px solid %1; }")
                                    .arg(Theme::brandRed.name()));
    listLayout->addWidget(m_monthField);
    listLayout->addSpacing(12);   // 16 below the field with the layout's own spacing
    m_card->setObjectName(QStringLiteral("recordsCard"));
    m_card->setAttribute(Qt::WA_StyledBackground);
    // The #recordsCard selector keeps the white rounded background to the card; a rule without a
    // selector would also apply to the labels and buttons inside it.
    m_card->setStyleSheet(QStringLiteral("#recordsCard { background-color: white; border-radius: 12px; }"));
    Theme::addShadow(m_card, 6, QColor(0, 0, 0, 50), QPointF(0, 2), 12);
    m_cardLayout->setContentsMargins(0, 4, 0, 4);
    m_cardLayout->setSpacing(0);
    listLayout->addWidget(m_card);
    m_body->addContent(list);
    layout->addWidget(m_body);

    // activated comes from a choice by the user and not from setCurrentIndex(), so refilling the
    // field in showRecords() does not call chooseMonth() in turn.
    connect(m_monthField, &QComboBox::activated, this,
            [this](int index) { m_records->chooseMonth(m_monthField->itemText(index)); });
    connect(m_records, &ShiftChangeRecordsController::changed, this, &ShiftChangeRecordsPanel::showRecords);
    // A save or a deletion that was taken: the host loads what it shows again.
    connect(m_records, &ShiftChangeRecordsController::saved, this, &ShiftChangeRecordsPanel::runReloadHandler);
    connect(m_records, &ShiftChangeRecordsController::deleted, this, &ShiftChangeRecordsPanel::runReloadHandler);
    // Also the failure of a save made in the record dialog: the snack bar
    // floats above the dialog, which stays open for another try.
    connect(m_records, &ShiftChangeRecordsController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });
    // Comes last, so that a signal sent during this very call already finds its connections and a
    // finished m_body.
    reload();
}

void ShiftChangeRecordsPanel::reload() { m_records->reload(); }

// The checks run in a fixed order: loading hides an older error or list, and an error hides
// records that may still be held. The list is built once neither applies.
void ShiftChangeRecordsPanel::showRecords()
{
    if (m_records->isLoading()) {
        m_body->showLoading();
        return;
    }
    // What counts is whether the optional holds a value, not its text: an error with an empty text
    // still shows "Erro: " in place of the list.
    if (const std::optional<QString> &error = m_records->error()) {
        m_body->showMessage(QStringLiteral("Erro: ") + *error);
        return;
    }
    const ShiftChangeSet &all = m_records->records();
    const std::optional<QString> &month = m_records->selectedMonth();
    // No chosen month is treated like no records. This check also makes it valid to dereference
    // month further down.
    if (all.isEmpty() || !month) {
        m_body->showMessage(QStringLiteral("Nenhuma troca de plantão encontrada."));
        return;
    }

    {
        // Clearing and refilling moves the current index several times; the blocker keeps those
        // steps from whoever listens to the field through monthField(). The inner braces end the
        // blocking before the rows are built.
        const QSignalBlocker block(m_monthField);
        m_monthField->clear();
        m_monthField->addItems(all.keys());
        const int index = m_monthField->findText(*month);
        // A month that the reload no longer holds stays chosen: the field
        // shows its name greyed and nothing is listed under it.
        m_monthField->setPlaceholderText(index < 0 ? *month : QString());
        // Set after the items are in, because a combo box can select its first entry by itself
        // when items are added to an empty one.
        m_monthField->setCurrentIndex(index);
    }

    // The loop below appends, so without this the rows of the last call would stay above the new
    // ones.
    clearLayout(m_cardLayout);
    const QList<TrocaPlantao> *records = all.find(*month);
    // A null list means the set has no entry for the chosen month. The card is hidden then, as its
    // margins of 4 above and below would leave an empty white strip 8 pixels high.
    m_card->setVisible(records != nullptr);
    if (records) {
        for (qsizetype i = 0; i < records->size(); ++i) {
            const TrocaPlantao &record = records->at(i);
            // The line goes before each row but the first, so three records get two dividers and
            // none at the card's edges.
            if (i > 0) {
                auto *divider = new QFrame;
                divider->setFixedHeight(1);
                divider->setStyleSheet(QStringLiteral("background-color: #E0E0E0;"));
                m_cardLayout->addWidget(divider);
            }
            auto *row = new QWidget;
            // recordRows() tells rows from dividers by this name, so the two places must change
            // together.
            row->setObjectName(QStringLiteral("recordRow"));
            row->setProperty("recordId", record.id);
            auto *line = Layouts::row(row, {16, 8, 8, 8}, 8);
            auto *texts = new QVBoxLayout;
            texts->setSpacing(2);
            auto *title = Theme::label(record.date + QStringLiteral(" - ") + record.unit + QStringLiteral(" (") +
                                           record.time + QLatin1Char(')'),
                                       15, QFont::Medium, Theme::textPrimary);
            title->setObjectName(QStringLiteral("recordTitle"));
            // Without this QLabel guesses the format, and record text that looks like HTML would
            // be rendered as markup.
            title->setTextFormat(Qt::PlainText);
            title->setWordWrap(true);
            auto *subtitle = Theme::label(QStringLiteral("Sai: ") + record.from + QStringLiteral(" | Entra: ") + record.to,
                                          13, QFont::Normal, Theme::textSecondary);
            subtitle->setObjectName(QStringLiteral("recordSubtitle"));
            subtitle->setTextFormat(Qt::PlainText);
            subtitle->setWordWrap(true);
            texts->addWidget(title);
            texts->addWidget(subtitle);
            // The stretch gives the texts the spare width, which keeps the two buttons at the
            // right edge.
            line->addLayout(texts, 1);
            auto *edit = iconButton(Glyphs::edit, Theme::blue500, QStringLiteral("Editar Troca"), QStringLiteral("editRecord"));
            auto *remove =
                iconButton(Glyphs::deleteIcon, Theme::failure, QStringLiteral("Excluir Troca"), QStringLiteral("deleteRecord"));
            line->addWidget(edit);
            line->addWidget(remove);
            // Both lambdas hold their own copy of the record. A click comes long after this loop,
            // when the set that the reference points into may have been replaced.
            connect(edit, &QToolButton::clicked, this, [this, record] { openRecordDialog(record); });
            connect(remove, &QToolButton::clicked, this, [this, record] { confirmDelete(record); });
            m_cardLayout->addWidget(row);
        }
    }
    // Also reached with the card hidden, so the month field stays on screen and another month can
    // be chosen.
    m_body->showContent();
}

// isVisibleTo(this) asks whether the card would show if the panel did, so the rows are also found
// while the panel itself is hidden. Dividers are skipped by their missing name.
QList<QWidget *> ShiftChangeRecordsPanel::recordRows() const
{
    QList<QWidget *> rows;
    if (!m_body->showsContent() || !m_card->isVisibleTo(this))
        return rows;
    for (int i = 0; i < m_cardLayout->count(); ++i) {
        QWidget *widget = m_cardLayout->itemAt(i)->widget();
        if (widget && widget->objectName() == QLatin1String("recordRow"))
            rows.append(widget);
    }
    return rows;
}

QString ShiftChangeRecordsPanel::messageText() const
{
    return m_body->messageText();
}

// Any state but Loading goes straight on, a failed load included; showRecordDialog() then tells
// the user. The record is taken by value because the waiting lambda needs it after this call has
// returned.
void ShiftChangeRecordsPanel::openRecordDialog(std::optional<TrocaPlantao> record)
{
    ReferenceData *references = m_records->references();
    if (references->doctorsState() != ReferenceData::State::Loading) {
        showRecordDialog(record);
        return;
    }
    // The doctors are still on their way: a progress indicator that a tap
    // outside does not close, replaced by the dialog once they are there.
    auto *wait = new WaitingDialog(QStringLiteral("shiftChangeDoctorsWait"), this, 160, 24);
    wait->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<RoundedDialog> waiting(wait);
    // The indicator is the context object, so the connection ends when it is deleted. Deletion
    // comes some time after closing, and the visibility check covers that gap: an indicator closed
    // early opens no dialog, and a second doctorsSettled does nothing.
    connect(references, &ReferenceData::doctorsSettled, wait, [this, waiting, record] {
        if (!waiting || !waiting->isVisible())
            return;
        waiting->accept();
        showRecordDialog(record);
    });
    wait->open();
}

void ShiftChangeRecordsPanel::showRecordDialog(const std::optional<TrocaPlantao> &record)
{
    if (!m_records->hasDoctors()) {
        SnackBar::show(this, QStringLiteral("Erro ao carregar médicos."));
        return;
    }
    // The dialog works on the panel's own controller, so the result of its save arrives through
    // the signals connected in the constructor.
    auto *dialog = new AddShiftChangeDialog(m_records, m_records->references()->doctors(), record, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

// With a handler set the panel does not reload by itself; the handler has to call reload() for
// that.
void ShiftChangeRecordsPanel::runReloadHandler()
{
    if (m_reloadHandler)
        m_reloadHandler();
    else
        reload();
}

void ShiftChangeRecordsPanel::confirmDelete(const TrocaPlantao &record)
{
    AppAlertDialog *dialog = AppAlertDialog::confirmation(
        QStringLiteral("Confirmar Exclusão"),
        QStringLiteral("Tem certeza que deseja excluir a troca de plantão de %1 por %2 no dia %3?")
            .arg(record.from, record.to, record.date),
        QStringLiteral("Excluir"), Theme::failure, this);
    dialog->setObjectName(QStringLiteral("confirmDeleteDialog"));
    // The lambda copies the record, since the caller's may be gone by the time of the answer: a
    // rebuild of the rows replaces the buttons whose lambdas hold it. Any answer but Accepted
    // changes nothing.
    DialogRunner::open(dialog, this, [this, record](int answer) {
        if (answer == QDialog::Accepted)
            m_records->deleteRecord(record);
    });
}
