/*
 * Builds the swap form once and then keeps it a mirror of its controller. Edits and picked values
 * go to m_form through its setters, and whenever the controller emits changed, redraw() writes its
 * values back into the widgets. The inputs that would report such a write as an edit have their
 * signals blocked meanwhile. buildFields() has to run before the first redraw(), which uses the
 * widgets unchecked. The controller is held by a QPointer, so the handlers test it before they use
 * it.
 */
#include "widgets/swaps/shift_swap_dialog.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/common/date_picker_dialog.h"
#include "widgets/common/form_fields.h"
#include "widgets/common/loading_button.h"
#include "widgets/behaviour/picker_opener.h"
#include "widgets/common/thin_progress_bar.h"
#include "widgets/common/time_picker_dialog.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// The range of the default date picker; a DatePicker given to the constructor is not told of it.
const QDate kFirstDay(2024, 1, 1);
const QDate kLastDay(2100, 1, 1);

// A time box: its caption over its time, as tall as the two (a push
// button's own size ignores its layout).
class TimeBox : public QPushButton {
public:
    // Fixed in height, so the box stays at the height its layout reports through sizeHint() and
    // shares out only spare width.
    TimeBox() { setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed); }
    // The button exists before timeRow() gives it a layout, hence the fallback to the button's own
    // size.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QPushButton::sizeHint(); }
    QSize minimumSizeHint() const override
    {
        return layout() ? layout()->minimumSize() : QPushButton::minimumSizeHint();
    }
};

// Clears the text as well as hiding the line, because oldDateError() and its siblings return the
// text whether or not the label is visible.
void showError(QLabel *line, bool missing)
{
    line->setText(missing ? FormFields::required : QString());
    line->setVisible(missing);
}

} // namespace

// The form's fields: the two groups follow the width they are given (also
// when asked for a height at a width, so the dialog is sized for the
// arrangement it will show).
class ShiftSwapDialog::Fields : public QWidget {
public:
    // Null until buildFields() sets it; twoColumns() and arrange() accept that, since a resize may
    // come earlier.
    QBoxLayout *groups = nullptr;

    bool twoColumns() const { return groups && groups->direction() == QBoxLayout::LeftToRight; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // Asked by the dialog's frame before the fields are built.
        if (!layout())
            return QWidget::heightForWidth(width);
        // Measured in the arrangement of that width, then put back as the
        // present width has it.
        auto *self = const_cast<Fields *>(this);
        // A trial switch of the real layout, which is why the const has to be cast away. With the
        // form 500 wide and a question for 700, it turns to two columns, is measured, and goes
        // back to one because 500 is below 600.
        self->arrange(width);
        const int height = layout()->totalHeightForWidth(width);
        // Until the widget has been given a size, width() is just Qt's default and says nothing
        // about the arrangement to return to; resizeEvent() settles it later.
        if (testAttribute(Qt::WA_Resized))
            self->arrange(this->width());
        return height;
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        arrange(width());
        QWidget::resizeEvent(event);
    }

private:
    void arrange(int width)
    {
        if (!groups)
            return;
        // The limit belongs to the wide form: 599 gives one column, 600 gives two.
        const bool two = width >= ShiftSwapDialog::twoColumnWidth;
        // Leaves the layout alone when the arrangement already fits, so that a drag of the window
        // edge does not invalidate it at every step.
        if (two == twoColumns())
            return;
        groups->setDirection(two ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        groups->setSpacing(two ? 24 : 16);
    }
};

ShiftSwapDialog::DatePicker ShiftSwapDialog::defaultDatePicker()
{
    return [](QWidget *parent, QDate initial) {
        return DatePickerDialog::pick(parent, QStringLiteral("Selecione a data"), kFirstDay, kLastDay, initial);
    };
}

ShiftSwapDialog::TimePicker ShiftSwapDialog::defaultTimePicker()
{
    return [](QWidget *parent, QTime initial, const QString &help) { return TimePickerDialog::pick(parent, initial, help); };
}

// Creates the fields and the send button ahead of the base class, whose constructor needs both,
// and delegates so that the private constructor can also keep them as members.
ShiftSwapDialog::ShiftSwapDialog(ShiftSwapFormController *form, DatePicker datePicker, TimePicker timePicker,
                                 QWidget *parent)
    : ShiftSwapDialog(form, std::move(datePicker), std::move(timePicker), new Fields,
                      FormFields::button(QStringLiteral("Enviar Solicitação")), parent)
{
}

// The base class receives `fields` while it is still empty; buildFields() fills it in the body
// below.
ShiftSwapDialog::ShiftSwapDialog(ShiftSwapFormController *form, DatePicker datePicker, TimePicker timePicker,
                                 Fields *fields, LoadingButton *send, QWidget *parent)
    : StandardDialog(QStringLiteral("Solicitação de Troca de Plantão"), fields, {send}, FormFields::maxWidth, true, parent),
      m_form(form), m_pickDate(std::move(datePicker)), m_pickTime(std::move(timePicker)), m_fields(fields), m_send(send)
{
    setObjectName(QStringLiteral("shiftSwapDialog"));
    m_send->setObjectName(QStringLiteral("sendSwapRequest"));
    buildFields();
    // A click only submits. The dialog stays open until the controller emits sent, so after a
    // failure the entries are still there.
    connect(m_send, &QPushButton::clicked, this, [this] {
        if (m_form)
            m_form->submit();
    });
    // Without a controller the form is still built, but nothing drives it and redraw() returns at
    // once.
    if (m_form) {
        connect(m_form, &ShiftSwapFormController::changed, this, &ShiftSwapDialog::redraw);
        connect(m_form, &ShiftSwapFormController::sent, this, &QDialog::accept);
    }
    // Shows what the controller already holds, for instance entries left from an earlier dialog
    // over the same form.
    redraw();
}

QWidget *ShiftSwapDialog::fields() const { return m_fields; }

bool ShiftSwapDialog::isTwoColumns() const { return m_fields->twoColumns(); }

QString ShiftSwapDialog::oldDateError() const { return m_oldDateError->text(); }
QString ShiftSwapDialog::newDateError() const { return m_newDateError->text(); }
QString ShiftSwapDialog::colleagueError() const { return m_colleagueError->text(); }

void ShiftSwapDialog::buildFields()
{
    auto *column = Layouts::column(m_fields, {0, 0, 0, 0}, 16);

    // Must be the same direction and spacing that arrange() uses for a narrow form: it returns
    // early while the direction already fits and would not correct a different spacing.
    m_groups = new QBoxLayout(QBoxLayout::TopToBottom);
    m_groups->setSpacing(16);
    m_fields->groups = m_groups;
    // Builds the old shift's group for true and the new one's for false; dateField() fills the
    // member pointers passed to it here.
    const auto group = [this](bool old) {
        auto *box = new QWidget;
        auto *fields = Layouts::column(box, {0, 0, 0, 0}, 16);
        if (old) {
            fields->addWidget(dateField(m_oldDate, m_oldDateError, QStringLiteral("Data do Plantão Original"), true));
            fields->addWidget(timeRow(QStringLiteral("Plantão Original"), Slot::OldShiftStart, Slot::OldShiftEnd, false));
            fields->addWidget(timeRow(QStringLiteral("Intervalo Original"), Slot::OldBreakStart, Slot::OldBreakEnd, true));
        } else {
            fields->addWidget(dateField(m_newDate, m_newDateError, QStringLiteral("Data do Novo Plantão"), false));
            fields->addWidget(timeRow(QStringLiteral("Novo Plantão"), Slot::NewShiftStart, Slot::NewShiftEnd, false));
            fields->addWidget(timeRow(QStringLiteral("Novo Intervalo"), Slot::NewBreakStart, Slot::NewBreakEnd, true));
        }
        fields->addStretch(1);
        return box;
    };
    // Equal stretch gives both groups half the width when they stand side by side.
    m_groups->addWidget(group(true), 1, Qt::AlignTop);
    m_groups->addWidget(group(false), 1, Qt::AlignTop);
    column->addLayout(m_groups);

    // The colleague: a thin bar while the list loads, its failure, or the choice.
    auto *colleague = new QWidget;
    // No spacing, as the three widgets take turns in one place: redraw() shows the one that suits
    // the loading state.
    auto *colleagueColumn = Layouts::column(colleague, {0, 0, 0, 0}, 0);
    m_colleagueProgress = new ThinProgressBar;
    m_colleagueProgress->setObjectName(QStringLiteral("colleagueProgress"));
    colleagueColumn->addWidget(m_colleagueProgress);
    m_colleagueFailure = Theme::label(QStringLiteral("Erro ao carregar funcionários."), 14, QFont::Normal, Theme::failure);
    m_colleagueFailure->setObjectName(QStringLiteral("colleagueFailure"));
    m_colleagueFailure->setWordWrap(true);
    colleagueColumn->addWidget(m_colleagueFailure);
    m_colleague = new QComboBox;
    m_colleague->setObjectName(QStringLiteral("colleagueField"));
    m_colleague->setAccessibleName(QStringLiteral("Funcionário para Troca"));
    m_colleague->setPlaceholderText(QStringLiteral("Selecione um funcionário"));
    m_colleague->setCursor(Qt::PointingHandCursor);
    // Sizes the box for 12 characters instead of its longest entry, so a long name cannot widen
    // the form.
    m_colleague->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_colleague->setMinimumContentsLength(12);
    colleagueColumn->addWidget(m_colleague);
    // An index of -1 means no selection and is not passed on. Any other index is a position in the
    // controller's user list, because redraw() adds the entries in that order.
    connect(m_colleague, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_form && index >= 0)
            m_form->chooseColleague(index);
    });
    column->addWidget(FormFields::labelled(QStringLiteral("Funcionário para Troca"), colleague, &m_colleagueError));

    m_reason = new QComboBox;
    m_reason->setObjectName(QStringLiteral("reasonField"));
    m_reason->setAccessibleName(QStringLiteral("Motivo"));
    m_reason->setCursor(Qt::PointingHandCursor);
    // Filling an empty box selects its first entry. The signal is connected afterwards, so that
    // this selection does not replace the reason the controller holds.
    m_reason->addItems(ShiftSwapFormController::reasons());
    connect(m_reason, &QComboBox::currentTextChanged, this, [this](const QString &reason) {
        if (m_form)
            m_form->setReason(reason);
    });
    column->addWidget(FormFields::labelled(QStringLiteral("Motivo"), m_reason));

    m_observations = FormFields::observationsField(QStringLiteral("Detalhes adicionais sobre a troca..."));
    // Set before the connection below, so that the initial text is not reported back as an edit.
    if (m_form)
        m_observations->setPlainText(m_form->observations());
    connect(m_observations, &QPlainTextEdit::textChanged, this, [this] {
        if (m_form)
            m_form->setObservations(m_observations->toPlainText());
    });
    column->addWidget(FormFields::labelled(QStringLiteral("Observações (opcional)"), m_observations));
}

// `edit` and `error` are references to the caller's member pointers and are assigned here, the
// error line by FormFields::labelled().
QWidget *ShiftSwapDialog::dateField(QLineEdit *&edit, QLabel *&error, const QString &label, bool old)
{
    edit = new QLineEdit;
    edit->setObjectName(old ? QStringLiteral("oldDateField") : QStringLiteral("newDateField"));
    edit->setAccessibleName(label);
    // Nothing can be typed, so a date comes from the picker alone and needs no parsing.
    edit->setReadOnly(true);
    edit->setPlaceholderText(QStringLiteral("Selecione a data"));
    QAction *pick = edit->addAction(IconFont::icon(Glyphs::calendarToday, Theme::greyDark, 20), QLineEdit::TrailingPosition);
    connect(pick, &QAction::triggered, this, [this, old] { pickDate(old); });
    PickerOpener::attach(edit, [this, old] { pickDate(old); });
    return FormFields::labelled(label, edit, &error);
}

// Builds the start and end boxes of one time span and registers each under its slot, which is how
// redraw() finds them again.
QWidget *ShiftSwapDialog::timeRow(const QString &label, Slot start, Slot end, bool optional)
{
    // "Plantão Original " and "Intervalo Original (Opcional)".
    const QString title = label + QLatin1Char(' ') + (optional ? QStringLiteral("(Opcional)") : QString());
    auto *row = new QWidget;
    auto *boxes = Layouts::row(row, {0, 0, 0, 0}, 12);
    const auto box = [&](Slot slot, const QString &caption) {
        auto *button = new TimeBox;
        button->setObjectName(QStringLiteral("timeBox"));
        // Gives, for example, "Plantão Original: Início"; trimming drops the space that a title
        // without "(Opcional)" ends in. The same text is the picker's help.
        button->setAccessibleName(title.trimmed() + QStringLiteral(": ") + caption);
        // Push buttons in a QDialog are auto-default, and Enter could otherwise open a time
        // picker.
        button->setAutoDefault(false);
        button->setStyleSheet(QStringLiteral("QPushButton#timeBox { background: #F5F5F5; border: 1px solid #E0E0E0;"
                                             " border-radius: 8px; padding: 0; min-height: 0; }"
                                             "QPushButton#timeBox:hover { border-color: #BDBDBD; }"));
        auto *inside = Layouts::column(button, {12, 6, 12, 6}, 0);
        auto *captionLabel = Theme::label(caption, 12, QFont::Normal, Theme::greyDark);
        // Sized with the text it shows while unset; redraw() writes the time.
        auto *time = Theme::label(QStringLiteral("HH:MM"), 16, QFont::Medium, Theme::textPrimary);
        time->setObjectName(QStringLiteral("timeText"));
        for (QLabel *part : {captionLabel, time}) {
            // The labels cover the button, so they let the mouse through to it.
            part->setAttribute(Qt::WA_TransparentForMouseEvents);
            inside->addWidget(part);
        }
        // Every time may be left out: Delete or Backspace empties the box.
        PickerOpener::attach(
            button, [this, slot, help = button->accessibleName()] { pickTime(slot, help); },
            [this, slot] {
                if (m_form)
                    m_form->setTime(slot, std::nullopt);
            });
        // The slot's value doubles as the array index; redraw() turns indices back into slots, so
        // the values must run from 0 to timeSlotCount - 1.
        m_timeBoxes[slot] = button;
        m_timeTexts[slot] = time;
        return button;
    };
    boxes->addWidget(box(start, QStringLiteral("Início")), 1);
    auto *between = Theme::label(QStringLiteral("às"), 14, QFont::Normal, Theme::greyDark);
    boxes->addWidget(between);
    boxes->addWidget(box(end, QStringLiteral("Fim")), 1);
    return FormFields::labelled(title, row);
}

void ShiftSwapDialog::pickDate(bool old)
{
    if (!m_form || !m_pickDate)
        return;
    // The picker may run its own event loop, in which this dialog or the controller can be
    // destroyed. `self` is tested first afterwards, since m_form is itself a member of the dialog.
    QPointer<ShiftSwapDialog> self(this);
    const std::optional<QDate> day = m_pickDate(this, QDate::currentDate());
    if (!self || !m_form || !day)
        return;
    if (old)
        m_form->setOldDate(*day);
    else
        m_form->setNewDate(*day);
}

void ShiftSwapDialog::pickTime(Slot slot, const QString &help)
{
    if (!m_form || !m_pickTime)
        return;
    QPointer<ShiftSwapDialog> self(this);
    const QTime initial = m_form->time(slot).value_or(QTime::currentTime());
    const std::optional<QTime> time = m_pickTime(this, initial, help);
    // A cancelled picker leaves the slot as it was; emptying it goes through the Delete or
    // Backspace handler in timeRow().
    if (!self || !m_form || !time)
        return;
    m_form->setTime(slot, *time);
}

// Rewrites the whole form from the controller and may run at any time and repeatedly, because it
// keeps no state but m_shownUsers.
void ShiftSwapDialog::redraw()
{
    if (!m_form)
        return;
    const auto dateText = [](const std::optional<QDate> &date) {
        return date ? ShiftSwapFormController::dateText(*date) : QString();
    };
    m_oldDate->setText(dateText(m_form->oldDate()));
    m_newDate->setText(dateText(m_form->newDate()));
    const auto &missing = m_form->missing();
    showError(m_oldDateError, missing.contains(ShiftSwapFormController::Field::OldDate));
    showError(m_newDateError, missing.contains(ShiftSwapFormController::Field::NewDate));
    showError(m_colleagueError, missing.contains(ShiftSwapFormController::Field::Colleague));

    // An unset slot shows "HH:MM" in grey, which sets it apart from a chosen time.
    for (int i = 0; i < ShiftSwapFormController::timeSlotCount; ++i) {
        const std::optional<QTime> time = m_form->time(Slot(i));
        m_timeTexts.at(i)->setText(time ? ShiftSwapFormController::timeText(*time) : QStringLiteral("HH:MM"));
        Theme::setTextColor(m_timeTexts.at(i), time ? Theme::textPrimary : Theme::grey);
    }

    const ShiftSwapFormController::UsersState state = m_form->usersState();
    m_colleagueProgress->setVisible(state == ShiftSwapFormController::UsersState::Loading);
    m_colleagueFailure->setVisible(state == ShiftSwapFormController::UsersState::Failed);
    m_colleague->setVisible(state == ShiftSwapFormController::UsersState::Loaded);
    {
        // clear() and setCurrentIndex() emit currentIndexChanged, which would send the
        // controller's own choice back to it as a new one.
        const QSignalBlocker quiet(m_colleague);
        // Refills the box only for a different list, not for every change elsewhere in the form.
        if (m_form->users() != m_shownUsers) {
            m_shownUsers = m_form->users();
            m_colleague->clear();
            for (const Json &user : m_shownUsers) {
                // An entry without "nome" still gets a row, reading "null", and a number 7 reads
                // "7"; skipping it would shift the rows against the controller's indices.
                const Json name = user.value("nome", Json());
                m_colleague->addItem(name.is_string() ? qstr(name.get<std::string>()) : qstr(name.dump()));
            }
        }
        // No chosen colleague becomes -1, which brings the placeholder back.
        m_colleague->setCurrentIndex(m_form->colleagueIndex().value_or(-1));
    }
    {
        const QSignalBlocker quiet(m_reason);
        // Selects the entry with this text; if there is none, the box keeps its present selection.
        m_reason->setCurrentText(m_form->reason());
    }
    // setPlainText() moves the cursor to the start and drops the undo history, so text that
    // already matches, as while the user types, is left alone.
    if (m_observations->toPlainText() != m_form->observations()) {
        const QSignalBlocker quiet(m_observations);
        m_observations->setPlainText(m_form->observations());
    }
    m_send->setBusy(m_form->isSending());
}
