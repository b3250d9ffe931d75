/*
 * Shows the swap records of one month as rows with edit and delete buttons. reload() starts two
 * independent loads: the records, which drive the visible page, and the doctors, which matter only
 * once a record dialog is to open. showRecords() redraws everything from the loading flag, the
 * error, the records and the chosen month, so callers change that state first and then call it.
 * Saves and deletions both end in runReloadHandler(), where a host can put its own load in place
 * of the panel's.
 */
#include "widgets/dashboard_sections/medico_section/shift_change_records_panel.h"

#include "widgets/theme/theme.h"
#include "controllers/reference_data.h"
#include "platform/icon_font.h"
#include "widgets/common/snack_bar.h"
#include "services/errors.h"
#include "utils/api_constants.h"
#include "widgets/common/alert_dialog.h"
#include "widgets/common/progress_ring.h"
#include "widgets/common/rounded_dialog.h"
#include "widgets/common/waiting_dialog.h"
#include "widgets/common/wrapped_label.h"
#include "widgets/dashboard_sections/medico_section/add_shift_change_dialog.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using IconFont::Glyph;
using IconFont::Style;

constexpr Glyph kEditGlyph{Style::MaterialOutlined, 0xE3C9};     // edit
constexpr Glyph kDeleteGlyph{Style::MaterialOutlined, 0xE872};   // delete
const QColor kBlue = QColor::fromRgba(0xFF2196F3);
const QColor kRed = QColor::fromRgba(0xFFF44336);

// Page indexes of m_body; the constructor inserts the pages in the same order.
enum Page { LoadingPage, MessagePage, ListPage };

QToolButton *iconButton(const Glyph &glyph, const QColor &color, const QString &tooltip, const QString &name)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(IconFont::icon(glyph, color, 20));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(tooltip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 16px; padding: 6px; }"
                                         " QToolButton:hover { background: rgba(0,0,0,18); }"));
    return button;
}

// Empties the layout from the front until takeAt() returns null. takeAt() hands over the item,
// which therefore has to be deleted here, separately from its widget.
void clearLayout(QVBoxLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // deleteLater() acts only once control is back in the event loop, so without hiding,
            // the old rows would stay visible over the new ones until then. The delay also keeps a
            // row alive if one of its own signals led here.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

} // namespace

ShiftChangeRecordsPanel::ShiftChangeRecordsPanel(QWidget *parent)
    : QWidget(parent), m_service(ApiConstants::baseUrl()), m_references(new ReferenceData(this)),
      m_body(new QStackedWidget), m_message(new WrappedLabel),
      m_monthField(new QComboBox), m_card(new QFrame), m_cardLayout(new QVBoxLayout(m_card))
{
    setObjectName(QStringLiteral("shiftChangeRecordsPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto *loading = new QWidget;
    auto *ringBox = new QVBoxLayout(loading);
    ringBox->setContentsMargins(0, 24, 0, 24);
    ringBox->addWidget(new ProgressRing(Theme::brandRed, 32, 3), 0, Qt::AlignCenter);
    m_body->insertWidget(LoadingPage, loading);

    m_message->setObjectName(QStringLiteral("recordsMessage"));
    Theme::setTextStyle(m_message, 15);
    Theme::setTextColor(m_message, Theme::textSecondary);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setContentsMargins(0, 24, 0, 24);
    m_body->insertWidget(MessagePage, m_message);

    auto *list = new QWidget;
    auto *listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 16);
    listLayout->setSpacing(4);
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
    m_card->setStyleSheet(QStringLiteral("#recordsCard { background-color: white; border-radius: 12px; }"));
    Theme::addShadow(m_card, 6, QColor(0, 0, 0, 50), QPointF(0, 2));
    m_cardLayout->setContentsMargins(0, 4, 0, 4);
    m_cardLayout->setSpacing(0);
    listLayout->addWidget(m_card);
    m_body->insertWidget(ListPage, list);
    m_body->setCurrentIndex(LoadingPage);
    layout->addWidget(m_body);

    // activated comes only from a choice by the user and not from setCurrentIndex(), so
    // showRecords() can set the field without calling itself again.
    connect(m_monthField, &QComboBox::activated, this, [this](int index) {
        m_selectedMonth = m_monthField->itemText(index);
        showRecords();
    });
    reload();
}

// Each call takes a new generation number, which is how a newer load replaces one still running.
// The constructor's load is 1; if reload() is called before it answers, the second is 2, and the
// answer to 1 is dropped because 1 no longer equals m_recordsGeneration.
void ShiftChangeRecordsPanel::reload()
{
    loadRecords(++m_recordsGeneration);
    m_references->reloadDoctors();
}

QCoro::Task<> ShiftChangeRecordsPanel::loadRecords(int generation)
{
    QPointer<ShiftChangeRecordsPanel> self(this);
    // The coroutine runs at once up to its first await, so the flag and the ring are in place
    // before reload() returns.
    m_recordsLoading = true;
    m_body->setCurrentIndex(LoadingPage);
    // Staying empty is what marks a failure, so an exception with an empty message still counts as
    // an error.
    std::optional<ShiftChangeSet> records;
    QString failure;
    try {
        records = co_await m_service.fetchShiftChanges();
    } catch (const std::exception &e) {
        failure = errorText(e);
    }
    // A load that has been overtaken leaves without clearing m_recordsLoading, because the flag
    // now belongs to the newer load.
    if (!self || generation != m_recordsGeneration)
        co_return;
    m_recordsLoading = false;
    if (records) {
        m_recordsError.reset();
        m_records = std::move(*records);
    } else {
        // The old records go too, so an error is not followed by stale rows. m_selectedMonth is
        // left alone and applies again after the next successful load.
        m_recordsError = failure;
        m_records = {};
    }
    showRecords();
}

bool ShiftChangeRecordsPanel::hasDoctors() const
{
    return m_references->doctorsState() == ReferenceData::State::Loaded && !m_references->doctors().isEmpty();
}

// The order of the tests matters. An error from the previous load stays set until a later one
// succeeds, so loading has to be asked first, and the error before the emptiness, since a failed
// load empties the records as well.
void ShiftChangeRecordsPanel::showRecords()
{
    if (m_recordsLoading) {
        m_body->setCurrentIndex(LoadingPage);
        return;
    }
    if (m_recordsError) {
        m_message->setText(QStringLiteral("Erro: ") + *m_recordsError);
        m_body->setCurrentIndex(MessagePage);
        return;
    }
    if (m_records.isEmpty()) {
        m_message->setText(QStringLiteral("Nenhuma troca de plantão encontrada."));
        m_body->setCurrentIndex(MessagePage);
        return;
    }
    // Takes the first month only while none is set; from then on it is kept like one chosen by
    // hand. constFirst() needs a non-empty list, hence the return above for no records.
    if (!m_selectedMonth)
        m_selectedMonth = m_records.keys().constFirst();

    {
        // Clearing and refilling move the current index several times; with signals blocked,
        // listeners do not take these steps for a change of month.
        const QSignalBlocker block(m_monthField);
        m_monthField->clear();
        m_monthField->addItems(m_records.keys());
        const int index = m_monthField->findText(*m_selectedMonth);
        // A month that the reload no longer holds stays chosen: the field
        // shows its name greyed and nothing is listed under it.
        m_monthField->setPlaceholderText(index < 0 ? *m_selectedMonth : QString());
        m_monthField->setCurrentIndex(index);
    }

    clearLayout(m_cardLayout);
    // Null when the chosen month has no entry, which hides the card. Otherwise it points into
    // m_records, so that must not be replaced while the rows are being built.
    const QList<TrocaPlantao> *records = m_records.find(*m_selectedMonth);
    m_card->setVisible(records != nullptr);
    if (records) {
        for (qsizetype i = 0; i < records->size(); ++i) {
            const TrocaPlantao &record = records->at(i);
            // Dividers go only between rows: 3 records give 5 widgets in the layout, which is why
            // recordRows() picks rows by object name and not by position.
            if (i > 0) {
                auto *divider = new QFrame;
                divider->setFixedHeight(1);
                divider->setStyleSheet(QStringLiteral("background-color: #E0E0E0;"));
                m_cardLayout->addWidget(divider);
            }
            auto *row = new QWidget;
            row->setObjectName(QStringLiteral("recordRow"));
            row->setProperty("recordId", record.id);
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(16, 8, 8, 8);
            line->setSpacing(8);
            auto *texts = new QVBoxLayout;
            texts->setSpacing(2);
            auto *title = Theme::label(record.date + QStringLiteral(" - ") + record.unit + QStringLiteral(" (") +
                                           record.time + QLatin1Char(')'),
                                       15, QFont::Medium, Theme::textPrimary);
            title->setObjectName(QStringLiteral("recordTitle"));
            // Record fields are data, so any markup in them is shown literally.
            title->setTextFormat(Qt::PlainText);
            title->setWordWrap(true);
            auto *subtitle = Theme::label(QStringLiteral("Sai: ") + record.from + QStringLiteral(" | Entra: ") + record.to,
                                          13, QFont::Normal, Theme::textSecondary);
            subtitle->setObjectName(QStringLiteral("recordSubtitle"));
            subtitle->setTextFormat(Qt::PlainText);
            subtitle->setWordWrap(true);
            texts->addWidget(title);
            texts->addWidget(subtitle);
            // The stretch gives the texts all spare width and keeps the two buttons at the right
            // edge.
            line->addLayout(texts, 1);
            auto *edit = iconButton(kEditGlyph, kBlue, QStringLiteral("Editar Troca"), QStringLiteral("editRecord"));
            auto *remove =
                iconButton(kDeleteGlyph, kRed, QStringLiteral("Excluir Troca"), QStringLiteral("deleteRecord"));
            line->addWidget(edit);
            line->addWidget(remove);
            // The handlers capture the record by value, because the loop's reference points into
            // m_records, which the next load replaces while the row may still exist.
            connect(edit, &QToolButton::clicked, this, [this, record] { openRecordDialog(record); });
            connect(remove, &QToolButton::clicked, this, [this, record] { confirmDelete(record); });
            m_cardLayout->addWidget(row);
        }
    }
    m_body->setCurrentIndex(ListPage);
}

QList<QWidget *> ShiftChangeRecordsPanel::recordRows() const
{
    QList<QWidget *> rows;
    // isVisibleTo() asks whether the card is hidden within the panel, so the rows are also
    // reported before the panel itself is on screen.
    if (m_body->currentIndex() != ListPage || !m_card->isVisibleTo(this))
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
    return m_body->currentIndex() == MessagePage ? m_message->text() : QString();
}

// Only a load still running leads to the wait. Loaded and failed both go straight on, and
// showRecordDialog() tells them apart.
void ShiftChangeRecordsPanel::openRecordDialog(std::optional<TrocaPlantao> record)
{
    if (m_references->doctorsState() != ReferenceData::State::Loading) {
        showRecordDialog(record);
        return;
    }
    // The doctors are still on their way: a progress indicator that a tap
    // outside does not close, replaced by the dialog once they are there.
    auto *wait = new WaitingDialog(QStringLiteral("shiftChangeDoctorsWait"), this, 160, 24);
    wait->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<RoundedDialog> waiting(wait);
    // With the wait dialog as context, the connection ends when that dialog is destroyed.
    connect(m_references, &ReferenceData::doctorsSettled, wait, [this, waiting, record] {
        // Closing hides the dialog at once but deletes it later, so a doctor load that settles in
        // between still arrives here. The visibility test keeps it from opening a record dialog
        // after the user dismissed the wait, or a second one after the first.
        if (!waiting || !waiting->isVisible())
            return;
        waiting->accept();
        showRecordDialog(record);
    });
    wait->open();
}

void ShiftChangeRecordsPanel::showRecordDialog(const std::optional<TrocaPlantao> &record)
{
    if (!hasDoctors()) {
        SnackBar::show(this, QStringLiteral("Erro ao carregar médicos."));
        return;
    }
    QPointer<ShiftChangeRecordsPanel> self(this);
    auto *dialog = new AddShiftChangeDialog(
        m_references->doctors(),
        [self] {
            if (self)
                self->runReloadHandler();
        },
        record, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

// The handler replaces the panel's own reload and does not add to it, so one that never calls
// reload() leaves the old rows in place. reload() does not call back here, so a handler can use it
// without looping.
void ShiftChangeRecordsPanel::runReloadHandler()
{
    if (m_reloadHandler)
        m_reloadHandler();
    else
        reload();
}

void ShiftChangeRecordsPanel::confirmDelete(const TrocaPlantao &record)
{
    auto *cancel = AppAlertDialog::textButton(QStringLiteral("Cancelar"));
    auto *confirm = AppAlertDialog::textButton(QStringLiteral("Excluir"));
    confirm->setObjectName(QStringLiteral("confirmDelete"));
    confirm->setStyleSheet(QStringLiteral("color: %1;").arg(kRed.name()));
    auto *dialog = new AppAlertDialog(QStringLiteral("Confirmar Exclusão"),
                                      QStringLiteral("Tem certeza que deseja excluir a troca de plantão de %1 por %2 no dia %3?")
                                          .arg(record.from, record.to, record.date),
                                      nullptr, {cancel, confirm}, this);
    dialog->setObjectName(QStringLiteral("confirmDeleteDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, dialog, [this, dialog, record] {
        // The question closes before the request starts; the outcome is then reported by a snack
        // bar on the panel.
        dialog->accept();
        deleteRecord(record);
    });
    dialog->open();
}

// Takes the record by value: the copy lives in the coroutine, while the caller's belongs to a
// confirmation dialog that is deleted during the await.
QCoro::Task<> ShiftChangeRecordsPanel::deleteRecord(TrocaPlantao record)
{
    QPointer<ShiftChangeRecordsPanel> self(this);
    bool failed = false;
    QString failure;
    try {
        co_await m_service.deleteShiftChange(record.id);
    } catch (const std::exception &e) {
        failed = true;
        failure = errorText(e);
    }
    // The panel may be gone by the time the service answers, on success as well as on failure, so
    // this comes before both reports.
    if (!self)
        co_return;
    if (failed) {
        SnackBar::show(this, QStringLiteral("Erro ao excluir: ") + failure, SnackBar::Kind::Error);
        // Nothing was removed, so the rows stay as they are and no reload is made.
        co_return;
    }
    SnackBar::show(this, QStringLiteral("Troca de plantão excluída com sucesso!"), SnackBar::Kind::Success);
    // The row is not taken out by hand; it disappears when the records have been fetched again.
    runReloadHandler();
}
