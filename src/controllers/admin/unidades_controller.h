#pragma once

#include "controllers/feedback.h"
#include "controllers/reference_data.h"
#include "models/unidade_model.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

// The rules of a unit's address and telephone lines, apart from any screen.
namespace UnitContact {

// What the list shows for an absent address or opening hours.
inline const QString noAddress = QStringLiteral("Endereço não informado");
inline const QString noHours = QStringLiteral("Horário não informado");

// The address shown (and copied, and searched): the stored one, also when
// it is empty; the default text only when there is none.
QString addressOf(const Unidade &unidade);
QString hoursOf(const Unidade &unidade);
// The unit's telephones that get a line: present and not empty, in order.
QStringList phonesOf(const Unidade &unidade);
// The digits of a telephone text, every other character dropped.
QString digitsOf(const QString &phone);
// A map search for the text: the map service's search address with api=1
// and the text, encoded as one address component, as query.
QUrl mapSearch(const QString &address);
// "tel:" with the stored text as its path, unchanged but percent-encoded
// where an address path needs it.
QUrl call(const QString &phone);
// The messaging service's click-to-chat address for "55" + the digits.
QUrl chat(const QString &phone);

} // namespace UnitContact

// The units' list, wherever it is shown (the information section, the
// units administration): its load (a ReferenceData of its own), the
// deletion, what the unit editor's outcome says, and the outside actions of
// a unit's lines (map, call, chat, copies).
//
//     auto *units = new UnidadesController(UnidadesController::Deletions::Quiet, this);
//     connect(units, &UnidadesController::changed, this, &UnitsList::redraw);
//     connect(units, &UnidadesController::feedback, this, [this](const Feedback &f) { SnackBar::show(this, f); });
//     units->reload();
//
// A reload replaces the one under way. The quiet failures (a map search the
// system could not open, and in the information section a refused
// deletion) are kept in states rather than said.
class UnidadesController : public QObject {
    Q_OBJECT
public:
    using State = ReferenceData::State;

    // How a deletion's outcome is told. Quiet (the information section):
    // a refused one is kept in deleteError() and said nowhere (its
    // confirmation stays open). Told (the administration): a taken one says
    // "Unidade excluída com sucesso!" in green, a refused one "Erro ao
    // excluir: <erro>" in red.
    enum class Deletions { Quiet, Told };

    explicit UnidadesController(Deletions deletions, QObject *parent = nullptr);

    State state() const { return m_units->unitsState(); }
    const QList<Unidade> &units() const { return m_units->units(); }
    // The failure's text form when the state is Failed.
    const QString &error() const { return m_units->unitsError(); }

    void reload();
    // The next load takes its reply from `reads` (shared with other pages
    // while the dashboard opens); every later one asks the backend.
    void shareFirstLoad(SharedReads *reads) { m_units->shareFirstLoad(reads); }

    // Deletes the unit: removed(id) and a reload; refused, deleteError()
    // keeps why (said or not as Deletions tells) and nothing reloads.
    void remove(int id);
    const QString &deleteError() const { return m_deleteError; }
    // The unit editor saved a unit: a reload and "Unidade adicionada com
    // sucesso!" or "Unidade atualizada com sucesso!" in green.
    void unitSaved(bool wasNew);

    // The map search for the address; when the system cannot open it,
    // nothing is said (mapError() keeps why).
    void openMap(const QString &address);
    const QString &mapError() const { return m_mapError; }
    // Calls the telephone; "Não foi possível ligar para <T>" when it cannot.
    void callPhone(const QString &phone);
    // Opens the chat; "Não foi possível abrir o WhatsApp." when it cannot.
    void openChat(const QString &phone);
    // The stored text on the clipboard: "Telefone copiado!" / "Endereço
    // copiado!" in green.
    void copyPhone(const QString &phone);
    void copyAddress(const QString &address);

Q_SIGNALS:
    // The state or the units changed.
    void changed();
    void removed(int id);
    void feedback(const Feedback &message);

private:
    QCoro::Task<> runRemove(int id);

    Deletions m_deletions;
    ReferenceData *m_units;
    QString m_deleteError;
    QString m_mapError;
};
