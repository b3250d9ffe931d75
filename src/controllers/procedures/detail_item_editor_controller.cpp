/*
 * Holds the type, file and busy state of one detail item being written and sends it, as a new item
 * or as a change to the one given at construction. save() refuses or raises the busy flag, then
 * runSave() sends in a coroutine, lowers the flag and reports through saved() or feedback(). For a
 * new item the type has to be chosen before the file, since a type change drops the file.
 */
#include "controllers/procedures/detail_item_editor_controller.h"

#include "services/procedures/procedimento_service.h"
#include "utils/api_constants.h"
#include "utils/errors.h"

#include <QPointer>

namespace {
const QString kText = QStringLiteral("text");
}

DetailItemEditorController::DetailItemEditorController(std::optional<DetailItem> item, QString parentId,
                                                       QString resource, UpdateFunction update, QObject *parent)
    : QObject(parent), m_item(std::move(item)), m_parentId(std::move(parentId)), m_resource(std::move(resource)),
      m_update(std::move(update))
{
    if (m_item)
        m_type = m_item->type;
}

QString DetailItemEditorController::initialTitle() const { return m_item ? m_item->title : QString(); }

QString DetailItemEditorController::initialContent() const
{
    return m_item && m_item->type == kText ? m_item->content : QString();
}

void DetailItemEditorController::setType(const QString &type)
{
    // Asking for the current type again leaves the picked file in place.
    if (isEditing() || type == m_type)
        return;
    m_type = type;
    m_file.reset();
    Q_EMIT changed();
}

void DetailItemEditorController::setPickedFile(const PickedFile &file)
{
    m_file = file;
    Q_EMIT changed();
}

void DetailItemEditorController::save(const QString &title, const QString &content)
{
    if (m_saving)
        return;
    // An edited item needs no new file, because its stored content is sent instead.
    if (!isEditing() && m_type != kText && !m_file) {
        Q_EMIT feedback({QStringLiteral("Por favor, selecione um arquivo."), Feedback::Warning});
        return;
    }
    m_saving = true;
    Q_EMIT changed();
    runSave(title, content);
}

// Takes its strings by value, since the coroutine can outlive the references given to save().
QCoro::Task<> DetailItemEditorController::runSave(QString title, QString content)
{
    // The controller may be deleted during the wait, so its members may be used afterwards only if
    // this pointer is still set.
    QPointer<DetailItemEditorController> self(this);
    std::optional<DetailItem> result;
    QString error;
    try {
        if (m_item) {
            // Only a text item's content is edited here; a file keeps its address.
            const QString sent = m_type == kText ? content : m_item->content;
            if (m_update) {
                QCoro::Task<std::optional<DetailItem>> updating = m_update(m_type, title, sent, m_item->order);
                result = co_await std::move(updating);
            }
        } else {
            const ProcedimentoService service(ApiConstants::baseUrl());
            QCoro::Task<DetailItem> creating =
                service.createDetailItem(m_resource, m_parentId, m_type, title, content, m_file);
            result = co_await std::move(creating);
        }
    } catch (const std::exception &e) {
        error = errorText(e);
        if (error.isEmpty())
            error = QString::fromUtf8(e.what());
    }
    if (!self)
        co_return;
    m_saving = false;
    if (!error.isEmpty()) {
        Q_EMIT changed();
        Q_EMIT feedback({QStringLiteral("Erro: ") + error, Feedback::Error});
        co_return;
    }
    // Set before saved(), so that a slot on it can read result().
    m_result = std::move(result);
    Q_EMIT changed();
    Q_EMIT saved();
}
