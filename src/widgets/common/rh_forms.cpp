/*
 * Builds the shared pieces of the forms and, from them, the payslip and placeholder dialogs. Each
 * dialog has a public constructor that makes the widgets and hands them to a private one, because
 * StandardDialog wants the form and its buttons at construction while the dialog must keep
 * pointers to them. In the payslip dialog the button and the year field both lead to submit(),
 * which validates, logs and accepts. The placeholder's one button rejects.
 */
#include "widgets/common/rh_forms.h"

#include "widgets/common/loading_button.h"
#include "widgets/common/text_field.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QComboBox>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// Three lines tall, whatever the text.
class ThreeLines : public QPlainTextEdit {
public:
    // Tab moves on to the next field instead of typing a tab into the text.
    ThreeLines() { setTabChangesFocus(true); }
    QSize sizeHint() const override
    {
        // Room around the lines: with a document margin of 4 and a frame of 1 this is 8 + 2 + 24 =
        // 34, so lines of 16 give 3 * 16 + 34 = 82.
        const int frame = int(document()->documentMargin() * 2) + 2 * frameWidth() + 24;
        return {QPlainTextEdit::sizeHint().width(), 3 * fontMetrics().lineSpacing() + frame};
    }
    QSize minimumSizeHint() const override { return {100, sizeHint().height()}; }
};

} // namespace

namespace RhForms {

LoadingButton *button(const QString &text)
{
    auto *button = new LoadingButton(text);
    // A push button in a QDialog is auto-default unless told otherwise, and Enter in a field could
    // then press it.
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    // Of matching rules with equal weight the last one wins, so pressed has to follow hover: a
    // button pressed with the mouse is hovered as well.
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
    // The line is made only for a caller that passes a pointer to receive it. It starts hidden and
    // without text, and nothing here shows it.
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
    // A placeholder is drawn only while the box is empty and is not part of its text.
    field->setPlaceholderText(hint);
    return field;
}

} // namespace RhForms

// ------------------------------------------------------------------ payslip

const QStringList &PayslipDialog::monthNames()
{
    // Built on the first call and kept, so the reference stays valid. The month box is filled in
    // this order, which makes its index the month's number less one: 0 is Janeiro, 11 is Dezembro.
    static const QStringList names{QStringLiteral("Janeiro"),  QStringLiteral("Fevereiro"), QStringLiteral("Março"),
                                   QStringLiteral("Abril"),    QStringLiteral("Maio"),      QStringLiteral("Junho"),
                                   QStringLiteral("Julho"),    QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
                                   QStringLiteral("Outubro"),  QStringLiteral("Novembro"),  QStringLiteral("Dezembro")};
    return names;
}

namespace {

QWidget *payslipForm(TextField *year, QComboBox *month, QPlainTextEdit *observations)
{
    auto *form = new QWidget;
    auto *column = Layouts::column(form, {0, 0, 0, 0}, 16);
    column->addWidget(year);
    column->addWidget(RhForms::labelled(QStringLiteral("Mês do Contracheque"), month));
    column->addWidget(RhForms::labelled(QStringLiteral("Observações (opcional)"), observations));
    return form;
}

} // namespace

PayslipDialog::PayslipDialog(QWidget *parent)
    : PayslipDialog(new TextField(QStringLiteral("Ano do Contracheque")), new QComboBox,
                    RhForms::observationsField(QStringLiteral("Detalhes adicionais sobre a solicitação...")),
                    RhForms::button(QStringLiteral("Solicitar Contracheque")), parent)
{
}

// The base class is built before the members, so its arguments use the parameters; m_year and the
// others hold nothing yet at that point.
PayslipDialog::PayslipDialog(TextField *year, QComboBox *month, QPlainTextEdit *observations, LoadingButton *submit,
                             QWidget *parent)
    : StandardDialog(QStringLiteral("Solicitação de Contracheque"), payslipForm(year, month, observations), {submit},
                     RhForms::maxWidth, true, parent),
      m_year(year), m_month(month), m_observations(observations), m_submit(submit), m_monthText(monthNames().first())
{
    setObjectName(QStringLiteral("payslipDialog"));
    m_year->setObjectName(QStringLiteral("payslipYear"));
    m_year->setHint(QStringLiteral("Ex: 2024"));
    m_year->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    // Answers an empty year with the required message and any other text with an empty string.
    m_year->setValidator([](const QString &text) { return text.isEmpty() ? RhForms::required : QString(); });
    m_month->setObjectName(QStringLiteral("payslipMonth"));
    m_month->setCursor(Qt::PointingHandCursor);
    m_month->addItems(monthNames());
    m_month->setCurrentIndex(0);
    // Connected after the box was filled, so the first month does not come through this signal;
    // m_monthText got it in the initialiser list.
    connect(m_month, &QComboBox::currentTextChanged, this, [this](const QString &text) { m_monthText = text; });
    m_submit->setObjectName(QStringLiteral("payslipSubmit"));
    connect(m_submit, &QPushButton::clicked, this, &PayslipDialog::submit);
    connect(m_year, &TextField::submitted, this, &PayslipDialog::submit);
}

// Defined here because the header only declares LoadingButton, and turning it into a QPushButton
// pointer needs the full class.
QPushButton *PayslipDialog::submitButton() const { return m_submit; }

void PayslipDialog::submit()
{
    // A refused year returns before accept(), so the dialog stays open with what was entered.
    if (!m_year->validate())
        return;
    qDebug().noquote() << QStringLiteral("Solicitação de contracheque enviada!");
    accept();
}

// -------------------------------------------------------------- placeholder

namespace {

QWidget *placeholderBody()
{
    // text() can be called here because it is static: this body is made as an argument for the
    // base class, before the dialog itself exists.
    auto *text = Theme::label(PlaceholderDialog::text(), 16, QFont::Normal, Theme::textPrimary);
    text->setObjectName(QStringLiteral("placeholderText"));
    text->setWordWrap(true);
    return text;
}

QPushButton *fecharButton()
{
    auto *button = new QPushButton(QStringLiteral("FECHAR"));
    button->setProperty("variant", QStringLiteral("text"));
    button->setProperty("emphasis", QStringLiteral("bold"));
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

const QString &PlaceholderDialog::text()
{
    static const QString text = QStringLiteral("Este recurso ainda não foi implementado.");
    return text;
}

PlaceholderDialog::PlaceholderDialog(const QString &title, QWidget *parent) : PlaceholderDialog(title, fecharButton(), parent)
{
}

PlaceholderDialog::PlaceholderDialog(const QString &title, QPushButton *close, QWidget *parent)
    : StandardDialog(title, placeholderBody(), {close}, RhForms::maxWidth, true, parent), m_close(close)
{
    setObjectName(QStringLiteral("placeholderFormDialog"));
    m_close->setObjectName(QStringLiteral("placeholderClose"));
    // The same end as Escape in a QDialog: the result is Rejected either way.
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}
