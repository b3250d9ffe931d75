#include "widgets/notification_icon.h"

#include "widgets/common/route_names.h"
#include "widgets/theme/theme.h"
#include "models/convenio.h"
#include "widgets/common/count_badge.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/navigator.h"
#include "widgets/common/print_save_dialog.h"
#include "widgets/common/snack_bar.h"
#include "providers/user_profile_provider.h"
#include "services/convenio_service.h"
#include "services/errors.h"
#include "services/medico_details_service.h"
#include "services/notification_service.h"
#include "services/shift_change_service.h"
#include "utils/api_constants.h"
#include "widgets/common/rounded_dialog.h"
#include "widgets/notifications_page.h"

#include <QEasingCurve>
#include <QFrame>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QVariantAnimation>

Q_LOGGING_CATEGORY(lcNotifications, "varena.notifications")

namespace {

using IconFont::Glyph;
using IconFont::Style;

constexpr Glyph bellGlyph{Style::MaterialOutlined, 0xE7F4};   // notifications

// A whole number written in digits (an optional minus sign first), as the
// backend writes ids; anything else is not one.
std::optional<int> wholeNumber(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^-?[0-9]+$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

int requireWholeNumber(const QString &text)
{
    if (const auto value = wholeNumber(text))
        return *value;
    throw FormatException(QStringLiteral("Número inválido: \"%1\"").arg(text));
}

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
        close->setIcon(IconFont::icon({Style::MaterialOutlined, 0xE5CD}, Theme::darkGrey, 24));   // close
        close->setToolTip(QStringLiteral("Fechar"));
        close->setAutoRaise(true);
        close->setCursor(Qt::PointingHandCursor);
        connect(close, &QToolButton::clicked, this, &QDialog::reject);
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
        return {Style::MaterialOutlined, 0xE24B};   // poll
    if (t == NotificationModel::typeNotice)
        return {Style::MaterialOutlined, 0xEF42};   // article
    if (t == NotificationModel::typeShiftChange)
        return {Style::MaterialOutlined, 0xE8D4};   // swap_horiz
    if (t == NotificationModel::typeMedicoInfo)
        return {Style::MaterialOutlined, 0xEBED};   // medical_information
    if (t == NotificationModel::typeConvenioInfo)
        return {Style::MaterialOutlined, 0xE8B0};   // receipt
    if (t == NotificationModel::typeChatMessage)
        return {Style::MaterialOutlined, 0xE0CA};   // chat_bubble
    return bellGlyph;
}

QString NotificationIcon::receiptName(const QString &relatedId)
{
    return QStringLiteral("comprovante_troca_") + relatedId + QStringLiteral(".pdf");
}

NotificationIcon::NotificationIcon(int userId, UserProfileProvider *profiles, NavigateToSection navigate, QWidget *parent)
    : QToolButton(parent), m_userId(userId), m_profiles(profiles), m_navigate(std::move(navigate))
{
    setObjectName(QStringLiteral("notificationBell"));
    setIcon(IconFont::icon(bellGlyph, Theme::darkGrey, 24));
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
    loadAll();
}

NotificationIcon::~NotificationIcon()
{
    // The page shows this bell's state: it goes with it.
    if (m_page) {
        if (Navigator *navigator = Navigator::of(m_page))
            navigator->remove(m_page);
    }
}

void NotificationIcon::loadAll()
{
    if (m_userId <= 0)
        return;
    fetchUnreadCount();
    fetchNotifications();
}

void NotificationIcon::setUserId(int userId)
{
    if (userId == m_userId)
        return;
    m_userId = userId;
    loadAll();
}

QList<NotificationModel> NotificationIcon::visibleNotifications() const
{
    if (!m_notifications)
        return {};
    if (!m_filter)
        return *m_notifications;
    QList<NotificationModel> out;
    for (const NotificationModel &n : *m_notifications) {
        if (n.type == m_filter)
            out.append(n);
    }
    return out;
}

void NotificationIcon::setUnreadCount(int count)
{
    const bool appears = m_unreadCount <= 0 && count > 0;
    m_unreadCount = count;
    m_badge->setCount(count);
    if (appears) {
        m_badgeSlide->stop();
        m_badgeSlide->setStartValue(-m_badge->height() / 2);
        m_badgeSlide->setEndValue(0);
        m_badgeSlide->start();
    }
    Q_EMIT changed();
}

// ------------------------------------------------------------------ loads

void NotificationIcon::fetchUnreadCount() { loadCount(m_userId); }

QCoro::Task<> NotificationIcon::loadCount(int userId)
{
    QPointer<NotificationIcon> self(this);
    try {
        const int count = co_await NotificationService::getUnreadCount(userId);
        if (self)
            setUnreadCount(count);
    } catch (const std::exception &e) {
        // The count stays as it was.
        qCDebug(lcNotifications).noquote() << QStringLiteral("Falha ao buscar contagem: ") + errorText(e);
    }
}

void NotificationIcon::fetchNotifications()
{
    if (m_loading)
        return;
    m_loading = true;
    Q_EMIT changed();
    loadList(m_userId);
}

QCoro::Task<> NotificationIcon::loadList(int userId)
{
    QPointer<NotificationIcon> self(this);
    try {
        QList<NotificationModel> list = co_await NotificationService::getNotifications(userId);
        if (self)
            m_notifications = std::move(list);
    } catch (const std::exception &e) {
        // The held list stays as it was.
        qCDebug(lcNotifications).noquote() << QStringLiteral("Falha ao buscar notificações: ") + errorText(e);
    }
    if (!self)
        co_return;
    m_loading = false;
    Q_EMIT changed();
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
    auto *page = new NotificationsPage(this, navigator->grab());
    m_page = page;
    co_await navigator->pushForResult(page);
    // Closed, for whatever reason: count again.
    if (self)
        fetchUnreadCount();
}

NotificationsPage *NotificationIcon::page() const { return m_page.data(); }

QWidget *NotificationIcon::context()
{
    if (m_page)
        return m_page;
    return this;
}

// ---------------------------------------------------------------- filters

void NotificationIcon::chooseChip(const std::optional<QString> &type)
{
    m_filter = (type == m_filter) ? std::nullopt : type;
    Q_EMIT changed();
}

void NotificationIcon::toggleExpanded(int id)
{
    m_expanded = (m_expanded == id) ? std::nullopt : std::optional<int>(id);
    Q_EMIT changed();
}

// -------------------------------------------------------------------- tap

void NotificationIcon::tap(const NotificationModel &notification)
{
    if (!notification.is_read && m_notifications) {
        for (NotificationModel &n : *m_notifications) {
            if (n.id == notification.id)
                n = n.markedAsRead();
        }
        Q_EMIT changed();
    }
    // The backend learns of the read mark before the count is asked again,
    // so the badge and "Marcar como lidas" are right at once.
    markReadThenCount(notification.id);
    route(notification);
}

QCoro::Task<> NotificationIcon::markReadThenCount(int id)
{
    QPointer<NotificationIcon> self(this);
    try {
        co_await NotificationService::markAsRead(id);
    } catch (const std::exception &e) {
        // The local read mark stays.
        qCDebug(lcNotifications).noquote() << QStringLiteral("Falha ao marcar como lida: ") + errorText(e);
    }
    if (self)
        fetchUnreadCount();
}

QCoro::Task<> NotificationIcon::route(NotificationModel notification)
{
    const QString type = notification.type.value_or(QString());
    if (type == NotificationModel::typeNotice) {
        if (m_navigate)
            m_navigate(newsBoardSection, std::nullopt);
    } else if (type == NotificationModel::typePoll) {
        if (m_navigate)
            m_navigate(hrSection, std::nullopt);
    } else if (type == NotificationModel::typeChatMessage) {
        if (m_navigate)
            m_navigate(chatSection, notification.related_id ? wholeNumber(*notification.related_id) : std::nullopt);
    } else if (!notification.related_id) {
        // A doctor, plan or swap notification that names nothing leads nowhere.
    } else if (type == NotificationModel::typeMedicoInfo) {
        co_await showMedico(*notification.related_id);
    } else if (type == NotificationModel::typeConvenioInfo) {
        co_await showConvenio(*notification.related_id);
    } else if (type == NotificationModel::typeShiftChange) {
        if (notification.title.contains(QStringLiteral("Aprovada")))
            co_await presentReceipt(*notification.related_id);
        else
            openShiftChangeScreen();
    }
}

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

QCoro::Task<> NotificationIcon::showMedico(QString relatedId)
{
    QPointer<NotificationIcon> self(this);
    try {
        const int id = requireWholeNumber(relatedId);
        MedicoDetailsService service;
        Medico medico = co_await service.getMedicoById(id);
        if (!self)
            co_return;
        showInDialog(Routes::medicoDetails, QVariant::fromValue(std::move(medico)));
    } catch (const std::exception &e) {
        if (self)
            SnackBar::show(context(), QStringLiteral("Erro ao carregar detalhes do médico: ") + errorText(e));
    }
}

QCoro::Task<> NotificationIcon::showConvenio(QString relatedId)
{
    QPointer<NotificationIcon> self(this);
    try {
        ConvenioService service(ApiConstants::baseUrl());
        const QList<Convenio> plans = co_await service.fetchConvenios();
        if (!self)
            co_return;
        const auto it = std::find_if(plans.cbegin(), plans.cend(),
                                     [&](const Convenio &plan) { return plan.id == relatedId; });
        if (it == plans.cend())
            throw PlainException(QStringLiteral("Convênio não encontrado."));
        showInDialog(Routes::convenioDetails, QVariant::fromValue(*it));
    } catch (const std::exception &e) {
        if (self)
            SnackBar::show(context(), QStringLiteral("Erro ao carregar detalhes do convênio: ") + errorText(e));
    }
}

QCoro::Task<> NotificationIcon::presentReceipt(QString relatedId)
{
    QPointer<NotificationIcon> self(this);
    try {
        const int id = requireWholeNumber(relatedId);
        ShiftChangeService service(ApiConstants::baseUrl());
        QByteArray pdf = co_await service.getReceiptPdf(id);
        if (!self)
            co_return;
        // Returns when the person closed the dialog.
        Platform::pdfOutput().present(context(), std::move(pdf), receiptName(relatedId));
    } catch (const std::exception &e) {
        if (self)
            SnackBar::show(context(), QStringLiteral("Erro ao baixar comprovante: ") + errorText(e),
                           SnackBar::Kind::Error);
    }
}

void NotificationIcon::openShiftChangeScreen()
{
    Navigator *navigator = Navigator::of(context());
    if (!navigator)
        return;
    navigator->pushNamed(m_profiles && m_profiles->isRhManager() ? Routes::rhShiftChange : Routes::shiftChangeRequests);
}

// ------------------------------------------------- mark all and delete all

void NotificationIcon::markAllAsRead() { runMarkAll(m_userId); }

QCoro::Task<> NotificationIcon::runMarkAll(int userId)
{
    QPointer<NotificationIcon> self(this);
    try {
        co_await NotificationService::markAllAsRead(userId);
    } catch (const std::exception &e) {
        qCDebug(lcNotifications).noquote() << QStringLiteral("Falha ao marcar todas como lidas: ") + errorText(e);
        co_return;
    }
    if (!self)
        co_return;
    if (m_notifications) {
        for (NotificationModel &n : *m_notifications)
            n = n.markedAsRead();
    }
    Q_EMIT changed();
    fetchUnreadCount();
}

void NotificationIcon::deleteAll() { runDeleteAll(m_userId); }

QCoro::Task<> NotificationIcon::runDeleteAll(int userId)
{
    QPointer<NotificationIcon> self(this);
    try {
        co_await NotificationService::deleteAllNotifications(userId);
    } catch (const std::exception &e) {
        if (self)
            SnackBar::show(context(), QStringLiteral("Erro ao limpar notificações: ") + errorText(e),
                           SnackBar::Kind::Error);
        co_return;
    }
    if (!self)
        co_return;
    m_notifications = QList<NotificationModel>();
    setUnreadCount(0);
    SnackBar::show(context(), QStringLiteral("Notificações limpas com sucesso!"), SnackBar::Kind::Success);
}
