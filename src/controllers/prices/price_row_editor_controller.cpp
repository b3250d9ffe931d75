#include "controllers/prices/price_row_editor_controller.h"

#include "controllers/prices/price_table_rules.h"
#include "controllers/write.h"
#include "services/convenio_service.h"
#include "utils/api_constants.h"

namespace {

const QString kRequired = QStringLiteral("Este campo é obrigatório.");

} // namespace

PriceRowEditorController::PriceRowEditorController(QObject *parent) : QObject(parent) {}

QMap<PriceRowEditorController::Field, QString> PriceRowEditorController::check(const Form &form, bool several)
{
    QMap<Field, QString> failed;
    if (several ? form.nome.trimmed().isEmpty() : form.nome.isEmpty())
        failed.insert(Nome, kRequired);
    for (auto [field, text] : {std::pair{Origem, form.origem}, std::pair{Plano, form.plano},
                               std::pair{Condicoes, form.condicoes}})
        if (text.isEmpty())
            failed.insert(field, kRequired);
    for (auto [field, text] : {std::pair{Pix, form.pix}, std::pair{Cartao, form.cartao}})
        if (const QString why = PriceRules::priceCheck(text); !why.isEmpty())
            failed.insert(field, why);
    return failed;
}

QStringList PriceRowEditorController::names(const QString &text)
{
    QStringList out;
    for (const QString &line : text.split(u'\n')) {
        const QString name = line.trimmed();
        if (!name.isEmpty())
            out.append(name);
    }
    return out;
}

ProcedimentoDesconto PriceRowEditorController::rowOf(const Form &form, std::optional<int> id, const QDate &today)
{
    ProcedimentoDesconto row;
    row.id = id;
    row.codigo = form.codigo;
    row.procedimentoNome = form.nome;
    row.origemTabela = form.origem;
    row.plano = form.plano;
    row.precoAvistaPix = PriceRules::readAmount(form.pix).value_or(0);
    row.precoCartao = PriceRules::readAmount(form.cartao).value_or(0);
    row.condicoesPagamento = form.condicoes;
    row.dataVigencia = QDateTime(form.vigencia.value_or(today), QTime(0, 0));
    return row;
}

void PriceRowEditorController::setSaving(bool saving)
{
    if (m_saving == saving)
        return;
    m_saving = saving;
    Q_EMIT savingChanged();
}

void PriceRowEditorController::saveOne(const Form &form, std::optional<int> editedId, int userId, bool editing)
{
    if (m_saving || !check(form, false).isEmpty())
        return;
    const QDate today = QDate::currentDate();
    setSaving(true);
    runOne(rowOf(form, editedId, today), editing, userId, form.vigencia.value_or(today));
}

QCoro::Task<> PriceRowEditorController::runOne(ProcedimentoDesconto row, bool editing, int userId, QDate vigencia)
{
    const ConvenioService service(ApiConstants::baseUrl());
    auto saving = Load::write(this,
                              editing ? service.updateProcedimentoDesconto(row, userId, vigencia)
                                      : service.createProcedimentoDesconto(row, vigencia),
                              {.failure = QStringLiteral("Erro: ")}, [this] { setSaving(false); });
    if (auto written = co_await std::move(saving))
        Q_EMIT saved(*written.value);
}

void PriceRowEditorController::saveMany(const Form &form)
{
    if (m_saving || !check(form, true).isEmpty())
        return;
    const QStringList list = names(form.nome);
    if (list.isEmpty()) {
        Q_EMIT feedback({QStringLiteral("Adicione pelo menos um nome de procedimento."), Feedback::Warning});
        return;
    }
    const QDate vigencia = form.vigencia.value_or(QDate::currentDate());
    const double pix = PriceRules::readAmount(form.pix).value_or(0);
    const double cartao = PriceRules::readAmount(form.cartao).value_or(0);
    QList<Json> rows;
    for (const QString &name : list) {
        Json row = Json::object();
        row["codigo"] = "";
        row["procedimento_nome"] = name.toStdString();
        row["origem_tabela"] = form.origem.toStdString();
        row["plano"] = form.plano.toStdString();
        row["preco_avista_pix"] = pix;
        row["preco_cartao"] = cartao;
        row["condicoes_pagamento"] = form.condicoes.toStdString();
        row["data_vigencia"] = vigencia.startOfDay().toString(Qt::ISODate).toStdString();
        rows.append(std::move(row));
    }
    setSaving(true);
    runMany(std::move(rows), vigencia);
}

QCoro::Task<> PriceRowEditorController::runMany(QList<Json> rows, QDate vigencia)
{
    const ConvenioService service(ApiConstants::baseUrl());
    auto saving = Load::write(this, service.createMultipleProcedimentosDesconto(std::move(rows), vigencia),
                              {.failure = QStringLiteral("Erro: ")}, [this] { setSaving(false); });
    if (auto written = co_await std::move(saving))
        Q_EMIT savedMany(*written.value);
}
