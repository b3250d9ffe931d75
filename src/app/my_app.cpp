#include "app/my_app.h"

#include "app/holders.h"
#include "app/routes.h"
#include "widgets/common/navigator.h"
#include "widgets/common/top_layer.h"
#include "widgets/theme/theme.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QResizeEvent>

namespace {
MyApp *g_instance = nullptr;
}

MyApp::MyApp(QWidget *parent) : QMainWindow(parent), m_navigator(new Navigator(this))
{
    g_instance = this;
    registerHolders(m_holders);
    setWindowTitle(QStringLiteral("Intranet Varena"));
    setMinimumSize(360, 480);
    setCentralWidget(m_navigator);
    // Floating controls, above every screen.
    new TopLayer(m_navigator, this);
    m_navigator->setRouteFactory([this](const QString &name, const QVariant &argument) {
        return Routes::build(m_holders, name, argument);
    });
    Theme::setTextFactor(Theme::factorForWidth(width()));
    m_navigator->pushNamed(Routes::root);
}

MyApp::~MyApp()
{
    // Screens and floating controls go before the holders they look at.
    delete findChild<TopLayer *>(QString(), Qt::FindDirectChildrenOnly);
    delete m_navigator;
    m_navigator = nullptr;
    if (g_instance == this)
        g_instance = nullptr;
}

MyApp *MyApp::instance() { return g_instance; }

void MyApp::resizeEvent(QResizeEvent *event)
{
    Theme::setTextFactor(Theme::factorForWidth(event->size().width()));
    QMainWindow::resizeEvent(event);
    // The layouts the new width and text sizes ask for, done now: the window
    // system asks for a paint right after a resize, and that first frame
    // would otherwise show the old layout cut at the new edge. A scroll area
    // shows or hides its bar on a queued call after its layout, which then
    // lays its page out once more for the new viewport width. Each round
    // takes only what was posted before it began.
    if (!isVisible())
        return;
    for (int pass = 0; pass < 4; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QList<QAbstractScrollArea *> areas = findChildren<QAbstractScrollArea *>();
        for (QAbstractScrollArea *area : areas) {
            if (area->isVisible())
                QCoreApplication::sendPostedEvents(area, QEvent::MetaCall);
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}
