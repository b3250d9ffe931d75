#include "widgets/notices/updates_section.h"

#include "controllers/notice_board_controller.h"
#include "platform/glyphs.h"
#include "platform/url_opener.h"
#include "providers/user_profile_provider.h"
#include "widgets/notices/add_notice_dialog.h"
#include "widgets/common/choice_field.h"
#include "widgets/common/fade_in.h"
#include "widgets/common/navigator.h"
#include "widgets/common/progress_ring.h"
#include "widgets/common/pull_to_refresh.h"
#include "widgets/common/route_names.h"
#include "widgets/common/snack_bar.h"
#include "widgets/notices/notice_image_dialog.h"
#include "widgets/notices/notice_list_view.h"
#include "widgets/notices/notice_search_field.h"
#include "widgets/theme/theme.h"

#include <QBoxLayout>
#include <algorithm>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>

namespace {

using IconFont::Glyph;
using IconFont::Style;

constexpr int kUpdatesMaxWidth = 1600;
constexpr int kOneRowWidth = 600;
// The room left above the first card when a page is shown from it.
constexpr int kCardGap = 16;

QPushButton *pagerButton(const QString &text, const Glyph &glyph, bool iconAfter)
{
    auto *button = new QPushButton(text);
    button->setProperty("variant", QStringLiteral("text"));
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    QIcon icon;
    icon.addPixmap(IconFont::pixmap(glyph, Theme::darkGrey, 18, 2.0), QIcon::Normal);
    icon.addPixmap(IconFont::pixmap(glyph, Theme::grey400, 18, 2.0), QIcon::Disabled);
    button->setIcon(icon);
    button->setIconSize(QSize(18, 18));
    if (iconAfter)
        button->setLayoutDirection(Qt::RightToLeft);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; } QPushButton:disabled { color: %2; }")
                              .arg(Theme::darkGrey.name(), Theme::grey400.name()));
    return button;
}

} // namespace

UpdatesSection::UpdatesSection(UserProfileProvider *profiles, QWidget *parent)
    : QWidget(parent), DashboardSection(this), m_profiles(profiles),
      m_board(new NoticeBoardController(profiles, this)), m_content(new QWidget)
{
    setObjectName(QStringLiteral("updatesSection"));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addStretch(0);
    m_content->setMaximumWidth(kUpdatesMaxWidth);
    outer->addWidget(m_content, 1);
    outer->addStretch(0);

    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addSpacing(24);
    column->addWidget(buildFilterBar());
    column->addSpacing(24);

    m_spinnerRow = new QWidget;
    auto *spinnerLayout = new QHBoxLayout(m_spinnerRow);
    spinnerLayout->setContentsMargins(0, 16, 0, 16);
    m_spinner = new ProgressRing(Theme::brandRed, 36, 4);
    spinnerLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    column->addWidget(m_spinnerRow);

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
    m_list = new NoticeListView({}, std::nullopt, m_board->canManage(), std::move(actions));
    column->addWidget(m_list);

    m_empty = Theme::label(QStringLiteral("Nenhuma notícia encontrada."), 16, QFont::Normal, Theme::textSecondary);
    m_empty->setObjectName(QStringLiteral("noNotices"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setContentsMargins(32, 32, 32, 32);
    column->addWidget(m_empty);

    column->addSpacing(24);
    column->addWidget(buildPager());
    column->addStretch(1);

    connect(m_board, &NoticeBoardController::changed, this, &UpdatesSection::redraw);
    connect(m_board, &NoticeBoardController::pageArrived, this, &UpdatesSection::showFirstCard);
    connect(m_board, &NoticeBoardController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });

    // Pulling down, as a desktop does it.
    auto *pull = new PullToRefresh(this);
    connect(pull, &PullToRefresh::triggered, m_board, &NoticeBoardController::resetAndFetch);
    PullToRefresh::addShortcuts(this, [this] { m_board->resetAndFetch(); });

    redraw();
    m_board->start();

    FadeIn::run(m_content, 500);
}

QList<SectionAction> UpdatesSection::addActions()
{
    return {{Glyphs::article, QStringLiteral("Adicionar Notícia"), SectionAction::Gate::canPostNotice,
             [this] { showAddNoticeDialog(); }}};
}

QCoro::Task<> UpdatesSection::showAddNoticeDialog()
{
    auto *dialog = new AddNoticeDialog(m_profiles, std::nullopt, std::nullopt, dialogParent());
    QPointer<AddNoticeDialog> saved(dialog);
    const std::optional<int> closed = co_await runDialog(dialog);
    // The dialog is deleted on the next turn of the event loop: its result
    // is still there.
    if (!closed || !saved || !saved->savedNotice())
        co_return;
    reloadAndConfirm(QStringLiteral("Notícia publicada com sucesso!"));
}

QWidget *UpdatesSection::buildHeader()
{
    auto *header = new QWidget;
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *title = Theme::label(QStringLiteral("Últimas Notícias e Avisos"), 24, QFont::Bold, Theme::textPrimary);
    title->setWordWrap(true);
    column->addWidget(title);
    column->addSpacing(8);
    auto *subtitle = Theme::label(QStringLiteral("Fique por dentro das últimas atualizações e comunicados importantes."),
                                  16, QFont::Normal, Theme::greyDark);
    subtitle->setWordWrap(true);
    column->addWidget(subtitle);
    column->addSpacing(16);
    if (m_board->canManage()) {
        m_archive = new QPushButton(QStringLiteral("Ver Notícias Arquivadas"));
        m_archive->setObjectName(QStringLiteral("archivedNoticesButton"));
        m_archive->setProperty("variant", QStringLiteral("text"));
        m_archive->setCursor(Qt::PointingHandCursor);
        m_archive->setIcon(IconFont::icon(Glyphs::archive, Theme::brandRed, 20));
        connect(m_archive, &QPushButton::clicked, this, [this] {
            if (Navigator *navigator = Navigator::of(this))
                navigator->pushNamed(Routes::archivedNotices);
        });
        column->addWidget(m_archive, 0, Qt::AlignRight);
    }
    return header;
}

QWidget *UpdatesSection::buildFilterBar()
{
    m_filterBar = new QWidget;
    m_filterBar->setObjectName(QStringLiteral("noticeFilters"));
    m_filterLayout = new QBoxLayout(QBoxLayout::TopToBottom, m_filterBar);
    m_filterLayout->setContentsMargins(0, 0, 0, 0);
    m_filterLayout->setSpacing(16);

    m_search = makeNoticeSearchField(Theme::brandRed);
    connect(m_search, &QLineEdit::textChanged, m_board, &NoticeBoardController::setSearchText);
    m_filterLayout->addWidget(m_search, 2, Qt::AlignBottom);

    m_tags = new ChoiceField(QStringLiteral("Filtrar por Tag"));
    m_tags->setObjectName(QStringLiteral("noticeTagFilter"));
    m_tags->setChoices({{QStringLiteral("Todas as Tags"), QString()}});
    {
        const QSignalBlocker quiet(m_tags);
        m_tags->select(QString());
    }
    connect(m_tags, &ChoiceField::selectionChanged, this, [this] {
        const QString tag = m_tags->value().value_or(QString());
        m_board->selectTag(tag.isEmpty() ? std::nullopt : std::optional<QString>(tag));
    });
    m_filterLayout->addWidget(m_tags, 1, Qt::AlignBottom);
    return m_filterBar;
}

QWidget *UpdatesSection::buildPager()
{
    m_pager = new QWidget;
    auto *row = new QHBoxLayout(m_pager);
    row->setContentsMargins(0, 16, 0, 16);
    auto *pill = new QFrame;
    pill->setObjectName(QStringLiteral("noticePager"));
    pill->setAttribute(Qt::WA_StyledBackground);
    pill->setStyleSheet(QStringLiteral("#noticePager { background-color: %1; border-radius: 30px; }").arg(Theme::fieldFill.name()));
    auto *inside = new QHBoxLayout(pill);
    inside->setContentsMargins(16, 8, 16, 8);
    m_previous = pagerButton(QStringLiteral("Anterior"), Glyphs::arrowBack, false);
    m_previous->setObjectName(QStringLiteral("previousPage"));
    m_next = pagerButton(QStringLiteral("Próxima"), Glyphs::arrowForward, true);
    m_next->setObjectName(QStringLiteral("nextPage"));
    m_pageLabel = Theme::label(QString(), 16, QFont::DemiBold, Theme::darkGrey);
    m_pageLabel->setObjectName(QStringLiteral("pageText"));
    m_pageLabel->setAlignment(Qt::AlignCenter);
    inside->addWidget(m_previous);
    inside->addStretch(1);
    inside->addWidget(m_pageLabel);
    inside->addStretch(1);
    inside->addWidget(m_next);
    row->addWidget(pill);
    connect(m_previous, &QPushButton::clicked, m_board, &NoticeBoardController::previousPage);
    connect(m_next, &QPushButton::clicked, m_board, &NoticeBoardController::nextPage);
    return m_pager;
}

bool UpdatesSection::filtersInOneRow() const { return m_filterLayout->direction() == QBoxLayout::LeftToRight; }

void UpdatesSection::arrangeFilters()
{
    const bool oneRow = m_content->width() >= kOneRowWidth;
    m_filterLayout->setDirection(oneRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Side by side the search takes two thirds; above each other both are full width.
    m_filterLayout->setStretch(0, oneRow ? 2 : 0);
    m_filterLayout->setStretch(1, oneRow ? 1 : 0);
}

void UpdatesSection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrangeFilters();
}

void UpdatesSection::redraw()
{
    const bool loading = m_board->isLoading();
    const QList<Notice> &notices = m_board->notices();

    const QStringList tags = m_board->tagNames();
    if (tags != m_shownTags) {
        m_shownTags = tags;
        QList<ChoiceField::Choice> choices{{QStringLiteral("Todas as Tags"), QString()}};
        for (const QString &tag : tags)
            choices.append({tag, tag});
        const QSignalBlocker quiet(m_tags);
        m_tags->setChoices(choices);
        m_tags->select(m_board->selectedTag().value_or(QString()));
    }

    if (notices != m_shownNotices) {
        m_shownNotices = notices;
        m_list->setNotices(notices, m_board->expandedIndex());
    } else if (m_list->expandedIndex() != m_board->expandedIndex()) {
        m_list->setExpandedIndex(m_board->expandedIndex());
    }

    m_spinnerRow->setVisible(loading);
    m_list->setVisible(loading || !notices.isEmpty());
    m_empty->setVisible(!loading && notices.isEmpty());
    m_pager->setVisible(!loading && !notices.isEmpty());
    m_pageLabel->setText(QStringLiteral("Página %1 de %2").arg(m_board->currentPage()).arg(m_board->totalPages()));
    m_previous->setEnabled(m_board->canGoBack());
    m_next->setEnabled(m_board->canGoForward());
}

void UpdatesSection::showFirstCard()
{
    // The page that scrolls the board (the dashboard's).
    QScrollArea *page = nullptr;
    for (QWidget *w = parentWidget(); w && !page; w = w->parentWidget())
        page = qobject_cast<QScrollArea *>(w);
    QWidget *first = m_list->builtCard(0);
    if (!page || !page->widget() || !first || !isVisible())
        return;
    // The new cards and the spinner's leaving take their places now, not
    // on the next layout pass.
    for (QWidget *w : {static_cast<QWidget *>(this), m_content, static_cast<QWidget *>(m_list)})
        w->layout()->activate();
    // Scrolled past the first card's top (by the pager below the list), the
    // page goes back to it, with the gap above it; a page scrolled less
    // already shows it from its start.
    const int top = std::max(0, first->mapTo(page->widget(), QPoint(0, 0)).y() - kCardGap);
    QScrollBar *bar = page->verticalScrollBar();
    if (bar->value() > top)
        bar->setValue(top);
}

void UpdatesSection::showImageDialog(const QString &address) { NoticeImageDialog::open(this, address); }

void UpdatesSection::showPdfViewer(const QString &address, const QString &title)
{
    // Only web addresses reach the system (the opener's rule).
    if (Platform::urlOpener().open(QUrl(address)))
        SnackBar::show(this, QStringLiteral("Não foi possível abrir o PDF: ") + title);
}
