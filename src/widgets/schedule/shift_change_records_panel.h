#pragma once

#include "controllers/schedule/shift_change_records_controller.h"
#include "models/schedule/escala_medica_model.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class LoadStateView;
class QComboBox;
class QVBoxLayout;

// The list under "Trocas de Plantão" (the heading is the host's): the doctor
// swap records of one month at a time with the month filter, and the record
// actions (add, edit through AddShiftChangeDialog, delete after a
// confirmation). Its ShiftChangeRecordsController loads the records and the
// doctor list when the panel is created and again on reload(), and sends
// every change; the panel shows its messages. The month once chosen survives
// every reload.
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

    ShiftChangeRecordsController *controller() const { return m_records; }
    bool isLoading() const { return m_records->isLoading(); }
    const std::optional<QString> &selectedMonth() const { return m_records->selectedMonth(); }
    QComboBox *monthField() const { return m_monthField; }
    // The record lines on screen, top to bottom (property "recordId" holds the id).
    QList<QWidget *> recordRows() const;
    // The centred text in place of the list ("Erro: ...", the empty text), or empty.
    QString messageText() const;

private:
    void showRecords();
    void showRecordDialog(const std::optional<TrocaPlantao> &record);
    void runReloadHandler();

    ShiftChangeRecordsController *m_records;
    std::function<void()> m_reloadHandler;

    LoadStateView *m_body;
    QComboBox *m_monthField;
    QWidget *m_card;
    QVBoxLayout *m_cardLayout;
};
