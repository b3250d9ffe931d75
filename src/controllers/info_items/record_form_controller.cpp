/*
 * Runs one save of a form at a time and reports its end. A caller must get true from startSave()
 * before handing its task to finishSave(), which lowers the flag after success and failure alike,
 * so another attempt is possible.
 */
#include "controllers/info_items/record_form_controller.h"

#include "controllers/write.h"

#include <QPointer>

bool RecordFormController::startSave()
{
    if (m_saving)
        return false;
    setSaving(true);
    return true;
}

QCoro::Task<> RecordFormController::finishSave(QCoro::Task<> saving)
{
    QPointer<RecordFormController> self(this);
    auto sending = Load::write(this, std::move(saving), {.failure = QStringLiteral("Ocorreu um erro: ")});
    if (co_await std::move(sending))
        Q_EMIT saved();
    // Whoever heard saved() may have let the form go.
    if (self)
        setSaving(false);
}

void RecordFormController::setSaving(bool saving)
{
    if (saving == m_saving)
        return;
    m_saving = saving;
    Q_EMIT savingChanged(saving);
}
