/*
 * Builds a form field out of one button that holds a caption, a value and an icon, with an error
 * line below it. The value label is the only store of the day: setDate() writes formatted text and
 * text() reads it back. Activating the button only emits clicked(), so the owner must call
 * setDate() with the outcome.
 */
#include "widgets/vacations/vacation_date_field.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/behaviour/picker_opener.h"
#include "widgets/common/row_button.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

VacationDateField::VacationDateField(const QString &label, QWidget *parent)
    : QWidget(parent), m_button(new RowButton), m_label(Theme::label(label, 12, QFont::Normal, Theme::greyDark)),
      m_value(Theme::label(QString(), 15, QFont::Normal, Theme::textPrimary)),
      m_error(Theme::label(QString(), 12, QFont::Normal, Theme::errorText))
{
    m_button->setObjectName(QStringLiteral("vacationDateField"));
    m_button->setAccessibleName(label);
    m_button->setCursor(Qt::PointingHandCursor);
    // Within a dialog, an auto-default button would take the Enter key once focused.
    m_button->setAutoDefault(false);
    // The selectors match the object name set above, so renaming one without the other loses the
    // look.
    m_button->setStyleSheet(QStringLiteral("QPushButton#vacationDateField { background: %1; border: 1px solid %2;"
                                           " border-radius: 8px; padding: 0; min-height: 0; text-align: left; }"
                                           " QPushButton#vacationDateField:hover { border-color: %3; }")
                                .arg(Theme::fieldFill.name(), Theme::grey400.name(), Theme::greyDark.name()));
    auto *row = Layouts::row(m_button, {12, 6, 12, 6}, 12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(m_label);
    m_value->setObjectName(QStringLiteral("vacationDateValue"));
    // Keeps one line of height while the value is empty, so the field does not grow when a day
    // arrives.
    m_value->setMinimumHeight(m_value->fontMetrics().height());
    texts->addWidget(m_value);
    row->addLayout(texts, 1);
    auto *icon = new QLabel;
    icon->setPixmap(IconFont::pixmap(Glyphs::calendarToday, Theme::greyDark, 22, devicePixelRatioF()));
    row->addWidget(icon);
    // Runs after the labels have joined the button's layout, since findChildren() sees only its
    // descendants; mouse events then reach the button itself.
    for (QLabel *part : m_button->findChildren<QLabel *>())
        part->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_error->setObjectName(QStringLiteral("vacationDateError"));
    m_error->setContentsMargins(16, 0, 0, 0);
    m_error->hide();
    auto *column = Layouts::column(this, {0, 0, 0, 0}, 4);
    column->addWidget(m_button);
    column->addWidget(m_error);
    PickerOpener::attach(m_button, [this] { Q_EMIT clicked(); });
}

void VacationDateField::setDate(std::optional<QDate> day)
{
    // 5 March 2024 reads "05/03/2024"; no day clears the text.
    m_value->setText(day ? day->toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

QString VacationDateField::text() const { return m_value->text(); }

void VacationDateField::setError(const QString &text)
{
    m_error->setText(text);
    // An empty text hides the line, which then takes no room in the column.
    m_error->setVisible(!text.isEmpty());
}

QString VacationDateField::errorText() const { return m_error->text(); }
