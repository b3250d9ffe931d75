#pragma once

#include <QWidget>

class HistoryRows;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;
class RankingHistoryController;

// "Histórico de Pontuações": every score assignment, 20 at a time in the
// backend's order, appended as the reader nears the end of the list (within
// 200 logical pixels) or presses "Próxima"; a search by receiver after
// 500 ms of quiet; "Atualizar", F5 and pulling the list down start again
// from page 1. The cards, and the ring row at the end while more pages
// remain, are painted rows of a list view, so a long history costs no
// widgets.
class RankingHistoryScreen : public QWidget {
    Q_OBJECT
public:
    // What the rows of listModel() hold besides the receiver's name.
    enum Role {
        ScoreTextRole = Qt::UserRole + 1,   // "+50 pts", "-10 pts"
        ScoreColorRole,                     // QColor: green from 0, red below
        JustificationRole,                  // "Justificativa: \"…\"", or "" for none
        AssignedRole,                       // "Atribuído por: <nome> em dd/MM/yyyy HH:mm"
        RingRole,                           // true on the extra row of the ring
    };
    static constexpr int nearEnd = 200;

    explicit RankingHistoryScreen(QWidget *parent = nullptr);

    RankingHistoryController *controller() const { return m_history; }
    QListView *listView() const { return m_list; }
    QLineEdit *searchField() const { return m_search; }
    QToolButton *refreshButton() const { return m_refresh; }
    QWidget *pager() const { return m_pager; }
    QLabel *pageText() const { return m_pageText; }
    QPushButton *previousButton() const { return m_previous; }
    QPushButton *nextButton() const { return m_next; }
    // "Nenhum registro encontrado." while shown, else "".
    QString emptyText() const;
    bool showsRing() const;
    bool showsSearchRing() const;

private:
    void redraw();
    void watchScroll();

    RankingHistoryController *m_history;
    HistoryRows *m_rows;
    QToolButton *m_refresh = nullptr;
    QLineEdit *m_search = nullptr;
    QWidget *m_searchRing = nullptr;
    QStackedWidget *m_pages = nullptr;
    QLabel *m_empty = nullptr;
    QListView *m_list = nullptr;
    QWidget *m_pager = nullptr;
    QLabel *m_pageText = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
    QTimer *m_ringTurn = nullptr;
};
