#pragma once

#include <QWidget>

#include <functional>
#include <initializer_list>

class QLabel;
class QLineEdit;
class QToolButton;

// A filled text field with a floating label and a validator text under it.
// The label sits inside the empty field and moves to its top edge while the
// field has focus or text; the hint shows only while the field is focused
// and empty. The outline is brand red while focused and the error colour
// while a validator text is shown (also on a read-only field, as on a
// ChoiceField: every invalid field looks alike).
//
// Forms validate only when they are submitted:
//
//     auto *email = new TextField(QStringLiteral("Seu email"));
//     email->setValidator([](const QString &t) { return t.isEmpty() ? QStringLiteral("...") : QString(); });
//     if (!TextField::validateAll({email, password})) return;   // texts shown under the fields
//
// A validator text stays until the next validation, also while the user types.
class TextField : public QWidget {
    Q_OBJECT
public:
    // Gives the error text for a value, or an empty text when it is valid.
    using Validator = std::function<QString(const QString &text)>;

    explicit TextField(const QString &label, QWidget *parent = nullptr);

    QLineEdit *lineEdit() const { return m_edit; }
    QString text() const;
    void setText(const QString &text);
    QString label() const { return m_label; }
    // Another label for the same field (what it asks for follows a choice
    // elsewhere in the form); the text, the focus and the Tab order stay.
    void setLabel(const QString &label);
    void setHint(const QString &hint);

    // Hides the text (password). With a toggle, an eye button at the end
    // shows or hides it: an open eye while hidden, a crossed-out eye while shown.
    void setObscured(bool obscured, bool withToggle = false);
    // Shows a value the person cannot change: a darker fill, grey text, no
    // outline and no focus ring.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;
    bool isObscured() const;
    QToolButton *visibilityToggle() const { return m_toggle; }

    void setValidator(Validator validator) { m_validator = std::move(validator); }
    // Runs the validator and shows or clears its text; true when valid.
    bool validate();
    QString errorText() const { return m_error; }
    // Validates every field (all show their texts) and tells whether all pass.
    static bool validateAll(std::initializer_list<TextField *> fields);

Q_SIGNALS:
    // Enter or Return pressed in the field.
    void submitted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Box;
    void refresh();
    void updateToggleIcon();
    bool labelFloats() const;

    QString m_label;
    QString m_hint;
    QString m_error;
    Validator m_validator;
    Box *m_box;
    QLineEdit *m_edit;
    QToolButton *m_toggle = nullptr;
    QLabel *m_errorLabel;
};
