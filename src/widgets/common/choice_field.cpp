/*
 * Stacks a label, a drop-down and an error text, and keeps the label in step with the choice.
 * setChoices fills the combo and m_choices in the same order, so that a combo index is also an
 * index into the list; value and select depend on that. A change of index, by the user or through
 * select, runs one handler that shows or hides the label and emits selectionChanged. It does not
 * touch the error, which stays until setError or validateChosen is called.
 */
#include "widgets/common/choice_field.h"

#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

ChoiceField::ChoiceField(const QString &label, QWidget *parent)
    : QWidget(parent), m_label(Theme::label(label, 12, QFont::Medium, Theme::textSecondary)), m_combo(new QComboBox),
      m_error(Theme::label(QString(), 12, QFont::Normal, Theme::errorText))
{
    auto *column = Layouts::column(this, {0, 0, 0, 0}, 4);
    m_label->setObjectName(QStringLiteral("choiceFieldLabel"));
    QSizePolicy keep = m_label->sizePolicy();
    // The hidden label keeps its room, so the box does not jump down when something is chosen.
    keep.setRetainSizeWhenHidden(true);
    m_label->setSizePolicy(keep);
    m_label->hide();
    column->addWidget(m_label);
    m_combo->setObjectName(QStringLiteral("choiceCombo"));
    m_combo->setAccessibleName(label);
    m_combo->setPlaceholderText(label);
    QPalette palette = m_combo->palette();
    palette.setColor(QPalette::PlaceholderText, Theme::textSecondary);
    m_combo->setPalette(palette);
    m_combo->setCursor(Qt::PointingHandCursor);
    // The width follows the 12 characters set below, so a long entry does not widen the form.
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_combo->setMinimumContentsLength(12);
    column->addWidget(m_combo);
    m_error->setObjectName(QStringLiteral("choiceFieldError"));
    m_error->setContentsMargins(16, 0, 0, 0);
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(m_error);
    connect(m_combo, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_label->setVisible(m_hinted || index >= 0);
        Q_EMIT selectionChanged();
    });
}

QString ChoiceField::label() const { return m_label->text(); }

void ChoiceField::setHint(const QString &hint)
{
    m_hinted = true;
    m_combo->setPlaceholderText(hint);
    m_label->show();
}

void ChoiceField::setChoices(const QList<Choice> &choices)
{
    m_choices = choices;
    // Refilling can move the current index. With signals blocked the handler does not run, so the
    // label is set by hand at the end and selectionChanged is not emitted for the cleared choice.
    const QSignalBlocker block(m_combo);
    m_combo->clear();
    for (const Choice &choice : choices)
        m_combo->addItem(choice.text, choice.value);
    m_combo->setCurrentIndex(-1);
    m_label->setVisible(m_hinted);
}

std::optional<QString> ChoiceField::value() const
{
    const int index = m_combo->currentIndex();
    // Index -1 means nothing chosen; an entry added through comboBox() beyond m_choices also
    // counts as none.
    if (index < 0 || index >= m_choices.size())
        return std::nullopt;
    return m_choices.at(index).value;
}

void ChoiceField::select(const std::optional<QString> &value)
{
    int index = -1;
    if (value) {
        for (int i = 0; i < m_choices.size(); ++i) {
            if (m_choices.at(i).value == *value) {
                index = i;
                break;
            }
        }
    }
    // Selecting the entry that is already current changes no index and so emits nothing.
    m_combo->setCurrentIndex(index);
}

void ChoiceField::setError(const QString &text)
{
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
    // While the text shows, the field looks as an invalid TextField does:
    // the box outlined in the error colour and its label in that colour, in
    // the empty box (the theme's rules for an invalid drop-down) or above it.
    const bool invalid = !text.isEmpty();
    // Replacing one message with another changes only the text; the colours are set again when the
    // field turns valid or invalid.
    if (m_combo->property("invalid").toBool() == invalid)
        return;
    Theme::setTextColor(m_label, invalid ? Theme::errorText : Theme::textSecondary);
    Theme::setInvalid(m_combo, invalid);
}

QString ChoiceField::errorText() const { return m_error->text(); }

bool ChoiceField::validateChosen(const QString &message)
{
    const bool chosen = value().has_value();
    // With an empty message no error shows, yet the result is still false when nothing is chosen.
    setError(chosen ? QString() : message);
    return chosen;
}
