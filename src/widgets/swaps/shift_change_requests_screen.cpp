/*
 * Shows the user's swap requests in three tabs and rebuilds all three each time the controller has
 * a list to show. A state change runs showState, which fills the columns through showRequests; a
 * decision button leads through confirmDecision's dialog to the controller, and a receipt button
 * asks the controller for a PDF that comes back to presentReceipt. One index from 0 to 2 stands
 * for the tab in the tab bar, the stacked pages, m_tabLayouts, the empty texts and the
 * controller's Tab values, so their orders must change together.
 */
#include "widgets/swaps/shift_change_requests_screen.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "providers/user_profile_provider.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/app_bar.h"
#include "widgets/common/clear_layout.h"
#include "widgets/common/load_state_view.h"
#include "widgets/common/navigator.h"
#include "widgets/common/print_save_dialog.h"
#include "widgets/common/snack_bar.h"
#include "widgets/swaps/shift_change_request_card.h"
#include "widgets/swaps/shift_change_screen_parts.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using IconFont::Glyph;
using IconFont::Style;


QPushButton *filledButton(const QString &text, const Glyph &glyph, const QColor &background, const QString &name)
{
    auto *button = new QPushButton(IconFont::icon(glyph, Qt::white, 18), text);
    button->setObjectName(name);
    button->setIconSize(QSize(18, 18));
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    // Hover and pressed shades come from the one background: darker(110) and darker(125) divide
    // its brightness by 1.1 and 1.25, so a brightness of 220 becomes 200 and 176. The three
    // colours fill %1 to %3 in one call, which leaves %4 for the font size.
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: white; padding: 8px 16px;"
                                         " font-size: %4px; }"
                                         " QPushButton:hover { background-color: %2; }"
                                         " QPushButton:pressed { background-color: %3; }")
                              .arg(background.name(), background.darker(110).name(), background.darker(125).name())
                              .arg(Theme::scaled(14)));
    return button;
}

} // namespace

ShiftChangeRequestsScreen::ShiftChangeRequestsScreen(UserProfileProvider *profiles, QWidget *parent)
    : QWidget(parent),
      m_controller(new ShiftChangeRequestsController(profiles, this)),
      m_tabBar(new QTabBar), m_tabs(new QStackedWidget)
{
    setObjectName(QStringLiteral("shiftChangeRequestsScreen"));
    // A subclass of QWidget does not paint a style sheet background unless this is set.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#shiftChangeRequestsScreen { background-color: #F5F5F5; }"));

    m_tabBar->setObjectName(QStringLiteral("requestTabs"));
    m_tabBar->setExpanding(true);
    m_tabBar->setDrawBase(false);
    m_tabBar->setDocumentMode(true);
    m_tabBar->setCursor(Qt::PointingHandCursor);
    for (const QString &name : {QStringLiteral("Pendentes"), QStringLiteral("Aprovadas"), QStringLiteral("Recusadas")})
        m_tabBar->addTab(name);
    m_tabBar->setStyleSheet(QStringLiteral("QTabBar { background: transparent; }"
                                           "QTabBar::tab { background: transparent; color: rgba(255,255,255,178);"
                                           " padding: 12px 16px; border: none; border-bottom: 3px solid transparent;"
                                           " font-size: %1px; font-weight: 600; }"
                                           "QTabBar::tab:selected { color: white; border-bottom: 3px solid white; }"
                                           "QTabBar::tab:hover { background: rgba(255,255,255,25); }")
                                .arg(Theme::scaled(15)));

    auto *layout = Layouts::column(this, {0, 0, 0, 0}, 0);
    AppBar::Look look = AppBar::brand();
    look.shadow = true;
    auto *bar = new AppBar(QStringLiteral("shiftChangeAppBar"), QStringLiteral("Minhas Solicitações de Troca"), look);
    bar->addBackButton(this);
    bar->setBelow(m_tabBar);
    layout->addWidget(bar);

    // Page i of the stack and entry i of m_tabLayouts belong to the same scroll area; showRequests
    // fills the page through that layout.
    for (int tab = 0; tab < 3; ++tab) {
        const ShiftChangeScreenParts::CardColumn list = ShiftChangeScreenParts::cardColumn();
        m_tabs->addWidget(list.scroll);
        m_tabLayouts.append(list.column);
    }
    m_body = ShiftChangeScreenParts::body(m_tabs);
    layout->addWidget(m_body, 1);

    // Tabs and pages were added before this connection, and both widgets start at index 0, so they
    // agree without a first signal.
    connect(m_tabBar, &QTabBar::currentChanged, m_tabs, &QStackedWidget::setCurrentIndex);
    connect(m_controller, &ShiftChangeListController::stateChanged, this, &ShiftChangeRequestsScreen::showState);
    connect(m_controller, &ShiftChangeListController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });
    connect(m_controller, &ShiftChangeRequestsController::receiptReady, this,
            &ShiftChangeRequestsScreen::presentReceipt);
    // The first load runs once the screen is on screen.
    QTimer::singleShot(0, m_controller, &ShiftChangeRequestsController::load);
}

QString ShiftChangeRequestsScreen::bodyMessage() const
{
    return m_body->messageText();
}

// The column also holds stretches, whose widget() is null, and perhaps the empty text; the cast
// drops both. The next showRequests puts new cards in the columns, so the returned list is good
// only until then.
QList<ShiftChangeRequestCard *> ShiftChangeRequestsScreen::cards(Tab tab) const
{
    QList<ShiftChangeRequestCard *> found;
    QVBoxLayout *column = m_tabLayouts.at(tab);
    for (int i = 0; i < column->count(); ++i) {
        if (auto *card = qobject_cast<ShiftChangeRequestCard *>(column->itemAt(i)->widget()))
            found.append(card);
    }
    return found;
}

QString ShiftChangeRequestsScreen::tabMessage(Tab tab) const
{
    QVBoxLayout *column = m_tabLayouts.at(tab);
    for (int i = 0; i < column->count(); ++i) {
        QWidget *widget = column->itemAt(i)->widget();
        // A stretch gives null here. Only showRequests uses this name, and for a QLabel, which is
        // what the static cast relies on.
        if (widget && widget->objectName() == QLatin1String("tabMessage"))
            return static_cast<QLabel *>(widget)->text();
    }
    return QString();
}

void ShiftChangeRequestsScreen::showState()
{
    ShiftChangeScreenParts::showState(*m_controller, m_body, [this] { showRequests(); });
}

// Rebuilds every column from scratch instead of matching old cards to new requests, so a request
// that changed tab needs no special handling.
void ShiftChangeRequestsScreen::showRequests()
{
    static const QStringList emptyTexts = {QStringLiteral("Nenhuma solicitação pendente."),
                                           QStringLiteral("Nenhuma solicitação aprovada."),
                                           QStringLiteral("Nenhuma solicitação recusada.")};
    const int userId = m_controller->viewerId();
    for (int tab = 0; tab < 3; ++tab) {
        QVBoxLayout *column = m_tabLayouts.at(tab);
        clearLayout(column);
        const QList<ShiftChangeRequest> requests = m_controller->requestsIn(Tab(tab));
        for (const ShiftChangeRequest &request : requests) {
            auto *card = new ShiftChangeRequestCard(request, ShiftChangeRequestsController::cardTitle(request, userId),
                                                    ShiftChangeStatusTable::OwnRequests);
            if (QWidget *actions = actionsFor(request, userId))
                card->setActions(actions);
            column->addWidget(card);
        }
        // The closing stretch takes up spare height so the cards stay together at the top; an
        // empty tab instead puts equal stretches above and below its text, which centres it.
        if (!requests.isEmpty()) {
            column->addStretch(1);
        } else {
            auto *empty = Theme::label(emptyTexts.at(tab), 16, QFont::Normal, Theme::textSecondary);
            empty->setObjectName(QStringLiteral("tabMessage"));
            empty->setAlignment(Qt::AlignCenter);
            empty->setWordWrap(true);
            column->addStretch(1);
            column->addWidget(empty);
            column->addStretch(1);
        }
    }
}

// Gives a request at most one row: a decision to take comes first, then the receipt, and null
// means the card gets no actions. The row has no parent yet; setActions hands it to the card.
QWidget *ShiftChangeRequestsScreen::actionsFor(const ShiftChangeRequest &request, int userId)
{
    // The button handlers outlive the request, which is only a reference into showRequests' local
    // list, so they capture a copy of the id.
    const int id = request.id;
    if (ShiftChangeRequestsController::offersColleagueDecision(request, userId)) {
        auto *row = new QWidget;
        auto *line = Layouts::row(row, {0, 0, 0, 0}, 8);
        line->addStretch(1);
        auto *refuse = new QPushButton(IconFont::icon(Glyphs::close, Theme::failure, 18), QStringLiteral("Recusar"));
        refuse->setObjectName(QStringLiteral("refuseButton"));
        refuse->setProperty("variant", QStringLiteral("text"));
        refuse->setIconSize(QSize(18, 18));
        refuse->setAutoDefault(false);
        refuse->setCursor(Qt::PointingHandCursor);
        refuse->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(Theme::failure.name()));
        auto *accept = filledButton(QStringLiteral("Aprovar"), Glyphs::check, Theme::success, QStringLiteral("acceptButton"));
        line->addWidget(refuse);
        line->addWidget(accept);
        connect(refuse, &QPushButton::clicked, this, [this, id] { confirmDecision(id, false); });
        connect(accept, &QPushButton::clicked, this, [this, id] { confirmDecision(id, true); });
        return row;
    }
    if (ShiftChangeRequestsController::offersReceipt(request, userId)) {
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addStretch(1);
        auto *receipt = filledButton(QStringLiteral("Baixar Comprovante"), Glyphs::download, Theme::darkGrey,
                                     QStringLiteral("receiptButton"));
        line->addWidget(receipt);
        connect(receipt, &QPushButton::clicked, this, [this, id] { m_controller->fetchReceipt(id); });
        return row;
    }
    return nullptr;
}

// Nothing is sent to the controller until the confirm button is clicked. Only the id and the
// choice are carried, not the card, because the list may be rebuilt while the dialog is open.
void ShiftChangeRequestsScreen::confirmDecision(int id, bool accept)
{
    auto *cancel = AppAlertDialog::textButton(QStringLiteral("Cancelar"));
    auto *confirm = AppAlertDialog::textButton(QStringLiteral("Confirmar"));
    confirm->setObjectName(QStringLiteral("confirmButton"));
    auto *dialog = new AppAlertDialog(
        accept ? QStringLiteral("Aprovar Solicitação") : QStringLiteral("Recusar Solicitação"),
        accept ? QStringLiteral("Você confirma que aceita esta troca de plantão? A solicitação será enviada para "
                                "aprovação do RH.")
               : QStringLiteral("Tem certeza que deseja recusar esta troca de plantão?"),
        nullptr, {cancel, confirm}, this);
    dialog->setObjectName(QStringLiteral("colleagueDecisionDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // The dialog closes before the decision starts. WA_DeleteOnClose deletes it only later, from
    // the event loop, so the captured values are still there for decide. With the dialog as
    // context the handler goes away together with it.
    connect(confirm, &QPushButton::clicked, dialog, [this, dialog, id, accept] {
        dialog->accept();
        m_controller->decide(id, accept);
    });
    // open() returns at once and blocks only the parent window's input; with no nested event loop
    // here, the outcome arrives through the click handlers.
    dialog->open();
}

void ShiftChangeRequestsScreen::presentReceipt(int id, const QByteArray &pdf)
{
    // The fetch takes time and the user may have gone back meanwhile; then the PDF is dropped
    // instead of opening a dialog over another screen.
    if (!Navigator::isMounted(this))
        return;
    // The id goes into the file name, so request 42 gives comprovante_troca_42.pdf.
    Platform::presentPdf(this, pdf, QStringLiteral("comprovante_troca_%1.pdf").arg(id),
                         QStringLiteral("Erro ao gerar comprovante: "));
}
