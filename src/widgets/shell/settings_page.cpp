/*
 * Builds the settings page as a scrolling column of titled cards, whose entries are whole rows
 * acting as buttons. The helpers at the top make the parts, and the constructor puts them together
 * and connects each entry to its action. The entry for user management depends on the profile:
 * followProfile() runs once at the end of construction and again at each change the provider
 * announces. The provider may be null, and the page then works without that entry.
 */
#include "widgets/shell/settings_page.h"
#include "widgets/common/hover_button.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "providers/user_profile_provider.h"
#include "widgets/common/app_bar.h"
#include "widgets/common/navigator.h"
#include "widgets/common/route_names.h"
#include "widgets/common/snack_bar.h"
#include "widgets/shell/toggle_switch.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// One entry of a card: a glyph, the title and its subtitle, and an optional
// control at the end. The whole row is one button.
class ListEntry : public HoverButton {
public:
    // Lays labels and the optional control out inside the button. The button's own text is set as
    // well but not drawn, since paintEvent() draws only the highlight; otherwise the title would
    // appear twice.
    ListEntry(const QString &objectName, const IconFont::Glyph &glyph, const QString &title, const QString &subtitle,
              QWidget *trailing = nullptr)
    {
        setObjectName(objectName);
        setText(title);
        setAccessibleName(title);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto *row = Layouts::row(this, {16, 8, 16, 8}, 16);
        auto *icon = new QLabel;
        icon->setPixmap(IconFont::pixmap(glyph, Theme::grey700, 24));
        row->addWidget(icon, 0, Qt::AlignVCenter);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        auto *titleLabel = Theme::label(title, 16, QFont::Normal, Theme::textPrimary);
        titleLabel->setObjectName(QStringLiteral("entryTitle"));
        texts->addWidget(titleLabel);
        // Without a subtitle no empty label is added, and the row may be lower: 56 instead of 72.
        if (!subtitle.isEmpty()) {
            auto *subtitleLabel = Theme::label(subtitle, 14, QFont::Normal, Theme::textSecondary);
            subtitleLabel->setObjectName(QStringLiteral("entrySubtitle"));
            texts->addWidget(subtitleLabel);
        }
        // The texts take all the spare width, which pushes the control to the far end.
        row->addLayout(texts, 1);
        if (trailing)
            row->addWidget(trailing, 0, Qt::AlignVCenter);
        // Lets the mouse through to the row, so that a press on the title or the glyph counts as
        // one on the button. The trailing control is no label and keeps its own clicks.
        for (QLabel *label : findChildren<QLabel *>())
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        setMinimumHeight(subtitle.isEmpty() ? 56 : 72);
    }

    // The content lies in a layout, so the height must come from there and not from the button's
    // text. As the vertical policy is fixed, the row gets this height, or the minimum set above if
    // that is larger.
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    // Draws nothing at rest, so the card shows through. Under the mouse it lays a faint black over
    // the row, with an alpha of 10 out of 255, and a stronger one of 24 while pressed. The labels
    // are children and are painted on top of it.
    void paintEvent(QPaintEvent *) override
    {
        if (!underMouse() && !isDown())
            return;
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 0, 0, isDown() ? 24 : 10));
    }
};

QLabel *sectionTitle(const QString &text)
{
    auto *label = Theme::label(text, 22, QFont::Bold, Theme::darkGrey);
    label->setObjectName(QStringLiteral("sectionTitle"));
    label->setContentsMargins(0, 0, 0, 8);
    return label;
}

// Comes back without a parent: the caller adds entries through its layout and then puts it into
// the column. The style names the frame's object, so the background and the round corners do not
// spread to the entries inside.
QFrame *card()
{
    auto *frame = new QFrame;
    frame->setObjectName(QStringLiteral("settingsCard"));
    frame->setAttribute(Qt::WA_StyledBackground);
    frame->setStyleSheet(QStringLiteral("#settingsCard { background: %1; border-radius: 12px; }")
                             .arg(Theme::cardBackground.name()));
    Theme::addShadow(frame, 9, QColor(0, 0, 0, 30), QPointF(0, 2), 12);
    Layouts::column(frame, {0, 4, 0, 4}, 0);
    return frame;
}

// Gives a new line at each call, because a widget can lie in one layout only.
QWidget *settingsDivider()
{
    auto *line = new QFrame;
    line->setObjectName(QStringLiteral("entryDivider"));
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(Theme::grey300.name()));
    return line;
}

// A switch entry: the row and the switch both toggle it. The row stands
// for its switch: one Tab stop, the switch, which the keyboard toggles.
ListEntry *switchEntry(const QString &objectName, const IconFont::Glyph &glyph, const QString &title,
                       const QString &subtitle, ToggleSwitch *toggle)
{
    // Putting the switch into the row's layout also makes it a child of the row.
    auto *entry = new ListEntry(objectName, glyph, title, subtitle, toggle);
    // A click on the switch itself is taken by the switch and does not reach the row, so it
    // toggles once and not twice.
    QObject::connect(entry, &QAbstractButton::clicked, toggle, &QAbstractButton::toggle);
    entry->setFocusProxy(toggle);
    return entry;
}

} // namespace

SettingsPage::SettingsPage(UserProfileProvider *profiles, QWidget *parent)
    : QWidget(parent), m_profiles(profiles), m_darkMode(new ToggleSwitch(Theme::brandRed)),
      m_notifications(new ToggleSwitch(Theme::brandRed))
{
    setObjectName(QStringLiteral("settingsPage"));
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = Layouts::column(this, {0, 0, 0, 0}, 0);

    AppBar::Look look = AppBar::brand();
    look.background = Theme::darkGrey;
    auto *bar = new AppBar(QStringLiteral("settingsBar"), QStringLiteral("Configurações"), look);
    bar->addBackButton(this);
    layout->addWidget(bar);

    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    // The content follows the viewport's width, so there is nothing to scroll sideways.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Theme::makeTransparent(scroll);
    auto *outer = new QWidget;
    auto *centring = new QHBoxLayout(outer);
    centring->setContentsMargins(16, 16, 16, 16);
    auto *list = new QWidget;
    // In a viewport of 1000 the margins leave 968; the list takes 600 of it and the rest is shared
    // between both sides.
    list->setMaximumWidth(600);
    centring->addWidget(list);
    auto *column = Layouts::column(list, {0, 0, 0, 0}, 0);
    scroll->setWidget(outer);
    layout->addWidget(scroll, 1);

    m_darkMode->setObjectName(QStringLiteral("darkModeSwitch"));
    m_darkMode->setChecked(false);
    column->addWidget(sectionTitle(QStringLiteral("Aparência")));
    QFrame *appearance = card();
    appearance->layout()->addWidget(switchEntry(QStringLiteral("darkModeEntry"), Glyphs::darkMode,
                                                QStringLiteral("Modo Escuro"),
                                                QStringLiteral("Ative para usar o tema escuro"), m_darkMode));
    column->addWidget(appearance);
    column->addSpacing(24);

    m_notifications->setObjectName(QStringLiteral("notificationsSwitch"));
    m_notifications->setChecked(true);
    column->addWidget(sectionTitle(QStringLiteral("Notificações")));
    QFrame *notifications = card();
    notifications->layout()->addWidget(switchEntry(QStringLiteral("notificationsEntry"), Glyphs::notifications,
                                                   QStringLiteral("Notificações Push"),
                                                   QStringLiteral("Receber atualizações e alertas"),
                                                   m_notifications));
    column->addWidget(notifications);
    column->addSpacing(24);

    column->addWidget(sectionTitle(QStringLiteral("Geral")));
    QFrame *general = card();
    m_language = new ListEntry(QStringLiteral("languageEntry"), Glyphs::language, QStringLiteral("Idioma"),
                               QStringLiteral("Português (Brasil)"));
    connect(m_language, &QAbstractButton::clicked, this,
            [this] { SnackBar::show(this, QStringLiteral("Tela de idioma ainda não implementada.")); });
    general->layout()->addWidget(m_language);
    general->layout()->addWidget(settingsDivider());
    m_about = new ListEntry(QStringLiteral("aboutEntry"), Glyphs::info, QStringLiteral("Sobre"), QString());
    connect(m_about, &QAbstractButton::clicked, this, &SettingsPage::showAbout);
    general->layout()->addWidget(m_about);
    // Kept as a member so that it can be hidden together with the entry below it; otherwise the
    // card would end in a loose line.
    m_userManagementDivider = settingsDivider();
    general->layout()->addWidget(m_userManagementDivider);
    m_userManagement = new ListEntry(QStringLiteral("userManagementEntry"), Glyphs::manageAccounts,
                                     QStringLiteral("Gerenciamento de Usuários"),
                                     QStringLiteral("Alterar cargos e permissões"));
    connect(m_userManagement, &QAbstractButton::clicked, this, [this] {
        // Looked up at the click and not at construction, when the page may not lie in a navigator
        // yet. Without one the click does nothing.
        if (Navigator *navigator = Navigator::of(this))
            navigator->pushNamed(Routes::userManagement);
    });
    general->layout()->addWidget(m_userManagement);
    column->addWidget(general);
    // Keeps the cards at the top when the window is taller than they are.
    column->addStretch(1);

    // The signal tells only of later changes, so the profile already present needs the direct call
    // below. With no provider that call hides the entry.
    if (m_profiles)
        connect(m_profiles, &UserProfileProvider::changed, this, &SettingsPage::followProfile);
    followProfile();
}

void SettingsPage::followProfile()
{
    // The order of the tests matters: the provider and then the profile are checked before the
    // role is read. No provider or no profile counts as not being an administrator, so the entry
    // appears only once such a profile is there.
    const bool admin = m_profiles && m_profiles->userProfile() && m_profiles->userProfile()->cargo == UserRole::admin;
    m_userManagementDivider->setVisible(admin);
    m_userManagement->setVisible(admin);
}

void SettingsPage::showAbout()
{
    // The toolkit's about box with nothing but the application's own name.
    const QString name = QApplication::applicationDisplayName();
    // Created on the heap because open() returns at once and the box outlives this method; it
    // deletes itself when closed.
    auto *box = new QMessageBox(this);
    box->setObjectName(QStringLiteral("aboutBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(QStringLiteral("Sobre ") + name);
    box->setText(name);
    const QIcon icon = QApplication::windowIcon();
    // An application without a window icon gets the standard information sign. Otherwise its icon
    // is asked for at 64 x 64, and a smaller one is not enlarged.
    if (icon.isNull())
        box->setIcon(QMessageBox::Information);
    else
        box->setIconPixmap(icon.pixmap(64, 64));
    box->setStandardButtons(QMessageBox::Ok);
    // Blocks input to the page's window without running an event loop of its own, as exec() would.
    box->open();
}
