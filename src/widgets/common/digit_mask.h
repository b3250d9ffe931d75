#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QLineEdit;

// An input mask in which "#" stands for one digit and every other character
// is put in by the mask itself: "###.###.###-##" (CPF), "##/##/####" (date),
// "(##) #####-####" (telephone). Only digits can be typed; pasted text keeps
// its digits. A literal is added only once a digit follows it, so "123"
// stays "123" and "1234" shows "123.4"; deleting a literal deletes the digit
// before it. The field's text is the masked text; unmaskedText() gives the
// digits alone. The mask is the field's validator (do not set another).
//
//     auto *cpfMask = new DigitMask(QStringLiteral("###.###.###-##"), cpfField);
//     const QString digits = cpfMask->unmaskedText();
class DigitMask : public QObject {
    Q_OBJECT
public:
    // Attaches to the field (and is owned by it).
    DigitMask(QString mask, QLineEdit *field);

    QString mask() const { return m_mask; }
    QString unmaskedText() const;
    // The number of digits the mask holds.
    int capacity() const;

    // The digits of `text` laid into the mask, extra digits dropped.
    static QString apply(const QString &mask, const QString &text);
    static QString digitsOf(const QString &text);

private:
    class Validator;

    QString m_mask;
    QPointer<QLineEdit> m_field;
};
