#pragma once

#include "widgets/common/app_alert_dialog.h"

#include <QList>

class QPushButton;

// "Selecione o Ano": a grid of years (300 × 300) with the selected one
// marked; a press on a year accepts the dialog with it, Escape or a press
// outside dismisses it.
class YearPickerDialog : public AppAlertDialog {
    Q_OBJECT
public:
    YearPickerDialog(const QList<int> &years, int selected, QWidget *parent = nullptr);

    int chosenYear() const { return m_chosen; }
    QList<QPushButton *> yearButtons() const { return m_buttons; }

private:
    QList<QPushButton *> m_buttons;
    int m_chosen;
};
