#pragma once

#include "controllers/reference_data.h"
#include "models/lista_da_vez_model.h"
#include "services/lista_da_vez_service.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

// The turn list's rules, apart from any screen.
namespace ListaDaVez {

// The three periods a day shows, in this order: key and title.
struct Periodo {
    QString key;
    QString title;
};
const QList<Periodo> &periodos();

// The patients an entry shows: "particular" and "retorno" by exact type, in
// the reply's order; any other type is not shown.
struct PatientGroups {
    QList<Paciente> particulares;
    QList<Paciente> retornos;
    bool isEmpty() const { return particulares.isEmpty() && retornos.isEmpty(); }
};
PatientGroups groupPatients(const QList<Paciente> &pacientes);

// The avatar's letters: the first two characters of the name, or the whole
// name when shorter.
QString avatarText(const QString &name);
// The first character in upper case, the rest in lower case ("retorno" gives
// "Retorno").
QString capitalize(const QString &text);

} // namespace ListaDaVez

// The turn list's state and everything it sends: the shown day, the day's
// list with its loading and failure, and the doctors the dialogs offer.
// The screen draws what this holds, redraws on changed() and never talks
// to the backend.
//
//     auto *lista = new ListaDaVezController(this);
//     lista->setShownCheck([this] { return Navigator::isMounted(this); });
//     connect(lista, &ListaDaVezController::changed, this, &Screen::redraw);
//     lista->load();
//
// Each load asks for the day's list and the doctors again and replaces any
// load under way: a reply to an older load is dropped, so the content always
// follows the latest load.
class ListaDaVezController : public QObject {
    Q_OBJECT
public:
    enum class State { Loading, Failed, Loaded };

    // Starts on `today` (the current date by default); nothing is loaded yet.
    explicit ListaDaVezController(QObject *parent = nullptr, QDate today = QDate::currentDate());

    void setShownCheck(std::function<bool()> shown) { m_shown = std::move(shown); }

    QDate selectedDate() const { return m_date; }
    State state() const { return m_state; }
    // "Erro: " is the screen's; this is the failure's text form.
    const QString &error() const { return m_error; }
    const ListaDaVezDia &day() const { return m_day; }
    ReferenceData *references() const { return m_references; }

    // Loads the shown day's list and the doctors again.
    void load();
    // One calendar day back or forward (not 24 hours, which repeats or skips a
    // day at a daylight-saving change), then loads it. No limit either way.
    void stepDays(int days);
    // Shows and loads another day.
    void setDate(QDate date);

    // Each gives whether the backend took the change; a taken change loads
    // the day again, a failure changes nothing.
    QCoro::Task<bool> addMedico(QString periodo, int medicoId);
    QCoro::Task<bool> addPaciente(int atendimentoId, QString nomePaciente, std::optional<int> retornoDeMedicoId,
                                  QString tipoAtendimento);
    QCoro::Task<bool> removePaciente(int pacienteId);

Q_SIGNALS:
    // The shown date, the state or the day's list changed.
    void changed();

private:
    static bool live(const QPointer<ListaDaVezController> &self);
    QCoro::Task<> fetchDay(int generation, QDate date);
    QCoro::Task<bool> change(QCoro::Task<void> request);

    ListaDaVezService m_service;
    ReferenceData *m_references;
    std::function<bool()> m_shown;
    QDate m_date;
    State m_state = State::Loading;
    QString m_error;
    ListaDaVezDia m_day;
    int m_generation = 0;
};
