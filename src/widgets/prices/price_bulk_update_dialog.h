#pragma once

#include "widgets/common/standard_dialog.h"

#include <QDate>

class QLabel;
class QLineEdit;
class QPushButton;

// "Reajustar Preços Selecionados": a percentage or a fixed amount for the
// selected rows and the day the new prices hold from (today or later).
// "APLICAR REAJUSTE" accepts only a value that reads ("Valor é obrigatório",
// "Valor inválido" under the field otherwise).
class PriceBulkUpdateDialog : public StandardDialog {
    Q_OBJECT
public:
    PriceBulkUpdateDialog(int selected, QWidget *parent = nullptr);

    // "percentage" or "fixed".
    QString updateType() const { return m_type; }
    void setUpdateType(const QString &type);
    // The value as read ("," or "." before the decimals); 0 before it reads.
    double value() const;
    QDate vigencia() const { return m_vigencia; }

    QLineEdit *valueField() const { return m_value; }
    QLabel *valueLabel() const { return m_label; }
    QLabel *checkLabel() const { return m_check; }
    QPushButton *applyButton() const { return m_apply; }
    QPushButton *segment(int index) const { return index == 0 ? m_percentage : m_fixed; }

private:
    struct Parts {
        QWidget *body;
        QPushButton *cancel;
        QPushButton *apply;
    };
    static Parts makeParts();
    PriceBulkUpdateDialog(int selected, Parts parts, QWidget *parent);
    void buildBody(QWidget *body, int selected);
    void redraw();
    void apply();
    void pickDate();

    QString m_type = QStringLiteral("percentage");
    QDate m_vigencia = QDate::currentDate();
    QPushButton *m_percentage = nullptr;
    QPushButton *m_fixed = nullptr;
    QLabel *m_label = nullptr;
    QLabel *m_prefix = nullptr;
    QLabel *m_suffix = nullptr;
    QLineEdit *m_value = nullptr;
    QLabel *m_check = nullptr;
    QPushButton *m_date = nullptr;
    QPushButton *m_apply = nullptr;
};
