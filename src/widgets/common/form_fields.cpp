/*
 * Builds separate pieces of a form: a styled button, a field boxed with its title and optional
 * error line, and a text box of fixed height. Each call returns a new widget without a parent,
 * which the caller places in its own layout.
 */
#include "widgets/common/form_fields.h"

#include "widgets/common/loading_button.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// Three lines tall, whatever the text.
class ThreeLines : public QPlainTextEdit {
public:
    // Tab moves on to the next field instead of typing a tab character.
    ThreeLines() { setTabChangesFocus(true); }
    QSize sizeHint() const override
    {
        // With line spacing 17, a document margin of 4 and a frame of 1, this is 8 + 2 + 24 = 34,
        // and the box is 51 + 34 = 85 high.
        const int frame = int(document()->documentMargin() * 2) + 2 * frameWidth() + 24;
        return {QPlainTextEdit::sizeHint().width(), 3 * fontMetrics().lineSpacing() + frame};
    }
    QSize minimumSizeHint() const override { return {100, sizeHint().height()}; }
};

} // namespace

namespace FormFields {

LoadingButton *button(const QString &text)
{
    auto *button = new LoadingButton(text);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    // The order of the rules matters: a pressed button is usually hovered too, and of two equally
    // specific rules the later one wins.
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: #FD1616; color: white; }"
                                         "QPushButton:hover { background-color: #E41414; }"
                                         "QPushButton:pressed { background-color: #CA1212; }"
                                         "QPushButton:disabled { background-color: #FE8A8A; color: white; }"));
    return button;
}

QWidget *labelled(const QString &label, QWidget *field, QLabel **error)
{
    auto *box = new QWidget;
    auto *column = Layouts::column(box, {0, 0, 0, 0}, 4);
    auto *title = Theme::label(label, 14, QFont::Medium, Theme::greyDark);
    title->setObjectName(QStringLiteral("formFieldLabel"));
    title->setWordWrap(true);
    column->addWidget(title);
    column->addWidget(field);
    // The error line is made only when the caller passes a place for its pointer. It starts empty
    // and hidden; the caller keeps the pointer to fill and show it.
    if (error) {
        *error = Theme::label(QString(), 12, QFont::Normal, Theme::errorText);
        (*error)->setObjectName(QStringLiteral("formFieldError"));
        (*error)->setContentsMargins(16, 0, 0, 0);
        (*error)->setWordWrap(true);
        (*error)->hide();
        column->addWidget(*error);
    }
    return box;
}

QPlainTextEdit *observationsField(const QString &hint)
{
    auto *field = new ThreeLines;
    field->setObjectName(QStringLiteral("observationsField"));
    // Three lines, not the dialog's spare height.
    field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    field->setPlaceholderText(hint);
    return field;
}

} // namespace FormFields
