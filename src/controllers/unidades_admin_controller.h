#pragma once

#include "controllers/feedback.h"
#include "controllers/reference_data.h"
#include "models/unidade_model.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

// The units administration's list: its load (a loader of its own), the
// deletion and what the unit editor's outcome says.
//
//     auto *units = new UnidadesAdminController(this);
//     connect(units, &UnidadesAdminController::changed, this, &Screen::redraw);
//     connect(units, &UnidadesAdminController::feedback, this, [this](const Feedback &f) { SnackBar::show(this, f); });
//     units->reload();
//
// A deletion the backend took reloads and says "Unidade excluída com
// sucesso!" in green; refused, it says "Erro ao excluir: <erro>" in red and
// reloads nothing.
class UnidadesAdminController : public QObject {
    Q_OBJECT
public:
    using State = ReferenceData::State;

    explicit UnidadesAdminController(QObject *parent = nullptr);

    State state() const { return m_units->unitsState(); }
    const QList<Unidade> &units() const { return m_units->units(); }
    const QString &error() const { return m_units->unitsError(); }

    void reload();
    void remove(int id);
    // The editor closed after the backend took its unit: a reload and
    // "Unidade adicionada / atualizada com sucesso!" in green.
    void unitSaved(bool wasNew);

Q_SIGNALS:
    void changed();
    void feedback(const Feedback &message);

private:
    QCoro::Task<> runRemove(int id);

    ReferenceData *m_units;
};
