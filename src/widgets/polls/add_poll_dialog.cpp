/*
 * Builds the poll form and keeps it in step with a PollEditorController, which holds the draft and
 * does the saving. Edits go to the controller as they are made; its changed signal leads back to
 * redraw, which brings the option rows, expiry text and buttons up to date. Its saved signal
 * closes the dialog as accepted. The form must be built before the first redraw, which uses the
 * widgets without checking them.
 */
#include "widgets/polls/add_poll_dialog.h"

#include "controllers/polls/poll_editor_controller.h"
#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/common/date_picker_dialog.h"
#include "widgets/common/loading_button.h"
#include "widgets/behaviour/picker_opener.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/text_field.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"
#include "widgets/common/row_button.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QPushButton *textButton(const QString &text)
{
    auto *button = new QPushButton(text);
    button->setProperty("variant", QStringLiteral("text"));
    // A QDialog makes its push buttons auto-default, so without this Enter in a field could press
    // one of them.
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

LoadingButton *mainButton(bool editing)
{
    return LoadingButton::submit(editing ? QStringLiteral("Salvar Alterações") : QStringLiteral("Criar Enquete"));
}

} // namespace

// Creates the controller, content and buttons first and delegates, because StandardDialog takes
// the content and buttons at construction while this class keeps pointers to the same objects.
AddPollDialog::AddPollDialog(UserProfileProvider *profiles, std::optional<Poll> poll, QWidget *parent)
    : AddPollDialog(new PollEditorController(profiles, poll), new QWidget, textButton(QStringLiteral("Cancelar")),
                    mainButton(poll.has_value()), parent)
{
}

AddPollDialog::AddPollDialog(PollEditorController *editor, QWidget *content, QPushButton *cancel, LoadingButton *save,
                             QWidget *parent)
    : StandardDialog(editor->isEditing() ? QStringLiteral("Editar Enquete") : QStringLiteral("Criar Nova Enquete"),
                     content, {cancel, save}, 560, true, parent),
      m_editor(editor), m_cancel(cancel), m_save(save)
{
    setObjectName(QStringLiteral("AddPollDialog"));
    // The controller was created before the dialog and not given it as parent; from here on the
    // dialog owns it.
    m_editor->setParent(this);
    m_pickDay = [](QWidget *parent, QDate first, QDate last, QDate initial) {
        return DatePickerDialog::pick(parent, QStringLiteral("Data de Expiração"), first, last, initial);
    };
    buildForm(content);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, m_editor, &PollEditorController::submit);
    connect(m_editor, &PollEditorController::changed, this, &AddPollDialog::redraw);
    connect(m_editor, &PollEditorController::saved, this, &QDialog::accept);
    connect(m_editor, &PollEditorController::feedback, this, [this](const Feedback &message) {
        SnackBar::show(this, message);
    });
    // m_shownOptions starts at -1, which matches no list size, so this first call makes the option
    // rows.
    redraw();
}

void AddPollDialog::buildForm(QWidget *content)
{
    auto *column = Layouts::column(content, {0, 0, 0, 0}, 16);

    m_question = new TextField(QStringLiteral("Pergunta da Enquete"));
    m_question->setObjectName(QStringLiteral("pollQuestionField"));
    m_question->setText(m_editor->question());
    m_question->setValidator([](const QString &text) {
        return text.isEmpty() ? QStringLiteral("A pergunta é obrigatória.") : QString();
    });
    // Connected after the text was set, so filling the field is not reported back as an edit.
    connect(m_question->lineEdit(), &QLineEdit::textChanged, m_editor, &PollEditorController::setQuestion);
    column->addWidget(m_question);

    // The expiry row: a tap picks the day; the button at its end removes it.
    auto *expiry = new RowButton;
    expiry->setObjectName(QStringLiteral("pollExpiryRow"));
    expiry->setCursor(Qt::PointingHandCursor);
    expiry->setAutoDefault(false);
    expiry->setStyleSheet(QStringLiteral("QPushButton#pollExpiryRow { background: #F5F5F5; border: none; border-radius: 8px;"
                                         " padding: 0; min-height: 0; text-align: left; }"));
    auto *row = Layouts::row(expiry, {12, 8, 8, 8}, 12);
    auto *icon = new QLabel;
    icon->setPixmap(IconFont::pixmap(Glyphs::timer, Theme::greyDark, 24, devicePixelRatioF()));
    row->addWidget(icon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(Theme::label(QStringLiteral("Data de Expiração (Opcional)"), 14, QFont::Medium, Theme::textPrimary));
    m_expiryText = Theme::label(QString(), 13, QFont::Normal, Theme::greyDark);
    m_expiryText->setObjectName(QStringLiteral("pollExpiryText"));
    texts->addWidget(m_expiryText);
    row->addLayout(texts, 1);
    // The labels lie on top of the row button and would take the mouse from it; passing events
    // through makes a click on them press the row. The clear button is added later and keeps its
    // own clicks.
    for (QLabel *part : expiry->findChildren<QLabel *>())
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_clearExpiry = new QToolButton;
    m_clearExpiry->setObjectName(QStringLiteral("pollClearExpiry"));
    m_clearExpiry->setToolTip(QStringLiteral("Remover data"));
    m_clearExpiry->setAutoRaise(true);
    m_clearExpiry->setIcon(IconFont::icon(Glyphs::close, Theme::greyDark, 20));
    connect(m_clearExpiry, &QToolButton::clicked, m_editor, &PollEditorController::clearExpiry);
    row->addWidget(m_clearExpiry);
    // The date may be left out: Delete or Backspace removes it, as the ✕ does.
    PickerOpener::attach(expiry, [this] { selectExpirationDate(); }, [this] { m_editor->clearExpiry(); });
    column->addWidget(expiry);

    column->addWidget(Theme::label(QStringLiteral("Opções"), 16, QFont::DemiBold, Theme::textPrimary));
    m_optionRows = new QVBoxLayout;
    m_optionRows->setSpacing(8);
    column->addLayout(m_optionRows);

    m_addOption = textButton(QStringLiteral("Adicionar Opção"));
    m_addOption->setObjectName(QStringLiteral("pollAddOption"));
    m_addOption->setIcon(IconFont::icon(Glyphs::add, Theme::brandRed, 20));
    connect(m_addOption, &QPushButton::clicked, m_editor, &PollEditorController::addOption);
    column->addWidget(m_addOption, 0, Qt::AlignLeft);
}

void AddPollDialog::rebuildOptions()
{
    while (QLayoutItem *item = m_optionRows->takeAt(0)) {
        // Hidden at once: it must not be drawn until it is deleted.
        if (QWidget *widget = item->widget()) {
            widget->hide();
            // Deleted later rather than now, because a rebuild can run inside the clicked signal
            // of a remove button that sits in one of these rows.
            widget->deleteLater();
        }
        delete item;
    }
    m_optionFields.clear();
    m_customBoxes.clear();
    m_removeButtons.clear();
    const QList<PollOptionDraft> &options = m_editor->options();
    for (int i = 0; i < options.size(); ++i) {
        auto *line = new QWidget;
        auto *row = Layouts::row(line, {0, 0, 0, 0}, 8);
        auto *field = new TextField(QStringLiteral("Opção %1").arg(i + 1));
        field->setObjectName(QStringLiteral("pollOptionField"));
        field->setText(options.at(i).text);
        // The handlers capture the row's index, which holds only while the list keeps its length.
        // Removing option 1 of four moves 2 and 3 down to 1 and 2, so rows left as they were would
        // edit the wrong option.
        connect(field->lineEdit(), &QLineEdit::textChanged, m_editor,
                [this, i](const QString &text) { m_editor->setOptionText(i, text); });
        row->addWidget(field, 1);
        auto *custom = new QCheckBox;
        custom->setObjectName(QStringLiteral("pollOptionCustom"));
        custom->setToolTip(QStringLiteral("Permitir que o usuário digite uma resposta"));
        custom->setChecked(options.at(i).isCustom);
        connect(custom, &QCheckBox::toggled, m_editor, [this, i](bool on) { m_editor->setOptionCustom(i, on); });
        row->addWidget(custom);
        m_optionFields.append(field);
        m_customBoxes.append(custom);
        // Either each row gets a remove button or none does; redraw relies on this when it reads
        // an empty m_removeButtons as "removal is not offered".
        if (m_editor->canRemoveOption()) {
            auto *remove = new QToolButton;
            remove->setObjectName(QStringLiteral("pollRemoveOption"));
            remove->setToolTip(QStringLiteral("Remover opção"));
            remove->setAutoRaise(true);
            remove->setIcon(IconFont::icon(Glyphs::deleteIcon, Theme::failure, 22));
            connect(remove, &QToolButton::clicked, m_editor, [this, i] { m_editor->removeOption(i); });
            row->addWidget(remove);
            m_removeButtons.append(remove);
        }
        m_optionRows->addWidget(line);
    }
    m_shownOptions = int(options.size());
}

// Brings the widgets in line with the controller. The option rows are rebuilt when their count
// differs, or when remove buttons are shown but not allowed, or allowed but not shown. Otherwise
// the fields stay, and with them the cursor and focus of someone typing.
void AddPollDialog::redraw()
{
    // Rows are made anew only when an option came or went (typing changes
    // no count).
    if (m_shownOptions != m_editor->options().size() || m_removeButtons.isEmpty() == m_editor->canRemoveOption())
        rebuildOptions();
    // Setting a box to the state it already has emits no toggled signal, so this does not go round
    // in circles through setOptionCustom.
    for (int i = 0; i < m_customBoxes.size() && i < m_editor->options().size(); ++i)
        m_customBoxes.at(i)->setChecked(m_editor->options().at(i).isCustom);
    m_addOption->setVisible(m_editor->canAddOption());
    const std::optional<QDateTime> &expiry = m_editor->expiresAt();
    m_expiryText->setText(expiry ? expiry->toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"))
                                 : QStringLiteral("Sem data definida"));
    // An untouched empty question shows no error until the controller reports it missing. Once an
    // error is showing, each redraw checks again, so that it can go when text is typed.
    if (m_editor->questionMissing() || !m_question->errorText().isEmpty())
        m_question->validate();
    const bool busy = m_editor->isSubmitting();
    m_save->setBusy(busy);
    m_save->setEnabled(!busy);
    m_cancel->setEnabled(!busy);
}

void AddPollDialog::selectExpirationDate()
{
    if (!m_pickDay)
        return;
    const QDateTime now = m_editor->now();
    // The day is taken in local time, as the row shows it: 01:00 UTC on the 2nd is 22:00 on the
    // 1st at UTC-3, so the picker opens on the 1st. Without an expiry it opens on today.
    const QDate initial = m_editor->expiresAt() ? m_editor->expiresAt()->toLocalTime().date() : now.date();
    // The dialog may be destroyed while the picker is open, so the guard is tested before m_editor
    // is touched. No day returned leaves the expiry as it was.
    QPointer<AddPollDialog> self(this);
    const std::optional<QDate> day = m_pickDay(this, now.date(), m_editor->lastExpiryDay().date(), initial);
    if (self && day)
        m_editor->pickExpiryDay(*day);
}
