#pragma once

#include "widgets/common/dashboard_section.h"

#include <QList>
#include <QWidget>

class AdminPanelController;
class QAbstractButton;

// The administration panel "Painel Administrativo": the dashboard's section
// for the roles admin and master, reached through the header's "Admin". Six
// cards (250 × 150) in a centred row that wraps, each opening its
// management screen by route; "Gerenciar Horários" first reads the units
// (a ring meanwhile, which Escape dismisses) and opens the time-slot
// editor with them, or nothing when there are none or the read failed.
class AdminSection : public QWidget, public DashboardSection {
    Q_OBJECT
public:
    explicit AdminSection(QWidget *parent = nullptr);

    AdminPanelController *controller() const { return m_panel; }
    // The cards in their order.
    QList<QAbstractButton *> cards() const { return m_cards; }

private:
    void addCard(const IconFont::Glyph &glyph, const QString &label, std::function<void()> action);
    void openRoute(const QString &route);
    void openHorarios();

    AdminPanelController *m_panel;
    QWidget *m_cardsHost;
    QList<QAbstractButton *> m_cards;
};
