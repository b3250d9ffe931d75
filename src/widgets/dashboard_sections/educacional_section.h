#pragma once

#include "widgets/dashboard_sections/dashboard_section.h"

#include <QWidget>

class QTabBar;
class QStackedWidget;

// The dashboard's "Varena Educacional" tab: six short guides for the
// staff's personal and professional growth ("Finanças", "Comunicação",
// "Produtividade", "Bem-estar", "Segurança", "Carreira"), built in, each a
// page 600 high whose topics scroll inside it. The finance guide ends with
// recommended courses and videos, opened in the system's browser. It keeps
// the tab chosen while the dashboard keeps it.
class EducacionalSection : public QWidget, public DashboardSection {
    Q_OBJECT
public:
    static constexpr int pageHeight = 600;

    explicit EducacionalSection(QWidget *parent = nullptr);

    QTabBar *tabs() const { return m_tabs; }
    QStackedWidget *pages() const { return m_pages; }

private:
    QTabBar *m_tabs;
    QStackedWidget *m_pages;
};
