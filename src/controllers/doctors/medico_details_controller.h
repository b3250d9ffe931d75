#pragma once

#include "controllers/info_items/info_item_details_controller.h"
#include "controllers/info_items/info_item_editor_controller.h"
#include "models/medico_model.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class ReferenceData;
class UserProfileProvider;

// The doctor details' state: the doctor's info items with their load, the
// search over them, the reorder of the text items (each drop in place among
// all items; "Ordem salva com sucesso!" once taken) and the item deletion,
// plus the units the doctor form needs. The screen draws it and hands it
// the search text, the drops and the confirmed deletions.
//
//     auto *details = new MedicoDetailsController(medico, profiles, this);
//     connect(details, &MedicoDetailsController::itemsChanged, this, &Screen::drawItems);
//     details->start();
//     details->reorder(from, drop);      // shown at once, sent in turn
class MedicoDetailsController : public InfoItemDetailsController {
    Q_OBJECT
public:
    MedicoDetailsController(Medico medico, UserProfileProvider *profiles, QObject *parent = nullptr);
    ~MedicoDetailsController() override;

    // Admin, gerente and coordenador edit the doctor and the items.
    static bool isAuthorizedRole(const std::optional<UserRole> &role);
    // The item editor's writes for the doctor `medicoId`: addMedicoItem and
    // updateMedicoItem.
    static InfoItemOwner itemOwner(int medicoId);
    // The weekday's name (1 = "Segunda" … 7 = "Domingo"), "Dia <n>" otherwise.
    static QString dayName(int diaSemana);
    // One line per weekday, in the order each day first appears: "<dia>: "
    // and the day's slots as "início-fim" joined by " / ", in list order.
    static QStringList scheduleLines(const QList<HorarioMedico> &schedule);
    // "CRM: <crm>", and "\nRQE: <rqe>" when there is one.
    static QString registrosText(const Medico &medico);

    const Medico &medico() const { return m_medico; }

    // Loads the items and the units.
    void start();

    ReferenceData *references() const { return m_references; }

private:
    Medico m_medico;
    ReferenceData *m_references;
};
