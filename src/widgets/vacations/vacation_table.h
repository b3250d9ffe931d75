#pragma once

#include "models/vacations/vacation_model.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>

#include <optional>
#include <utility>

// The vacation control table: "Funcionário", "Departamento", "Início",
// "Fim", "Status" (a chip), "Detalhes" ("Ver Observações", enabled only
// with observations) and, for managers, "Ações" ("Editar Datas",
// "Aprovar", "Rejeitar" on a requested vacation only). One row per entry,
// painted by a delegate (no widget per row).
class VacationTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Employee, Department, Start, End, Status, Details, Actions };

    using QAbstractTableModel::QAbstractTableModel;

    void setEntries(QList<VacationEntry> entries, bool withActions);
    const VacationEntry &entryAt(int row) const { return m_entries.at(row); }
    bool withActions() const { return m_withActions; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<VacationEntry> m_entries;
    bool m_withActions = false;
};

class VacationTableView : public QTableView {
    Q_OBJECT
public:
    enum class Action { Observations, EditDates, Approve, Reject };

    explicit VacationTableView(QWidget *parent = nullptr);

    VacationTableModel *tableModel() const { return m_model; }
    // The buttons a row's cell shows, and where (viewport coordinates);
    // an empty rectangle when the row has no such button.
    QRect buttonRect(int row, Action action) const;
    bool isEnabled(int row, Action action) const;
    static QString tooltip(Action action);
    // The height all rows want (the card around the table is that tall):
    // a row is as tall as its name and department need at their widths.
    int contentHeight() const;

Q_SIGNALS:
    void actionTriggered(int row, VacationTableView::Action action);
    // The rows took other heights (new rows, new widths, new fonts).
    void contentHeightChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::optional<std::pair<int, Action>> buttonAt(QPoint pos) const;
    // Shares the width among the columns by their content, then fits the
    // rows' heights to it.
    void fitColumns();
    void fitRows();
    struct Wanted;
    Wanted measureColumns() const;

    VacationTableModel *m_model;
    // What each column wants and needs, measured over every row once per
    // change of the rows or the fonts; a new width only shares it again.
    struct Wanted {
        QFont text;
        QFont heading;
        QFont chip;
        QList<int> wanted, minimum;
        // A name's or department's longest word with its padding: the
        // narrowest its column gets, so that no word that fits is broken.
        QList<int> longestWord;
    };
    std::optional<Wanted> m_wanted;
    int m_rowsHeight = -1;
};
