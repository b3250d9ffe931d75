/*
 * Loads one procedure's detail items, splits them by type for display and changes or deletes them
 * at the backend. load() announces the start of a load and, when its result applies, the end; a
 * deletion that succeeds runs it again. The media and text lists are built from the loaded items
 * on each call, so they follow the latest content.
 */
#include "controllers/procedures/procedimento_items_controller.h"

#include "controllers/write.h"
#include "services/procedures/procedimento_service.h"
#include "utils/api_constants.h"

bool ProcedimentoItemsController::isMediaType(const QString &type)
{
    static const QStringList media{QStringLiteral("image"), QStringLiteral("pdf"), QStringLiteral("word"),
                                   QStringLiteral("excel"), QStringLiteral("powerpoint")};
    // The comparison is case-sensitive: "pdf" is media, "PDF" is not.
    return media.contains(type);
}

bool ProcedimentoItemsController::isTextType(const QString &type)
{
    return type == QStringLiteral("text") || type == QStringLiteral("link");
}

ProcedimentoItemsController::ProcedimentoItemsController(int procedimentoId, QObject *parent)
    : QObject(parent), m_id(procedimentoId)
{
}

// The returned task is dropped; the coroutine starts at once and runs on without it.
void ProcedimentoItemsController::reload() { load(); }

QCoro::Task<> ProcedimentoItemsController::load()
{
    m_items.begin();
    Q_EMIT changed();
    const ProcedimentoService service(ApiConstants::baseUrl());
    auto loading = m_items.load(this, service.fetchProcedimentoItems(m_id));
    if (!co_await std::move(loading))
        co_return;
    Q_EMIT changed();
}

QList<DetailItem> ProcedimentoItemsController::mediaItems() const
{
    QList<DetailItem> out;
    for (const DetailItem &item : items())
        if (isMediaType(item.type))
            out.append(item);
    return out;
}

QList<DetailItem> ProcedimentoItemsController::textItems() const
{
    QList<DetailItem> out;
    for (const DetailItem &item : items())
        if (isTextType(item.type))
            out.append(item);
    return out;
}

// Static and with its arguments by value, so it needs no living controller to finish; it does not
// reload the list itself.
QCoro::Task<std::optional<DetailItem>> ProcedimentoItemsController::sendChange(QString baseUrl, DetailItem item,
                                                                               QString title, QString content)
{
    item.title = std::move(title);
    item.content = std::move(content);
    const ProcedimentoService service(std::move(baseUrl));
    // A failure is thrown to the awaiting caller, so the changed copy is returned only when the
    // update went through.
    co_await service.updateProcedimentoItem(item);
    co_return item;
}

void ProcedimentoItemsController::deleteItem(int itemId) { runDelete(itemId); }

QCoro::Task<> ProcedimentoItemsController::runDelete(int itemId)
{
    const ProcedimentoService service(ApiConstants::baseUrl());
    auto deleting = Load::write(this, service.deleteProcedimentoItem(itemId), {.failure = QStringLiteral("Erro ao excluir: ")});
    if (co_await std::move(deleting))
        reload();
}
