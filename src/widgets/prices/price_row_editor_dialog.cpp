/*
 * Builds the form that adds or changes price rows, checks what was typed and hands it to the
 * controller, closing once the controller reports the rows saved. Both public constructors end in
 * the private one, which builds the fields, fills them from the row being changed and connects the
 * buttons and the controller. On confirm the widgets are read into one form value, its failures
 * are written under the fields, and a save starts when there are none. The date lives in
 * m_vigencia, not in the button that shows it, so a change to it must be followed by drawDate().
 */
#include "widgets/prices/price_row_editor_dialog.h"

#include "controllers/prices/price_table_rules.h"
#include "platform/glyphs.h"
#include "widgets/common/date_picker_dialog.h"
#include "widgets/common/glyph_label.h"
#include "widgets/common/loading_button.h"
#include "widgets/behaviour/picker_opener.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/suggestion_popup.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"
#include "widgets/prices/vigencia_line.h"

#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

using Field = PriceRowEditorController::Field;

// The base class takes the body and the buttons in its constructor, before this class's members
// exist. Making the widgets first and passing them along as Parts gives the base, m_cancel and
// m_confirm the same pointers.
PriceRowEditorDialog::Parts PriceRowEditorDialog::makeParts(const QString &confirm)
{
    return {new QWidget, new QPushButton(QStringLiteral("CANCELAR")), new LoadingButton(confirm)};
}

// The row is copied on, not moved: the same argument list tests it for the button's label, and C++
// does not fix the order in which arguments are evaluated.
PriceRowEditorDialog::PriceRowEditorDialog(std::optional<ProcedimentoDesconto> row, int userId,
                                           const QStringList &origens, const QStringList &planos, QWidget *parent)
    : PriceRowEditorDialog(false, row, userId, origens, planos,
                           makeParts(row ? QStringLiteral("SALVAR") : QStringLiteral("ADICIONAR")), parent)
{
}

// The user id 0 is never sent, since submit() passes the id to saveOne() and not to saveMany().
PriceRowEditorDialog::PriceRowEditorDialog(const QStringList &origens, const QStringList &planos, QWidget *parent)
    : PriceRowEditorDialog(true, std::nullopt, 0, origens, planos, makeParts(QStringLiteral("ADICIONAR TODOS")), parent)
{
}

// The base is initialised before the members, so the title can still test row. From m_row's
// initialiser on, row has been moved from and the body must use m_row.
PriceRowEditorDialog::PriceRowEditorDialog(bool several, std::optional<ProcedimentoDesconto> row, int userId,
                                           const QStringList &origens, const QStringList &planos, Parts parts,
                                           QWidget *parent)
    : StandardDialog(several ? QStringLiteral("Adicionar Múltiplos Procedimentos")
                             : (row ? QStringLiteral("Editar Procedimento") : QStringLiteral("Adicionar Procedimento")),
                     parts.body, {parts.cancel, parts.confirm}, 500, true, parent),
      m_several(several), m_row(std::move(row)), m_userId(userId),
      m_controller(new PriceRowEditorController(this)), m_cancel(parts.cancel), m_confirm(parts.confirm)
{
    setObjectName(several ? QStringLiteral("AddMultipleProcedimentosDialog")
                          : QStringLiteral("AddEditProcedimentoDescontoDialog"));
    m_confirm->setObjectName(QStringLiteral("confirm"));
    buildBody(parts.body, origens, planos);
    // Several rows start out with today's date; a single new row starts with none and shows the
    // prompt instead.
    if (m_several)
        m_vigencia = QDate::currentDate();
    // Needs buildBody() to have run, as field() gives nullptr for a field not yet in m_fields. A
    // row is held only in the single editor, where all seven fields exist.
    if (m_row) {
        field(Field::Codigo)->setText(m_row->codigo);
        field(Field::Nome)->setText(m_row->procedimentoNome);
        field(Field::Origem)->setText(m_row->origemTabela);
        field(Field::Plano)->setText(m_row->plano);
        field(Field::Pix)->setText(PriceRules::editedPrice(m_row->precoAvistaPix));
        field(Field::Cartao)->setText(PriceRules::editedPrice(m_row->precoCartao));
        field(Field::Condicoes)->setText(m_row->condicoesPagamento);
        if (m_row->dataVigencia)
            m_vigencia = m_row->dataVigencia->date();
    }
    drawDate();
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (!m_controller->isSaving())
            reject();
    });
    connect(m_confirm, &QPushButton::clicked, this, &PriceRowEditorDialog::submit);
    connect(m_controller, &PriceRowEditorController::savingChanged, this, [this] {
        const bool saving = m_controller->isSaving();
        m_confirm->setBusy(saving);
        m_cancel->setEnabled(!saving);
    });
    connect(m_controller, &PriceRowEditorController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });
    connect(m_controller, &PriceRowEditorController::saved, this, [this](const ProcedimentoDesconto &saved) {
        Q_EMIT savedRow(saved);
        accept();
    });
    connect(m_controller, &PriceRowEditorController::savedMany, this,
            [this](const QList<ProcedimentoDesconto> &rows) {
                Q_EMIT savedRows(rows);
                accept();
            });
}

void PriceRowEditorDialog::buildBody(QWidget *body, const QStringList &origens, const QStringList &planos)
{
    auto *column = Layouts::column(body, {24, 8, 24, 8}, 0);
    // Adds a label, an edit and a hidden line for its check message, and enters both widgets in
    // the maps that form() and submit() read. The completer is a child of its edit and goes with
    // it.
    const auto addField = [this, column](Field which, const QString &label, const QStringList &suggestions) {
        column->addSpacing(8);
        column->addWidget(Theme::label(label, 12, QFont::Normal, Theme::greyDark));
        auto *edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("field%1").arg(int(which)));
        if (!suggestions.isEmpty()) {
            auto *completer = new QCompleter(suggestions, edit);
            completer->setCaseSensitivity(Qt::CaseInsensitive);
            completer->setFilterMode(Qt::MatchContains);
            completer->setCompletionMode(QCompleter::PopupCompletion);
            edit->setCompleter(completer);
            SuggestionPopup::passOutsidePresses(completer);
        }
        column->addWidget(edit);
        auto *check = Theme::label(QString(), 12, QFont::Normal, Theme::red700);
        check->hide();
        column->addWidget(check);
        column->addSpacing(8);
        m_fields.insert(which, edit);
        m_checks.insert(which, check);
    };
    if (m_several) {
        column->addWidget(Theme::label(QStringLiteral("Nomes dos Procedimentos (um por linha)"), 12, QFont::Normal,
                                       Theme::greyDark));
        m_names = new QPlainTextEdit;
        m_names->setObjectName(QStringLiteral("namesField"));
        m_names->setFixedHeight(5 * m_names->fontMetrics().lineSpacing() + 16);
        column->addWidget(m_names);
        auto *check = Theme::label(QString(), 12, QFont::Normal, Theme::red700);
        check->hide();
        column->addWidget(check);
        // Filed under Nome although the widget is m_names, so a failed name check is shown here in
        // both kinds of editor.
        m_checks.insert(Field::Nome, check);
        column->addSpacing(16);
    } else {
        addField(Field::Codigo, QStringLiteral("Código"), {});
        addField(Field::Nome, QStringLiteral("Nome do Procedimento"), {});
    }
    addField(Field::Origem, QStringLiteral("Origem (Tabela)"), origens);
    addField(Field::Plano, QStringLiteral("Plano"), planos);
    addField(Field::Pix, QStringLiteral("Preço PIX"), {});
    addField(Field::Cartao, QStringLiteral("Preço Cartão"), {});
    addField(Field::Condicoes, QStringLiteral("Condições de Pagamento"), {});
    column->addSpacing(16);
    m_date = vigenciaLine();
    column->addWidget(m_date);
    PickerOpener::attach(m_date, [this] { pickDate(); });
}

// Asks isHidden(), not isVisible(): the latter is false for every label while the dialog itself is
// not on screen. A field without a check line gives an empty text.
QString PriceRowEditorDialog::checkText(Field which) const
{
    const QLabel *check = m_checks.value(which);
    return check && !check->isHidden() ? check->text() : QString();
}

// The values are matched to the Form's members by position, so their order here must follow the
// struct. With several rows there is no Codigo edit, hence the lookup guard and an empty code; the
// names go in as one text, line breaks included.
PriceRowEditorController::Form PriceRowEditorDialog::form() const
{
    const auto text = [this](Field which) { return m_fields.contains(which) ? m_fields.value(which)->text() : QString(); };
    return {text(Field::Codigo),
            m_several ? m_names->toPlainText() : text(Field::Nome),
            text(Field::Origem),
            text(Field::Plano),
            text(Field::Pix),
            text(Field::Cartao),
            text(Field::Condicoes),
            m_vigencia};
}

void PriceRowEditorDialog::setVigencia(std::optional<QDate> day)
{
    m_vigencia = day;
    drawDate();
}

void PriceRowEditorDialog::drawDate()
{
    m_date->setText(QStringLiteral("Data de Vigência\n")
                    + (m_vigencia ? m_vigencia->toString(QStringLiteral("dd/MM/yyyy"))
                                  : QStringLiteral("Selecione uma data")));
}

// The picker opens on the held date, or on today if there is none. When it returns no day, the
// held date stays.
void PriceRowEditorDialog::pickDate()
{
    const std::optional<QDate> day =
        DatePickerDialog::pick(this, QStringLiteral("Data de Vigência"), QDate(2020, 1, 1), QDate(2101, 1, 1),
                               m_vigencia.value_or(QDate::currentDate()));
    if (day)
        setVigencia(day);
}

void PriceRowEditorDialog::submit()
{
    if (m_controller->isSaving())
        return;
    const PriceRowEditorController::Form typed = form();
    const QMap<Field, QString> failed = PriceRowEditorController::check(typed, m_several);
    // Goes through all check lines, not just the failed ones, so that a message from an earlier
    // attempt disappears: a corrected Pix is missing from failed, gets an empty text and is
    // hidden.
    for (auto it = m_checks.cbegin(); it != m_checks.cend(); ++it) {
        it.value()->setText(failed.value(it.key()));
        it.value()->setVisible(failed.contains(it.key()));
    }
    if (!failed.isEmpty())
        return;
    if (m_several) {
        m_controller->saveMany(typed);
    } else {
        if (!m_row && !m_vigencia)
            setVigencia(QDate::currentDate());   // adding: today becomes the row's date
        // Whether this is a change is passed separately because the id is itself optional: a row
        // being changed may have none, just like a new one.
        m_controller->saveOne(typed, m_row ? m_row->id : std::nullopt, m_userId, m_row.has_value());
    }
}
