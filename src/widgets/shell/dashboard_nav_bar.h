#pragma once

#include "platform/icon_font.h"

#include <QList>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QHBoxLayout;
class QScrollArea;
class QVariantAnimation;

// The dashboard's row of section buttons. Wide, it is a dark strip under the
// header with the labels centred; compact (a window narrower than 600
// logical pixels), the screen's bottom bar with an icon above each label.
// The row scrolls sideways with the wheel and with touch, never by dragging
// with the mouse, and the selected button is brought to the middle whenever
// the selection changes.
//
//     auto *bar = new DashboardNavBar(labels, icons);
//     connect(bar, &DashboardNavBar::itemTapped, this, &DashboardScreen::onNavItemTapped);
//     connect(bar, &DashboardNavBar::subItemTapped, this, &DashboardScreen::onSubNavItemTapped);
//     bar->setSelectedIndex(4);
//
// The button labelled exactly "Médicos" opens a menu ("Corpo Clínico",
// section 5; "Escala Médica", section 10) instead of selecting itself; it is
// highlighted while section 5 or 10 is selected. The bar keeps no selection
// of its own: what is highlighted follows setSelectedIndex.
class DashboardNavBar : public QWidget {
    Q_OBJECT
public:
    static inline const QString doctorsLabel = QStringLiteral("Médicos");
    static constexpr int doctorsSection = 5;
    static constexpr int scheduleSection = 10;
    static constexpr int compactHeight = 75;

    DashboardNavBar(const QStringList &labels, const QList<IconFont::Glyph> &icons, QWidget *parent = nullptr);

    // New labels and icons (one per label) make every button anew.
    void setItems(const QStringList &labels, const QList<IconFont::Glyph> &icons);
    QStringList labels() const { return m_labels; }

    void setSelectedIndex(int index);
    int selectedIndex() const { return m_selected; }

    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }

    // The button at a position (nullptr outside the labels), and whether it
    // is drawn as selected.
    QAbstractButton *button(int position) const;
    bool isHighlighted(int position) const;
    QScrollArea *strip() const { return m_strip; }
    // The doctors' menu while it is open.
    QMenu *doctorsMenu() const { return m_menu; }

Q_SIGNALS:
    // A plain button: its position.
    void itemTapped(int index);
    // An entry of the doctors' menu: 5 or 10.
    void subItemTapped(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class NavButton;

    void rebuildButtons();
    void applyLook();
    void fitHeight();
    void openDoctorsMenu(QAbstractButton *anchor);
    void scrollSelectedIntoView();

    QStringList m_labels;
    QList<IconFont::Glyph> m_icons;
    QList<NavButton *> m_buttons;
    QScrollArea *m_strip;
    QWidget *m_row;
    QHBoxLayout *m_rowLayout;
    QHBoxLayout *m_outer;
    QVariantAnimation *m_scroll;
    QPointer<QMenu> m_menu;
    int m_selected = 0;
    bool m_compact = false;
};
