/*
 * Turns the plan form's fields into a JSON body and sends it as a creation or an update. submit()
 * hands copies of the form's state to the free coroutine save(), which settles the logo address
 * first, since the body carries it, and then calls the service. The base class's startSave() and
 * finishSave() enclose that work. The typed address and the picked file exclude each other:
 * setting a picture empties the address, setting an address drops the picture.
 */
#include "controllers/plans/convenio_form_controller.h"

#include "services/convenio_service.h"
#include "services/file_upload_service.h"
#include "utils/api_constants.h"

namespace {

Json nonEmpty(const QStringList &texts)
{
    // An explicit array, so that a group with no text left goes out as [] and not as null.
    Json list = Json::array();
    for (const QString &text : texts) {
        if (!text.isEmpty())
            list.push_back(text.toStdString());
    }
    return list;
}

// Uploads the picked logo when there is one; the address to send otherwise.
QCoro::Task<QString> logoToSend(std::optional<PickedFile> picked, QString typed)
{
    // A picked file wins over the text. If its upload throws, the exception leaves save() before
    // any plan is written.
    if (picked)
        co_return co_await FileUploadService::uploadPlatformFile(*picked, FileUploadService::Folder::Convenios);
    co_return typed.trimmed();
}

// The parameters are taken by value because the coroutine runs on after submit() has returned;
// references to the caller's fields would dangle after the first wait.
QCoro::Task<> save(ConvenioFormFields fields, std::optional<PickedFile> picked, QString typed,
                   std::optional<QString> editedId)
{
    auto uploading = logoToSend(std::move(picked), std::move(typed));
    const QString logo = co_await std::move(uploading);
    Json body = ConvenioFormController::buildBody(fields, logo, !editedId.has_value());
    const ConvenioService service(ApiConstants::baseUrl());
    if (editedId) {
        auto updating = service.updateConvenio(*editedId, std::move(body));
        co_await std::move(updating);
    } else {
        auto creating = service.createConvenio(std::move(body));
        co_await std::move(creating);
    }
}

} // namespace

ConvenioFormController::ConvenioFormController(std::optional<Convenio> convenio, QObject *parent)
    : RecordFormController(parent), m_convenio(std::move(convenio))
{
    if (m_convenio)
        m_logoAddress = m_convenio->avatarUrl;
}

QString ConvenioFormController::slugFor(const QString &text)
{
    // "Bem Estar  Sul" with two blanks before the last word gives "bem-estar--sul": each blank
    // becomes its own hyphen.
    QString slug = text.toLower();
    slug.replace(QLatin1Char(' '), QLatin1Char('-'));
    return slug;
}

Json ConvenioFormController::buildBody(const ConvenioFormFields &fields, const QString &logoAddress, bool creating)
{
    Json body = Json::object();
    body["name"] = fields.name.toStdString();
    body["phone"] = nonEmpty(fields.phones);
    body["email"] = nonEmpty(fields.emails);
    body["website"] = nonEmpty(fields.websites);
    body["footnote"] = fields.footnote.toStdString();
    const QString logo = logoAddress.trimmed();
    body["avatar_url"] = logo.isEmpty() ? Json(nullptr) : Json(logo.toStdString());
    body["status"] = fields.status.toStdString();
    if (creating) {
        body["avatar_color"] = "#E30613";
        body["initial_color"] = "#FFFFFF";
        body["id"] = slugFor(fields.id).toStdString();
    }
    return body;
}

QStringList ConvenioFormController::statusChoices(const std::optional<QString> &stored)
{
    QStringList choices = statuses;
    // A stored "outro" comes fourth, so the form can still show it; a stored "ativo" adds nothing.
    if (stored && !stored->isEmpty() && !choices.contains(*stored))
        choices.append(*stored);
    return choices;
}

QString ConvenioFormController::initialStatus() const
{
    if (m_convenio && m_convenio->status)
        return *m_convenio->status;
    return QStringLiteral("ativo");
}

void ConvenioFormController::setLogoAddress(const QString &address)
{
    // Both members change before the signal, so a slot reading them sees a matching pair.
    m_logoAddress = address;
    m_picked.reset();
    Q_EMIT logoChanged();
}

void ConvenioFormController::setPickedLogo(const PickedFile &file)
{
    m_picked = file;
    m_logoAddress.clear();
    Q_EMIT logoChanged();
}

void ConvenioFormController::submit(const ConvenioFormFields &fields)
{
    if (!startSave())
        return;
    std::optional<QString> editedId;
    if (m_convenio)
        editedId = m_convenio->id;
    finishSave(save(fields, m_picked, m_logoAddress, std::move(editedId)));
}
