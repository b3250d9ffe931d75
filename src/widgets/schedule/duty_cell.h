#pragma once

#include "models/schedule/escala_medica_model.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QMimeData;

// The doctor chips and duty cells of the schedule editor.
namespace DutyGrid {

// One doctor of a cell: a compact grey chip with the short name and, when the
// doctor has own hours, a clock; the tooltip tells the hours. In a cell
// narrower than it, it takes the cell's width and its name ends in "…"; the
// tooltip then names the doctor whole above the hours. Pressed and
// moved it is dragged with its DoctorDragData: a red chip follows the
// pointer, held where it was grabbed, while a faded grey chip keeps its
// place; the drag runs under DragTracker. A press and release without moving
// is a click. It is a stop of the Tab order: Enter and space click it, and
// its menu (the menu key, Shift+F10) moves it to a named cell as a drop
// there would (KeyboardMove).
class DoctorChip : public QWidget {
    Q_OBJECT
public:
    explicit DoctorChip(DoctorDragData data, QWidget *parent = nullptr);

    const DoctorDragData &dragData() const { return m_data; }
    QString shortName() const { return m_shortName; }
    // The name as drawn at the chip's width.
    QString shownName() const;
    bool isElided() const;
    bool hasClock() const;
    bool isBeingDragged() const { return m_dragging; }
    // The payload a drop target receives.
    QMimeData *createMimeData() const;
    // The picture under the pointer while dragging.
    QPixmap dragPixmap() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void startDrag();
    // The padding and the clock beside the name.
    int extraWidth() const;
    void updateToolTip();

    DoctorDragData m_data;
    QString m_shortName;
    QPoint m_pressPos;
    bool m_pressed = false;
    bool m_dragging = false;
};

// A cell of the weekday table or of a weekend row: its doctors as chips
// (centred, wrapping, 4 px apart), or a grey "+" when it has none. It takes
// every dragged doctor chip, also one of its own, and is tinted red while a
// chip is held over it; a press anywhere in it is a tap, as are Enter and
// space while it has the focus; a cell made with a
// delete action shows a red bin in its top right corner while it has
// doctors, with no chip under it. A cell with a place name is offered to
// the keyboard as a place its chips and the others can be moved to.
class DutyCell : public QWidget {
    Q_OBJECT
public:
    DutyCell(int unitId, int day, QString slot, QList<DoctorEntry> doctors, bool withDelete,
             QWidget *parent = nullptr);

    int unitId() const { return m_unitId; }
    int day() const { return m_day; }
    QString slot() const { return m_slot; }
    const QList<DoctorEntry> &doctors() const { return m_doctors; }
    bool isDropHighlighted() const { return m_dropHighlight; }
    QList<DoctorChip *> chips() const;
    // The red bin, or nullptr when the cell has none.
    QAbstractButton *deleteButton() const { return m_delete; }
    // The grey "+" of an empty cell, or nullptr.
    QLabel *addIcon() const { return m_addIcon; }
    // The cell's name in the keyboard's "Mover para" menu ({unit, weekday,
    // slot}); none: a chip is moved here by dragging only.
    void setPlaceName(const QStringList &path) { m_placeName = path; }
    QStringList placeName() const { return m_placeName; }

    // What names a chip among the editor's chips: its cell and its place
    // in it.
    static QString chipKey(int unitId, int day, const QString &slot, qsizetype index);

    static constexpr int minimumCellHeight = 50;

Q_SIGNALS:
    void tapped();
    void doctorDropped(const DoctorDragData &data);
    void deleteRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setDropHighlight(bool on);

    int m_unitId;
    int m_day;
    QString m_slot;
    QList<DoctorEntry> m_doctors;
    QList<QPointer<DoctorChip>> m_chips;
    QAbstractButton *m_delete = nullptr;
    QLabel *m_addIcon = nullptr;
    QStringList m_placeName;
    bool m_dropHighlight = false;
    bool m_pressed = false;
};

} // namespace DutyGrid
