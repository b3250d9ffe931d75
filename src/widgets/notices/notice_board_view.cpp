/*
 * Shows one page of a notice board with its state and its pager, in one of two looks fixed at
 * construction. Card actions and pager clicks go out to the board, some of them by way of a
 * dialog; results come back through the board's changed signal, which runs redraw. That updates
 * the cards only where they differ from the last drawing and leaves visibility to showState. The
 * constructor draws nothing itself, so the first redraw must be called from outside. Widgets
 * belonging to the other kind stay null, so the kind has to be checked before using them.
 */
#include "widgets/notices/notice_board_view.h"

#include "controllers/notices/notice_board_controller.h"
#include "platform/glyphs.h"
#include "platform/url_opener.h"
#include "providers/user_profile_provider.h"
#include "widgets/common/progress_ring.h"
#include "widgets/common/section_state.h"
#include "widgets/common/snack_bar.h"
#include "widgets/notices/notice_image_dialog.h"
#include "widgets/notices/notice_list_view.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace {

using IconFont::Glyph;

// The news board's pager: a text button with its arrow before or after it.
QPushButton *pillButton(const QString &text, const Glyph &glyph, bool iconAfter)
{
    auto *button = new QPushButton(text);
    button->setProperty("variant", QStringLiteral("text"));
    button->setCursor(Qt::PointingHandCursor);
    // Inside a dialog, a push button is otherwise an auto-default one, which Enter can press.
    button->setAutoDefault(false);
    // The style sheet's colours reach the text but not the pixmaps, so the icon carries its own
    // disabled version in the same grey.
    QIcon icon;
    icon.addPixmap(IconFont::pixmap(glyph, Theme::darkGrey, 18, 2.0), QIcon::Normal);
    icon.addPixmap(IconFont::pixmap(glyph, Theme::grey400, 18, 2.0), QIcon::Disabled);
    button->setIcon(icon);
    button->setIconSize(QSize(18, 18));
    // A right-to-left button puts its icon on the right of the text.
    if (iconAfter)
        button->setLayoutDirection(Qt::RightToLeft);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; } QPushButton:disabled { color: %2; }")
                              .arg(Theme::darkGrey.name(), Theme::grey400.name()));
    return button;
}

// The news board pager's bar: a very light grey with fully rounded ends
// (radius 30, at most half its height). Painted: a style sheet drops a
// radius larger than half the height and draws a plain rectangle.
class PagerBar : public QWidget {
public:
    static constexpr qreal radius = 30;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::fieldFill);
        // A bar 44 px high gets radius 22, a full half circle at each end; from 60 px up the
        // radius stays at 30.
        const qreal r = std::min(radius, height() / 2.0);
        p.drawRoundedRect(QRectF(rect()), r, r);
    }
};

// The HR page's pager: a round arrow with its tip.
QToolButton *pagerArrow(const Glyph &glyph, const QString &tip)
{
    auto *button = new QToolButton;
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    QIcon icon;
    icon.addPixmap(IconFont::pixmap(glyph, Theme::darkGrey, 22, 2.0), QIcon::Normal);
    icon.addPixmap(IconFont::pixmap(glyph, Theme::grey400, 22, 2.0), QIcon::Disabled);
    button->setIcon(icon);
    button->setIconSize(QSize(22, 22));
    // The 22 px icon and 9 px of padding on each side make 40 px, so a radius of 20 px turns the
    // hover background into a circle.
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 20px; padding: 9px; }"
                                         " QToolButton:hover { background: rgba(0,0,0,18); }"));
    return button;
}

} // namespace

// The view owns neither the board nor the profiles. The board is held as a plain pointer and used
// without a check, so it must outlive every use of the view; the profiles sit in a QPointer.
NoticeBoardView::NoticeBoardView(NoticeBoardController *board, UserProfileProvider *profiles, Kind kind,
                                 QWidget *parent)
    : QWidget(parent), m_board(board), m_profiles(profiles), m_kind(kind)
{
    auto *column = Layouts::column(this, {0, 0, 0, 0}, 0);

    if (m_kind == Kind::newsBoard) {
        m_spinnerRow = new QWidget;
        auto *spinnerLayout = new QHBoxLayout(m_spinnerRow);
        spinnerLayout->setContentsMargins(0, 16, 0, 16);
        m_spinner = new ProgressRing(Theme::brandRed, 36, 4);
        spinnerLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
        column->addWidget(m_spinnerRow);
    } else {
        m_state = new SectionState(Theme::brandRed, QMargins(16, 24, 16, 24));
        m_state->setObjectName(QStringLiteral("rhNoticesState"));
        column->addWidget(m_state);
    }

    // The callbacks capture this view; the list that holds them becomes its child through the
    // column and is destroyed with it. Folding and pinning go straight to the board, while edit,
    // archive and delete open a dialog first.
    NoticeListView::Actions actions;
    actions.onToggleExpand = [this](int index) { m_board->toggleExpanded(index); };
    actions.onEdit = [this](const Notice &notice) { showEditNoticeDialog(notice); };
    actions.onArchive = [this](const Notice &notice) { showArchiveConfirmationDialog(notice); };
    actions.onDelete = [this](const Notice &notice) { showDeleteConfirmationDialog(notice); };
    actions.onImageTap = [this](const QString &address) { showImageDialog(address); };
    actions.onPdfTap = [this](const QPoint &, const QString &address, const QString &title) {
        showPdfViewer(address, title);
    };
    actions.onPin = [this](const Notice &notice) { m_board->togglePin(notice); };
    // The list starts empty, like m_shownNotices, so the two agree before the first redraw. The
    // right to manage is read once, here: redraw does not pass on a later change.
    m_list = new NoticeListView({}, std::nullopt, m_board->canManage(), std::move(actions));
    column->addWidget(m_list);

    if (m_kind == Kind::newsBoard) {
        m_empty = Theme::label(QStringLiteral("Nenhuma notícia encontrada."), 16, QFont::Normal, Theme::textSecondary);
        m_empty->setObjectName(QStringLiteral("noNotices"));
        m_empty->setAlignment(Qt::AlignCenter);
        m_empty->setWordWrap(true);
        m_empty->setContentsMargins(32, 32, 32, 32);
        column->addWidget(m_empty);
        // This gap belongs to the column, not to the pager, so it remains while the pager is
        // hidden.
        column->addSpacing(24);
        column->addWidget(buildPillPager());
    } else {
        column->addWidget(buildArrowPager());
    }

    // Connected last, when all the widgets that redraw touches exist.
    connect(m_board, &NoticeBoardController::changed, this, &NoticeBoardView::redraw);
}

// Fills the same members as buildArrowPager, so redraw can set the label and the buttons without
// asking for the kind. The pager is returned without a parent; adding it to the column gives it
// one.
QWidget *NoticeBoardView::buildPillPager()
{
    m_pager = new QWidget;
    auto *row = new QHBoxLayout(m_pager);
    row->setContentsMargins(0, 16, 0, 16);
    // The bar sits inside m_pager, which carries the 16 px margins above and below, so hiding
    // m_pager removes those as well.
    auto *pill = new PagerBar;
    pill->setObjectName(QStringLiteral("noticePager"));
    auto *inside = new QHBoxLayout(pill);
    inside->setContentsMargins(16, 8, 16, 8);
    m_previous = pillButton(QStringLiteral("Anterior"), Glyphs::arrowBack, false);
    m_previous->setObjectName(QStringLiteral("previousPage"));
    m_next = pillButton(QStringLiteral("Próxima"), Glyphs::arrowForward, true);
    m_next->setObjectName(QStringLiteral("nextPage"));
    m_pageLabel = Theme::label(QString(), 16, QFont::DemiBold, Theme::darkGrey);
    m_pageLabel->setObjectName(QStringLiteral("pageText"));
    m_pageLabel->setAlignment(Qt::AlignCenter);
    inside->addWidget(m_previous);
    // The stretches on both sides of the label push the buttons to the ends of the bar.
    inside->addStretch(1);
    inside->addWidget(m_pageLabel);
    inside->addStretch(1);
    inside->addWidget(m_next);
    row->addWidget(pill);
    // A click only asks the board for another page; the label and the enabled states follow when
    // the board reports a change.
    connect(m_previous, &QAbstractButton::clicked, m_board, &NoticeBoardController::previousPage);
    connect(m_next, &QAbstractButton::clicked, m_board, &NoticeBoardController::nextPage);
    return m_pager;
}

QWidget *NoticeBoardView::buildArrowPager()
{
    m_pager = new QWidget;
    m_pager->setObjectName(QStringLiteral("rhNoticePager"));
    auto *row = Layouts::row(m_pager, {0, 24, 0, 0}, 8);
    m_previous = pagerArrow(Glyphs::arrowBack, QStringLiteral("Página anterior"));
    m_previous->setObjectName(QStringLiteral("previousPage"));
    m_next = pagerArrow(Glyphs::arrowForward, QStringLiteral("Próxima página"));
    m_next->setObjectName(QStringLiteral("nextPage"));
    m_pageLabel = Theme::label(QString(), 16, QFont::DemiBold, Theme::darkGrey);
    m_pageLabel->setObjectName(QStringLiteral("pageText"));
    // Here the stretches stand outside, which keeps the arrows and the text together in the
    // middle.
    row->addStretch(1);
    row->addWidget(m_previous);
    row->addWidget(m_pageLabel);
    row->addWidget(m_next);
    row->addStretch(1);
    connect(m_previous, &QAbstractButton::clicked, m_board, &NoticeBoardController::previousPage);
    connect(m_next, &QAbstractButton::clicked, m_board, &NoticeBoardController::nextPage);
    return m_pager;
}

// Reads everything from the board each time, so it may be called at any moment and repeated
// without harm.
void NoticeBoardView::redraw()
{
    const QList<Notice> &notices = m_board->notices();
    // Replacing the notices is kept for when the list really differs. Unfolding a card leaves the
    // notices equal, so only the index is passed on and the cards are not set again. The copy in
    // m_shownNotices must change together with the list, or the next comparison would be against
    // something not shown.
    if (notices != m_shownNotices) {
        m_shownNotices = notices;
        m_list->setNotices(notices, m_board->expandedIndex());
    } else if (m_list->expandedIndex() != m_board->expandedIndex()) {
        m_list->setExpandedIndex(m_board->expandedIndex());
    }
    showState();
    m_pageLabel->setText(QStringLiteral("Página %1 de %2").arg(m_board->currentPage()).arg(m_board->totalPages()));
    m_previous->setEnabled(m_board->canGoBack());
    m_next->setEnabled(m_board->canGoForward());
}

void NoticeBoardView::showState()
{
    const bool loading = m_board->isLoading();
    const QList<Notice> &notices = m_board->notices();
    if (m_kind == Kind::newsBoard) {
        m_spinnerRow->setVisible(loading);
        // On a first load the list is visible but empty under the ring; on later loads the notices
        // the board still holds stay in view.
        m_list->setVisible(loading || !notices.isEmpty());
        m_empty->setVisible(!loading && notices.isEmpty());
        // Hidden during a load, so the page cannot be changed again from here until it ends.
        m_pager->setVisible(!loading && !notices.isEmpty());
        return;
    }
    // The order decides what is said: loading comes before a message still held from earlier, and
    // a failure before the empty text, so a failed load without notices is not reported as an
    // empty board.
    const QString error = m_board->message();
    if (loading)
        m_state->showLoading();
    else if (!error.isEmpty())
        m_state->showMessage(error, Theme::textPrimary);
    else if (notices.isEmpty())
        m_state->showMessage(QStringLiteral("Nenhum comunicado do RH encontrado."));
    // Repeats the three cases above, so the state widget is visible exactly when one of them has
    // just set its content. With notices, no message and no load it is hidden, and whatever it
    // last showed does not matter.
    m_state->setVisible(loading || !error.isEmpty() || notices.isEmpty());
    m_list->setVisible(!loading && !notices.isEmpty());
    // A failed page says so alone, without page controls under its text.
    m_pager->setVisible(!loading && !notices.isEmpty() && error.isEmpty());
}

// Gives null once the provider has been destroyed, since the QPointer clears itself.
UserProfileProvider *NoticeBoardView::noticeProfiles() { return m_profiles; }

void NoticeBoardView::showImageDialog(const QString &address) { NoticeImageDialog::open(this, address); }

void NoticeBoardView::showPdfViewer(const QString &address, const QString &title)
{
    // Only web addresses reach the system (the opener's rule).
    if (Platform::urlOpener().open(QUrl(address)))
        SnackBar::show(this, QStringLiteral("Não foi possível abrir o PDF: ") + title);
}
