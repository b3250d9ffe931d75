#pragma once

#include "models/medico_model.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>
#include <utility>

// The doctor directory's cards, drawn by a view rather than built as
// widgets, so a directory of a thousand doctors shows and filters at once.
namespace MedicoCards {

enum Role { MedicoRole = Qt::UserRole + 1, ProgressRole };

// The doctors a view shows: all of them, or the first `limit`, and at the
// end, while more are on their way, one progress row.
class CardModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setDoctors(const QList<Medico> &doctors, std::optional<int> limit, bool progressRow);
    int doctorRows() const;
    bool hasProgressRow() const { return m_progress; }
    const Medico &doctorAt(int row) const { return m_doctors.at(row); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<Medico> m_doctors;
    std::optional<int> m_limit;
    bool m_progress = false;
};

// Paints a card: the column form of the strip (340 wide) or the row form of
// the list. For users who may edit, a menu button with three dots (the
// strip's in the top right corner, the list's at the end of the row);
// others see a chevron at the end of a list row. A release on the menu
// button asks for the menu instead of counting as a tap on the card. The
// display name wraps between words to a second line (then "…", whole in
// the tooltip); in a row the details keep their whole width while the name
// can wrap to make room.
class CardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum class Form { Column, Row };

    static constexpr int columnCardWidth = 340;
    static constexpr int columnCardHeight = 292;
    static constexpr int rowCardHeight = 112;

    CardDelegate(Form form, std::function<bool()> canEdit, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    // "Opções" over the strip card's menu button.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // Where the menu button of a card drawn in `cell` lies.
    QRect menuButtonRect(const QRect &cell) const;
    // Whether the card of `index` shows its menu button.
    bool hasMenu(const QModelIndex &index) const;
    // What the tooltip at `pos` of a card drawn in `cell` shows: the name
    // or a detail row whole where the card cuts it, else nothing.
    QString toolTipAt(const QRect &cell, const Medico &medico, QPoint pos) const;
    // Whether the release the view is handling asked for the menu (the view
    // still reports it as a click); clears the mark.
    bool takeMenuRelease() { return std::exchange(m_menuRelease, false); }

Q_SIGNALS:
    void menuRequested(const Medico &medico, QPoint globalPos);

private:
    struct Parts;
    Parts partsOf(const QRect &card, const Medico &medico) const;
    QRect cardRect(const QRect &cell) const;
    void paintColumn(QPainter *painter, const QRect &card, const Medico &medico) const;
    void paintRow(QPainter *painter, const QRect &card, const Medico &medico) const;

    Form m_form;
    std::function<bool()> m_canEdit;
    bool m_menuRelease = false;
};

} // namespace MedicoCards
