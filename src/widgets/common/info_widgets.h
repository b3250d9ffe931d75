#pragma once

#include <QFrame>
#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

// The pieces the information section's cards are built from.
namespace InfoWidgets {

// A row that acts when pressed anywhere outside its own buttons, with a
// light tint under the pointer; a stop of the Tab order that Enter and
// space press as a click does.
//
//     auto *row = new TapRow;
//     connect(row, &TapRow::tapped, this, [this] { open(entry); });
class TapRow : public QFrame {
    Q_OBJECT
public:
    explicit TapRow(QWidget *parent = nullptr);

    // Presses the row as a click would.
    void tap() { Q_EMIT tapped(); }

Q_SIGNALS:
    void tapped();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_pressed = false;
    bool m_hovered = false;
};

// A tile that folds its body away: a header with the title, an optional
// control at its right and a chevron; pressing the header elsewhere opens
// or closes the body.
//
//     auto *tile = new ExpandTile(title, menuButton, /*expanded=*/false);
//     tile->bodyLayout()->addWidget(line);
class ExpandTile : public QWidget {
    Q_OBJECT
public:
    ExpandTile(QLabel *title, QWidget *trailing, bool expanded, QWidget *parent = nullptr);

    QVBoxLayout *bodyLayout() const { return m_bodyLayout; }
    QWidget *header() const { return m_header; }
    QLabel *titleLabel() const { return m_title; }
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    // Fills the body the first time the tile opens (at once if it is open),
    // so a closed tile costs only its header.
    void fillWhenFirstOpened(std::function<void(QVBoxLayout *body)> fill);

private:
    TapRow *m_header;
    QLabel *m_title;
    QWidget *m_body;
    QLabel *m_chevron;
    QVBoxLayout *m_bodyLayout;
    bool m_expanded;
    std::function<void(QVBoxLayout *)> m_fill;
};

// The frame of a card of the section: rounded by 8, a light shadow, 16
// inside; a header row (the title, 18 px semi-bold, and an optional action
// at its right), a gap of 12, then the content.
class InfoCard : public QFrame {
    Q_OBJECT
public:
    InfoCard(const QString &objectName, const QString &title, QWidget *parent = nullptr);

    QString title() const;
    // Puts `action` at the header's right in place of the one there (none
    // for nullptr).
    void setHeaderAction(QWidget *action);
    QWidget *headerAction() const { return m_action; }
    QVBoxLayout *contentLayout() const { return m_content; }

private:
    QLabel *m_title;
    QWidget *m_actionSlot;
    QWidget *m_action = nullptr;
    QVBoxLayout *m_content;
};

} // namespace InfoWidgets
