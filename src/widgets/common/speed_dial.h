#pragma once

#include <QColor>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QKeyEvent;
class QVariantAnimation;

// One entry of a speed dial: a round button with the icon and a label chip
// beside it. The icon is drawn in the foreground colour (its shape only).
struct SpeedDialAction {
    QIcon icon;
    QString label;
    std::function<void()> callback;
    std::optional<QColor> background;   // brand red when not given
    std::optional<QColor> foreground;   // white when not given
};

// The floating round add button at the bottom-right corner of a host
// widget (16 px from its edges; it follows the host's size). A press
// unfolds the actions upwards, the first one nearest to the button, and dims
// the whole window the host is in (its title bar and tabs too, as under
// every menu and dialog); the "+" turns into a cross. It folds again on a second press, on
// Escape, on a press anywhere outside its buttons and when an action is
// chosen (the menu closes first, then the action runs).
//
// From the keyboard: space or Enter on the button opens it with the focus
// on the first action; while it is open, Tab and the arrows go round its
// actions and the button (nothing behind the dimmed host takes the focus):
// the arrows up and down the column, Tab as the column reads (top to
// bottom, the button last) and shift+Tab the other way. Enter or space runs the focused action and Escape folds it with the
// focus back on the button.
//
//     auto *dial = new SpeedDial(contentArea);                 // a child of the host
//     dial->setActions({
//         {IconFont::icon(timerGlyph, Qt::white), QStringLiteral("Gerenciar Horários"), [this] { openSlots(); }},
//         {IconFont::icon(personAdd, Qt::white), QStringLiteral("Adicionar Paciente para Antecipação"),
//          [this] { addPatient(); }, QColor(0xFF333333), Qt::white},
//     });
//     dial->setActions({});                                    // no button at all
//
// The host needs no layout room: the dial floats above its other children,
// and the host's lists end with room for its button (FloatingRoom).
class SpeedDial : public QWidget {
    Q_OBJECT
public:
    static constexpr int buttonSize = 56;
    static constexpr int margin = 16;

    explicit SpeedDial(QWidget *host);
    ~SpeedDial() override;

    // Replaces the actions (closing the menu); an empty list hides the button.
    void setActions(const QList<SpeedDialAction> &actions);
    int actionCount() const { return int(m_actions.size()); }

    bool isOpen() const { return m_open; }
    void setOpen(bool open);

    QAbstractButton *mainButton() const;
    // The round button of each action, in the order of the actions.
    QList<QAbstractButton *> actionButtons() const;
    // The label chip of each action (it runs the action too).
    QList<QAbstractButton *> actionLabels() const;

Q_SIGNALS:
    void openChanged(bool open);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    class RoundButton;
    class LabelChip;
    class Surround;
    struct Row {
        QPointer<QAbstractButton> button;
        QPointer<QAbstractButton> label;
    };

    void run(int index);
    bool onKey(QKeyEvent *key);
    void place();
    void placeSurround();
    void layoutRows();
    QColor scrimColor() const;
    QRect mainCircleInHost() const;

    QPointer<QWidget> m_host;
    // The dimming of the window around the host while open.
    QPointer<QWidget> m_surround;
    RoundButton *m_main;
    QList<SpeedDialAction> m_actions;
    QList<Row> m_rows;
    QVariantAnimation *m_animation;
    qreal m_progress = 0;   // 0 folded, 1 unfolded
    bool m_open = false;
};
