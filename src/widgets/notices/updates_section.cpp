/*
 * Lays out the news board and ties its parts to a NoticeBoardController. The search field and the
 * tag filter pass the user's choices to the controller. Its signals come back to refill the tag
 * filter, to scroll to the first card of a new page and to show messages. The constructor builds
 * the widgets, connects the signals and only then starts the controller, and that order matters.
 * The notices, the pager and their dialogs belong to the NoticeBoardView, to which the accessors
 * at the end forward.
 */
#include "widgets/notices/updates_section.h"

#include "controllers/notices/notice_board_controller.h"
#include "platform/glyphs.h"
#include "providers/user_profile_provider.h"
#include "widgets/notices/add_notice_dialog.h"
#include "widgets/common/choice_field.h"
#include "widgets/notices/fade_in.h"
#include "widgets/common/navigator.h"
#include "widgets/common/pull_to_refresh.h"
#include "widgets/common/route_names.h"
#include "widgets/common/section_head.h"
#include "widgets/common/snack_bar.h"
#include "widgets/notices/notice_board_view.h"
#include "widgets/notices/notice_list_view.h"
#include "widgets/notices/notice_search_field.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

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

constexpr int kUpdatesMaxWidth = 1600;
constexpr int kOneRowWidth = 600;
// The room left above the first card when a page is shown from it.
constexpr int kCardGap = 16;

} // namespace

UpdatesSection::UpdatesSection(UserProfileProvider *profiles, QWidget *parent)
    : QWidget(parent), DashboardSection(this), m_profiles(profiles),
      m_board(new NoticeBoardController(profiles, this)), m_content(new QWidget)
{
    setObjectName(QStringLiteral("updatesSection"));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The content takes the whole width up to its maximum; past that the two stretches share the
    // rest and centre it. At 2000 px the content is 1600 wide with 200 on each side.
    outer->addStretch(0);
    m_content->setMaximumWidth(kUpdatesMaxWidth);
    outer->addWidget(m_content, 1);
    outer->addStretch(0);

    // The header asks the controller for the user's rights and the filter bar connects to it, so
    // m_board has to exist before either is built; the initializer list sees to that.
    auto *column = Layouts::column(m_content, {0, 0, 0, 0}, 0);
    column->addWidget(buildHeader());
    column->addSpacing(24);
    column->addWidget(buildFilterBar());
    column->addSpacing(24);
    m_view = new NoticeBoardView(m_board, profiles, NoticeBoardView::Kind::newsBoard);
    column->addWidget(m_view);
    column->addStretch(1);

    // Connected before start(), so nothing the first load reports is missed.
    connect(m_board, &NoticeBoardController::changed, this, &UpdatesSection::redrawTags);
    connect(m_board, &NoticeBoardController::pageArrived, this, &UpdatesSection::showFirstCard);
    connect(m_board, &NoticeBoardController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });

    // Pulling down, as a desktop does it.
    auto *pull = new PullToRefresh(this);
    connect(pull, &PullToRefresh::triggered, m_board, &NoticeBoardController::resetAndFetch);
    PullToRefresh::addShortcuts(this, [this] { m_board->resetAndFetch(); });

    // Needs m_tags, which buildFilterBar() has set by now.
    redrawTags();
    m_view->redraw();
    m_board->start();

    FadeIn::run(m_content, 500);
}

QList<SectionAction> UpdatesSection::addActions()
{
    // The right to post is not checked here but handed on as the action's gate. The action
    // captures this section and drops the returned task, which QCoro starts at once and lets run
    // on without its Task object.
    return {{Glyphs::article, QStringLiteral("Adicionar Notícia"), SectionAction::Gate::canPostNotice,
             [this] { showAddNoticeDialog(); }}};
}

QCoro::Task<> UpdatesSection::showAddNoticeDialog()
{
    auto *dialog = new AddNoticeDialog(m_profiles, std::nullopt, std::nullopt, dialogParent());
    // Turns null if the dialog is deleted during the wait, so the check below does not touch a
    // dead pointer.
    QPointer<AddNoticeDialog> saved(dialog);
    const std::optional<int> closed = co_await runDialog(dialog);
    // The dialog is deleted on the next turn of the event loop: its result
    // is still there.
    if (!closed || !saved || !saved->savedNotice())
        co_return;
    // Reached only when a notice was really saved; a dialog closed without saving neither reloads
    // the board nor reports success.
    reloadAndConfirm(QStringLiteral("Notícia publicada com sucesso!"));
}

QWidget *UpdatesSection::buildHeader()
{
    auto *header = new QWidget;
    auto *column = Layouts::column(header, {0, 0, 0, 0}, 0);
    const SectionHead head = addSectionHead(
        column, QStringLiteral("Últimas Notícias e Avisos"),
        QStringLiteral("Fique por dentro das últimas atualizações e comunicados importantes."), Theme::textPrimary,
        Theme::greyDark, 16);
    head.title->setWordWrap(true);
    head.intro->setWordWrap(true);
    // Asked once, while the header is built. Without the right the button does not exist, and
    // archiveButton() returns nullptr.
    if (m_board->canManage()) {
        m_archive = new QPushButton(QStringLiteral("Ver Notícias Arquivadas"));
        m_archive->setObjectName(QStringLiteral("archivedNoticesButton"));
        m_archive->setProperty("variant", QStringLiteral("text"));
        m_archive->setCursor(Qt::PointingHandCursor);
        m_archive->setIcon(IconFont::icon(Glyphs::archive, Theme::brandRed, 20));
        connect(m_archive, &QPushButton::clicked, this, [this] {
            // With no navigator around the section the click does nothing.
            if (Navigator *navigator = Navigator::of(this))
                navigator->pushNamed(Routes::archivedNotices);
        });
        column->addWidget(m_archive, 0, Qt::AlignRight);
    }
    return header;
}

QWidget *UpdatesSection::buildFilterBar()
{
    // arrangeFilters() addresses the two fields by position, so the search must stay item 0 and
    // the tag filter item 1.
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
        // An empty value stands for the "Todas as Tags" entry and reaches the controller as no tag
        // at all.
        const QString tag = m_tags->value().value_or(QString());
        m_board->selectTag(tag.isEmpty() ? std::nullopt : std::optional<QString>(tag));
    });
    m_filterLayout->addWidget(m_tags, 1, Qt::AlignBottom);
    return m_filterBar;
}

// Read from the layout itself, so there is no second flag to keep in step. The answer is false
// until the first resize has arranged the filters.
bool UpdatesSection::filtersInOneRow() const { return m_filterLayout->direction() == QBoxLayout::LeftToRight; }

void UpdatesSection::arrangeFilters()
{
    // Measured on m_content, whose width stops at its maximum, not on the section: 599 px stacks
    // the fields, 600 px puts them side by side.
    const bool oneRow = m_content->width() >= kOneRowWidth;
    m_filterLayout->setDirection(oneRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Side by side the search takes two thirds; above each other both are full width.
    m_filterLayout->setStretch(0, oneRow ? 2 : 0);
    // Stacked, the factors go back to 0, since in a column they would share out the height rather
    // than the width.
    m_filterLayout->setStretch(1, oneRow ? 1 : 0);
}

void UpdatesSection::resizeEvent(QResizeEvent *event)
{
    // Qt passes a resize to the widget's layout before it calls this handler, so m_content already
    // has its new width when the filters are arranged.
    QWidget::resizeEvent(event);
    arrangeFilters();
}

void UpdatesSection::redrawTags()
{
    const QStringList tags = m_board->tagNames();
    // The controller's changed signal also comes when the tags are the same; the choices are then
    // left alone and the field is not disturbed.
    if (tags != m_shownTags) {
        m_shownTags = tags;
        QList<ChoiceField::Choice> choices{{QStringLiteral("Todas as Tags"), QString()}};
        for (const QString &tag : tags)
            choices.append({tag, tag});
        // Refilling the field is not a choice by the user. Unblocked, it could send
        // selectionChanged back into selectTag() while the board is still reporting a change.
        const QSignalBlocker quiet(m_tags);
        m_tags->setChoices(choices);
        m_tags->select(m_board->selectedTag().value_or(QString()));
    }
}

void UpdatesSection::showFirstCard()
{
    // The page that scrolls the board (the dashboard's).
    QScrollArea *page = nullptr;
    // Takes the nearest scroll area among the ancestors; with none, the method ends below without
    // scrolling.
    for (QWidget *w = parentWidget(); w && !page; w = w->parentWidget())
        page = qobject_cast<QScrollArea *>(w);
    // Can be null, for instance when the page has no notices, and then there is nothing to scroll
    // to.
    QWidget *first = m_view->list()->builtCard(0);
    if (!page || !page->widget() || !first || !isVisible())
        return;
    // The new cards and the spinner's leaving take their places now, not
    // on the next layout pass.
    for (QWidget *w : {static_cast<QWidget *>(this), m_content, static_cast<QWidget *>(m_view),
                       static_cast<QWidget *>(m_view->list())})
        w->layout()->activate();
    // Scrolled past the first card's top (by the pager below the list), the
    // page goes back to it, with the gap above it; a page scrolled less
    // already shows it from its start.
    const int top = std::max(0, first->mapTo(page->widget(), QPoint(0, 0)).y() - kCardGap);
    // A first card at y = 300 gives a top of 284: a page scrolled to 900 goes back to 284, one at
    // 100 stays there. A card at y = 10 gives 0, not -6.
    QScrollBar *bar = page->verticalScrollBar();
    if (bar->value() > top)
        bar->setValue(top);
}

NoticeListView *UpdatesSection::list() const { return m_view->list(); }
// The cast gives nullptr if the view's button is not a QPushButton; the same holds for
// nextButton().
QPushButton *UpdatesSection::previousButton() const { return qobject_cast<QPushButton *>(m_view->previousButton()); }
QPushButton *UpdatesSection::nextButton() const { return qobject_cast<QPushButton *>(m_view->nextButton()); }
QLabel *UpdatesSection::pageLabel() const { return m_view->pageLabel(); }
QWidget *UpdatesSection::pager() const { return m_view->pager(); }
QLabel *UpdatesSection::emptyLabel() const { return m_view->emptyLabel(); }
ProgressRing *UpdatesSection::spinner() const { return m_view->spinner(); }

// Like the accessors above, this relies on m_view, which the constructor sets and nothing
// replaces.
void UpdatesSection::showImageDialog(const QString &address) { m_view->showImageDialog(address); }

void UpdatesSection::showPdfViewer(const QString &address, const QString &title)
{
    m_view->showPdfViewer(address, title);
}
