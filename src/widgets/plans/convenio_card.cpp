/*
 * Builds a plan's card once, from its own copy of the plan, and paints the background by hand. The
 * constructor lays out the header, footnote, divider and contact rows from top to bottom, while
 * the status badge lies outside the layouts and is placed from resizeEvent. Only the menu button
 * comes and goes afterwards: a change reported by the profile provider runs drawPermission, which
 * adds or deletes it. Opening leaves the card as a signal, editing and deleting go through the
 * callbacks handed in, and the phone buttons act directly on the clipboard and the platform's
 * address opener.
 */
#include "widgets/plans/convenio_card.h"

#include "platform/clipboard.h"
#include "platform/glyphs.h"
#include "platform/url_opener.h"
#include "providers/user_profile_provider.h"
#include "widgets/behaviour/focus_mark.h"
#include "widgets/behaviour/tap_target.h"
#include "widgets/common/edit_delete_menu.h"
#include "widgets/common/glyph_label.h"
#include "widgets/common/network_image_label.h"
#include "widgets/common/snack_bar.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kShadow = 3;   // room around the card for its shadow
constexpr qreal kRadius = 16;
const QColor kIconGrey(0xFF757575);

QToolButton *actionButton(const IconFont::Glyph &glyph, const QString &tooltip, const QString &name)
{
    auto *button = IconFont::glyphButton(glyph, kIconGrey, 20, tooltip, name);
    button->setStyleSheet(QStringLiteral("QToolButton { padding: 0; border: none; }"));
    return button;
}

} // namespace

ConvenioCard::ConvenioCard(Convenio convenio, UserProfileProvider *profiles, std::function<void()> onEdit,
                           std::function<void()> onDelete, QWidget *parent)
    : QWidget(parent), m_convenio(std::move(convenio)), m_profiles(profiles), m_onEdit(std::move(onEdit)),
      m_onDelete(std::move(onDelete))
{
    setObjectName(QStringLiteral("ConvenioCard"));
    // The widget is wider than the visible card: 340 + 2 * 3 = 346 px. The extra 3 px on each side
    // are the rim paintEvent needs for the shadow, and the column's margins add them to the 16 px
    // of inner space.
    setFixedWidth(cardWidth + 2 * kShadow);
    // A click outside the menu and the buttons, Enter or space opens the plan.
    TapTarget::attach(this, [this] { Q_EMIT opened(); });
    // Radius and margins match the card drawn in paintEvent; change them together, or the mark no
    // longer follows the card's edge.
    FocusMark::setShape(this, kRadius, QMargins(kShadow, kShadow, kShadow, kShadow));
    // paintEvent fills neither the rim nor the space outside the round corners, so whatever lies
    // behind has to show through there.
    setAttribute(Qt::WA_TranslucentBackground);
    auto *column = Layouts::column(this, {kShadow + 16, kShadow + 16, kShadow + 16, kShadow + 16}, 0);

    // Header: avatar, name, menu.
    m_header = new QWidget;
    // The row keeps room for the menu button, which drawPermission appends to it later, so
    // m_header must exist before that call.
    auto *header = Layouts::row(m_header, {0, 0, 0, 0}, 16);
    auto *avatar = new QFrame;
    avatar->setObjectName(QStringLiteral("avatar"));
    avatar->setFixedSize(56, 56);
    // Only this copy is thinned to 10 %; the initial below uses the full colour. HexArgb writes
    // the alpha into the style sheet, which the default name() would drop.
    QColor tint = m_convenio.avatarColor;
    tint.setAlphaF(0.1);
    avatar->setStyleSheet(QStringLiteral("#avatar { background: %1; border-radius: 28px; }")
                              .arg(tint.name(QColor::HexArgb)));
    auto *avatarLayout = new QVBoxLayout(avatar);
    avatarLayout->setContentsMargins(0, 0, 0, 0);
    // One of m_logo and m_initial is set and the other stays null, depending on whether the plan
    // has a logo address.
    if (!m_convenio.avatarUrl.isEmpty()) {
        m_logo = new NetworkImageLabel;
        m_logo->setObjectName(QStringLiteral("logo"));
        m_logo->setFixedSize(56, 56);
        m_logo->setCornerRadius(28);
        m_logo->setFit(NetworkImageLabel::Fit::Cover);
        // An address without a scheme is the backend's: resolved against its base.
        m_logo->setAddress(m_convenio.avatarUrl);
        // A logo that cannot be loaded leaves the coloured circle, nothing more.
        connect(m_logo, &NetworkImageLabel::stateChanged, m_logo, [logo = m_logo](NetworkImageLabel::State state) {
            logo->setVisible(state != NetworkImageLabel::State::Failed);
        });
        avatarLayout->addWidget(m_logo);
    } else {
        m_initial = Theme::plainLabel(m_convenio.initial());
        m_initial->setObjectName(QStringLiteral("initial"));
        m_initial->setAlignment(Qt::AlignCenter);
        QFont font = m_initial->font();
        font.setPixelSize(24);
        font.setBold(true);
        m_initial->setFont(font);
        m_initial->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                                     .arg(m_convenio.avatarColor.name(QColor::HexArgb)));
        avatarLayout->addWidget(m_initial);
    }
    header->addWidget(avatar, 0, Qt::AlignVCenter);
    auto *name = Theme::plainLabel(m_convenio.name);
    name->setObjectName(QStringLiteral("name"));
    name->setWordWrap(true);
    QFont nameFont = name->font();
    nameFont.setPixelSize(18);
    nameFont.setWeight(QFont::DemiBold);
    name->setFont(nameFont);
    name->setStyleSheet(QStringLiteral("color: #333333;"));
    header->addWidget(name, 1);
    column->addWidget(m_header);

    if (m_convenio.footnote && !m_convenio.footnote->isEmpty()) {
        column->addSpacing(8);
        auto *row = new QHBoxLayout;
        row->setSpacing(4);
        auto *icon = IconFont::glyphLabel(Glyphs::info, kIconGrey, 14);
        row->addWidget(icon, 0, Qt::AlignTop);
        auto *footnote = Theme::plainLabel(*m_convenio.footnote);
        footnote->setObjectName(QStringLiteral("footnote"));
        footnote->setWordWrap(true);
        QFont small = footnote->font();
        small.setPixelSize(12);
        footnote->setFont(small);
        footnote->setStyleSheet(QStringLiteral("color: #757575;"));
        row->addWidget(footnote, 1);
        column->addLayout(row);
    }
    // Takes up spare height, so in a card made taller than its content the divider and the contact
    // rows stay at the bottom.
    column->addStretch(1);
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    column->addSpacing(11);
    column->addWidget(divider);
    column->addSpacing(12);

    // buildInfoRow gives null for an empty text; such an entry then adds neither a row nor the 8
    // px gap after it.
    const auto addRows = [&](const QStringList &texts, const IconFont::Glyph &glyph, bool phones) {
        for (const QString &text : texts) {
            if (QWidget *row = buildInfoRow(glyph, text, phones)) {
                column->addWidget(row);
                column->addSpacing(8);
            }
        }
    };
    addRows(m_convenio.phones, Glyphs::phone, true);
    addRows(m_convenio.emails, Glyphs::email, false);
    addRows(m_convenio.websites, Glyphs::language, false);

    const QString status = m_convenio.status.value_or(QString());
    if (!status.isEmpty()) {
        // Parented to the card without entering the column, so the badge can overlap the header
        // and takes no room from it. An absent or empty status leaves m_badge null.
        m_badge = Theme::plainLabel(status.toUpper(), this);
        m_badge->setObjectName(QStringLiteral("statusBadge"));
        const auto [background, text] = badgeColors(status);
        QFont bold = m_badge->font();
        bold.setPixelSize(10);
        bold.setBold(true);
        m_badge->setFont(bold);
        m_badge->setStyleSheet(QStringLiteral("#statusBadge { background: %1; color: %2; padding: 4px 10px; "
                                              "border-top-right-radius: 16px; border-bottom-left-radius: 12px; }")
                                   .arg(background.name(), text.name()));
        // With no layout to size it, the badge must take its own size here, after the font and
        // padding are set, since placeBadge reckons its position from its width.
        m_badge->adjustSize();
        m_badge->raise();
    }

    if (m_profiles)
        connect(m_profiles, &UserProfileProvider::changed, this, &ConvenioCard::drawPermission);
    // The signal covers later changes only, so the first state is drawn by hand. This comes last
    // because drawPermission needs m_header and aligns the menu according to whether m_badge
    // exists.
    drawPermission();
}

// Matches the whole word after lowering its case, so "Ativo" and "ATIVO" both get the green pair.
// A status outside the three known ones gets the grey pair.
std::pair<QColor, QColor> ConvenioCard::badgeColors(const QString &status)
{
    const QString lower = status.toLower();
    if (lower == QLatin1String("ativo"))
        return {QColor(0xFFC8E6C9), QColor(0xFF2E7D32)};
    if (lower == QLatin1String("suspenso"))
        return {QColor(0xFFFFCDD2), QColor(0xFFC62828)};
    if (lower == QLatin1String("restrito"))
        return {QColor(0xFFFFE0B2), QColor(0xFFEF6C00)};
    return {QColor(0xFFEEEEEE), QColor(0xFF424242)};
}

// Returns a row without a parent, which the caller's layout adopts, or null for an empty text.
// Phone rows also get the copy and call buttons.
QWidget *ConvenioCard::buildInfoRow(const IconFont::Glyph &glyph, const QString &text, bool isPhone)
{
    if (text.isEmpty())
        return nullptr;
    auto *row = new QWidget;
    row->setObjectName(isPhone ? QStringLiteral("phoneRow") : QStringLiteral("infoRow"));
    auto *line = Layouts::row(row, {0, 0, 0, 0}, 12);
    auto *icon = IconFont::glyphLabel(glyph, kIconGrey, 18);
    line->addWidget(icon);
    auto *label = Theme::plainLabel();
    label->setObjectName(QStringLiteral("infoText"));
    QFont font = label->font();
    font.setPixelSize(14);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: #616161;"));
    // A minimum of 1 px and an ignored size hint keep a long address from demanding width and
    // pushing the row past the card's fixed width.
    label->setMinimumWidth(1);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Cut with an ellipsis to the width the row leaves it.
    const int room = cardWidth - 32 - 18 - 12 - (isPhone ? 8 + 2 * 24 + 4 : 0);
    label->setText(QFontMetrics(font).elidedText(text, Qt::ElideRight, room));
    label->setToolTip(Theme::plainToolTip(text));
    line->addWidget(label, 1);
    if (isPhone) {
        line->addSpacing(8 - line->spacing());
        auto *copy = actionButton(Glyphs::contentCopy, QStringLiteral("Copiar Telefone"), QStringLiteral("copyPhone"));
        auto *call = actionButton(Glyphs::call, QStringLiteral("Ligar"), QStringLiteral("callPhone"));
        // Both buttons hold their own copy of the full number, not the shortened text of the
        // label, and the copy outlives the reference passed in.
        connect(copy, &QToolButton::clicked, this, [this, text] { copyPhone(text); });
        connect(call, &QToolButton::clicked, this, [this, text] { callPhone(text); });
        line->addWidget(copy);
        line->addWidget(call);
        line->setSpacing(12);
    }
    return row;
}

void ConvenioCard::copyPhone(const QString &number)
{
    if (number.isEmpty())
        return;
    Clipboard::copyText(number);
    SnackBar::show(this, QStringLiteral("Telefone copiado para a área de transferência!"), SnackBar::Kind::Default,
                   2000);
}

void ConvenioCard::callPhone(const QString &number)
{
    QUrl address;
    address.setScheme(QStringLiteral("tel"));
    address.setPath(number);
    if (Platform::urlOpener().open(address))
        SnackBar::show(this, QStringLiteral("Não foi possível ligar para ") + number);
}

// Brings the menu in line with the user's permission. It can be called any number of times: it
// returns early when the button's presence already matches. Without a provider the answer is no,
// so there is no menu.
void ConvenioCard::drawPermission()
{
    const bool may = m_profiles && m_profiles->canPostNotice();
    if (may == (m_menu != nullptr))
        return;
    if (!may) {
        delete m_menu;
        // The pointer doubles as the record of whether a menu exists, so it must be cleared for
        // the next comparison to hold.
        m_menu = nullptr;
        return;
    }
    m_menu = new QToolButton;
    m_menu->setObjectName(QStringLiteral("cardMenu"));
    m_menu->setToolTip(QStringLiteral("Mais opções"));
    m_menu->setIcon(IconFont::icon(Glyphs::moreVert, kIconGrey, 22));
    m_menu->setAutoRaise(true);
    m_menu->setCursor(Qt::PointingHandCursor);
    // The callbacks are tested at the moment of choice because calling an empty std::function
    // throws.
    connect(m_menu, &QToolButton::clicked, this, [this] {
        EditDeleteMenu::open(
            m_menu, [this] { if (m_onEdit) m_onEdit(); }, [this] { if (m_onDelete) m_onDelete(); },
            EditDeleteMenu::Look::IconsRedDelete);
    });
    // Below the status badge, which lies over the card's top right corner.
    static_cast<QHBoxLayout *>(m_header->layout())->addWidget(m_menu, 0, m_badge ? Qt::AlignBottom : Qt::AlignVCenter);
}

// Sets the badge's right edge flush with the painted card's, at 340 + 3 = 343. A badge 60 px wide
// therefore starts at x = 283, and its top is at 3 + 10 = 13.
void ConvenioCard::placeBadge()
{
    if (m_badge)
        m_badge->move(cardWidth + kShadow - m_badge->width(), kShadow + 10);
}

// Qt delivers a resize event before a widget is first shown, so the badge is in place from the
// start.
void ConvenioCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeBadge();
}

void ConvenioCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The visible card is the widget less the rim on all four sides.
    const QRectF card = QRectF(rect()).adjusted(kShadow, kShadow, -kShadow, -kShadow);
    // A soft shadow a little below the card, as a raised card has.
    for (int i = kShadow; i >= 1; --i) {
        // The pen stays off after the loop too, so the white card is drawn without an outline.
        painter.setPen(Qt::NoPen);
        // The three faint layers overlap: one covers the outermost ring, two the next and three
        // the ring at the card's edge, so the shadow darkens inwards.
        painter.setBrush(QColor(0, 0, 0, 10));
        painter.drawRoundedRect(card.adjusted(-i, -i + 1, i, i + 1), kRadius + i, kRadius + i);
    }
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(card, kRadius, kRadius);
}

