/*
 * Builds the payslip request dialog and the dialog shown for forms that are not built yet. The
 * base StandardDialog takes its body and buttons as constructor arguments, so a public constructor
 * creates the widgets and delegates to a private one, which passes them to the base and keeps them
 * as members. The private constructor then names, configures and connects them. Submitting a
 * payslip validates the year before accepting, while the placeholder's button rejects.
 */
#include "widgets/hr/rh_forms.h"

#include "widgets/common/form_fields.h"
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

// ------------------------------------------------------------------ payslip

const QStringList &PayslipDialog::monthNames()
{
    // Calendar order matters: the first name is the month the form starts with and must match
    // index 0 of the combo box. The list is built at the first call and lives until the program
    // ends, so the returned reference stays valid.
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
    column->addWidget(FormFields::labelled(QStringLiteral("Mês do Contracheque"), month));
    column->addWidget(FormFields::labelled(QStringLiteral("Observações (opcional)"), observations));
    return form;
}

} // namespace

PayslipDialog::PayslipDialog(QWidget *parent)
    : PayslipDialog(new TextField(QStringLiteral("Ano do Contracheque")), new QComboBox,
                    FormFields::observationsField(QStringLiteral("Detalhes adicionais sobre a solicitação...")),
                    FormFields::button(QStringLiteral("Solicitar Contracheque")), parent)
{
}

// The base class is initialised before the members, so payslipForm() gets the parameters; m_year
// and the others hold nothing yet at that point.
PayslipDialog::PayslipDialog(TextField *year, QComboBox *month, QPlainTextEdit *observations, LoadingButton *submit,
                             QWidget *parent)
    : StandardDialog(QStringLiteral("Solicitação de Contracheque"), payslipForm(year, month, observations), {submit},
                     FormFields::maxWidth, true, parent),
      m_year(year), m_month(month), m_observations(observations), m_submit(submit), m_monthText(monthNames().first())
{
    setObjectName(QStringLiteral("payslipDialog"));
    m_year->setObjectName(QStringLiteral("payslipYear"));
    m_year->setHint(QStringLiteral("Ex: 2024"));
    m_year->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    // An empty result means the year is accepted: "" gives the required message, "2024" gives an
    // empty string.
    m_year->setValidator([](const QString &text) { return text.isEmpty() ? FormFields::required : QString(); });
    m_month->setObjectName(QStringLiteral("payslipMonth"));
    m_month->setCursor(Qt::PointingHandCursor);
    m_month->addItems(monthNames());
    m_month->setCurrentIndex(0);
    // Connected after the items are filled in, so the jump to index 0 is not reported here;
    // m_monthText already holds "Janeiro" from the initialiser list. Choosing "Março" later copies
    // that name into it.
    connect(m_month, &QComboBox::currentTextChanged, this, [this](const QString &text) { m_monthText = text; });
    m_submit->setObjectName(QStringLiteral("payslipSubmit"));
    connect(m_submit, &QPushButton::clicked, this, &PayslipDialog::submit);
}

// Defined here because the header just forward-declares LoadingButton, and turning its pointer
// into a QPushButton pointer needs the full class.
QPushButton *PayslipDialog::submitButton() const { return m_submit; }

// With no year the dialog stays open. The month always has a choice and the observations are
// optional, so neither is checked. The Accepted result is what makes RhSection show its message
// after closing.
void PayslipDialog::submit()
{
    if (!m_year->validate())
        return;
    qDebug().noquote() << QStringLiteral("Solicitação de contracheque enviada!");
    accept();
}

// -------------------------------------------------------------- placeholder

namespace {

// Runs while the dialog's base is still being constructed, which works because text() is static.
QWidget *placeholderBody()
{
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
    // Push buttons inside a QDialog are auto-default unless told otherwise, which lets Enter press
    // them.
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// Shared with RhSection, which shows the same sentence after an accepted payslip form.
const QString &PlaceholderDialog::text()
{
    static const QString text = QStringLiteral("Este recurso ainda não foi implementado.");
    return text;
}

PlaceholderDialog::PlaceholderDialog(const QString &title, QWidget *parent) : PlaceholderDialog(title, fecharButton(), parent)
{
}

PlaceholderDialog::PlaceholderDialog(const QString &title, QPushButton *close, QWidget *parent)
    : StandardDialog(title, placeholderBody(), {close}, FormFields::maxWidth, true, parent), m_close(close)
{
    setObjectName(QStringLiteral("placeholderFormDialog"));
    m_close->setObjectName(QStringLiteral("placeholderClose"));
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}
