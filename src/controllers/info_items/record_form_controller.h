#pragma once

#include "controllers/feedback.h"

#include <QCoroTask>
#include <QObject>

// What the doctor form and the plan form share: one save at a time, its
// flag, and how it ends: saved() when the backend took the record, or a red
// "Ocorreu um erro: <erro>" with the form keeping what it holds.
//
//     void ItemFormController::submit(const Fields &fields)
//     {
//         if (!startSave())       // one is under way
//             return;
//         finishSave(m_service.saveItem(body(fields)));
//     }
class RecordFormController : public QObject {
    Q_OBJECT
public:
    bool isSaving() const { return m_saving; }

Q_SIGNALS:
    void savingChanged(bool saving);
    // The backend took the record.
    void saved();
    void feedback(const Feedback &message);

protected:
    explicit RecordFormController(QObject *parent) : QObject(parent) {}

    // False while a save is under way; otherwise the save is under way now.
    bool startSave();
    // Awaits the save and tells how it ended; the flag goes down after,
    // unless whoever heard saved() let the form go.
    QCoro::Task<> finishSave(QCoro::Task<> saving);

private:
    void setSaving(bool saving);

    bool m_saving = false;
};
