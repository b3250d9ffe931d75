/*
 * Shows the archived notices page by page, with a search field, a refresh button, and ways to
 * restore or delete a notice. User actions go to ArchivedNoticesController, whose changed signal
 * leads to redraw(), and that sets the visible parts from the controller's state. The one copy
 * kept here is m_shown, the list last given to the cards. The constructor connects the signals
 * before it asks for the first page, so no answer is missed.
 */
#include "widgets/notices/archived_notices_screen.h"

#include "controllers/notices/archived_notices_controller.h"
#include "platform/glyphs.h"
#include "providers/user_profile_provider.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/app_bar.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/glyph_label.h"
#include "widgets/common/progress_ring.h"
#include "widgets/common/snack_bar.h"
#include "widgets/notices/notice_list_view.h"
#include "widgets/notices/notice_management_mixin.h"
#include "widgets/notices/notice_search_field.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using IconFont::Glyph;
using IconFont::Style;


QPushButton *pagerButton(const QString &text, const Glyph &glyph, bool iconAfter)
{
    auto *button = new QPushButton(text);
    button->setCursor(Qt::PointingHandCursor);
    // Inside a dialog an auto-default button can be pressed by Enter; with this off, Enter in the
    // search field does not turn the page.
    button->setAutoDefault(false);
    IconFont::setIcon(button, glyph, Qt::white, 18);
    // Reversing the layout direction of the button is what puts its icon after the text.
    if (iconAfter)
        button->setLayoutDirection(Qt::RightToLeft);
    return button;
}

} // namespace

ArchivedNoticesScreen::ArchivedNoticesScreen(UserProfileProvider *profiles, QWidget *parent)
    : QWidget(parent), m_archive(new ArchivedNoticesController(profiles, this))
{
    setObjectName(QStringLiteral("archivedNoticesScreen"));
    // A child widget does not paint a background by default, so whatever lies beneath the screen
    // would show through.
    setAutoFillBackground(true);
    auto *layout = Layouts::column(this, {0, 0, 0, 0}, 0);

    auto *bar = new AppBar(QStringLiteral("archivedNoticesBar"), QStringLiteral("Notícias Arquivadas"), AppBar::brand());
    bar->addBackButton(this);
    m_refresh = bar->addAction(Glyphs::refresh, QStringLiteral("Atualizar Lista"));
    m_refresh->setObjectName(QStringLiteral("refreshArchive"));
    connect(m_refresh, &QToolButton::clicked, m_archive, &ArchivedNoticesController::refresh);
    layout->addWidget(bar);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("archivedNoticesScroll"));
    // The content follows the width of the viewport, which it needs to do because the horizontal
    // bar is switched off.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFrameShape(QFrame::NoFrame);
    Theme::makeTransparent(m_scroll);
    auto *content = new QWidget;
    auto *column = Layouts::column(content, {16, 16, 16, 0}, 0);

    m_search = makeNoticeSearchField(Theme::greyDark);
    connect(m_search, &QLineEdit::textChanged, m_archive, &ArchivedNoticesController::setSearchText);
    column->addWidget(m_search);
    column->addSpacing(16);

    m_spinnerRow = new QWidget;
    auto *spinnerLayout = new QVBoxLayout(m_spinnerRow);
    spinnerLayout->setContentsMargins(0, 48, 0, 48);
    m_spinner = new ProgressRing(Theme::brandRed, 36, 4);
    spinnerLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    column->addWidget(m_spinnerRow);

    // An archived card has no "Ler mais" (so no picture or PDF) and nothing
    // to edit, archive or pin.
    NoticeListView::Actions actions;
    // Deleting asks first through confirmDelete(), while restoring goes straight to the
    // controller.
    actions.onDelete = [this](const Notice &notice) { confirmDelete(notice); };
    actions.onUnarchive = [this](const Notice &notice) { m_archive->unarchive(notice); };
    // Starts with no notices, just as m_shown does, so the two agree until redraw() sees a
    // different list. canManage() is read once, when the screen is built.
    m_list = new NoticeListView({}, std::nullopt, m_archive->canManage(), std::move(actions), true);
    column->addWidget(m_list);

    m_empty = new QWidget;
    m_empty->setObjectName(QStringLiteral("archiveEmpty"));
    auto *emptyColumn = Layouts::column(m_empty, {16, 48, 16, 48}, 16);
    auto *emptyIcon = IconFont::glyphLabel(Glyphs::archive, Theme::grey, 64);
    emptyColumn->addWidget(emptyIcon, 0, Qt::AlignCenter);
    // Left empty because redraw() picks the wording, which depends on whether a search is active.
    m_emptyText = Theme::label(QString(), 18, QFont::Normal, Theme::greyDark);
    m_emptyText->setObjectName(QStringLiteral("archiveEmptyText"));
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    emptyColumn->addWidget(m_emptyText);
    column->addWidget(m_empty);

    m_pager = new QWidget;
    auto *pagerRow = Layouts::row(m_pager, {0, 24, 0, 24}, 24);
    m_previous = pagerButton(QStringLiteral("Anterior"), Glyphs::arrowBack, false);
    m_previous->setObjectName(QStringLiteral("previousPage"));
    m_next = pagerButton(QStringLiteral("Próxima"), Glyphs::arrowForward, true);
    m_next->setObjectName(QStringLiteral("nextPage"));
    m_pageLabel = Theme::label(QString(), 16, QFont::DemiBold, Theme::textPrimary);
    m_pageLabel->setObjectName(QStringLiteral("pageText"));
    pagerRow->addStretch(1);
    pagerRow->addWidget(m_previous);
    pagerRow->addWidget(m_pageLabel);
    pagerRow->addWidget(m_next);
    pagerRow->addStretch(1);
    connect(m_previous, &QPushButton::clicked, m_archive, &ArchivedNoticesController::previousPage);
    connect(m_next, &QPushButton::clicked, m_archive, &ArchivedNoticesController::nextPage);
    column->addWidget(m_pager);
    // Takes up the spare height, so a short page stays at the top instead of being spread out.
    column->addStretch(1);

    m_scroll->setWidget(content);
    layout->addWidget(m_scroll, 1);

    connect(m_archive, &ArchivedNoticesController::changed, this, &ArchivedNoticesScreen::redraw);
    connect(m_archive, &ArchivedNoticesController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });
    // Each page is shown from its top.
    connect(m_archive, &ArchivedNoticesController::pageArrived, this,
            [this] { m_scroll->verticalScrollBar()->setValue(0); });

    // Draws the controller's starting state first, since the refresh may take a while to bring a
    // change.
    redraw();
    m_archive->refresh();
}

// The notice is captured by value: the answer comes through a callback, and by then a redraw may
// have replaced the list that the reference came from.
void ArchivedNoticesScreen::confirmDelete(const Notice &notice)
{
    DialogRunner::open(
        NoticeManagementMixin::deleteConfirmation(notice, this), this,
        [this, notice](int answer) {
            // Any other answer, including closing the question, leaves the notice in the archive.
            if (answer == QDialog::Accepted)
                m_archive->deleteNotice(notice);
        },
        true);
}

// Sets every part anew on each change, so it does not matter what changed or in which order.
// Exactly one of the spinner, the list and the empty message is visible afterwards.
void ArchivedNoticesScreen::redraw()
{
    const bool loading = m_archive->isLoading();
    const QList<Notice> &notices = m_archive->notices();
    // The cards are handed over only when the notices differ, so a change that concerns just the
    // loading state does not rebuild them.
    if (notices != m_shown) {
        m_shown = notices;
        m_list->setNotices(notices);
    }
    m_spinnerRow->setVisible(loading);
    m_list->setVisible(!loading && !notices.isEmpty());
    m_empty->setVisible(!loading && notices.isEmpty());
    // An empty result has two meanings: without search text the archive has nothing to show, with
    // it the search found no match.
    m_emptyText->setText(m_archive->searchText().isEmpty() ? QStringLiteral("Nenhuma notícia arquivada.")
                                                           : QStringLiteral("Nenhum resultado encontrado para sua busca."));
    // An empty page after the first keeps "Anterior" within reach.
    m_pager->setVisible(!loading && (!notices.isEmpty() || m_archive->page() >= 2));
    // The pager is hidden during loading, so these values are seen only once a page has arrived.
    // An empty page 1 hides it too, while an empty page 3 keeps it.
    m_pageLabel->setText(QStringLiteral("Página %1").arg(m_archive->page()));
    m_previous->setEnabled(m_archive->canGoBack());
    m_next->setEnabled(m_archive->canGoForward());
}
