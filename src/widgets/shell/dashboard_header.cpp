/*
 * Draws the dashboard's top bar and turns the choices of its profile menu into navigation, a
 * sign-out or a call to the owner. Changes in the provider and moves to another window lead to
 * redraw, which reads the profile afresh and hands it to the avatar and the name label. The avatar
 * combines that with the photo's own loading state to choose between ring, photo and initials. The
 * menu's entries carry string values that all end in onMenuSelected, while the two controllers
 * answer later through signals connected in the constructor.
 */
#include "widgets/shell/dashboard_header.h"
#include "widgets/common/hover_button.h"

#include "controllers/shell/profile_refresh_controller.h"
#include "controllers/shell/session_controller.h"
#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "providers/user_profile_provider.h"
#include "widgets/common/avatar.h"
#include "widgets/common/glyph_label.h"
#include "widgets/common/menu_icon_style.h"
#include "widgets/common/navigator.h"
#include "widgets/common/network_image_label.h"
#include "widgets/common/progress_ring.h"
#include "widgets/shell/responsive.h"
#include "widgets/common/route_names.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/window_watcher.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QAbstractButton>
#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kAvatarSize = 40;
// Distance from the top of the menu button to the top of the opened menu.
constexpr int kMenuOffset = 51;


bool isAdminRole(UserRole role) { return role == UserRole::admin || role == UserRole::master; }

// A menu icon that is grey, and brand red while the pointer is over its entry.
QIcon hoverableIcon(const IconFont::Glyph &glyph)
{
    QIcon icon;
    // One pixmap for each of two pixel ratios, so that the icon stays sharp on a high-density
    // screen.
    for (const qreal dpr : {1.0, 2.0}) {
        icon.addPixmap(IconFont::pixmap(glyph, Theme::greyDark, 24, dpr), QIcon::Normal);
        icon.addPixmap(IconFont::pixmap(glyph, Theme::brandRed, 24, dpr), QIcon::Active);
        icon.addPixmap(IconFont::pixmap(glyph, QColor(0, 0, 0, 60), 24, dpr), QIcon::Disabled);
    }
    return icon;
}

} // namespace

// ----------------------------------------------------------------- avatar

// The red circle with, in this order of precedence: a white progress ring
// while the profile loads; the photo (a ring in its place while its bytes
// arrive); the initials when there is no profile, no photo or the photo
// failed.
class DashboardHeader::AvatarView : public QWidget {
public:
    explicit AvatarView(QWidget *parent)
        : QWidget(parent), m_ring(new ProgressRing(Qt::white, 20, 2, this)), m_initials(Theme::plainLabel(QString(), this)),
          m_photo(new NetworkImageLabel(this))
    {
        setFixedSize(kAvatarSize, kAvatarSize);
        // Hovering and presses reach the menu button as if the avatar were not there.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Centres the 20 px ring by hand, as there is no layout here: (40 - 20) / 2 puts it at 10,
        // 10.
        m_ring->move((kAvatarSize - 20) / 2, (kAvatarSize - 20) / 2);
        m_initials->setGeometry(rect());
        m_initials->setAlignment(Qt::AlignCenter);
        Theme::setTextStyle(m_initials, 15, QFont::Bold);
        Theme::setTextColor(m_initials, Qt::white);
        m_photo->setGeometry(rect());
        m_photo->setFit(NetworkImageLabel::Fit::Cover);
        m_photo->setCornerRadius(kAvatarSize / 2.0);
        // Nothing of the label's own placeholder or fallback shows: the ring
        // and the initials stand in.
        QPixmap clear(1, 1);
        clear.fill(Qt::transparent);
        m_photo->setPlaceholder(clear);
        m_photo->setFallback(clear);
        // The photo arrives after present has returned, so each change of its state chooses again
        // between ring, photo and initials.
        connect(m_photo, &NetworkImageLabel::stateChanged, this, [this](NetworkImageLabel::State state) {
            if (state == NetworkImageLabel::State::Failed)
                qDebug().noquote() << QStringLiteral("Erro ao carregar imagem de perfil: ") + m_photo->errorText();
            arrange();
        });
        arrange();
    }

    void present(bool loading, const QString &initials, const QString &photoAddress)
    {
        m_loading = loading;
        m_initials->setText(initials);
        // While the profile loads, a photo does not count even if an address is given, so the ring
        // stands alone.
        m_photoWanted = !loading && !photoAddress.isEmpty();
        // Setting the address only when it differs keeps repeated redraws of the same profile from
        // starting the photo over. Without a wanted photo the label keeps its former address, and
        // m_photoWanted keeps that one hidden.
        if (m_photoWanted && m_photo->address() != photoAddress)
            m_photo->setAddress(photoAddress);
        arrange();
    }

    // isVisibleTo leaves out whether the header itself is on screen, so the answers also hold
    // before the window is shown.
    bool showsRing() const { return m_ring->isVisibleTo(this); }
    bool showsInitials() const { return m_initials->isVisibleTo(this); }
    // Also true while the bytes arrive and the ring is still in the photo's place.
    bool showsPhoto() const { return m_photoWanted && !showsInitials(); }
    QString initials() const { return m_initials->text(); }
    QString address() const { return m_photo->address(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::brandRed);
        p.drawEllipse(QRectF(rect()));
    }

private:
    // Derives the visibility of the three children from m_loading, m_photoWanted and the label's
    // state, so it has to run after a change of any of them. With a wanted photo, Loading gives
    // the ring, Loaded the photo, and Failed or Empty the initials; with m_loading set, only the
    // ring is left.
    void arrange()
    {
        const NetworkImageLabel::State state = m_photo->state();
        const bool photoFailed = state == NetworkImageLabel::State::Failed || state == NetworkImageLabel::State::Empty;
        const bool photoLoading = state == NetworkImageLabel::State::Loading;
        m_photo->setVisible(m_photoWanted && state == NetworkImageLabel::State::Loaded);
        m_ring->setVisible(m_loading || (m_photoWanted && photoLoading));
        m_initials->setVisible(!m_loading && (!m_photoWanted || photoFailed));
        m_ring->raise();
    }

    ProgressRing *m_ring;
    QLabel *m_initials;
    NetworkImageLabel *m_photo;
    bool m_loading = false;
    bool m_photoWanted = false;
};

// ----------------------------------------------------------- menu button

// The face of the profile menu: avatar, name (hidden in narrow windows) and
// a grey arrow pointing down.
class DashboardHeader::ProfileMenuButton : public HoverButton {
public:
    explicit ProfileMenuButton(QWidget *parent)
        : HoverButton(parent), m_avatar(new AvatarView(this)),
          m_name(Theme::label(QString(), 15, QFont::Bold, Theme::darkGrey)), m_arrow(new QLabel)
    {
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("Menu do Perfil"));
        setAccessibleName(QStringLiteral("Menu do Perfil"));
        auto *row = Layouts::row(this, {4, 4, 4, 4}, 0);
        row->addWidget(m_avatar);
        m_name->setContentsMargins(8, 0, 8, 0);
        m_name->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(m_name);
        IconFont::setGlyph(m_arrow, Glyphs::rounded::arrowDropDown, Theme::grey, 24);
        m_arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(m_arrow);
    }

    AvatarView *avatar() const { return m_avatar; }
    QLabel *nameLabel() const { return m_name; }

    // Taken from the row, so that the button's width follows the name's text and shrinks when the
    // name is hidden.
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // At rest nothing is painted and the header's background shows through; hovering adds a
        // faint black veil, and a press doubles its alpha from 12 to 24.
        if (!underMouse() && !isDown())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 24, 24);
        p.fillPath(path, QColor(0, 0, 0, isDown() ? 24 : 12));
    }

private:
    AvatarView *m_avatar;
    QLabel *m_name;
    QLabel *m_arrow;
};

// ----------------------------------------------------------------- header

DashboardHeader::DashboardHeader(UserProfileProvider *profiles, NavigateToSection navigateToSection, QWidget *parent)
    : QFrame(parent), m_navigate(std::move(navigateToSection)), m_provider(profiles),
      m_session(new SessionController(this)), m_profileRefresh(new ProfileRefreshController(profiles, this)),
      m_bellSlot(new QHBoxLayout), m_menuButton(new ProfileMenuButton(this))
{
    // The style rule below is tied to this name, so the white background is not handed down to the
    // child widgets.
    setObjectName(QStringLiteral("dashboardHeader"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#dashboardHeader { background-color: white; }"));
    Theme::addShadow(this, 5, QColor(0x9E, 0x9E, 0x9E, 50), QPointF(0, 2), 0);

    auto *row = Layouts::row(this, {24, 12, 24, 12}, 0);

    auto *logo = new QLabel;
    logo->setObjectName(QStringLiteral("headerLogo"));
    const qreal dpr = devicePixelRatioF();
    // Scaled to physical pixels and then marked with the ratio: at a ratio of 2 the image is up to
    // 80 pixels wide but still takes up 40 logical ones.
    QPixmap pixmap = Theme::logo().scaled(QSize(40, 40) * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    pixmap.setDevicePixelRatio(dpr);
    logo->setPixmap(pixmap);
    logo->setFixedSize(40, 40);
    logo->setAlignment(Qt::AlignCenter);
    row->addWidget(logo);
    row->addSpacing(12);
    row->addWidget(Theme::label(QStringLiteral("Varena"), 20, QFont::Bold, Theme::darkGrey));
    row->addStretch(1);

    m_bellSlot->setContentsMargins(0, 0, 8, 0);
    m_bellSlot->setSpacing(0);
    row->addLayout(m_bellSlot);
    row->addWidget(m_menuButton);
    connect(m_menuButton, &QAbstractButton::clicked, this, [this] { openProfileMenu(); });

    // The header also works without a provider; it then shows the state of having no profile. The
    // QPointer gives the same result if the provider is destroyed first.
    if (m_provider)
        connect(m_provider, &UserProfileProvider::changed, this, &DashboardHeader::redraw);
    auto *watcher = new WindowWatcher(this);
    connect(watcher, &WindowWatcher::windowChanged, this, &DashboardHeader::redraw);
    // A resize can only change whether the name fits, so the profile is not read again for it.
    connect(watcher, &WindowWatcher::windowResized, this,
            [this] { m_menuButton->nameLabel()->setVisible(!Responsive::isMobile(this)); });
    // The session's feedback (a token the store could not forget, which is
    // also in the debug log) is left unshown: the person leaves all the
    // same, and the login screen is what they asked for.
    connect(m_session, &SessionController::signedOut, this, &DashboardHeader::showLogin);
    connect(m_profileRefresh, &ProfileRefreshController::feedback, this,
            [this](const Feedback &feedback) { SnackBar::show(this, feedback); });
    // Gives the first look, since the provider may already hold a profile and would then have
    // nothing to announce.
    redraw();
}

void DashboardHeader::setNotificationBell(QWidget *bell)
{
    // Without this check, setting the same bell again would delete the one in use.
    if (m_bell == bell)
        return;
    // The old bell is deleted later rather than at once, so it may be replaced even from within
    // one of its own events. Passing null just removes it.
    if (m_bell) {
        m_bellSlot->removeWidget(m_bell);
        m_bell->deleteLater();
    }
    m_bell = bell;
    if (bell)
        m_bellSlot->addWidget(bell, 0, Qt::AlignVCenter);
    redraw();
}

// Brings the avatar, name and bell in line with the provider. It can be called at any time,
// because it starts from the provider's present state and not from what was shown before.
void DashboardHeader::redraw()
{
    const bool loading = m_provider && m_provider->isLoading();
    const std::optional<UserProfile> profile = m_provider ? m_provider->userProfile() : std::nullopt;

    QString photo;
    if (profile && profile->fotoPerfilUrl && !profile->fotoPerfilUrl->isEmpty())
        photo = Avatar::photoAddress(*profile->fotoPerfilUrl);
    m_menuButton->avatar()->present(loading, Avatar::initials(profile ? std::optional(profile->nome) : std::nullopt),
                                 photo);

    QLabel *name = m_menuButton->nameLabel();
    // Loading takes precedence over a profile that is still held, so the name gives way to the
    // loading text during a reload.
    name->setText(loading ? QStringLiteral("Carregando...") : profile ? profile->nome : QStringLiteral("Usuário"));
    name->setVisible(!Responsive::isMobile(this));

    // The bell goes by the profile alone: it stays visible during a reload as long as the provider
    // still holds one.
    if (m_bell)
        m_bell->setVisible(profile.has_value());
    // The 8 px gap belongs to the bell and goes away with it; otherwise the avatar would stand off
    // from an empty slot.
    m_bellSlot->setContentsMargins(0, 0, m_bell && profile ? 8 : 0, 0);
}

QString DashboardHeader::displayedName() const
{
    QLabel *name = m_menuButton->nameLabel();
    return name->isVisibleTo(this) ? name->text() : QString();
}

QString DashboardHeader::displayedInitials() const
{
    AvatarView *avatar = m_menuButton->avatar();
    return avatar->showsInitials() ? avatar->initials() : QString();
}

QString DashboardHeader::photoAddress() const
{
    AvatarView *avatar = m_menuButton->avatar();
    return avatar->showsPhoto() || avatar->showsRing() ? avatar->address() : QString();
}

QAbstractButton *DashboardHeader::profileMenuButton() const { return m_menuButton; }

bool DashboardHeader::showsProgress() const { return m_menuButton->avatar()->showsRing(); }

// Builds a new menu on each call, so that its entries match the profile and role of the moment.
// The returned menu deletes itself when it closes, so a caller should not hold on to the pointer.
QMenu *DashboardHeader::openProfileMenu()
{
    if (m_menu)
        m_menu->close();
    const std::optional<UserProfile> profile = m_provider ? m_provider->userProfile() : std::nullopt;

    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("profileMenu"));
    MenuIconStyle::apply(menu, 22);
    // Once the closed menu is deleted, the QPointer in m_menu turns null by itself.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setStyleSheet(QStringLiteral(
        "QMenu#profileMenu { background-color: white; border: 1px solid #E6E6E6; border-radius: 3px;"
        " padding: 4px 0px; color: #333333; }"
        "QMenu#profileMenu::item { min-height: 48px; padding: 0px 32px 0px 12px; background-color: transparent; }"
        "QMenu#profileMenu::item:selected { background-color: #F5F5F5; }"
        "QMenu#profileMenu::item:disabled { color: rgba(0,0,0,97); }"
        "QMenu#profileMenu::icon { padding-left: 16px; }"
        "QMenu#profileMenu::separator { height: 1px; background-color: #E0E0E0; margin: 7px 0px 8px 0px; }"));

    // The value is captured by copy, because the action fires long after this call has ended. The
    // action is returned so that an entry can be disabled.
    const auto add = [this, menu](const IconFont::Glyph &glyph, const QString &text, const QString &value) {
        QAction *action = menu->addAction(hoverableIcon(glyph), text);
        action->setData(value);
        connect(action, &QAction::triggered, this, [this, value] { onMenuSelected(value); });
        return action;
    };
    // Without a profile there is no id to open the page with, so the entry is shown but disabled.
    // The admin entry, in contrast, is left out altogether for other roles.
    add(Glyphs::person, QStringLiteral("Meu Perfil"), profileEntry)->setEnabled(profile.has_value());
    add(Glyphs::settings, QStringLiteral("Configurações"), settingsEntry);
    if (profile && isAdminRole(profile->cargo))
        add(Glyphs::adminPanelSettings, QStringLiteral("Admin"), adminEntry);
    menu->addSeparator();
    add(Glyphs::logout, QStringLiteral("Sair"), logoutEntry);

    m_menu = menu;
    // Measured after the entries and style are in place. The menu's right edge meets the button's:
    // with a button 200 wide and a menu 180 wide, it starts 20 px in from the button's left edge.
    const QSize size = menu->sizeHint();
    menu->popup(m_menuButton->mapToGlobal(QPoint(m_menuButton->width() - size.width(), kMenuOffset)));
    return menu;
}

void DashboardHeader::onMenuSelected(const QString &value)
{
    // The profile is read when the entry is chosen.
    const std::optional<UserProfile> profile = m_provider ? m_provider->userProfile() : std::nullopt;
    if (value == profileEntry) {
        // The entry was enabled by the profile at the time of opening; that profile may be gone by
        // now, and this method can also be called without the menu.
        if (!profile) {
            SnackBar::show(this, QStringLiteral("ID do usuário não encontrado. Tente fazer login novamente."));
            return;
        }
        openMyProfile(profile->id);
    } else if (value == settingsEntry) {
        if (Navigator *navigator = Navigator::of(this))
            navigator->pushNamed(Routes::settings);
    } else if (value == adminEntry) {
        // Calling an empty std::function would throw, so a header made without a callback ignores
        // the entry.
        if (m_navigate)
            m_navigate(adminSection, std::nullopt);
    } else if (value == logoutEntry) {
        // Nothing navigates here: the login screen follows when the session emits signedOut.
        m_session->signOut();
    }
}

// A coroutine that runs on after the caller has returned: it waits for the profile page to close
// and then refreshes the profile. The id is passed by value so that it outlives the call.
QCoro::Task<> DashboardHeader::openMyProfile(int userId)
{
    // The header may be destroyed while the page is open, so after the wait this pointer is tested
    // before any member is touched.
    QPointer<DashboardHeader> self(this);
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        co_return;
    co_await navigator->pushNamedForResult(Routes::myProfile, userId);
    // The page may have changed the name or the photo.
    if (Navigator::isMounted(self))
        m_profileRefresh->refresh(userId);
}

void DashboardHeader::showLogin()
{
    // The signal can arrive when the header is no longer mounted, and then there is no screen of
    // its own to replace.
    if (!Navigator::isMounted(this))
        return;
    if (Navigator *navigator = Navigator::of(this))
        navigator->replaceNamed(Routes::login);
}
