#include "widgets/common/digit_mask.h"

#include <QLineEdit>
#include <QValidator>

namespace {

// Where the cursor goes in `formatted`: right after its n-th digit.
int positionAfterDigits(const QString &formatted, int n)
{
    int position = 0;
    int seen = 0;
    while (position < formatted.size() && seen < n) {
        if (formatted.at(position).isDigit())
            ++seen;
        ++position;
    }
    return position;
}

} // namespace

// The line edit asks its validator about every change (typing, pasting,
// setText) before it takes it, and the validator may rewrite the text and
// move the cursor: the field then only ever holds masked text, and
// textChanged reports the masked text once.
class DigitMask::Validator : public QValidator {
public:
    Validator(const QString &mask, QObject *parent) : QValidator(parent), m_mask(mask) {}

    State validate(QString &input, int &pos) const override
    {
        QString digits = digitsOf(input);
        int digitsBeforeCursor = int(digitsOf(input.left(pos)).size());
        // Only literals were removed (backspace over "." or "/"): remove the
        // digit before them as well, or the mask would put them straight back.
        if (input.size() < m_last.size() && digits == digitsOf(m_last) && digitsBeforeCursor > 0
            && input != apply(m_mask, input)) {
            digits.remove(digitsBeforeCursor - 1, 1);
            --digitsBeforeCursor;
        }
        const QString formatted = apply(m_mask, digits);
        if (formatted != input) {
            input = formatted;
            pos = positionAfterDigits(formatted, digitsBeforeCursor);
        }
        m_last = formatted;
        return Acceptable;
    }

private:
    QString m_mask;
    mutable QString m_last;
};

DigitMask::DigitMask(QString mask, QLineEdit *field) : QObject(field), m_mask(std::move(mask)), m_field(field)
{
    field->setInputMethodHints(field->inputMethodHints() | Qt::ImhDigitsOnly);
    field->setValidator(new Validator(m_mask, this));
    if (!field->text().isEmpty())
        field->setText(field->text());
}

QString DigitMask::digitsOf(const QString &text)
{
    QString digits;
    for (QChar ch : text) {
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
            digits.append(ch);
    }
    return digits;
}

int DigitMask::capacity() const { return int(m_mask.count(QLatin1Char('#'))); }

QString DigitMask::apply(const QString &mask, const QString &text)
{
    const QString digits = digitsOf(text);
    QString out;
    qsizetype next = 0;
    for (QChar m : mask) {
        if (next >= digits.size())
            break;
        if (m == QLatin1Char('#'))
            out.append(digits.at(next++));
        else
            out.append(m);
    }
    return out;
}

QString DigitMask::unmaskedText() const { return m_field ? digitsOf(m_field->text()) : QString(); }
