/*
 * Reads and writes the swap records through one service. reload() starts two independent loads,
 * one for the records and one for the doctors. Adding, editing and registering each become a Save
 * that runSave() sends through sendRecord(), while deletions go through runDelete(). A finished
 * write only emits signals and leaves m_records alone, so the list shows it after the next
 * reload().
 */
#include "controllers/schedule/shift_change_records_controller.h"

#include "controllers/write.h"
#include "utils/api_constants.h"

#include <QDate>

namespace {

// An existing record goes back under its id as {date, unit, time, from, to};
// a new one through the add operation.
QCoro::Task<void> sendRecord(EscalaMedicaService service, TrocaPlantao record, bool existing)
{
    if (!existing) {
        QCoro::Task<void> adding = service.addShiftChange(record.date, record.from, record.time, record.to, record.unit);
        co_await std::move(adding);
        co_return;
    }
    // toStdString() encodes as UTF-8, which keeps the accents in names and units intact.
    Json body = Json::object();
    body["date"] = record.date.toStdString();
    body["unit"] = record.unit.toStdString();
    body["time"] = record.time.toStdString();
    body["from"] = record.from.toStdString();
    body["to"] = record.to.toStdString();
    QCoro::Task<void> updating = service.updateShiftChange(record.id, std::move(body));
    co_await std::move(updating);
}

} // namespace

// The reference data is a child of this object, so Qt deletes it together with the controller and
// the raw pointer needs no cleanup.
ShiftChangeRecordsController::ShiftChangeRecordsController(QObject *parent)
    : QObject(parent), m_service(ApiConstants::baseUrl()), m_references(new ReferenceData(this))
{
}

bool ShiftChangeRecordsController::hasDoctors() const
{
    return m_references->doctorsState() == ReferenceData::State::Loaded && !m_references->doctors().isEmpty();
}

// ---------------------------------------------------------------- the list

std::optional<QString> ShiftChangeRecordsController::error() const
{
    return m_records.hasFailed() ? std::optional<QString>(m_records.error()) : std::nullopt;
}

void ShiftChangeRecordsController::reload()
{
    runLoad();
    m_references->reloadDoctors();
}

QCoro::Task<> ShiftChangeRecordsController::runLoad()
{
    m_records.begin();
    Q_EMIT changed();
    QCoro::Task<ShiftChangeSet> fetching = m_service.fetchShiftChanges();
    auto loading = m_records.load(this, std::move(fetching));
    if (!co_await std::move(loading))
        co_return;
    // constFirst() needs at least one month, hence the check for an empty set. A first load
    // without records leaves the month unset, so a later reload can still pick one.
    if (m_records.isLoaded() && !m_selectedMonth && !records().isEmpty())
        m_selectedMonth = records().keys().constFirst();
    Q_EMIT changed();
}

void ShiftChangeRecordsController::chooseMonth(const QString &month)
{
    m_selectedMonth = month;
    Q_EMIT changed();
}

// ------------------------------------------------------------------ writes

void ShiftChangeRecordsController::addRecord(const TrocaPlantao &record)
{
    runSave(Save{record, false, QStringLiteral("Ocorreu um erro: "), QString()});
}

void ShiftChangeRecordsController::editRecord(const TrocaPlantao &record)
{
    runSave(Save{record, true, QStringLiteral("Ocorreu um erro: "), QString()});
}

void ShiftChangeRecordsController::registerSwap(const QString &outgoing, const QString &unit, const QString &shiftTime,
                                                const QString &substitute)
{
    TrocaPlantao record;
    // Today as of the press, so a registration just after midnight carries the new day.
    record.date = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    record.unit = unit;
    record.time = shiftTime;
    record.from = outgoing;
    record.to = substitute;
    runSave(Save{record, false, QStringLiteral("Erro ao registrar troca: "),
                 QStringLiteral("Troca de plantão registrada com sucesso!")});
}

QCoro::Task<> ShiftChangeRecordsController::runSave(Save save)
{
    // A counter instead of a flag, because saves may overlap: when the first of two ends, the
    // count falls from 2 to 1 and isSaving() stays true.
    ++m_saving;
    Q_EMIT savingChanged();
    QCoro::Task<void> request = sendRecord(m_service, save.record, save.existing);
    // The count is lowered in the callback and not below the await, since a failed save returns
    // before it gets there.
    auto sending = Load::write(this, std::move(request), {.failure = save.failurePrefix}, [this] {
        --m_saving;
        Q_EMIT savingChanged();
    });
    if (!co_await std::move(sending))
        co_return;
    // `save` lives in this coroutine's frame and sendRecord() got a copy of the record, so it is
    // still whole here.
    Q_EMIT saved(save.record);
    // Only registerSwap() sets a success text; after an add or an edit, saved() is the only sign
    // of success.
    if (!save.successText.isEmpty())
        Q_EMIT feedback({save.successText, Feedback::Success});
}

void ShiftChangeRecordsController::deleteRecord(const TrocaPlantao &record) { runDelete(record); }

// Deletions do not touch m_saving, so isSaving() does not report them.
QCoro::Task<> ShiftChangeRecordsController::runDelete(TrocaPlantao record)
{
    QCoro::Task<void> request = m_service.deleteShiftChange(record.id);
    auto sending = Load::write(this, std::move(request),
                               {.failure = QStringLiteral("Erro ao excluir: "),
                                .success = QStringLiteral("Troca de plantão excluída com sucesso!")});
    if (co_await std::move(sending))
        Q_EMIT deleted();
}
