/*
 * Shows score records as a scrolling list under an app bar and a search field, with a pager below.
 * The controller holds the paging and search state; buttons, typing and scrolling only call it,
 * and its changed signal leads back to redraw(), which derives the visible page, the ring row, the
 * timer and the pager from it. HistoryRows passes the controller's model on to the view and adds
 * the ring row after the last record. HistoryCardDelegate measures and paints each row from the
 * roles alone, so its measuring and its painting have to add up the same distances.
 */
#include "widgets/ranking/ranking_history_screen.h"

#include "controllers/ranking/ranking_history_controller.h"
#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/common/app_bar.h"
#include "widgets/common/progress_ring.h"
#include "widgets/common/pull_to_refresh.h"
#include "widgets/common/snack_bar.h"
#include "widgets/notices/notice_search_field.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QAbstractListModel>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QColor kPositive(0x38, 0x8E, 0x3C);
constexpr int kCardMarginX = 16;
// Lies inside the row's own height: sizeHint() adds it twice and paint() takes it off again, which
// leaves 12 px between two cards.
constexpr int kCardMarginY = 6;
constexpr int kCardPadding = 16;
// The ring is 28 px across and centred, so 18 px stay free above and below it.
constexpr int kRingRowHeight = 64;

// Auto-default is off so that Enter pressed in an enclosing dialog does not press a pager button.
QPushButton *pagerButton(const QString &text)
{
    auto *button = new QPushButton(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    return button;
}

} // namespace

// The controller's records and, while more pages remain, one extra row at the
// end that holds the progress ring.
class HistoryRows : public QAbstractListModel {
public:
    // Records keep their row numbers here because the ring stands behind them, so the source's
    // ranges are forwarded unchanged. Inserts and resets are the two changes passed on; the source
    // has to change in these ways for the view to stay in step.
    explicit HistoryRows(RankingHistoryModel *source, QObject *parent) : QAbstractListModel(parent), m_source(source)
    {
        // Forwarded while the source still has its old row count, as beginInsertRows() demands.
        // With 20 records and the ring, a page of 20 more is announced as rows 20 to 39, and the
        // ring moves from row 20 to row 40.
        connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex &, int first, int last) { beginInsertRows({}, first, last); });
        connect(source, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
        connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
        connect(source, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : m_source->rowCount() + (m_ring ? 1 : 0);
    }

    // Meant for rows below rowCount(): with 20 records, rows 0 to 19 are cards and row 20 is the
    // ring.
    bool isRing(int row) const { return row >= m_source->rowCount(); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        // Has to come before the record is read, since the source holds none for this row. Roles
        // other than RingRole answer with an empty variant.
        if (isRing(index.row()))
            return role == RankingHistoryScreen::RingRole ? QVariant(true) : QVariant();
        const RankingHistory &entry = m_source->at(index.row());
        switch (role) {
        case Qt::DisplayRole:
            return entry.userName;
        case RankingHistoryScreen::ScoreTextRole:
            // Zero counts as a gain and reads "+0 pts"; a negative number brings its own minus
            // sign, so -10 becomes "-10 pts".
            return entry.scoreAssigned >= 0 ? QStringLiteral("+%1 pts").arg(entry.scoreAssigned)
                                            : QStringLiteral("%1 pts").arg(entry.scoreAssigned);
        case RankingHistoryScreen::ScoreColorRole:
            return entry.scoreAssigned >= 0 ? kPositive : Theme::red700;
        case RankingHistoryScreen::JustificationRole:
            // A missing and an empty justification both give an empty string, which the delegate
            // takes as no text and no height.
            return entry.justification && !entry.justification->isEmpty()
                       ? QStringLiteral("Justificativa: \"%1\"").arg(*entry.justification)
                       : QString();
        case RankingHistoryScreen::AssignedRole:
            // Both values go in through one arg() call, so a "%2" inside a name is left as it is
            // and not replaced by the date.
            return QStringLiteral("Atribuído por: %1 em %2")
                .arg(entry.assignedByName, entry.createdAt.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
        case RankingHistoryScreen::RingRole:
            return false;
        default:
            return {};
        }
    }

    // redraw() calls this on every change of the controller. The ring's row is the source's row
    // count both when it comes and when it goes, and the flag flips between begin and end so that
    // rowCount() is right on either side.
    void setRing(bool ring)
    {
        // Without this return a repeated call would announce a row that does not come or go, and
        // the view would lose count.
        if (ring == m_ring)
            return;
        const int row = m_source->rowCount();
        if (ring) {
            beginInsertRows({}, row, row);
            m_ring = true;
            endInsertRows();
        } else {
            beginRemoveRows({}, row, row);
            m_ring = false;
            endRemoveRows();
        }
    }

private:
    RankingHistoryModel *m_source;
    bool m_ring = false;
};

namespace {

// One history card: the receiver and the score, a divider, the
// justification when there is one, and who gave it when.
class HistoryCardDelegate : public QStyledItemDelegate {
public:
    // The view is kept besides being the parent because sizeHint() needs the width of its viewport
    // to wrap the text.
    HistoryCardDelegate(QListView *view) : QStyledItemDelegate(view), m_view(view) {}

    // Adds up what paint() lays out from top to bottom; a distance changed in one has to change in
    // the other, or the text leaves its card. The width of 200 is nominal: wrapping goes by the
    // viewport.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.data(RankingHistoryScreen::RingRole).toBool())
            return {200, kRingRowHeight};
        const Fonts f = fonts(option.font);
        // The 17 px are 8 above the divider, 1 for the divider and 8 below it, which paint() walks
        // as + 8 and then + 9.
        int height = kCardPadding + QFontMetrics(f.name).height() + 17;   // the row and the divider
        const QString justification = index.data(RankingHistoryScreen::JustificationRole).toString();
        if (!justification.isEmpty())
            height += wrappedHeight(justification, f.justification, textWidth());
        height += 8 + QFontMetrics(f.small).height() + kCardPadding;
        return {200, height + 2 * kCardMarginY};
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.data(RankingHistoryScreen::RingRole).toBool()) {
            paintRing(p, option.rect);
            return;
        }
        const Fonts f = fonts(option.font);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRectF card = QRectF(option.rect).adjusted(kCardMarginX, kCardMarginY, -kCardMarginX, -kCardMarginY);
        p->setPen(Qt::NoPen);
        // A faint copy of the card, 1 px lower, shows under the white one as its shadow.
        p->setBrush(QColor(0, 0, 0, 18));
        p->drawRoundedRect(card.translated(0, 1), 8, 8);
        p->setBrush(Qt::white);
        p->drawRoundedRect(card, 8, 8);

        QRectF area = card.adjusted(kCardPadding, kCardPadding, -kCardPadding, -kCardPadding);
        const qreal lineHeight = QFontMetricsF(f.name).height();
        const QString score = index.data(RankingHistoryScreen::ScoreTextRole).toString();
        // The score is measured first and gets its full width; the name is cut to what is left
        // after a 12 px gap. The extra pixel leaves room for rounding.
        const qreal scoreWidth = QFontMetricsF(f.name).horizontalAdvance(score) + 1;
        p->setFont(f.name);
        p->setPen(index.data(RankingHistoryScreen::ScoreColorRole).value<QColor>());
        p->drawText(QRectF(area.right() - scoreWidth, area.top(), scoreWidth, lineHeight),
                    Qt::AlignRight | Qt::AlignVCenter, score);
        p->setPen(Theme::textPrimary);
        const qreal nameWidth = area.width() - scoreWidth - 12;
        p->drawText(QRectF(area.left(), area.top(), nameWidth, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetricsF(f.name).elidedText(index.data().toString(), Qt::ElideRight, nameWidth));
        qreal y = area.top() + lineHeight + 8;
        p->fillRect(QRectF(area.left(), y, area.width(), 1), QColor(0xE0, 0xE0, 0xE0));
        y += 9;

        const QString justification = index.data(RankingHistoryScreen::JustificationRole).toString();
        if (!justification.isEmpty()) {
            // Wraps at the width sizeHint() used: a 400 px row gives 400 - 32 - 32 = 336 here and
            // in textWidth(). Another width could break the text into more lines than the row has
            // room for.
            const qreal height = wrappedHeight(justification, f.justification, int(area.width()));
            p->setFont(f.justification);
            p->drawText(QRectF(area.left(), y, area.width(), height), Qt::AlignLeft | Qt::TextWordWrap, justification);
            y += height;
        }
        y += 8;
        p->setFont(f.small);
        p->setPen(Theme::greyDark);
        const QString assigned = index.data(RankingHistoryScreen::AssignedRole).toString();
        p->drawText(QRectF(area.left(), y, area.width(), QFontMetricsF(f.small).height()),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetricsF(f.small).elidedText(assigned, Qt::ElideRight, area.width()));
        p->restore();
    }

private:
    // A brand red arc turning once a second (the screen repaints the row
    // while it is there).
    static void paintRing(QPainter *p, const QRect &row)
    {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRectF circle(row.center().x() - 14, row.center().y() - 14, 28, 28);
        p->setPen(QPen(Theme::brandRed, 3, Qt::SolidLine, Qt::RoundCap));
        // The angle comes from the clock, so no state is kept between repaints: 250 ms into a
        // second gives 90 degrees.
        const int turn = int(QTime::currentTime().msecsSinceStartOfDay() % 1000) * 360 / 1000;
        // drawArc() counts sixteenths of a degree, and a negative start turns clockwise. The inset
        // of 1.5 is half the pen's width and keeps the stroke inside the circle.
        p->drawArc(circle.adjusted(1.5, 1.5, -1.5, -1.5), -turn * 16, 270 * 16);
        p->restore();
    }

    struct Fonts {
        QFont name, justification, small;
    };
    // Shared by sizeHint() and paint(), so that the text is measured in the fonts it is drawn in.
    static Fonts fonts(const QFont &base)
    {
        Fonts f{base, base, base};
        f.name.setPixelSize(16);
        f.name.setBold(true);
        f.justification.setPixelSize(14);
        f.justification.setItalic(true);
        f.small.setPixelSize(12);
        return f;
    }
    // The floor of 100 keeps wrapping possible while the viewport is very narrow, from 164 px
    // down.
    int textWidth() const { return std::max(100, m_view->viewport()->width() - 2 * (kCardMarginX + kCardPadding)); }
    // The rectangle is far taller than the text needs, so the width alone decides where lines
    // break.
    static int wrappedHeight(const QString &text, const QFont &font, int width)
    {
        return QFontMetrics(font).boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text).height();
    }

    QListView *m_view;
};

} // namespace

// m_history is declared before m_rows and therefore exists when its model is handed over. Loading
// starts last, after the connections and a first redraw(), so no change goes unnoticed.
RankingHistoryScreen::RankingHistoryScreen(QWidget *parent)
    : QWidget(parent), m_history(new RankingHistoryController(this)),
      m_rows(new HistoryRows(m_history->model(), this))
{
    setObjectName(QStringLiteral("rankingHistoryScreen"));
    setAutoFillBackground(true);
    auto *layout = Layouts::column(this, {0, 0, 0, 0}, 0);

    AppBar::Look look = AppBar::brand();
    look.background = Theme::darkGrey;
    look.foreground = Qt::white;
    auto *bar = new AppBar(QStringLiteral("rankingHistoryBar"), QStringLiteral("Histórico de Pontuações"), look);
    bar->addBackButton(this);
    m_refresh = bar->addAction(Glyphs::refresh, QStringLiteral("Atualizar"));
    m_refresh->setObjectName(QStringLiteral("refreshHistory"));
    connect(m_refresh, &QToolButton::clicked, m_history, &RankingHistoryController::refresh);
    layout->addWidget(bar);

    auto *searchRow = new QVBoxLayout;
    searchRow->setContentsMargins(16, 16, 16, 8);
    m_search = makeNoticeSearchField(Theme::greyDark, QStringLiteral("Buscar por nome..."));
    m_search->setObjectName(QStringLiteral("historySearch"));
    m_search->setMinimumHeight(44);
    // A layout on the line edit itself puts the ring inside the field, at its right end.
    auto *inside = new QHBoxLayout(m_search);
    inside->setContentsMargins(0, 0, 12, 0);
    inside->addStretch(1);
    m_searchRing = new ProgressRing(Theme::brandRed, 18, 2);
    m_searchRing->setObjectName(QStringLiteral("historySearchRing"));
    inside->addWidget(m_searchRing);
    connect(m_search, &QLineEdit::textChanged, m_history, &RankingHistoryController::setSearchText);
    searchRow->addWidget(m_search);
    layout->addLayout(searchRow);

    // The order of the pages matters: 0 is the ring, 1 the empty text, 2 the list. redraw() and
    // showsRing() go by these numbers.
    m_pages = new QStackedWidget;
    auto *waiting = new QWidget;
    auto *waitingColumn = new QVBoxLayout(waiting);
    waitingColumn->addWidget(new ProgressRing(Theme::brandRed, 36, 4), 0, Qt::AlignCenter);
    m_pages->addWidget(waiting);
    m_empty = Theme::label(QStringLiteral("Nenhum registro encontrado."), 16, QFont::Normal, Theme::greyDark);
    m_empty->setObjectName(QStringLiteral("historyEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_pages->addWidget(m_empty);

    m_list = new QListView;
    m_list->setObjectName(QStringLiteral("historyList"));
    m_list->setModel(m_rows);
    m_list->setItemDelegate(new HistoryCardDelegate(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // watchScroll() compares the scroll bar's value with nearEnd in pixels; scrolling per item
    // would make it count rows.
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->verticalScrollBar()->setSingleStep(24);
    // Lays the rows out again on a resize, since the wrapped height depends on the width.
    m_list->setResizeMode(QListView::Adjust);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    m_pages->addWidget(m_list);
    layout->addWidget(m_pages, 1);

    // Pulling the cards down loads again; the ring and the empty text cannot be pulled.
    auto *pull = new PullToRefresh(m_list->viewport(), m_list);
    connect(pull, &PullToRefresh::triggered, m_history, &RankingHistoryController::refresh);
    PullToRefresh::addShortcuts(this, [this] { m_history->refresh(); });
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, &RankingHistoryScreen::watchScroll);
    // A list started again (refresh, search, "Anterior") shows its first card.
    connect(m_rows, &QAbstractItemModel::modelReset, m_list, &QListView::scrollToTop);

    m_pager = new QWidget;
    m_pager->setObjectName(QStringLiteral("historyPager"));
    auto *pagerRow = Layouts::row(m_pager, {16, 8, 16, 12}, 16);
    m_previous = pagerButton(QStringLiteral("Anterior"));
    m_previous->setObjectName(QStringLiteral("historyPrevious"));
    m_next = pagerButton(QStringLiteral("Próxima"));
    m_next->setObjectName(QStringLiteral("historyNext"));
    m_pageText = Theme::label(QString(), 14, QFont::Normal, Theme::textPrimary);
    m_pageText->setObjectName(QStringLiteral("historyPageText"));
    pagerRow->addStretch(1);
    pagerRow->addWidget(m_previous);
    pagerRow->addWidget(m_pageText);
    pagerRow->addWidget(m_next);
    pagerRow->addStretch(1);
    connect(m_previous, &QPushButton::clicked, m_history, &RankingHistoryController::previousPage);
    connect(m_next, &QPushButton::clicked, m_history, &RankingHistoryController::nextPage);
    layout->addWidget(m_pager);

    m_ringTurn = new QTimer(this);
    m_ringTurn->setInterval(40);
    connect(m_ringTurn, &QTimer::timeout, this, [this] {
        // While the timer runs the last row is the ring, so no card is repainted. An empty list
        // asks for row -1 and gets an invalid index.
        const QModelIndex last = m_rows->index(m_rows->rowCount() - 1);
        if (last.isValid())
            m_list->update(last);
    });
    connect(m_history, &RankingHistoryController::changed, this, &RankingHistoryScreen::redraw);
    connect(m_history, &RankingHistoryController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });
    redraw();
    m_history->start();
}

QString RankingHistoryScreen::emptyText() const
{
    return m_pages->currentWidget() == m_empty ? m_empty->text() : QString();
}

bool RankingHistoryScreen::showsRing() const
{
    // Either the waiting page shows, or the list has one row more than the controller has records.
    return m_pages->currentIndex() == 0 || m_rows->rowCount() > m_history->model()->rowCount();
}

// Asked relative to the screen, so the answer holds even while the screen itself is hidden.
bool RankingHistoryScreen::showsSearchRing() const { return m_searchRing->isVisibleTo(this); }

void RankingHistoryScreen::redraw()
{
    const int items = m_history->model()->rowCount();
    // The waiting page is for a load with nothing to show yet; records already there stay visible
    // while more are loading.
    if (m_history->isLoading() && items == 0)
        m_pages->setCurrentIndex(0);
    else
        m_pages->setCurrentIndex(items == 0 ? 1 : 2);
    m_searchRing->setVisible(m_history->isSearching());

    // Without records the waiting page or the empty text stands in, so the ring row needs at least
    // one card before it.
    const bool ring = items > 0 && m_history->hasMore();
    m_rows->setRing(ring);
    // Starting a running timer would begin its 40 ms anew, and changes in quick succession would
    // hold the ring still.
    if (ring && !m_ringTurn->isActive())
        m_ringTurn->start();
    else if (!ring)
        m_ringTurn->stop();

    m_pager->setVisible(m_history->totalPages() > 1);
    m_pageText->setText(
        QStringLiteral("Página %1 de %2").arg(m_history->lastLoadedPage()).arg(m_history->totalPages()));
    m_previous->setEnabled(m_history->canGoBack());
    m_next->setEnabled(m_history->canGoForward());
}

void RankingHistoryScreen::watchScroll()
{
    const QScrollBar *bar = m_list->verticalScrollBar();
    // With a maximum of 1000 this holds from 800 on, and each further move in that stretch calls
    // again. A list that fits has a maximum of 0 and would pass the last test at once, hence the
    // check before it.
    if (m_pages->currentWidget() == m_list && bar->maximum() > 0 && bar->value() >= bar->maximum() - nearEnd)
        m_history->reachedEnd();
}
