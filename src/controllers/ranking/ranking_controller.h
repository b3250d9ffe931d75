#pragma once

#include "controllers/loadable.h"
#include "models/ranking/ranking_model.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The staff ranking of a month or of a whole year. It starts at the current
// month; the year never passes the current one (there is no lower limit).
// Every change of a filter loads again; of two loads under way only the later
// one lands. A failed load is a state (the tile shows message() in place of
// the list), not a snack bar.
//
//     auto *ranking = new RankingController(this);
//     connect(ranking, &RankingController::changed, this, &Tile::redraw);
//     ranking->load();
class RankingController : public QObject {
    Q_OBJECT
public:
    using State = Load::State;

    // `today` gives the current date (the real one unless a test sets it).
    explicit RankingController(QObject *parent = nullptr, std::function<QDate()> today = {});

    State state() const { return m_ranking.state(); }
    // The text form of the failed load's error.
    const QString &error() const { return m_ranking.error(); }
    // "Erro ao carregar ranking: <erro>" while Failed, else empty.
    QString message() const;
    const QList<RankedUser> &ranking() const { return m_ranking.value(); }
    int year() const { return m_year; }
    // None: the whole year.
    std::optional<int> month() const { return m_month; }
    int currentYear() const;
    bool canGoToNextYear() const { return m_year < currentYear(); }

    // "Ranking de <mês> de <ano>" or "Ranking Anual de <ano>".
    QString title() const;
    static const QStringList &monthNames();

    void load();
    // Adds `step` to the year, capped at the current year, and loads.
    void changeYear(int step);
    // A month 1..12, or none for the whole year, and loads.
    void changeMonth(std::optional<int> month);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> fetch();

    std::function<QDate()> m_today;
    Loadable<QList<RankedUser>> m_ranking;
    int m_year;
    std::optional<int> m_month;
};
