#pragma once

#include "models/escala_medica_model.h"
#include "models/medico_model.h"
#include "services/escala_medica_service.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class ReferenceData;
class QDialog;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

// The list under "Trocas de Plantão" (the heading is the host's): the doctor
// swap records of one month at a time with the month filter, and the record
// actions (add, edit through AddShiftChangeDialog, delete after a
// confirmation). It loads the records and the doctor list itself when it is
// created and again on reload(); the month once chosen survives every reload.
//
// A host that loads more than this panel (the schedule editor, which also
// loads schedules and units) gives its own load as the reload handler and
// calls reload() from it; by default a save or a deletion reloads only the
// panel:
//
//     auto *records = new ShiftChangeRecordsPanel;
//     records->setReloadHandler([this] { loadAll(); });   // loadAll() calls records->reload()
//     addButton->onClick([records] { records->openRecordDialog(); });
//
// The panel does not scroll by itself: the page that holds it does.
class ShiftChangeRecordsPanel : public QWidget {
    Q_OBJECT
public:
    explicit ShiftChangeRecordsPanel(QWidget *parent = nullptr);

    // Loads the swap records and the doctors again, replacing any load still
    // under way.
    void reload();
    void setReloadHandler(std::function<void()> handler) { m_reloadHandler = std::move(handler); }

    // Opens the record dialog: without a record to add one, with one to edit
    // it. While the doctors load it shows a progress indicator; when they did
    // not load (or none came) it says "Erro ao carregar médicos.".
    void openRecordDialog(std::optional<TrocaPlantao> record = std::nullopt);
    // Asks "Confirmar Exclusão" and deletes the record when confirmed.
    void confirmDelete(const TrocaPlantao &record);

    bool isLoading() const { return m_recordsLoading; }
    const std::optional<QString> &selectedMonth() const { return m_selectedMonth; }
    QComboBox *monthField() const { return m_monthField; }
    // The record lines on screen, top to bottom (property "recordId" holds the id).
    QList<QWidget *> recordRows() const;
    // The centred text in place of the list ("Erro: ...", the empty text), or empty.
    QString messageText() const;

private:
    QCoro::Task<> loadRecords(int generation);
    // Whether the doctor list is usable: loaded and not empty.
    bool hasDoctors() const;
    QCoro::Task<> deleteRecord(TrocaPlantao record);
    void showRecords();
    void showRecordDialog(const std::optional<TrocaPlantao> &record);
    void runReloadHandler();

    EscalaMedicaService m_service;
    ReferenceData *m_references;
    std::function<void()> m_reloadHandler;

    int m_recordsGeneration = 0;
    bool m_recordsLoading = true;
    std::optional<QString> m_recordsError;
    ShiftChangeSet m_records;
    std::optional<QString> m_selectedMonth;

    QStackedWidget *m_body;
    QLabel *m_message;
    QComboBox *m_monthField;
    QWidget *m_card;
    QVBoxLayout *m_cardLayout;
};
