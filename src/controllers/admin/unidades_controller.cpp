/*
 * Turns a unit's address and telephones into display texts and into map, call and chat URLs, and
 * runs the list of units around them. The list lives in a ReferenceData, whose unitsSettled is
 * passed on as changed; a deletion the backend took and a saved unit both go through reload. The
 * outside actions hand their URL to the platform's opener, where a returned value means failure.
 */
#include "controllers/admin/unidades_controller.h"

#include "controllers/load.h"
#include "platform/clipboard.h"
#include "platform/url_opener.h"
#include "services/api_service.h"
#include "utils/api_constants.h"

namespace UnitContact {

QString addressOf(const Unidade &unidade) { return unidade.endereco.value_or(noAddress); }

QString hoursOf(const Unidade &unidade) { return unidade.horario.value_or(noHours); }

QStringList phonesOf(const Unidade &unidade)
{
    QStringList phones;
    for (const std::optional<QString> &phone : {unidade.telefone1, unidade.telefone2}) {
        if (phone && !phone->isEmpty())
            phones << *phone;
    }
    return phones;
}

QString digitsOf(const QString &phone)
{
    QString digits;
    for (const QChar c : phone) {
        // Compares with ASCII '0' to '9', so digits of other scripts are dropped too: "(11) 55-01"
        // gives "115501".
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    }
    return digits;
}

QUrl mapSearch(const QString &address)
{
    // The text is encoded before it is joined, so that "&" or "#" in an address cannot end the
    // query: "A & B" becomes "A%20%26%20B". fromEncoded then keeps those escapes as they are.
    return QUrl::fromEncoded("https://www.google.com/maps/search/?api=1&query=" + QUrl::toPercentEncoding(address),
                             QUrl::StrictMode);
}

QUrl call(const QString &phone)
{
    QUrl url;
    url.setScheme(QStringLiteral("tel"));
    // DecodedMode takes "%" literally and keeps "?" or "#" inside the path.
    url.setPath(phone, QUrl::DecodedMode);
    return url;
}

QUrl chat(const QString &phone) { return QUrl(QStringLiteral("https://wa.me/55") + digitsOf(phone)); }

} // namespace UnitContact

UnidadesController::UnidadesController(Deletions deletions, QObject *parent)
    : QObject(parent), m_deletions(deletions), m_units(new ReferenceData(this))
{
    connect(m_units, &ReferenceData::unitsSettled, this, &UnidadesController::changed);
}

void UnidadesController::reload()
{
    m_units->reloadUnits();
    // Lets the screen redraw at once; the end of the load is announced later, through
    // unitsSettled.
    Q_EMIT changed();
}

void UnidadesController::unitSaved(bool wasNew)
{
    reload();
    Q_EMIT feedback({QStringLiteral("Unidade ") +
                         (wasNew ? QStringLiteral("adicionada") : QStringLiteral("atualizada")) +
                         QStringLiteral(" com sucesso!"),
                     Feedback::Success});
}

void UnidadesController::remove(int id) { runRemove(id); }

QCoro::Task<> UnidadesController::runRemove(int id)
{
    const ApiService service(ApiConstants::baseUrl());
    auto deleting = Load::run(this, service.deleteUnidade(id));
    const auto outcome = co_await std::move(deleting);
    // Without an outcome the controller has gone, so no member may be touched from here on.
    if (!outcome)
        co_return;
    if (outcome->failed()) {
        m_deleteError = outcome->error;
        if (m_deletions == Deletions::Told)
            Q_EMIT feedback({QStringLiteral("Erro ao excluir: ") + outcome->error, Feedback::Error});
        co_return;
    }
    // Cleared before the signals, so that their receivers don't find the error of an earlier
    // attempt.
    m_deleteError.clear();
    Q_EMIT removed(id);
    reload();
    if (m_deletions == Deletions::Told)
        Q_EMIT feedback({QStringLiteral("Unidade excluída com sucesso!"), Feedback::Success});
}

void UnidadesController::openMap(const QString &address)
{
    // A search that opened gives no value, which also clears an earlier error.
    m_mapError = Platform::urlOpener().open(UnitContact::mapSearch(address)).value_or(QString());
}

void UnidadesController::callPhone(const QString &phone)
{
    if (Platform::urlOpener().open(UnitContact::call(phone)))
        Q_EMIT feedback({QStringLiteral("Não foi possível ligar para ") + phone, Feedback::Plain});
}

void UnidadesController::openChat(const QString &phone)
{
    if (Platform::urlOpener().open(UnitContact::chat(phone)))
        Q_EMIT feedback({QStringLiteral("Não foi possível abrir o WhatsApp."), Feedback::Plain});
}

void UnidadesController::copyPhone(const QString &phone)
{
    Clipboard::copyText(phone);
    Q_EMIT feedback({QStringLiteral("Telefone copiado!"), Feedback::Success});
}

void UnidadesController::copyAddress(const QString &address)
{
    Clipboard::copyText(address);
    Q_EMIT feedback({QStringLiteral("Endereço copiado!"), Feedback::Success});
}
