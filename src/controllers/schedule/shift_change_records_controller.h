#pragma once

#include "controllers/feedback.h"
#include "controllers/loadable.h"
#include "controllers/reference_data.h"
#include "models/schedule/escala_medica_model.h"
#include "services/schedule/escala_medica_service.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

// The doctor swap records: the list by month with the month chosen, the
// doctors that the record dialogs offer, and every write of a record (added,
// edited, registered from today's duty, deleted).
//
//     auto *records = new ShiftChangeRecordsController(this);   // a child of its view
//     connect(records, &ShiftChangeRecordsController::changed, this, &Panel::showRecords);
//     connect(records, &ShiftChangeRecordsController::feedback, this, [this](const Feedback &f) { SnackBar::show(this, f); });
//     records->reload();
//
// Replies land only while the controller exists, and of the loads only the
// latest. The month once chosen survives every reload, also one that no
// longer holds it.
class ShiftChangeRecordsController : public QObject {
    Q_OBJECT
public:
    explicit ShiftChangeRecordsController(QObject *parent = nullptr);

    // True from creation until a load of the records ended.
    bool isLoading() const { return m_records.isLoading(); }
    // The text form of the last load's failure; none while a load is on its
    // way or once one brought records.
    std::optional<QString> error() const;
    // The records of the last load, by month in reply order (none after a
    // failure).
    const ShiftChangeSet &records() const { return m_records.value(); }
    // The month listed: once a load brought records, the first month unless
    // one was chosen already.
    const std::optional<QString> &selectedMonth() const { return m_selectedMonth; }
    void chooseMonth(const QString &month);
    // The doctors the record dialogs offer.
    ReferenceData *references() const { return m_references; }
    // The doctor list is loaded and not empty.
    bool hasDoctors() const;

    // Loads the records and the doctors again, replacing any load under way.
    void reload();

    // A save (added, edited or registered) is on its way.
    bool isSaving() const { return m_saving > 0; }
    // Adds the record (its id is not sent) or saves the record under its id.
    // A success gives saved(); a failure the error "Ocorreu um erro: <erro>".
    void addRecord(const TrocaPlantao &record);
    void editRecord(const TrocaPlantao &record);
    // Records that `substitute` takes the duty of `outgoing`, dated today
    // (as of this call). A success gives saved() and the message "Troca de
    // plantão registrada com sucesso!"; a failure the error "Erro ao
    // registrar troca: <erro>".
    void registerSwap(const QString &outgoing, const QString &unit, const QString &shiftTime,
                      const QString &substitute);
    // A success gives "Troca de plantão excluída com sucesso!", then
    // deleted(); a failure the error "Erro ao excluir: <erro>".
    void deleteRecord(const TrocaPlantao &record);

Q_SIGNALS:
    // The records' state or the month chosen changed.
    void changed();
    void savingChanged();
    // The backend took a save of `record` (as sent).
    void saved(const TrocaPlantao &record);
    void deleted();
    void feedback(const Feedback &message);

private:
    struct Save {
        TrocaPlantao record;
        bool existing = false;
        QString failurePrefix;
        QString successText;
    };

    QCoro::Task<> runLoad();
    QCoro::Task<> runSave(Save save);
    QCoro::Task<> runDelete(TrocaPlantao record);

    EscalaMedicaService m_service;
    ReferenceData *m_references;
    Loadable<ShiftChangeSet> m_records;
    std::optional<QString> m_selectedMonth;
    int m_saving = 0;
};
