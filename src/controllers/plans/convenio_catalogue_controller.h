#pragma once

#include "controllers/feedback.h"
#include "controllers/loadable.h"
#include "models/plans/convenio.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class TabelaPrecosDescontoController;

// The plan catalogue's state: every plan of the last load, the ones the
// search shows, the load's state and the deletion of a plan.
//
//     auto *catalogue = new ConvenioCatalogueController(this);
//     connect(catalogue, &ConvenioCatalogueController::stateChanged, this, &Section::draw);
//     catalogue->setPriceTable(table->controller());   // while the table is shown
//     catalogue->setSearchText(field->text());
//
// The search compares lower case without diacritics on both sides of the
// name test and is not trimmed. Each change of the text also pushes into
// the attached price table the first of its origins whose lower-case form
// equals the query (an origin keeps its own accents, so an accented one is
// never matched), or clears that table's origin filter. A load shows every
// plan it brought, whatever the search text: the text applies again at its
// next change. A failed load keeps the lists and shows its error until the
// next load.
class ConvenioCatalogueController : public QObject {
    Q_OBJECT
public:
    using State = Load::State;

    // Starts the first load.
    explicit ConvenioCatalogueController(QObject *parent = nullptr);

    State state() const { return m_all.state(); }
    // The failed load's error in its text form.
    const QString &error() const { return m_all.error(); }
    // "Erro ao carregar dados: <text form>" while the last load failed.
    QString message() const;
    const QList<Convenio> &all() const { return m_all.value(); }
    const QList<Convenio> &shown() const { return m_shown; }
    // The price table stands under the strip only while a plan is shown.
    bool showsPriceTable() const { return m_all.isLoaded() && !m_shown.isEmpty(); }
    const QString &searchText() const { return m_search; }

    // The query form of a text: lower case, then without diacritics.
    static QString searchForm(const QString &text);

    // A new load in place of the pending one.
    void refresh();
    void setSearchText(const QString &text);
    // The table the search pushes its origin into; none while no table is
    // shown. Kept as a weak reference.
    void setPriceTable(TabelaPrecosDescontoController *table);
    // Deletes the plan (the view has asked first); success reloads.
    void deleteConvenio(const Convenio &convenio);

Q_SIGNALS:
    // The load's state, the lists or the shown plans changed.
    void stateChanged();
    void feedback(const Feedback &message);

private:
    QCoro::Task<> runLoad();
    QCoro::Task<> runDelete(QString id);
    void pushOrigin(const QString &query);

    Loadable<QList<Convenio>> m_all{State::Loading, Load::OnFailure::Keep};
    QList<Convenio> m_shown;
    QString m_search;
    QPointer<TabelaPrecosDescontoController> m_table;
};
