#include "widgets/notifications/notification_icon.h"

#include "platform/glyphs.h"
#include "widgets/common/count_badge.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/navigator.h"
#include "widgets/common/print_save_dialog.h"
#include "widgets/common/rounded_dialog.h"
#include "widgets/common/route_names.h"
#include "widgets/common/snack_bar.h"
#include "widgets/notifications/notifications_page.h"
#include "widgets/theme/theme.h"
#include "widgets/behaviour/opening_focus.h"

#include <QEasingCurve>
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

using IconFont::Glyph;
using IconFont::Style;


// A dialog holding a details view, closed with Escape or its cross.
class DetailsDialog : public RoundedDialog {
public:
    DetailsDialog(QWidget *content, QWidget *parent) : RoundedDialog(parent)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setMaximumDialogWidth(720);
        auto *layout = new QVBoxLayout(surface());
        layout->setContentsMargins(16, 8, 16, 16);
        layout->setSpacing(8);
        auto *row = new QHBoxLayout;
        row->addStretch(1);
        auto *close = new QToolButton;
        close->setObjectName(QStringLiteral("detailsClose"));
        close->setIcon(IconFont::icon(Glyphs::close, Theme::darkGrey, 24));   // close
        close->setToolTip(QStringLiteral("Fechar"));
        close->setAutoRaise(true);
        close->setCursor(Qt::PointingHandCursor);
        connect(close, &QToolButton::clicked, this, &QDialog::reject);
        OpeningFocus::setNeverFirst(close);
        row->addWidget(close);
        layout->addLayout(row);
        content->setParent(surface());
        layout->addWidget(content, 1);
    }
};

} // namespace

const QList<NotificationIcon::Chip> &NotificationIcon::chips()
{
    static const QList<Chip> list = {
        {QStringLiteral("Todas"), std::nullopt},
        {QStringLiteral("Caixa de Entrada"), NotificationModel::typeChatMessage},
        {QStringLiteral("Médicos"), NotificationModel::typeMedicoInfo},
        {QStringLiteral("Convênios"), NotificationModel::typeConvenioInfo},
        {QStringLiteral("Trocas"), NotificationModel::typeShiftChange},
        {QStringLiteral("Avisos"), NotificationModel::typeNotice},
    };
    return list;
}

IconFont::Glyph NotificationIcon::glyphFor(const std::optional<QString> &type)
{
    const QString t = type.value_or(QString());
    if (t == NotificationModel::typePoll)
        return Glyphs::insertChart;   // poll
    if (t == NotificationModel::typeNotice)
        return Glyphs::article;   // article
    if (t == NotificationModel::typeShiftChange)
        return Glyphs::swapHoriz;   // swap_horiz
    if (t == NotificationModel::typeMedicoInfo)
        return Glyphs::medicalInformation;   // medical_information
    if (t == NotificationModel::typeConvenioInfo)
        return Glyphs::receipt;   // receipt
    if (t == NotificationModel::typeChatMessage)
        return Glyphs::chatBubble;   // chat_bubble
    return Glyphs::notifications;
}

NotificationIcon::NotificationIcon(int userId, UserProfileProvider *profiles, NavigateToSection navigate, QWidget *parent)
    : QToolButton(parent), m_controller(new NotificationsController(userId, profiles, this)),
      m_navigate(std::move(navigate))
{
    setObjectName(QStringLiteral("notificationBell"));
    setIcon(IconFont::icon(Glyphs::notifications, Theme::darkGrey, 24));
    setIconSize(QSize(24, 24));
    setFixedSize(40, 40);
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Notificações"));
    m_badge = CountBadge::attach(this);

    // The badge slides down into its corner when it comes into view.
    m_badgeSlide = new QVariantAnimation(this);
    m_badgeSlide->setDuration(200);
    m_badgeSlide->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_badgeSlide, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { m_badge->move(m_badge->x(), value.toInt()); });

    connect(this, &QToolButton::clicked, this, &NotificationIcon::openPage);
    connect(m_controller, &NotificationsController::changed, this, &NotificationIcon::showCount);
    connect(m_controller, &NotificationsController::feedback, this, &NotificationIcon::showFeedback);
    connect(m_controller, &NotificationsController::sectionRequested, this,
            [this](int section, std::optional<int> relatedId) {
                if (m_navigate)
                    m_navigate(section, relatedId);
            });
    connect(m_controller, &NotificationsController::medicoReady, this,
            [this](const Medico &medico) { showInDialog(Routes::medicoDetails, QVariant::fromValue(medico)); });
    connect(m_controller, &NotificationsController::convenioReady, this,
            [this](const Convenio &plan) { showInDialog(Routes::convenioDetails, QVariant::fromValue(plan)); });
    connect(m_controller, &NotificationsController::receiptReady, this, &NotificationIcon::presentReceipt);
    connect(m_controller, &NotificationsController::shiftChangesRequested, this,
            &NotificationIcon::openShiftChangeScreen);
    m_controller->load();
}

NotificationIcon::~NotificationIcon()
{
    // The page shows this bell's state: it goes with it.
    if (m_page) {
        if (Navigator *navigator = Navigator::of(m_page))
            navigator->remove(m_page);
    }
}

void NotificationIcon::showCount()
{
    const int count = m_controller->unreadCount();
    if (count == m_shownCount)
        return;
    const bool appears = m_shownCount <= 0 && count > 0;
    m_shownCount = count;
    m_badge->setCount(count);
    if (appears) {
        m_badgeSlide->stop();
        m_badgeSlide->setStartValue(-m_badge->height() / 2);
        m_badgeSlide->setEndValue(0);
        m_badgeSlide->start();
    }
}

void NotificationIcon::showFeedback(const Feedback &feedback)
{
    switch (feedback.kind) {
    case Feedback::Warning:
        // A count, a list, a read mark or "Marcar como lidas" that did not
        // go through leaves what is shown as it was (the badge and the bold
        // titles tell the truth), so nothing interrupts the person; the
        // debug log has it.
        return;
    case Feedback::Info:
        // The details of a tapped doctor or plan: in the neutral colour.
        SnackBar::show(context(), feedback.text);
        return;
    default:
        SnackBar::show(context(), feedback);
        return;
    }
}

// ------------------------------------------------------------------- page

void NotificationIcon::openPage()
{
    if (m_page)
        return;
    runPage();
}

QCoro::Task<> NotificationIcon::runPage()
{
    QPointer<NotificationIcon> self(this);
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        co_return;
    auto *page = new NotificationsPage(m_controller, navigator->grab());
    m_page = page;
    co_await navigator->pushForResult(page);
    // Closed, for whatever reason: count again.
    if (self)
        m_controller->fetchUnreadCount();
}

NotificationsPage *NotificationIcon::page() const { return m_page.data(); }

QWidget *NotificationIcon::context()
{
    if (m_page && Navigator::isMounted(m_page.data()))
        return m_page;
    return this;
}

// --------------------------------------------------------- where a tap leads

void NotificationIcon::showInDialog(const QString &route, const QVariant &record)
{
    Navigator *navigator = Navigator::of(context());
    QWidget *content = navigator ? navigator->buildNamed(route, record) : nullptr;
    if (!content)
        return;
    // A details screen that is a dialog of its own opens as it is.
    if (auto *own = qobject_cast<QDialog *>(content)) {
        own->setParent(context()->window(), own->windowFlags());
        DialogRunner::open(own, context(), {}, true);
        return;
    }
    auto *dialog = new DetailsDialog(content, context()->window());
    dialog->open();
}

void NotificationIcon::presentReceipt(const QString &name, const QByteArray &pdf)
{
    // Returns when the person closed the dialog.
    Platform::pdfOutput().present(context(), pdf, name);
}

void NotificationIcon::openShiftChangeScreen(bool hrView)
{
    Navigator *navigator = Navigator::of(context());
    if (!navigator)
        return;
    navigator->pushNamed(hrView ? Routes::rhShiftChange : Routes::shiftChangeRequests);
}
