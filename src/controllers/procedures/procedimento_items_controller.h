#pragma once

#include "controllers/feedback.h"
#include "controllers/loadable.h"
#include "models/procedures/procedimentos.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// The detail items of one procedure, as its expanded entry shows them: the
// load, the split into media and texts, an item's change and its deletion
// (each followed by a new load).
//
//     auto *items = new ProcedimentoItemsController(procedimento.id, this);
//     connect(items, &ProcedimentoItemsController::changed, this, &Details::draw);
//     items->reload();
class ProcedimentoItemsController : public QObject {
    Q_OBJECT
public:
    using State = Load::State;

    // The resource name of the procedures in item addresses.
    static inline const QString resource = QStringLiteral("procedimentos-gerais");

    // "image", "pdf", "word", "excel", "powerpoint".
    static bool isMediaType(const QString &type);
    // "text", "link".
    static bool isTextType(const QString &type);

    explicit ProcedimentoItemsController(int procedimentoId, QObject *parent = nullptr);

    int procedimentoId() const { return m_id; }

    void reload();
    State state() const { return m_items.state(); }
    const QString &error() const { return m_items.error(); }
    const QList<DetailItem> &items() const { return m_items.value(); }
    // In the loaded order; items of any other type are in neither.
    QList<DetailItem> mediaItems() const;
    QList<DetailItem> textItems() const;

    // Sends the item's new title and content (its id, type and order kept)
    // and gives it back; the list is then loaded again. For the item
    // editor's update function.
    static QCoro::Task<std::optional<DetailItem>> sendChange(QString baseUrl, DetailItem item, QString title,
                                                             QString content);

    // Deletes the item: a new load, or red "Erro ao excluir: <erro>".
    void deleteItem(int itemId);

Q_SIGNALS:
    void changed();
    void feedback(const Feedback &message);

private:
    QCoro::Task<> load();
    QCoro::Task<> runDelete(int itemId);

    int m_id;
    // A failed load keeps the items shown before it.
    Loadable<QList<DetailItem>> m_items{State::Loading, Load::OnFailure::Keep};
};
