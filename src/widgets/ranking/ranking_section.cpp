/*
 * Shows the ranking as a card with year and month filters above a list of users, and exports the
 * listed rows as a PDF. The filters only call the controller; its changed signal leads to
 * redraw(), which lets LoadStateView pick the page and copies the users into RankingListModel.
 * RankingItemDelegate measures and paints the rows from the model's roles and takes photos from
 * AvatarPictures, which repaints the list as they arrive. The window's width sets one narrow flag
 * in the model, and both the row sizes and the function text follow it. The widgets have to be
 * built before the first redraw().
 */
#include "widgets/ranking/ranking_section.h"

#include "controllers/ranking/ranking_controller.h"
#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "platform/network_image_loader.h"
#include "providers/user_profile_provider.h"
#include "utils/ranking_pdf_exporter.h"
#include "widgets/common/avatar.h"
#include "widgets/common/choice_field.h"
#include "widgets/common/load_state_view.h"
#include "widgets/common/navigator.h"
#include "widgets/common/print_save_dialog.h"
#include "widgets/common/progress_ring.h"
#include "widgets/common/route_names.h"
#include "widgets/common/window_watcher.h"
#include "widgets/theme/text_lines.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QAbstractListModel>
#include <QComboBox>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A blank strip at the foot of each row: sizeHint() adds it and boxOf() takes it off, so the view
// itself needs no spacing for it.
constexpr int kItemGap = 4;
constexpr int kPadding = 12;
// The stripe lies inside the box, so the content starts 5 + 12 = 17 px from the box's left edge.
constexpr int kAccentWidth = 5;

// The sizes of a row, narrow / wide.
struct RowSizes {
    // All fields are pixels: the texts are font sizes, positionSlot is the width kept for the
    // position, and the avatar is twice its radius across.
    int positionText;
    int positionSlot;
    int avatarRadius;
    int nameText;
    int scoreText;
};
// In the order of the fields: a 12 px position in a 20 px slot, an avatar 40 px across, then name
// and score at 14 px.
constexpr RowSizes kNarrow{12, 20, 20, 14, 14};
constexpr RowSizes kWide{14, 25, 24, 16, 16};

// The button has no text, so the tip is also set as the accessible name for screen readers.
QToolButton *iconButton(const IconFont::Glyph &glyph, const QColor &color, const QString &tip)
{
    auto *button = new QToolButton;
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    QIcon icon;
    icon.addPixmap(IconFont::pixmap(glyph, color, 24, 2.0), QIcon::Normal);
    // A pixmap of its own for the disabled state fixes the grey, which otherwise the style would
    // make from the normal icon.
    icon.addPixmap(IconFont::pixmap(glyph, Theme::grey400, 24, 2.0), QIcon::Disabled);
    button->setIcon(icon);
    button->setIconSize(QSize(24, 24));
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 18px; padding: 6px; }"
                                         " QToolButton:hover { background: rgba(0,0,0,18); }"));
    return button;
}

// The pictures of the avatars, loaded once per address for the list's
// lifetime; a failed one falls back to the initials.
class AvatarPictures : public QObject {
public:
    // Being a child of the viewport, the store goes away with the list it serves.
    explicit AvatarPictures(QWidget *viewport) : QObject(viewport), m_viewport(viewport) {}

    // The picture when it has arrived; otherwise starts loading it.
    const QImage *picture(const QString &address)
    {
        // The pointer leads into the hash and is good only until the next insert, so callers use
        // it at once and do not keep it. A failed address is found here too, as a null image: it
        // gives nullptr and is not loaded a second time.
        const auto found = m_pictures.constFind(address);
        if (found != m_pictures.constEnd())
            return found->isNull() ? nullptr : &*found;
        // Painting asks again on every repaint; this set keeps a single load per address under
        // way.
        if (!m_pending.contains(address)) {
            // Marked before the load starts: should the answer come at once, settle() finds the
            // mark and clears it, and the address does not stay pending.
            m_pending.insert(address);
            NetworkImageLoader::loadFor(
                this, address, [this, address](const QImage &image) { settle(address, image); },
                [this, address](const QString &) { settle(address, QImage()); });
        }
        return nullptr;
    }

private:
    // Both outcomes end here, a failure with a null image. The whole viewport is repainted because
    // the store does not know which rows show the address.
    void settle(const QString &address, const QImage &image)
    {
        m_pending.remove(address);
        m_pictures.insert(address, image);
        if (m_viewport)
            m_viewport->update();
    }

    QPointer<QWidget> m_viewport;
    QHash<QString, QImage> m_pictures;   // a null image: failed
    QSet<QString> m_pending;
};

} // namespace

// The ranking on screen, one row per user in the backend's order.
class RankingListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_users.size()); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_users.size())
            return {};
        const RankedUser &user = m_users.at(index.row());
        // The place is simply the row counted from 1, so two users with equal scores still get 1º
        // and 2º, in the order they came.
        const int position = index.row() + 1;
        switch (role) {
        case Qt::DisplayRole:
            return user.name;
        case Qt::ToolTipRole: {
            // The name and the function, as the row shows them.
            const QString function = user.functionText();
            return function.isEmpty() ? user.name : user.name + QLatin1Char('\n') + function;
        }
        case RankingSection::PositionRole:
            return QStringLiteral("%1º").arg(position);
        case RankingSection::SymbolRole:
            return RankingSection::symbolFor(position);
        case RankingSection::AccentRole:
            return RankingSection::accentFor(position);
        case RankingSection::ScoreRole:
            return QStringLiteral("%1 pts").arg(user.score);
        case RankingSection::FunctionRole:
            // On narrow windows the text is withheld here and not in the delegate, so measuring
            // and painting leave it out alike. The tooltip still has it.
            return m_narrow ? QString() : user.functionText();
        case RankingSection::PhotoRole:
            // An empty string means that there is no photo, and the delegate then paints the
            // initials.
            return user.photoUrl && !user.photoUrl->isEmpty() ? Avatar::photoAddress(*user.photoUrl)
                                                              : QString();
        case RankingSection::InitialsRole:
            return Avatar::initials(user.name);
        default:
            return {};
        }
    }

    // A full reset, because position, symbol and accent follow from the row and may change for
    // every user at once.
    void setUsers(const QList<RankedUser> &users)
    {
        beginResetModel();
        m_users = users;
        endResetModel();
    }
    const QList<RankedUser> &users() const { return m_users; }

    bool isNarrow() const { return m_narrow; }
    // followWindow() calls this on every resize of the window. The early return keeps the list
    // from being reset at each step; only crossing the limit does it.
    void setNarrow(bool narrow)
    {
        if (narrow == m_narrow)
            return;
        m_narrow = narrow;
        // Every row changes its height: the view lays them out anew.
        beginResetModel();
        endResetModel();
    }

private:
    QList<RankedUser> m_users;
    bool m_narrow = false;
};

namespace {

// Paints one ranking row: a white rounded box with the accent at its left,
// the position, the avatar, the name with its symbol (and the function on
// wide windows) and the score. The name and the function take the row's
// free width and wrap between words (TextLines), the row as tall as they
// need: a long name is read whole, not cut.
class RankingItemDelegate : public QStyledItemDelegate {
public:
    // The model is kept for its narrow flag alone; the contents of a row come through the index.
    // The view supplies the width for wrapping.
    RankingItemDelegate(const RankingListModel *model, AvatarPictures *pictures, QListView *view)
        : QStyledItemDelegate(view), m_model(model), m_pictures(pictures), m_view(view)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const RowSizes &s = sizes();
        // The avatar decides in both sizes: narrow is max(40, 14 + 8) = 40 and wide is max(48, 16
        // + 30) = 48.
        const int least = std::max(2 * s.avatarRadius, m_model->isNarrow() ? s.nameText + 8 : s.nameText + 30);
        // The box is 3 px shorter than the row's content allows (its shadow).
        const int texts = textsHeight(index, option.font, textWidth(index, option.font, m_view->viewport()->width())) + 3;
        // With the padding and the gap the lowest row is 40 + 24 + 4 = 68 px on narrow windows and
        // 48 + 24 + 4 = 76 px on wide ones. Longer texts make it taller. The width of 200 is
        // nominal, as the texts were wrapped at the viewport's width.
        return {200, std::max(least, texts) + 2 * kPadding + kItemGap};
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const RowSizes &s = sizes();
        const QColor accent = index.data(RankingSection::AccentRole).value<QColor>();
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRectF box = boxOf(option.rect);

        // The soft shadow, 2 px down.
        p->setPen(Qt::NoPen);
        // Three faint layers, each 1 px smaller than the one before, overlap near the box and so
        // fade outwards. The widest reaches 3 px to the sides and 5 px below, which fits the
        // margins boxOf() leaves; a larger spread would run into the next row or be cut off.
        for (int spread = 3; spread >= 1; --spread) {
            p->setBrush(QColor(158, 158, 158, 10));
            p->drawRoundedRect(box.translated(0, 2).adjusted(-spread, -spread + 1, spread, spread), 12 + spread,
                               12 + spread);
        }
        QPainterPath shape;
        shape.addRoundedRect(box, 12, 12);
        p->fillPath(shape, Qt::white);
        p->save();
        // Clipping to the box gives the straight stripe the rounded corners at the left. The inner
        // save and restore drop the clip again before the texts are drawn.
        p->setClipPath(shape);
        p->fillRect(QRectF(box.left(), box.top(), kAccentWidth, box.height()), accent);
        p->restore();

        QRectF content = contentOf(box);
        QFont base = option.font;

        // The position.
        QFont position = base;
        position.setPixelSize(s.positionText);
        position.setBold(true);
        p->setFont(position);
        p->setPen(Theme::grey400);
        p->drawText(QRectF(content.left(), content.top(), s.positionSlot, content.height()),
                    Qt::AlignLeft | Qt::AlignVCenter, index.data(RankingSection::PositionRole).toString());
        // The rest is placed from the left edge moved here, so the avatar starts right after the
        // position's slot.
        content.setLeft(content.left() + s.positionSlot);

        // The avatar: the picture, or the initials on brand red.
        const QRectF circle(content.left(), content.center().y() - s.avatarRadius, 2 * s.avatarRadius,
                            2 * s.avatarRadius);
        const QString photo = index.data(RankingSection::PhotoRole).toString();
        // Asked while painting, so a photo is loaded when its row is first painted and not for
        // rows further down the list.
        const QImage *picture = photo.isEmpty() ? nullptr : m_pictures->picture(photo);
        QPainterPath round;
        round.addEllipse(circle);
        if (picture) {
            p->save();
            p->setClipPath(round);
            // Scaled until the circle is covered, then centred: a 200 x 100 picture on a 40 px
            // circle becomes 80 x 40, and the clip hides 20 px at either side.
            const QSizeF scaled = QSizeF(picture->size()).scaled(circle.size(), Qt::KeepAspectRatioByExpanding);
            p->drawImage(QRectF(circle.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled), *picture);
            p->restore();
        } else if (photo.isEmpty()) {
            p->fillPath(round, Theme::brandRed);
            QFont initials = base;
            // Gives 14 px on the narrow avatar and, cut down from 16.8, 16 px on the wide one.
            initials.setPixelSize(int(s.avatarRadius * 0.7));
            initials.setBold(true);
            p->setFont(initials);
            p->setPen(Qt::white);
            p->drawText(circle, Qt::AlignCenter, index.data(RankingSection::InitialsRole).toString());
        } else {
            // A picture on its way: a transparent circle, as its background.
        }

        // The score at the right.
        const QFont score = scoreFont(base);
        p->setFont(score);
        const QString scoreText = index.data(RankingSection::ScoreRole).toString();
        // The same width that textWidth() sets aside, so the wrapped name ends before the score
        // begins.
        const qreal scoreWidth = scoreWidthOf(index, base);
        p->setPen(accent);
        p->drawText(QRectF(content.right() - scoreWidth, content.top(), scoreWidth, content.height()),
                    Qt::AlignRight | Qt::AlignVCenter, scoreText);

        // The name with its symbol, and the function under it, centred
        // together beside the avatar.
        const int width = textWidth(index, base, option.rect.width());
        // The height is taken at the width the texts are drawn at. A block 38 px high around a
        // centre at 40 starts at 21.
        const QPoint topLeft(int(circle.right()) + 12,
                             int(content.center().y() - textsHeight(index, base, width) / 2.0));
        const QFont name = nameFont(base);
        // draw() is given no font, so the painter has to carry the one textsHeight() measured the
        // name with.
        p->setFont(name);
        p->setPen(Theme::textPrimary);
        const QString nameText = nameWithSymbol(index);
        TextLines::draw(p, topLeft, nameText, width);
        const QString function = index.data(RankingSection::FunctionRole).toString();
        if (!function.isEmpty()) {
            p->setFont(functionFont(base));
            p->setPen(Theme::greyDark);
            // Starts below all lines of the name: a name wrapped onto two lines pushes the
            // function down by both.
            TextLines::draw(p, topLeft + QPoint(0, TextLines::height(nameText, name, width)), function, width);
        }
        p->restore();
    }

private:
    // Read from the model on every call, so a changed narrow flag takes effect with the next
    // measuring and nothing has to be told to the delegate.
    const RowSizes &sizes() const { return m_model->isNarrow() ? kNarrow : kWide; }

    // Leaves 3 px at each side and 7 px below for the shadow and the gap. Painting and measuring
    // both go through here, which keeps their widths equal.
    static QRectF boxOf(const QRect &row) { return QRectF(row).adjusted(3, 0, -3, -kItemGap - 3); }
    static QRectF contentOf(const QRectF &box)
    {
        return box.adjusted(kAccentWidth + kPadding, kPadding, -kPadding, -kPadding);
    }

    // Used for measuring as well as for drawing; a size or weight set only in paint() would make
    // the wrapped lines differ from the row's height.
    QFont nameFont(const QFont &base) const
    {
        QFont name = base;
        name.setPixelSize(sizes().nameText);
        name.setWeight(QFont::DemiBold);
        // The symbols in colour, whatever other face holds them too.
        name.setFamilies({base.family(), QStringLiteral("Noto Color Emoji")});
        return name;
    }
    static QFont functionFont(const QFont &base)
    {
        QFont small = base;
        small.setPixelSize(14);
        return small;
    }
    QFont scoreFont(const QFont &base) const
    {
        QFont score = base;
        score.setPixelSize(sizes().scoreText);
        score.setBold(true);
        return score;
    }
    qreal scoreWidthOf(const QModelIndex &index, const QFont &base) const
    {
        // One pixel above the measured advance, so that rounding does not clip the last letter.
        return QFontMetricsF(scoreFont(base)).horizontalAdvance(index.data(RankingSection::ScoreRole).toString()) + 1;
    }
    // The symbol is part of the text, so it wraps and is measured with the name. Without one no
    // blank is added at the end.
    static QString nameWithSymbol(const QModelIndex &index)
    {
        const QString symbol = index.data(RankingSection::SymbolRole).toString();
        const QString name = index.data(Qt::DisplayRole).toString();
        return symbol.isEmpty() ? name : name + QLatin1Char(' ') + symbol;
    }

    // The width the name and the function wrap at in a row `rowWidth` wide:
    // what the position, the avatar, the gaps and the score leave.
    int textWidth(const QModelIndex &index, const QFont &base, int rowWidth) const
    {
        const RowSizes &s = sizes();
        // Only the width of this rectangle counts; its height of 100 is arbitrary.
        const QRectF content = contentOf(boxOf(QRect(0, 0, rowWidth, 100)));
        // The 12 is the gap between avatar and name, the 8 the gap before the score. A narrow row
        // of 400 px has 365 px of content; with a score 60 px wide, 20 + 40 + 12 + 8 + 60 = 140
        // are taken and 225 remain.
        const qreal taken = s.positionSlot + 2 * s.avatarRadius + 12 + 8 + scoreWidthOf(index, base);
        // A row too narrow for its fixed parts would give zero or less, which is no width to wrap
        // at.
        return std::max(1, int(content.width() - taken));
    }
    // The width has to be the one from textWidth() for the same row; sizeHint() passes the
    // viewport's width to it and paint() the row's.
    int textsHeight(const QModelIndex &index, const QFont &base, int width) const
    {
        const QString function = index.data(RankingSection::FunctionRole).toString();
        return TextLines::height(nameWithSymbol(index), nameFont(base), width)
               + TextLines::height(function, functionFont(base), width);
    }

    const RankingListModel *m_model;
    AvatarPictures *m_pictures;
    QListView *m_view;
};

} // namespace

// Places count from 1. The colour is used twice in a row, for the stripe and for the score; places
// outside 1 to 3 share the default.
QColor RankingSection::accentFor(int position)
{
    switch (position) {
    case 1:
        return Theme::brandRed;
    case 2:
        return QColor(0x75, 0x75, 0x75);
    case 3:
        return QColor(0x8D, 0x6E, 0x63);
    default:
        return QColor(0xE0, 0xE0, 0xE0);
    }
}

// From the fourth place on there is no symbol, and the empty string tells nameWithSymbol() to
// leave the name as it is.
QString RankingSection::symbolFor(int position)
{
    switch (position) {
    case 1:
        return QStringLiteral("👑");
    case 2:
        return QStringLiteral("🥈");
    case 3:
        return QStringLiteral("🥉");
    default:
        return QString();
    }
}

// Without a controller handed in, the other constructor makes one and loads it.
RankingSection::RankingSection(UserProfileProvider *profiles, QWidget *parent) : RankingSection(profiles, nullptr, parent)
{
}

// A controller passed as `started` is expected to have been set going by the caller: its present
// state is drawn and load() is not called. Otherwise a new one is made, and its changed signal
// brings the drawing.
RankingSection::RankingSection(UserProfileProvider *profiles, RankingController *started, QWidget *parent)
    : QWidget(parent), m_ranking(started ? started : new RankingController(this)), m_model(new RankingListModel(this)),
      m_stateText(Theme::label(QString(), 14, QFont::Normal, Theme::greyDark))
{
    setObjectName(QStringLiteral("RankingSection"));
    // Takes over a controller that was handed in, so it is deleted with this section and the
    // caller must not delete it as well.
    m_ranking->setParent(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *ringPage = new QWidget;
    auto *ringColumn = new QVBoxLayout(ringPage);
    ringColumn->addWidget(new ProgressRing(Theme::brandRed, 28, 3), 0, Qt::AlignCenter);
    m_stateText->setObjectName(QStringLiteral("rankingStateText"));
    m_stateText->setAlignment(Qt::AlignCenter);
    m_stateText->setWordWrap(true);
    // The message stands where the ring stood, inside the same margins.
    m_stateText->setContentsMargins(ringColumn->contentsMargins());
    // The card takes the filters with it while the wait or a failure shows:
    // a focus on the month field is parked on the tile, so the page around
    // does not scroll after the focus.
    m_pages = new LoadStateView(ringPage, m_stateText,
                                {QStringLiteral("Erro ao carregar ranking: "), {}, QStringLiteral("Nenhum ranking disponível.")},
                                buildCard(profiles && profiles->canPostNotice()));
    m_pages->setObjectName(QStringLiteral("rankingPages"));
    layout->addWidget(m_pages);

    // Connected before load() runs, so that even a change reported at once is drawn.
    connect(m_ranking, &RankingController::changed, this, &RankingSection::redraw);
    // The width that counts is that of the window, which can change without this widget being
    // resized or when it is moved into another window; hence both signals.
    auto *watcher = new WindowWatcher(this);
    connect(watcher, &WindowWatcher::windowChanged, this, &RankingSection::followWindow);
    connect(watcher, &WindowWatcher::windowResized, this, &RankingSection::followWindow);
    if (started)
        redraw();
    else
        m_ranking->load();
}

// Creates the widgets redraw() writes to, such as the year label, the month field and the list, so
// it has to run before the first redraw(). The constructor passes false when there is no profile
// provider, and then the history button is not made.
QWidget *RankingSection::buildCard(bool canSeeHistory)
{
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("rankingCard"));
    card->setStyleSheet(QStringLiteral("QFrame#rankingCard { background: white; border-radius: 12px; }"));
    auto *column = Layouts::column(card, {20, 20, 20, 20}, 0);

    auto *header = new QHBoxLayout;
    header->setSpacing(4);
    auto *title = Theme::label(QStringLiteral("Colaboradores do Mês"), 18, QFont::Bold, Theme::textPrimary);
    title->setWordWrap(true);
    header->addWidget(title, 1);
    m_export = iconButton(Glyphs::pictureAsPdf, Theme::brandRed, QStringLiteral("Exportar para PDF"));
    m_export->setObjectName(QStringLiteral("rankingExportButton"));
    connect(m_export, &QToolButton::clicked, this, &RankingSection::exportPdf);
    header->addWidget(m_export);
    if (canSeeHistory) {
        m_history = iconButton(Glyphs::history, Theme::darkGrey, QStringLiteral("Ver Histórico de Pontuações"));
        m_history->setObjectName(QStringLiteral("rankingHistoryButton"));
        connect(m_history, &QToolButton::clicked, this, [this] {
            // Looked up at the click and not while building, when the section may not stand in its
            // final place yet. Without a navigator the click does nothing.
            if (Navigator *navigator = Navigator::of(this))
                navigator->pushNamed(Routes::rankingHistory);
        });
        header->addWidget(m_history);
    }
    column->addLayout(header);
    column->addSpacing(16);

    auto *filters = new QHBoxLayout;
    filters->setSpacing(4);
    m_previousYear = iconButton(Glyphs::chevronLeft, Theme::darkGrey, QStringLiteral("Ano Anterior"));
    m_previousYear->setObjectName(QStringLiteral("rankingPreviousYear"));
    // Only the controller is told; the label changes when redraw() reads the year back from it.
    connect(m_previousYear, &QToolButton::clicked, this, [this] { m_ranking->changeYear(-1); });
    filters->addWidget(m_previousYear);
    m_year = Theme::label(QString(), 16, QFont::Normal, Theme::textPrimary);
    m_year->setObjectName(QStringLiteral("rankingYear"));
    filters->addWidget(m_year);
    m_nextYear = iconButton(Glyphs::chevronRight, Theme::darkGrey, QStringLiteral("Ano Seguinte"));
    m_nextYear->setObjectName(QStringLiteral("rankingNextYear"));
    connect(m_nextYear, &QToolButton::clicked, this, [this] { m_ranking->changeYear(+1); });
    filters->addWidget(m_nextYear);
    filters->addSpacing(24);
    m_month = new ChoiceField(QStringLiteral("Mês"));
    m_month->setObjectName(QStringLiteral("rankingMonth"));
    // The values are month numbers as text: "0" for the whole year, then "1" for the first name,
    // which has index 0. The handler below and redraw() both rely on this numbering.
    QList<ChoiceField::Choice> months{{QStringLiteral("Ano Completo"), QStringLiteral("0")}};
    const QStringList &names = RankingController::monthNames();
    for (qsizetype i = 0; i < names.size(); ++i)
        months.append({names.at(i), QString::number(i + 1)});
    m_month->setChoices(months);
    // Wide enough for its longest entry ("Ano Completo", "Fevereiro"): a
    // month is never cut.
    m_month->comboBox()->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(m_month, &ChoiceField::selectionChanged, this, [this] {
        const std::optional<QString> chosen = m_month->value();
        if (!chosen)
            return;
        const int month = chosen->toInt();
        // The controller knows the whole year as no month at all, so "0" becomes nullopt while "3"
        // becomes 3.
        const std::optional<int> wanted = month == 0 ? std::nullopt : std::optional<int>(month);
        // Choosing what is already in force does not bother the controller again.
        if (wanted != m_ranking->month())
            m_ranking->changeMonth(wanted);
    });
    filters->addWidget(m_month, 1);
    column->addLayout(filters);
    column->addSpacing(20);

    m_list = new QListView;
    m_list->setObjectName(QStringLiteral("rankingList"));
    m_list->setModel(m_model);
    // The delegate and the picture store hang on the list and its viewport, so the list has to
    // exist first and takes both with it.
    m_list->setItemDelegate(new RankingItemDelegate(m_model, new AvatarPictures(m_list->viewport()), m_list));
    // Rows as tall as their wrapped names at the list's width, measured
    // again when it changes.
    m_list->setResizeMode(QListView::Adjust);
    Theme::makeCardList(m_list);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->verticalScrollBar()->setSingleStep(24);
    column->addWidget(m_list, 1);
    return card;
}

const QAbstractItemModel *RankingSection::listModel() const { return m_model; }

QString RankingSection::stateText() const { return m_pages->messageText(); }

void RankingSection::followWindow()
{
    const QWidget *top = window();
    // Goes by the window's width, not the card's; a window exactly narrowBelow wide counts as
    // wide.
    m_model->setNarrow(top && top->width() < narrowBelow);
}

void RankingSection::redraw()
{
    using State = RankingController::State;
    const State state = m_ranking->state();
    // The answer tells whether the list is the page to show; it decides below whether the model
    // gets the users or is emptied.
    const bool listed = m_pages->showLoad(state, m_ranking->error(), m_ranking->ranking().isEmpty());

    m_year->setText(QString::number(m_ranking->year()));
    m_nextYear->setEnabled(m_ranking->canGoToNextYear());
    {
        // select() would otherwise report a selection and run the month handler, although the
        // value has just come from the controller.
        const QSignalBlocker quiet(m_month);
        // No month becomes "0", the value of "Ano Completo"; month 3 selects "3".
        m_month->select(QString::number(m_ranking->month().value_or(0)));
    }
    // While loading, the model is left alone and keeps its former rows. Once the load has ended, a
    // failure or an empty ranking clears it, so no old rows remain behind the message.
    if (state != State::Loading)
        m_model->setUsers(listed ? m_ranking->ranking() : QList<RankedUser>{});
}

// The rows come from the model, in the order of the list, and the title from the controller. Both
// are read when the function passed on is run, not when it is made.
void RankingSection::exportPdf()
{
    const QString failure = QStringLiteral("Erro ao gerar PDF: ");
    Platform::composeAndPresentPdf(
        this, [this] { return RankingPdfExporter::compose(m_model->users(), m_ranking->title()); }, std::nullopt,
        failure, failure);
}
