/*
 * Draws the first few alerts of AvisosProvider and lets a press on a linked one open its notice. A
 * change in the provider runs rebuild(), which fills the list again from scratch; a change in the
 * profile provider only shows or hides the add button. Opening a notice goes through
 * LinkedNoticeOpener: a waiting dialog is opened first, and the opener's signal then closes it and
 * shows either the notice or a snack bar. Both providers are held as QPointer, so they read as
 * null once destroyed and are tested before use.
 */
#include "widgets/home/avisos_card.h"

#include "controllers/home/linked_notice_opener.h"
#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "providers/avisos_provider.h"
#include "providers/user_profile_provider.h"
#include "widgets/behaviour/tap_target.h"
#include "widgets/common/clear_layout.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/glyph_label.h"
#include "widgets/common/load_state_view.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/waiting_dialog.h"
#include "widgets/home/add_aviso_dialog.h"
#include "widgets/notices/notice_detail_dialog.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using IconFont::Glyph;
using IconFont::Style;

// Upper limit of rows drawn; alerts beyond it are not shown in this card.
constexpr int kShown = 3;


} // namespace

AvisosCard::AvisosCard(AvisosProvider *avisos, UserProfileProvider *profiles, QWidget *parent)
    : BaseCard(parent), m_avisos(avisos), m_profiles(profiles), m_opener(new LinkedNoticeOpener(this)),
      m_add(new QToolButton), m_body(new LoadStateView(new SectionState(Theme::brandRed, QMargins(8, 16, 8, 16)))),
      m_list(new QWidget), m_listLayout(new QVBoxLayout(m_list))
{
    QVBoxLayout *column = this->column();
    column->setSpacing(16);

    auto *header = m_header = new QHBoxLayout;
    auto *title = Theme::label(QStringLiteral("Avisos Importantes"), 18, QFont::DemiBold, Theme::darkGrey);
    title->setObjectName(QStringLiteral("avisosTitle"));
    header->addWidget(title, 1);
    m_add->setObjectName(QStringLiteral("addAvisoButton"));
    m_add->setToolTip(QStringLiteral("Adicionar Aviso"));
    m_add->setAccessibleName(QStringLiteral("Adicionar Aviso"));
    m_add->setAutoRaise(true);
    m_add->setCursor(Qt::PointingHandCursor);
    m_add->setIcon(IconFont::icon(Glyphs::addCircle, Theme::brandRed, 26));
    m_add->setIconSize({26, 26});
    connect(m_add, &QToolButton::clicked, this, &AvisosCard::addAviso);
    header->addWidget(m_add);
    column->addLayout(header);

    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(12);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("avisosList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Theme::makeTransparent(scroll);
    scroll->setWidget(m_list);
    m_body->addContent(scroll);
    column->addWidget(m_body, 1);

    // Either provider may be null. Without alerts the card stays on its loading state, and without
    // profiles the add button stays hidden.
    if (m_avisos)
        connect(m_avisos, &AvisosProvider::changed, this, &AvisosCard::rebuild);
    if (m_profiles)
        connect(m_profiles, &UserProfileProvider::changed, this, &AvisosCard::updateAddButton);
    // The waiting dialog is closed before the notice opens, so the two are not stacked. The
    // pointer is tested because the dialog may be gone by the time the answer arrives.
    connect(m_opener, &LinkedNoticeOpener::opened, this, [this](const Notice &notice) {
        if (m_waiting)
            m_waiting->accept();
        DialogRunner::open(new NoticeDetailDialog(notice, this), this, [](int) {}, true);
    });
    // The other outcome: the waiting dialog is rejected and the reason appears as a snack bar on
    // the card.
    connect(m_opener, &LinkedNoticeOpener::feedback, this, [this](const Feedback &feedback) {
        if (m_waiting)
            m_waiting->reject();
        SnackBar::show(this, feedback);
    });
    // The signals above report later changes only, so the present state is drawn once here.
    updateAddButton();
    rebuild();
}

// Adds up what a layout pass at `width` would use: the frame, the margins, the header, one spacing
// and the body. With no frame, margins of 16 and a width of 400, the inner width is 368; a header
// of 30 and a body of 120 then give 16 + 30 + 16 + 120 + 16 = 198.
int AvisosCard::heightForWidth(int width) const
{
    const QVBoxLayout *outer = column();
    const QMargins frame = contentsMargins();
    const QMargins margins = outer->contentsMargins();
    const int inner = width - frame.left() - frame.right() - margins.left() - margins.right();
    const int header = m_header->hasHeightForWidth() ? m_header->heightForWidth(inner) : m_header->sizeHint().height();
    int body = 0;
    // The body is measured by what it shows now. For the alerts the list's own layout is asked,
    // because a QScrollArea does not pass on the height its content needs at a given width.
    if (SectionState *state = m_body->state(); !m_body->showsContent())
        body = state->hasHeightForWidth() ? state->heightForWidth(inner) : state->sizeHint().height();
    else
        body = m_listLayout->totalHeightForWidth(inner);
    return frame.top() + margins.top() + header + outer->spacing() + body + margins.bottom() + frame.bottom();
}

SectionState *AvisosCard::state() const { return m_body->state(); }

// Without a profile provider nobody is known to have the right to post, so the button is hidden.
void AvisosCard::updateAddButton() { m_add->setVisible(m_profiles && m_profiles->canPostNotice()); }

void AvisosCard::rebuild()
{
    fill();
    // The list lives inside a scroll area: its new height reaches the grid
    // only through the card.
    updateGeometry();
}

void AvisosCard::fill()
{
    // The row pointers are dropped together with the rows in the layout, so items() does not list
    // rows of an earlier fill. This comes before the early returns below, which leave the list
    // empty.
    m_items.clear();
    clearLayout(m_listLayout);

    // The order of the tests matters: loading wins over an error, and an error wins over the text
    // for an empty list. A missing provider counts as loading.
    if (!m_avisos || m_avisos->isLoading()) {
        m_body->showLoading();
        return;
    }
    if (const auto &error = m_avisos->errorText()) {
        m_body->showMessage(*error, Theme::failure);
        return;
    }
    const QList<Aviso> &avisos = m_avisos->avisos();
    if (avisos.isEmpty()) {
        m_body->showMessage(QStringLiteral("Nenhum aviso no momento."));
        return;
    }
    // Takes the smaller of the limit and the list's size: five alerts give three rows, two give
    // two.
    for (int i = 0; i < qMin(kShown, int(avisos.size())); ++i) {
        const Aviso &aviso = avisos[i];
        QWidget *item = buildNoticeItem(aviso.title, aviso.subtitle, aviso.isWarning(), aviso.noticeId);
        m_listLayout->addWidget(item);
        m_items.append(item);
    }
    // Spare height goes below the last row, so the rows keep their own height and stay at the top.
    m_listLayout->addStretch(1);
    m_body->showContent();
}

// Makes one row: a coloured badge, then the title above the subtitle. The warning flag picks the
// glyph and both colours; a notice id decides whether the row can be pressed.
QWidget *AvisosCard::buildNoticeItem(const QString &title, const QString &subtitle, bool warning,
                                     std::optional<int> noticeId)
{
    // An empty function marks a row without a link. The id is copied into the lambda, so it does
    // not depend on the provider's list, which may change before the press.
    std::function<void()> onTap;
    if (noticeId)
        onTap = [this, id = *noticeId] { showNoticeDetailsDialog(id); };
    // With a notice behind it, a click, Enter or space opens it.
    auto *item = new QWidget(m_list);
    if (onTap)
        TapTarget::attach(item, std::move(onTap));
    item->setObjectName(QStringLiteral("avisoItem"));
    item->setProperty("warning", warning);
    auto *row = Layouts::row(item, {0, 0, 0, 0}, 12);

    auto *badge = new QLabel;
    badge->setObjectName(QStringLiteral("avisoBadge"));
    badge->setFixedSize(40, 40);
    badge->setAlignment(Qt::AlignCenter);
    IconFont::setGlyph(badge, warning ? Glyphs::warning : Glyphs::info, warning ? Theme::brandRed : Theme::blue900, 22);
    badge->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 10px; }")
                             .arg(Theme::cssColor(warning ? Theme::red50 : Theme::blue50)));
    row->addWidget(badge, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *titleLabel = Theme::label(title, 16, QFont::Medium, Theme::darkGrey);
    titleLabel->setObjectName(QStringLiteral("avisoTitle"));
    // Alert texts are data, so they are shown literally; with Qt's automatic format a title
    // containing tags could be drawn as rich text.
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setWordWrap(true);
    auto *subtitleLabel = Theme::label(subtitle, 14, QFont::Normal, Theme::greyDark);
    subtitleLabel->setObjectName(QStringLiteral("avisoSubtitle"));
    subtitleLabel->setTextFormat(Qt::PlainText);
    subtitleLabel->setWordWrap(true);
    texts->addWidget(titleLabel);
    texts->addWidget(subtitleLabel);
    row->addLayout(texts, 1);
    return item;
}

// Starts the fetch and returns at once; the handlers connected in the constructor finish the work.
void AvisosCard::showNoticeDetailsDialog(int noticeId)
{
    // One notice at a time: m_waiting holds a single dialog, and a second request would overwrite
    // the pointer to the first.
    if (m_opener->isBusy())
        return;
    // The dialog is set and opened before the opener starts, so that even an immediate answer
    // finds it and can close it.
    m_waiting = new WaitingDialog(QStringLiteral("noticeWaitingDialog"), this);
    DialogRunner::open(m_waiting, this, [](int) {});
    m_opener->open(noticeId);
}

void AvisosCard::addAviso()
{
    DialogRunner::open(
        new AddAvisoDialog(m_profiles, this), this,
        [this](int result) {
            // A cancelled dialog changes nothing: neither the reload nor the success message
            // happens.
            if (result != QDialog::Accepted)
                return;
            // The callback runs after the dialog has closed, when the provider may no longer
            // exist.
            if (m_avisos)
                m_avisos->fetchAvisos();
            SnackBar::show(this, QStringLiteral("Aviso adicionado com sucesso!"), SnackBar::Kind::Success);
        },
        true);
}
