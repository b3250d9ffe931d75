#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;

// A labelled drop-down of text choices with a validator text under it.
// Nothing is chosen until the user or the caller picks an entry; the label
// stands in the empty box and above it once something is chosen.
//
//     auto *sexo = new ChoiceField(QStringLiteral("Sexo"));
//     sexo->setChoices({{QStringLiteral("Masculino"), QStringLiteral("M")}, {QStringLiteral("Feminino"), QStringLiteral("F")}});
//     sexo->select(medico.sexo);
//     if (!sexo->value()) sexo->setError(QStringLiteral("Selecione o sexo."));
class ChoiceField : public QWidget {
    Q_OBJECT
public:
    struct Choice {
        QString text;    // what the entry shows
        QString value;   // what it holds
    };

    explicit ChoiceField(const QString &label, QWidget *parent = nullptr);

    QString label() const;
    // Shows `hint` in the empty box instead of the label, and the label
    // above the box at all times.
    void setHint(const QString &hint);
    QComboBox *comboBox() const { return m_combo; }

    // Offers these entries in this order and clears the choice.
    void setChoices(const QList<Choice> &choices);
    // The chosen entry's value, or none.
    std::optional<QString> value() const;
    // Chooses the first entry holding `value`; none, or a value no entry
    // holds, leaves nothing chosen.
    void select(const std::optional<QString> &value);

    // Shows a validator text under the field, the box outlined and the label
    // in the error colour meanwhile (as an invalid TextField); an empty text
    // hides it.
    void setError(const QString &text);
    QString errorText() const;
    // Shows `message` when nothing is chosen (clears it otherwise); true
    // when something is chosen.
    bool validateChosen(const QString &message);

Q_SIGNALS:
    void selectionChanged();

private:
    QLabel *m_label;
    QComboBox *m_combo;
    QLabel *m_error;
    QList<Choice> m_choices;
    bool m_hinted = false;
};
