/*
 * Builds a dialog of year buttons, three to a row, that is accepted as soon as one of them is
 * pressed. The grid is made before the base class takes it, so the constructor finds each button
 * again by its object name, "year" plus the number, and connects it there. The chosen year starts
 * as the selected one: a dismissed dialog still reports that year, and only the dialog's result
 * tells the two cases apart.
 */
#include "widgets/vacations/year_picker_dialog.h"

#include "widgets/behaviour/opening_focus.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QGridLayout>
#include <QPushButton>

namespace {

QWidget *grid(const QList<int> &years, int selected)
{
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("yearGrid"));
    host->setFixedSize(300, 300);
    auto *layout = Layouts::grid(host, {0, 0, 0, 0}, 8);
    for (int i = 0; i < years.size(); ++i) {
        auto *button = new QPushButton(QString::number(years.at(i)));
        button->setObjectName(QStringLiteral("year%1").arg(years.at(i)));
        button->setCheckable(true);
        button->setChecked(years.at(i) == selected);
        button->setCursor(Qt::PointingHandCursor);
        button->setAutoDefault(false);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; border-radius: 18px;"
                                             " color: %1; font-size: 16px; min-height: 0; padding: 0; }"
                                             " QPushButton:hover { background: %2; }"
                                             " QPushButton:checked { background: %3; color: white; font-weight: bold; }")
                                  .arg(Theme::textPrimary.name(QColor::HexArgb), Theme::grey200.name(),
                                       Theme::brandRed.name()));
        // Index 4 goes to row 1, column 1, as 4 / 3 and 4 % 3 are both 1.
        layout->addWidget(button, i / 3, i % 3);
    }
    return host;
}

} // namespace

YearPickerDialog::YearPickerDialog(const QList<int> &years, int selected, QWidget *parent)
    : AppAlertDialog(QStringLiteral("Selecione o Ano"), QString(), grid(years, selected), {}, parent),
      m_chosen(selected)
{
    setObjectName(QStringLiteral("YearPickerDialog"));
    // The buttons follow the order of the years, which lets one index serve both lists below; the
    // lookup by name needs the years to be distinct.
    for (int year : years)
        m_buttons.append(findChild<QPushButton *>(QStringLiteral("year%1").arg(year)));
    for (int i = 0; i < m_buttons.size(); ++i) {
        const int year = years.at(i);
        // The year shown holds the value chosen: the keyboard starts there.
        if (year == selected)
            OpeningFocus::setField(m_buttons.at(i));
        // The year is captured by value because the loop's variable is gone by the time of a
        // press.
        connect(m_buttons.at(i), &QPushButton::clicked, this, [this, year] {
            m_chosen = year;
            accept();
        });
    }
}
