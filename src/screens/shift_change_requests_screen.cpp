/*
 * Loads the signed-in user's shift-swap requests and shows them as cards in three tab columns,
 * with a loading page or a centred message taking the place of the tabs when needed. load()
 * fetches the list, showRequests() refills the columns from it, and the buttons made by
 * actionsFor() lead to changeStatus() or fetchReceipt(). A successful status change runs load()
 * again instead of patching a card, so the columns mirror the last list loaded. Network calls are
 * coroutines that can outlive the screen, so each checks after its wait that the screen is still
 * mounted before touching it.
 */
#include "screens/shift_change_requests_screen.h"

#include "app/theme.h"
#include "platform/icon_font.h"
#include "platform/navigator.h"
#include "platform/print_save_dialog.h"
#include "platform/snack_bar.h"
#include "services/errors.h"
#include "utils/api_constants.h"
#include "widgets/common/alert_dialog.h"
#include "widgets/shift_change_app_bar.h"
#include "widgets/shift_change_request_card.h"
#include "widgets/shift_change_screen_parts.h"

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

constexpr Glyph kCrossGlyph{Style::MaterialOutlined, 0xE5CD};      // close
constexpr Glyph kTickGlyph{Style::MaterialOutlined, 0xE5CA};       // check
constexpr Glyph kDownloadGlyph{Style::MaterialOutlined, 0xF090};   // download
// fromRgba() reads 0xAARRGGBB, so the leading FF keeps a colour opaque: 0xFFF44336 is red 244,
// green 67, blue 54.
const QColor kRefuseRed = QColor::fromRgba(0xFFF44336);
const QColor kAcceptGreen = QColor::fromRgba(0xFF4CAF50);
const QColor kReceiptGrey = QColor::fromRgba(0xFF333333);

// The values double as page indexes of m_body, so the constructor has to insert the pages in this
// order.
enum BodyPage { LoadingPage, MessagePage, TabsPage };

// Hover and pressed shades are derived from the background, so a caller passes one colour.
// darker(110) divides the brightness by 1.1: the grey 0x33 (51) drops to about 46 on hover, and to
// about 41 with darker(125) when pressed.
QPushButton *filledButton(const QString &text, const Glyph &glyph, const QColor &background, const QString &name)
{
    auto *button = new QPushButton(IconFont::icon(glyph, Qt::white, 18), text);
    button->setObjectName(name);
    button->setIconSize(QSize(18, 18));
    // Inside a QDialog a push button becomes auto-default and could be triggered by Enter; this
    // keeps the action to a deliberate press wherever the button is placed.
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    // The three colour names are filled in by one arg() call and the font size by a second, which
    // takes the lowest marker left, %4.
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: white; padding: 8px 16px;"
                                         " font-size: %4px; }"
                                         " QPushButton:hover { background-color: %2; }"
                                         " QPushButton:pressed { background-color: %3; }")
                              .arg(background.name(), background.darker(110).name(), background.darker(125).name())
                              .arg(Theme::scaled(14)));
    return button;
}

} // namespace

// Gives exactly one tab for any text, which is what lets showRequests() place each request once
// and lose none.
ShiftChangeRequestsScreen::Tab ShiftChangeRequestsScreen::tabOf(const QString &status)
{
    if (status == ShiftChangeStatus::Approved)
        return ApprovedTab;
    if (status == ShiftChangeStatus::Denied)
        return DeniedTab;
    return PendingTab;
}

// With requester 7 and colleague 9 the result is true for user 9 and false for user 7; a request
// naming 7 in both roles offers nothing. Once the colleague has decided, the status differs and
// the buttons are gone after the reload.
bool ShiftChangeRequestsScreen::offersColleagueDecision(const ShiftChangeRequest &request, int userId)
{
    return request.status == ShiftChangeStatus::PendingSwapUserApproval && request.requesterUserId != userId
        && request.swapUserId == userId;
}

// The colleague who took the shift sees the approved card without a button. This needs a different
// status from offersColleagueDecision(), so the two can't both hold for one request.
bool ShiftChangeRequestsScreen::offersReceipt(const ShiftChangeRequest &request, int userId)
{
    return request.status == ShiftChangeStatus::Approved && request.requesterUserId == userId;
}

ShiftChangeRequestsScreen::ShiftChangeRequestsScreen(QWidget *parent)
    : QWidget(parent), m_service(ApiConstants::baseUrl()), m_tabBar(new QTabBar), m_body(new QStackedWidget),
      m_message(Theme::label(QString(), 16, QFont::Normal, Theme::textSecondary)), m_tabs(new QStackedWidget)
{
    setObjectName(QStringLiteral("shiftChangeRequestsScreen"));
    // A QWidget subclass does not paint a style sheet background without this attribute. The id
    // selector in the sheet keeps the grey from spreading to child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#shiftChangeRequestsScreen { background-color: #F5F5F5; }"));

    m_tabBar->setObjectName(QStringLiteral("requestTabs"));
    m_tabBar->setExpanding(true);
    m_tabBar->setDrawBase(false);
    m_tabBar->setDocumentMode(true);
    m_tabBar->setCursor(Qt::PointingHandCursor);
    // The order has to match the Tab enumeration, because a tab's index is used directly for the
    // page in m_tabs, the column in m_tabLayouts and the text in emptyTexts.
    for (const QString &name : {QStringLiteral("Pendentes"), QStringLiteral("Aprovadas"), QStringLiteral("Recusadas")})
        m_tabBar->addTab(name);
    m_tabBar->setStyleSheet(QStringLiteral("QTabBar { background: transparent; }"
                                           "QTabBar::tab { background: transparent; color: rgba(255,255,255,178);"
                                           " padding: 12px 16px; border: none; border-bottom: 3px solid transparent;"
                                           " font-size: %1px; font-weight: 600; }"
                                           "QTabBar::tab:selected { color: white; border-bottom: 3px solid white; }"
                                           "QTabBar::tab:hover { background: rgba(255,255,255,25); }")
                                .arg(Theme::scaled(15)));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(shiftChangeAppBar(this, QStringLiteral("Minhas Solicitações de Troca"), m_tabBar));

    m_body->insertWidget(LoadingPage, ShiftChangeScreenParts::loadingPage());
    ShiftChangeScreenParts::setUpMessagePage(m_message);
    m_body->insertWidget(MessagePage, m_message);

    // The scroll area becomes the tab's page, while its inner column is kept so that
    // showRequests() can refill it later without rebuilding the page.
    for (int tab = 0; tab < 3; ++tab) {
        const ShiftChangeScreenParts::CardColumn list = ShiftChangeScreenParts::cardColumn();
        m_tabs->addWidget(list.scroll);
        m_tabLayouts.append(list.column);
    }
    m_body->insertWidget(TabsPage, m_tabs);
    m_body->setCurrentIndex(LoadingPage);
    layout->addWidget(m_body, 1);

    // Switching tabs only turns the page; all three columns were filled by the same load, so no
    // request is sent.
    connect(m_tabBar, &QTabBar::currentChanged, m_tabs, &QStackedWidget::setCurrentIndex);
    // The first load runs once the screen is on screen.
    QTimer::singleShot(0, this, [this] { load(); });
}

QString ShiftChangeRequestsScreen::bodyMessage() const
{
    // The label keeps its last text after the body moves to another page, so the current page
    // decides whether that text counts.
    return m_body->currentIndex() == MessagePage ? m_message->text() : QString();
}

QList<ShiftChangeRequestCard *> ShiftChangeRequestsScreen::cards(Tab tab) const
{
    QList<ShiftChangeRequestCard *> found;
    QVBoxLayout *column = m_tabLayouts.at(tab);
    for (int i = 0; i < column->count(); ++i) {
        // Stretches have no widget and the empty-tab label is no card; the cast gives null for
        // both, which leaves them out.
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
        // showRequests() gives this object name to a QLabel, and the static_cast relies on that:
        // another kind of widget with the same name in a column would break it.
        if (widget && widget->objectName() == QLatin1String("tabMessage"))
            return static_cast<QLabel *>(widget)->text();
    }
    return QString();
}

void ShiftChangeRequestsScreen::showMessage(const QString &text)
{
    m_message->setText(text);
    m_body->setCurrentIndex(MessagePage);
}

// Each run takes a new generation number, so the newest one wins. If run 1 is still waiting when a
// decision starts run 2, run 1 finds 1 != 2 on its return and leaves the page and m_loading to run
// 2.
QCoro::Task<> ShiftChangeRequestsScreen::load()
{
    const int generation = ++m_generation;
    m_loading = true;
    m_body->setCurrentIndex(LoadingPage);
    // Without a profile there is no id to ask for, so the run ends before any request. The
    // generation has already moved on, so an older reply can't replace this message.
    const std::optional<UserProfile> profile = ShiftChangeScreenParts::currentProfile();
    if (!profile) {
        m_loading = false;
        showMessage(QStringLiteral("Erro ao carregar solicitações: Perfil do usuário não encontrado."));
        co_return;
    }
    QPointer<ShiftChangeRequestsScreen> self(this);
    // Stays unset when the call throws, which keeps a failed load apart from a successful but
    // empty one.
    std::optional<QList<ShiftChangeRequest>> requests;
    QString failure;
    try {
        requests = co_await m_service.getShiftChangeRequests(profile->id);
    } catch (const std::exception &e) {
        failure = errorText(e);
    }
    // The mounted test has to come first: m_generation is a member and must not be read once the
    // screen is destroyed.
    if (!Navigator::isMounted(self) || generation != m_generation)
        co_return;
    m_loading = false;
    if (!requests) {
        showMessage(QStringLiteral("Erro ao carregar solicitações: ") + failure);
        co_return;
    }
    if (requests->isEmpty()) {
        showMessage(QStringLiteral("Nenhuma solicitação de troca encontrada."));
        co_return;
    }
    // The cards read the signed-in user as they are built.
    const std::optional<UserProfile> now = ShiftChangeScreenParts::currentProfile();
    // The profile may have changed or gone during the wait. The current id decides titles and
    // buttons; without one, the id the list was fetched for is used.
    showRequests(*requests, now ? now->id : profile->id);
}

// Rebuilds all three columns from scratch. The list is walked once per tab, so requests keep the
// backend's order within their tab.
void ShiftChangeRequestsScreen::showRequests(const QList<ShiftChangeRequest> &requests, int userId)
{
    static const QStringList emptyTexts = {QStringLiteral("Nenhuma solicitação pendente."),
                                           QStringLiteral("Nenhuma solicitação aprovada."),
                                           QStringLiteral("Nenhuma solicitação recusada.")};
    for (int tab = 0; tab < 3; ++tab) {
        QVBoxLayout *column = m_tabLayouts.at(tab);
        // Deleting a layout item does not delete its widget, so both are disposed of. The widget
        // is hidden at once because deleteLater() acts only when control is back in the event
        // loop, and the old card would otherwise stay visible beside the new ones.
        while (QLayoutItem *item = column->takeAt(0)) {
            if (QWidget *widget = item->widget()) {
                widget->hide();
                widget->deleteLater();
            }
            delete item;
        }
        bool any = false;
        for (const ShiftChangeRequest &request : requests) {
            if (tabOf(request.status) != tab)
                continue;
            any = true;
            const QString title = request.requesterUserId == userId
                                      ? QStringLiteral("Sua Solicitação")
                                      : QStringLiteral("Solicitação de ") + request.requesterUserName;
            auto *card = new ShiftChangeRequestCard(request, title, ShiftChangeStatusTable::OwnRequests);
            // A null result means this user can do nothing with the request, and the card is left
            // without an action row.
            if (QWidget *actions = actionsFor(request, userId))
                card->setActions(actions);
            column->addWidget(card);
        }
        // One stretch below the cards holds them at the top; in an empty tab, stretches on both
        // sides centre the text vertically.
        if (any) {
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
    // The page is turned after the columns are filled. The tab bar is not touched, so a reload
    // leaves the user on the same tab.
    m_body->setCurrentIndex(TabsPage);
}

QWidget *ShiftChangeRequestsScreen::actionsFor(const ShiftChangeRequest &request, int userId)
{
    // The button handlers capture this copy, because the request belongs to a list that is gone
    // once load() has finished.
    const int id = request.id;
    if (offersColleagueDecision(request, userId)) {
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        line->addStretch(1);
        auto *refuse = new QPushButton(IconFont::icon(kCrossGlyph, kRefuseRed, 18), QStringLiteral("Recusar"));
        refuse->setObjectName(QStringLiteral("refuseButton"));
        refuse->setProperty("variant", QStringLiteral("text"));
        refuse->setIconSize(QSize(18, 18));
        refuse->setAutoDefault(false);
        refuse->setCursor(Qt::PointingHandCursor);
        refuse->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(kRefuseRed.name()));
        auto *accept = filledButton(QStringLiteral("Aprovar"), kTickGlyph, kAcceptGreen, QStringLiteral("acceptButton"));
        line->addWidget(refuse);
        line->addWidget(accept);
        connect(refuse, &QPushButton::clicked, this, [this, id] { confirmDecision(id, false); });
        connect(accept, &QPushButton::clicked, this, [this, id] { confirmDecision(id, true); });
        return row;
    }
    if (offersReceipt(request, userId)) {
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addStretch(1);
        auto *receipt = filledButton(QStringLiteral("Baixar Comprovante"), kDownloadGlyph, kReceiptGrey,
                                     QStringLiteral("receiptButton"));
        line->addWidget(receipt);
        connect(receipt, &QPushButton::clicked, this, [this, id] { fetchReceipt(id); });
        return row;
    }
    return nullptr;
}

// Accepting does not approve the swap: it moves the request on to PendingHrApproval, which tabOf()
// still counts as pending, so the card stays under "Pendentes" without its buttons. Refusing sets
// Denied, and the card moves to "Recusadas".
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
    // open() returns at once, so the dialog outlives this method and has to delete itself when
    // closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, dialog, [this, dialog, id, accept] {
        // The dialog closes before the request is sent; the outcome appears later in a snack bar
        // on the screen.
        dialog->accept();
        if (accept)
            changeStatus(id, ShiftChangeStatus::PendingHrApproval, QStringLiteral("Troca aprovada e enviada para o RH."));
        else
            changeStatus(id, ShiftChangeStatus::Denied, QStringLiteral("Solicitação recusada."));
    });
    dialog->open();
}

// The texts are taken by value so that they live in the coroutine's frame; references to the
// caller's temporaries would dangle after the first wait. Callers drop the returned task, since a
// QCoro task starts running without being awaited.
QCoro::Task<> ShiftChangeRequestsScreen::changeStatus(int id, QString status, QString successText)
{
    QPointer<ShiftChangeRequestsScreen> self(this);
    bool failed = false;
    QString failure;
    try {
        co_await m_service.updateShiftChangeStatus(id, status);
    } catch (const std::exception &e) {
        failed = true;
        failure = errorText(e);
    }
    if (!Navigator::isMounted(self))
        co_return;
    // A separate flag marks the failure, so an exception with an empty text still counts as one.
    // The cards stay as they were and the user can try again.
    if (failed) {
        SnackBar::show(this, QStringLiteral("Erro ao atualizar solicitação: ") + failure, SnackBar::Kind::Error);
        co_return;
    }
    SnackBar::show(this, successText, SnackBar::Kind::Success);
    load();
}

// Leaves the list alone, so it needs no generation check and a reload running meanwhile does not
// cancel it. Failures of the download, the content check and the output all end in the same snack
// bar.
QCoro::Task<> ShiftChangeRequestsScreen::fetchReceipt(int id)
{
    QPointer<ShiftChangeRequestsScreen> self(this);
    QByteArray pdf;
    bool failed = false;
    QString failure;
    try {
        pdf = co_await m_service.getReceiptPdf(id);
    } catch (const std::exception &e) {
        failed = true;
        failure = errorText(e);
    }
    if (!Navigator::isMounted(self))
        co_return;
    // Only a PDF document goes to the print dialog; anything else the
    // backend answered (an error page, an empty body) is reported.
    if (!failed && !pdf.startsWith("%PDF-")) {
        failed = true;
        failure = QStringLiteral("O comprovante recebido não é um documento PDF.");
    }
    if (!failed) {
        try {
            // The request id makes the suggested file name: request 12 gives
            // "comprovante_troca_12.pdf".
            Platform::pdfOutput().present(this, pdf, QStringLiteral("comprovante_troca_%1.pdf").arg(id));
        } catch (const std::exception &e) {
            failed = true;
            failure = errorText(e);
        }
    }
    // The pointer is tested again because present() ran in between, and the screen may have been
    // destroyed by then.
    if (failed && self)
        SnackBar::show(self, QStringLiteral("Erro ao gerar comprovante: ") + failure, SnackBar::Kind::Error);
}
