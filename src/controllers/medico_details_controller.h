#pragma once

#include "controllers/feedback.h"
#include "controllers/info_item_list.h"
#include "models/info_item.h"
#include "models/medico_model.h"
#include "models/usuario_cargo.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class ReferenceData;
class UserProfileProvider;

// The doctor details' state: the doctor's info items with their load, the
// search over them, the reorder of the text items and the item deletion,
// plus the units the doctor form needs. The screen draws it and hands it
// the search text, the drops and the confirmed deletions.
//
//     auto *details = new MedicoDetailsController(medico, profiles, this);
//     connect(details, &MedicoDetailsController::itemsChanged, this, &Screen::drawItems);
//     details->start();
//     details->reorder(from, drop);      // shown at once, sent in turn
class MedicoDetailsController : public QObject {
    Q_OBJECT
public:
    // The items' load is the shared items list's.
    using ItemsState = InfoItemList::State;

    MedicoDetailsController(Medico medico, UserProfileProvider *profiles, QObject *parent = nullptr);
    ~MedicoDetailsController() override;

    // Admin, gerente and coordenador edit the doctor and the items.
    static bool isAuthorizedRole(const std::optional<UserRole> &role);
    // The weekday's name (1 = "Segunda" … 7 = "Domingo"), "Dia <n>" otherwise.
    static QString dayName(int diaSemana);
    // One line per weekday, in the order each day first appears: "<dia>: "
    // and the day's slots as "início-fim" joined by " / ", in list order.
    static QStringList scheduleLines(const QList<HorarioMedico> &schedule);
    // "CRM: <crm>", and "\nRQE: <rqe>" when there is one.
    static QString registrosText(const Medico &medico);
    // Whether the item's title or content holds the search text, without
    // regard to case (accents count); an empty search lets every item pass.
    static bool passes(const InfoItem &item, const QString &search) { return InfoItemList::passes(item, search); }

    const Medico &medico() const { return m_medico; }
    // The role as read when the screen opened.
    bool isAuthorized() const { return m_authorized; }

    // Loads the items and the units.
    void start();
    // Loads the items anew (after an add, an edit or a failed reorder).
    // The items' state, as the shared items view draws it.
    const InfoItemList &itemList() const { return *m_items; }
    void reloadItems() { m_items->reload(); }
    ItemsState itemsState() const { return m_items->state(); }
    // The text form of the items' failed load.
    const QString &error() const { return m_items->error(); }
    const QList<InfoItem> &items() const { return m_items->items(); }

    QString searchText() const { return m_items->searchText(); }
    void setSearchText(const QString &text) { m_items->setSearchText(text); }
    // The items that pass the search, split into pictures and PDFs and the rest.
    QList<InfoItem> shownMedia() const { return m_items->shownMedia(); }
    QList<InfoItem> shownTexts() const { return m_items->shownTexts(); }
    // The text items are offered for dragging (authorised, no search).
    bool isReorderable() const { return m_items->isReorderable(); }

    // The shown text item at `from` dropped at `drop` (counted before it was
    // taken out): the new order is shown at once and sent after the earlier
    // ones; a refusal reloads the items.
    void reorder(int from, int drop) { m_items->reorder(from, drop); }
    // Deletes the item, then loads the items anew.
    void deleteItem(qint64 id) { m_items->deleteItem(id); }

    ReferenceData *references() const { return m_references; }

Q_SIGNALS:
    // The items, their state or the search changed.
    void itemsChanged();
    void feedback(const Feedback &message);

private:
    Medico m_medico;
    bool m_authorized = false;
    ReferenceData *m_references;
    InfoItemList *m_items;
};
