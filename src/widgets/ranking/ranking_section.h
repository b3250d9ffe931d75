#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class ChoiceField;
class QAbstractItemModel;
class QLabel;
class QListView;
class QToolButton;
class RankingController;
class LoadStateView;
class RankingListModel;
class UserProfileProvider;

// The staff ranking, the HR page's fourth tile: "Colaboradores do Mês" for
// a chosen month or a whole year. The first three places carry a crown and
// two medals; wide windows (600 logical pixels and more) add each person's
// job function. The list can be exported as a PDF document, and people who
// may post notices open the score history from here. A failed load, an
// empty month and the wait each show only their text (no filters then).
// The list is a model with a view: a long ranking costs one row's painting.
class RankingSection : public QWidget {
    Q_OBJECT
public:
    // What each row of listModel() holds besides its name (Qt::DisplayRole).
    enum Role {
        PositionRole = Qt::UserRole + 1,   // "1º"
        SymbolRole,                        // "👑", "🥈", "🥉" or ""
        AccentRole,                        // QColor
        ScoreRole,                         // "120 pts"
        FunctionRole,                      // the function line; "" on narrow windows
        PhotoRole,                         // the picture's address; "" for initials
        InitialsRole,
    };

    explicit RankingSection(UserProfileProvider *profiles, QWidget *parent = nullptr);
    // With a controller whose load has started (its page made it first);
    // the tile becomes its owner.
    RankingSection(UserProfileProvider *profiles, RankingController *started, QWidget *parent = nullptr);

    // The accent colour and the symbol of a position (from 1).
    static QColor accentFor(int position);
    static QString symbolFor(int position);
    // The windows narrower than this leave out the function line.
    static constexpr int narrowBelow = 600;

    RankingController *controller() const { return m_ranking; }
    const QAbstractItemModel *listModel() const;
    QListView *listView() const { return m_list; }
    // The text shown in place of the card (wait, failure, empty), or "".
    QString stateText() const;
    QLabel *yearText() const { return m_year; }
    QToolButton *previousYearButton() const { return m_previousYear; }
    QToolButton *nextYearButton() const { return m_nextYear; }
    ChoiceField *monthField() const { return m_month; }
    QToolButton *exportButton() const { return m_export; }
    QToolButton *historyButton() const { return m_history; }   // null without the right

    // Composes the ranking shown and hands it to the print and save dialog.
    void exportPdf();

private:
    QWidget *buildCard(bool canSeeHistory);
    void redraw();
    void followWindow();

    RankingController *m_ranking;
    RankingListModel *m_model;
    QLabel *m_stateText;
    LoadStateView *m_pages = nullptr;
    QLabel *m_year = nullptr;
    QToolButton *m_previousYear = nullptr;
    QToolButton *m_nextYear = nullptr;
    ChoiceField *m_month = nullptr;
    QToolButton *m_export = nullptr;
    QToolButton *m_history = nullptr;
    QListView *m_list = nullptr;
};
