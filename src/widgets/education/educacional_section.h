#pragma once

#include "widgets/common/build_turns.h"
#include "widgets/common/dashboard_section.h"

#include <QWidget>

class QTabBar;
class QStackedWidget;

// The dashboard's "Varena Educacional" tab: six short guides for the
// staff's personal and professional growth ("Finanças", "Comunicação",
// "Produtividade", "Bem-estar", "Segurança", "Carreira"), built in, each a
// page 600 high whose topics scroll inside it. The finance guide ends with
// recommended courses and videos, opened in the system's browser. It keeps
// the tab chosen while the dashboard keeps it. Only the first guide's page is
// built with the section, its rows one per turn of the event loop
// (BuildTurns); each other one when its tab is first chosen. pages() hands
// out the first page whole.
class EducacionalSection : public QWidget, public DashboardSection {
    Q_OBJECT
public:
    static constexpr int pageHeight = 600;

    explicit EducacionalSection(QWidget *parent = nullptr);

    QTabBar *tabs() const { return m_tabs; }
    QStackedWidget *pages() const
    {
        BuildTurns::finish(this);
        return m_pages;
    }

private:
    // Shows the page of a guide, building it the first time.
    void showGuide(int index);

    QTabBar *m_tabs;
    QStackedWidget *m_pages;
};
