/*
 * Lists the anonymous suggestions the controller loads, one card each. The screen asks for a
 * refresh when it is built, and each changed signal leads to redraw(), which shows a loading,
 * error or empty state or else fills the model. A delegate paints the cards straight into the list
 * view, so there is no widget per suggestion. Its sizeHint() and paint() do the same sums with the
 * same fonts and constants and have to be changed together. Pulling the list or using the refresh
 * shortcut starts the load again.
 */
#include "widgets/hr/anonymous_suggestions_screen.h"

#include "controllers/hr/anonymous_suggestions_controller.h"
#include "widgets/common/app_bar.h"
#include "widgets/common/pull_to_refresh.h"
#include "widgets/common/load_state_view.h"
#include "widgets/common/snack_bar.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QAbstractListModel>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QVBoxLayout>

#include <climits>
#include <cmath>

namespace {

// Both measuring and painting use these distances, so a change here moves the two together.
constexpr int kOuter = 16;      // around the list
constexpr int kCardGap = 8;     // above and below each card
constexpr int kInner = 16;      // inside a card
constexpr int kSentGap = 12;    // between the text and "Enviado em"
constexpr int kDivider = 1;

// Used to measure as well as to paint; a different font in one of them would cut the text or leave
// a gap.
QFont textFont()
{
    QFont font(Theme::fontFamily());
    font.setPixelSize(Theme::scaled(16));
    return font;
}

QFont sentFont()
{
    QFont font(Theme::fontFamily());
    font.setPixelSize(Theme::scaled(12));
    font.setItalic(true);
    return font;
}

// The suggestion's text laid out at `width` with a line height of 1.4.
qreal layoutText(QTextLayout &layout, int width)
{
    const QFontMetricsF metrics(layout.font());
    const qreal lineHeight = metrics.height() * 1.4;
    QTextOption option;
    // A word longer than the line, such as a pasted address, is broken anywhere instead of running
    // out of the card.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // Half of the extra height goes above the line. With a font height of 20 each line takes
        // 28: the first starts at 4, the second at 32, and two lines return 56.
        line.setPosition(QPointF(0, y + (lineHeight - metrics.height()) / 2));
        y += lineHeight;
    }
    layout.endLayout();
    return y;
}

class SuggestionModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // Replaces the whole list by a reset, which makes the view ask for all rows and their sizes
    // again.
    void setSuggestions(QList<AnonymousSuggestion> suggestions)
    {
        beginResetModel();
        m_suggestions = std::move(suggestions);
        endResetModel();
    }
    // A flat list: rows have no children of their own.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_suggestions.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_suggestions.size())
            return {};
        const AnonymousSuggestion &suggestion = m_suggestions.at(index.row());
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return suggestion.suggestionText;
        // The sending time travels under the user role already formatted; paint() reads it from
        // there.
        if (role == Qt::UserRole)
            return AnonymousSuggestionsScreen::sentText(suggestion.createdAt);
        return {};
    }

private:
    QList<AnonymousSuggestion> m_suggestions;
};

// A card per suggestion, a divider between two of them.
class SuggestionDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The viewport less the margins outside and inside the card on both sides: 400 - 32 - 32 =
    // 336. It has to equal the inner width in paint(), or the lines would break differently from
    // how they were measured. The floor of 40 keeps the width positive in a very narrow list.
    static int textWidth(int viewportWidth) { return std::max(40, viewportWidth - 2 * kOuter - 2 * kInner); }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
        const int width = view ? view->viewport()->width() : 400;
        QTextLayout layout(index.data().toString(), textFont());
        const qreal text = layoutText(layout, textWidth(width));
        const int sent = QFontMetrics(sentFont()).height();
        const int divider = index.row() > 0 ? kDivider : 0;
        // With 56 of text and 15 for the sending time the first row is 16 + 32 + 56 + 12 + 15 =
        // 131 high, and each later one 132 because of its divider. The text is rounded up so that
        // its last line isn't cut.
        return {width, divider + 2 * kCardGap + 2 * kInner + int(std::ceil(text)) + kSentGap + sent};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QRect rect = option.rect.adjusted(kOuter, 0, -kOuter, 0);
        // The divider takes the top pixel of each row but the first, and the card starts below it,
        // just as sizeHint() has counted.
        if (index.row() > 0) {
            painter->fillRect(QRect(rect.left(), rect.top(), rect.width(), kDivider), Theme::grey300);
            rect.setTop(rect.top() + kDivider);
        }
        const QRect card = rect.adjusted(0, kCardGap, 0, -kCardGap);
        painter->setPen(QPen(Theme::grey300, 1));
        painter->setBrush(Qt::white);
        // A pen one pixel wide is centred on its path; moving the path in by half a pixel puts the
        // border on whole pixels and inside the card.
        painter->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        const QRect inner = card.adjusted(kInner, kInner, -kInner, -kInner);
        QTextLayout layout(index.data().toString(), textFont());
        const qreal height = layoutText(layout, inner.width());
        painter->setPen(Theme::textPrimary);
        layout.draw(painter, inner.topLeft());
        painter->setFont(sentFont());
        painter->setPen(Theme::greyDark);
        // Rounded up as in sizeHint(), so this line ends exactly at the card's inner bottom edge.
        const QRect sent(inner.left(), inner.top() + int(std::ceil(height)) + kSentGap, inner.width(),
                         QFontMetrics(sentFont()).height());
        painter->drawText(sent, Qt::AlignRight | Qt::AlignVCenter, index.data(Qt::UserRole).toString());
        // The view paints all rows with the same painter, so the pen, brush and font set here must
        // not reach the next one.
        painter->restore();
    }
};

} // namespace

QString AnonymousSuggestionsScreen::sentText(const QDateTime &createdAt)
{
    // The time is shown in the reader's own time zone. The quotes keep "às" as plain text, since
    // the letters a and s have a meaning in Qt's date formats.
    return QStringLiteral("Enviado em: ") + createdAt.toLocalTime().toString(QStringLiteral("dd/MM/yyyy 'às' HH:mm"));
}

AnonymousSuggestionsScreen::AnonymousSuggestionsScreen(QWidget *parent)
    : QWidget(parent), m_suggestions(new AnonymousSuggestionsController(this)),
      m_body(new LoadStateView(new SectionState(Theme::darkGrey, {QStringLiteral("Erro ao carregar sugestões: "), {},
                                                                  QStringLiteral("Nenhuma sugestão anônima foi enviada ainda.")}))),
      m_list(new QListView)
{
    setObjectName(QStringLiteral("AnonymousSuggestionsScreen"));
    // A subclass of QWidget doesn't paint a style sheet background without this attribute. The
    // rule below finds the screen by its object name, so the two must stay the same.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#AnonymousSuggestionsScreen { background: %1; }").arg(Theme::grey200.name()));
    AppBar::Look look = AppBar::brand();
    look.background = Theme::darkGrey;
    auto *bar = new AppBar(QStringLiteral("suggestionsBar"), QStringLiteral("Sugestões Anônimas Recebidas"), look);
    bar->addBackButton(this);

    m_list->setObjectName(QStringLiteral("suggestionList"));
    // The view doesn't take ownership of its model or delegate; making them children of the list
    // has them deleted with it.
    m_list->setModel(new SuggestionModel(m_list));
    m_list->setItemDelegate(new SuggestionDelegate(m_list));
    Theme::makeCardList(m_list);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Lays the cards out again at each resize, so their heights are measured for the new width.
    m_list->setResizeMode(QListView::Adjust);
    // The cards wrap their text to the list's width: a narrower list (its
    // scroll bar came) lays them out again instead of scrolling sideways.
    m_list->setWordWrap(true);
    m_list->setUniformItemSizes(false);
    auto *listPage = new QWidget;
    auto *listLayout = new QVBoxLayout(listPage);
    // Each card brings a gap of 8 itself, so 16 - 8 = 8 is added here to give 16 above the first
    // and below the last.
    listLayout->setContentsMargins(0, kOuter - kCardGap, 0, kOuter - kCardGap);
    listLayout->addWidget(m_list);

    m_body->addContent(listPage);
    auto *layout = Layouts::column(this, {0, 0, 0, 0}, 0);
    layout->addWidget(bar);
    layout->addWidget(m_body, 1);

    // Only the list can be pulled: the other states have no list to pull.
    auto *pull = new PullToRefresh(m_list->viewport(), m_list);
    connect(pull, &PullToRefresh::triggered, m_suggestions, &AnonymousSuggestionsController::refresh);
    PullToRefresh::addShortcuts(listPage, [this] {
        // The shortcut follows the same rule as pulling: it does nothing until a list is loaded.
        if (m_suggestions->state() == AnonymousSuggestionsController::State::Loaded)
            m_suggestions->refresh();
    });
    connect(m_suggestions, &AnonymousSuggestionsController::changed, this, &AnonymousSuggestionsScreen::redraw);
    connect(m_suggestions, &AnonymousSuggestionsController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });
    // Comes after the connections, so that no change or message of the first load is missed.
    m_suggestions->refresh();
}

void AnonymousSuggestionsScreen::redraw()
{
    // False means another state is now on screen; the model then keeps its earlier rows behind it.
    if (!m_body->showLoadState(m_suggestions->state(), m_suggestions->error()))
        return;
    // The cast relies on the constructor having given the list this very model; setting another
    // kind there would break it.
    static_cast<SuggestionModel *>(m_list->model())->setSuggestions(m_suggestions->suggestions());
    m_body->showContent();
}
