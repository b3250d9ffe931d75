/*
 * Builds the administration panel and wires its cards to their screens. Five cards push a route at
 * once; the one for time slots asks the controller to read the units, and its route is pushed only
 * when horariosReady arrives with them. The Navigator is looked up at the moment of need, and
 * without one nothing opens. The controller's waitingChanged signal closes the waiting ring, and
 * the ring's own closing leads back to cancelHorarios.
 */
#include "widgets/admin/admin_section.h"

#include "controllers/admin/admin_panel_controller.h"
#include "platform/glyphs.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/flow_layout.h"
#include "widgets/common/navigator.h"
#include "widgets/common/route_names.h"
#include "widgets/common/waiting_dialog.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"
#include "widgets/common/glyph_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Six cards of 250 px with five gaps of 16 px take 6 × 250 + 5 × 16 = 1580 px, so all of them fit
// on one row at full width.
constexpr int kMaxWidth = 1600;
} // namespace

AdminSection::AdminSection(QWidget *parent)
    : QWidget(parent), DashboardSection(this), m_panel(new AdminPanelController(this)), m_cardsHost(new QWidget)
{
    setObjectName(QStringLiteral("adminSection"));
    auto *column = Layouts::column(this, {0, 0, 0, 0}, 0);
    auto *title = Theme::label(QStringLiteral("Painel Administrativo"), 24, QFont::Bold, Theme::textPrimary);
    title->setObjectName(QStringLiteral("adminTitle"));
    column->addWidget(title);
    column->addSpacing(18);

    auto *centring = new QHBoxLayout;
    centring->setContentsMargins(0, 0, 0, 0);
    m_cardsHost->setMaximumWidth(kMaxWidth + 16);   // the cards' 1600 px and their shadows' room
    m_cardsHost->setLayout(new FlowLayout(16, 16, Qt::AlignHCenter));
    // Room for the cards' shadows, which lie beside them in the same host:
    // the last row's was cut off flat.
    m_cardsHost->layout()->setContentsMargins(8, 6, 8, 12);
    centring->addWidget(m_cardsHost, 1);
    column->addLayout(centring);
    column->addStretch(1);

    // addCard reaches the host through its layout, which therefore has to be set before these
    // calls. Their order is the order on screen and in cards().
    addCard(Glyphs::apartment, QStringLiteral("Departamentos e Funções"),
            [this] { openRoute(Routes::departmentManagement); });
    addCard(Glyphs::badge, QStringLiteral("Gerenciar Cargos"), [this] { openRoute(Routes::roleManagement); });
    addCard(Glyphs::people, QStringLiteral("Gerenciar Usuários"), [this] { openRoute(Routes::userManagement); });
    addCard(Glyphs::business, QStringLiteral("Gerenciar Unidades"), [this] { openRoute(Routes::unidadesAdmin); });
    addCard(Glyphs::accessTime, QStringLiteral("Gerenciar Horários"), [this] { openHorarios(); });
    addCard(Glyphs::rateReview, QStringLiteral("Sugestões Anônimas"),
            [this] { openRoute(Routes::anonymousSuggestions); });

    // The panel says nothing when the units could not be read: the ring
    // closes and the panel stays as it was.
    connect(m_panel, &AdminPanelController::horariosReady, this, [this](const QList<Unidade> &units) {
        // Connected once, in the constructor: a connection made at each click would pile up and
        // push the route several times. The units travel in a QVariant, so the screen must read
        // back a QList of Unidade.
        if (Navigator *navigator = Navigator::of(this))
            navigator->pushNamed(Routes::horariosAdmin, QVariant::fromValue(units));
    });
}

void AdminSection::addCard(const IconFont::Glyph &glyph, const QString &label, std::function<void()> action)
{
    auto *card = new QToolButton;
    card->setObjectName(QStringLiteral("adminCard"));
    card->setText(label);
    card->setAccessibleName(label);
    IconFont::setIcon(card, glyph, Theme::brandRed, 48);
    card->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    card->setFixedSize(250, 150);
    card->setCursor(Qt::PointingHandCursor);
    Theme::setTextStyle(card, 16, QFont::DemiBold);
    // The rules select by object name, so they apply only while the card is named adminCard.
    card->setStyleSheet(QStringLiteral("QToolButton#adminCard { background: white; border: none; border-radius: 12px;"
                                       " color: %1; padding-top: 28px; }"
                                       " QToolButton#adminCard:hover { background: %2; }"
                                       " QToolButton#adminCard:pressed { background: %3; }")
                            .arg(Theme::textPrimary.name(QColor::HexArgb), Theme::grey200.name(), Theme::grey300.name()));
    Theme::addShadow(card, 6, QColor(0, 0, 0, 40), QPointF(0, 2), 12);
    connect(card, &QToolButton::clicked, this, std::move(action));
    // The card is made without a parent; adding it to the host's layout gives it one.
    m_cardsHost->layout()->addWidget(card);
    m_cards.append(card);
}

void AdminSection::openRoute(const QString &route)
{
    if (Navigator *navigator = Navigator::of(this))
        navigator->pushNamed(route);
}

void AdminSection::openHorarios()
{
    auto *waiting = new WaitingRing(QStringLiteral("horariosWaitingDialog"), dialogParent());
    // The ring is the connection's context, so the link ends when the ring is destroyed.
    connect(m_panel, &AdminPanelController::waitingChanged, waiting, [waiting](bool isWaiting) {
        if (!isWaiting)
            waiting->accept();
    });
    // Escape gives the wait up (no request has a time-out).
    QPointer<AdminPanelController> panel(m_panel);
    // The callback ignores the result, so it does not tell Escape from a finished wait. The
    // QPointer turns null if the controller is gone by then.
    DialogRunner::open(waiting, this, [panel](int) {
        if (panel)
            panel->cancelHorarios();
    });
    // Started last, so that a waitingChanged(false) sent during this call still finds the ring
    // connected.
    m_panel->openHorarios();
}
