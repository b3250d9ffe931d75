#pragma once

#include "widgets/theme/plain_label.h"

#include <QAbstractButton>
#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QString>

class QVBoxLayout;
class QVariantAnimation;

// Small building blocks of the duty schedule view.
namespace EscalaWidgets {

// A rounded choice chip. It does not toggle itself: the owner decides what a
// press means and sets the selection.
class ChoiceChip : public QAbstractButton {
    Q_OBJECT
public:
    ChoiceChip(const QString &text, const QColor &accent, QWidget *parent = nullptr);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QColor m_accent;
    bool m_selected = false;
    bool m_hovered = false;
};

// A label of at most `maxLines` wrapped lines; the last one ends in an
// ellipsis when the text is longer.
class ClampedLabel : public QLabel {
    Q_OBJECT
public:
    ClampedLabel(const QString &text, int maxLines, QWidget *parent = nullptr);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The lines shown at the given width.
    QStringList lines(int width) const;
    int m_maxLines;
};

// A wrapping theme label that asks for the width of its text on one line, so
// that a row with stretches around it keeps it on one line while there is
// room.
class LineLabel : public PlainLabel {
    Q_OBJECT
public:
    explicit LineLabel(const QString &text, QWidget *parent = nullptr);
    QSize sizeHint() const override;
};

// A white card with rounded corners and a thin outline.
class CardFrame : public QFrame {
    Q_OBJECT
public:
    explicit CardFrame(QWidget *parent = nullptr, int radius = 12);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_radius;
};

// A panel with a header (leading widget, title, chevron) that folds its body
// away when the header is pressed. Open when created.
class ExpandPanel : public QWidget {
    Q_OBJECT
public:
    ExpandPanel(QWidget *leading, QLabel *title, QWidget *parent = nullptr);
    QVBoxLayout *bodyLayout() const { return m_bodyLayout; }
    QWidget *header() const { return m_header; }
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);

private:
    QWidget *m_header;
    QWidget *m_body;
    QLabel *m_chevron;
    QVBoxLayout *m_bodyLayout;
    bool m_expanded = true;
};

// One cell of the schedule tables: its content over the row's shading, with
// a thin line under it.
class TableCell : public QWidget {
    Q_OBJECT
public:
    explicit TableCell(const QColor &background, QWidget *parent = nullptr);
    QVBoxLayout *contentLayout() const { return m_layout; }

protected:
    void paintEvent(QPaintEvent *event) override;
    QColor m_background;

private:
    QVBoxLayout *m_layout;
};

// A weekday cell of a unit's weekly table, which lights up while its shift is
// under way: the accent colour at 8 % over the cell and a 3-pixel accent bar
// at its left edge, faded in and out over 500 ms.
class ShiftCell : public TableCell {
    Q_OBJECT
public:
    ShiftCell(int day, QString slot, const QColor &background, const QColor &accent, QWidget *parent = nullptr);
    int day() const { return m_day; }
    QString slot() const { return m_slot; }
    bool isCurrent() const { return m_current; }
    // Sets the state; `animate` fades to it, otherwise it shows at once.
    void setCurrent(bool current, bool animate = true);
    // 0 (plain) … 1 (fully highlighted), as painted now.
    qreal highlight() const { return m_highlight; }

    static constexpr int fadeMs = 500;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_day;
    QString m_slot;
    QColor m_accent;
    bool m_current = false;
    qreal m_highlight = 0;
    QVariantAnimation *m_fade;
};

} // namespace EscalaWidgets
