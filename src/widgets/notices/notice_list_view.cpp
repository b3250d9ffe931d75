/*
 * Draws notices as cards, each folded to a summary or open with picture, PDF box and full text.
 * build() drops the cards and makes them anew, whole at once on screen, otherwise the first now
 * and the rest on later turns; setExpandedIndex() keeps them and only folds and unfolds. m_cards
 * fills in the order of m_notices, so a card's position is its notice's index. Presses go out
 * through Actions, and the fold button too only reports an index. Inside a card, AnimatedBody
 * moves the visible height while the content has already changed.
 */
#include "widgets/behaviour/focus_return.h"
#include "widgets/notices/notice_list_view.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "platform/network_image_loader.h"
#include "widgets/behaviour/tap_target.h"
#include "widgets/common/build_turns.h"
#include "widgets/common/clear_layout.h"
#include "widgets/common/edit_delete_menu.h"
#include "widgets/common/glyph_label.h"
#include "widgets/common/markdown_view.h"
#include "widgets/common/network_image_label.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QToolButton>
#include <QVariantAnimation>

namespace {

using IconFont::Glyph;
using IconFont::Style;


constexpr int kWideWindow = 600;
constexpr int kAnimationMs = 300;
constexpr int kPictureBlock = 400;   // the picture and the gap below it
constexpr int kGap = 16;

QString localStamp(const QDateTime &time)
{
    // The quotes keep "às" as it is; an unquoted s would be read as seconds.
    return time.toLocalTime().toString(QStringLiteral("dd/MM/yyyy 'às' HH:mm"));
}

// Runs `action` when it was given.
template<typename F, typename... Args>
void call(const F &action, Args &&...args)
{
    // Calling an empty std::function would throw, and a host may leave actions out.
    if (action)
        action(std::forward<Args>(args)...);
}

// A text button with an icon on its left, in the given colour.
QPushButton *textButton(const QString &text, const Glyph &glyph, const QColor &color, int iconSize, QWidget *parent)
{
    auto *b = new QPushButton(IconFont::icon(glyph, color, iconSize), text, parent);
    b->setProperty("variant", QStringLiteral("text"));
    b->setIconSize({iconSize, iconSize});
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(Theme::cssColor(color)));
    return b;
}

// The height a child is given: its height for the width when it has one.
int heightFor(QWidget *w, int width)
{
    // Wrapped text has a height only for a given width. A widget whose layout has no such rule
    // falls back on its size hint, which takes no account of `width`.
    if (QLayout *l = w->layout(); l && l->hasHeightForWidth())
        return l->totalHeightForWidth(width);
    return w->sizeHint().height();
}

// Shows its one child at the child's full height and clips it at its own
// height, which follows the child's, over 300 ms when asked to (anchored at
// the top).
class AnimatedBody : public QWidget {
public:
    AnimatedBody(QWidget *content, QWidget *parent) : QWidget(parent), m_content(content)
    {
        m_content->setParent(this);
        // This widget has no layout of its own to hear that the content wants another size, so it
        // listens for the content's LayoutRequest itself.
        m_content->installEventFilter(this);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        m_animation.setDuration(kAnimationMs);
        m_animation.setEasingCurve(QEasingCurve::InOutCubic);
        // Only the clipping edge moves: each step stores the height and has the layout around ask
        // for it again.
        connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            m_shown = v.toInt();
            updateGeometry();
        });
        // From here on the height comes from the content again, so that later changes of it are
        // followed rather than the last animated value.
        connect(&m_animation, &QVariantAnimation::finished, this, [this] {
            m_animating = false;
            updateGeometry();
        });
    }

    // Grows or shrinks from the height on screen to the content's.
    void animateFrom(int from)
    {
        // The caller has just exchanged widgets and text. The layout has to take them in now, or
        // `to` would be measured on outdated sizes.
        m_content->layout()->activate();
        const int to = heightFor(m_content, width());
        // With nothing to move, or nobody to see it, the content's height applies at once.
        if (from == to || !isVisible()) {
            m_animating = false;
            updateGeometry();
            return;
        }
        // Set before the animation starts, so that a size asked for meanwhile is already the
        // starting height and not the content's full one.
        m_animating = true;
        m_shown = from;
        // Stopped halfway, an animation gives no finished(), so m_animating stays true for the new
        // run.
        m_animation.stop();
        // `from` is the height on screen, even in the middle of an earlier run, so a quick second
        // press turns round without a jump.
        m_animation.setStartValue(from);
        m_animation.setEndValue(to);
        m_animation.start();
        placeContent();
    }

    bool animating() const { return m_animating; }
    QSize sizeHint() const override { return {m_content->sizeHint().width(), shownHeight(width())}; }
    // A minimum width of 0 lets the card get narrower than its text would like, while the minimum
    // height keeps the layout from squeezing the body.
    QSize minimumSizeHint() const override { return {0, shownHeight(width())}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return shownHeight(width); }

protected:
    void resizeEvent(QResizeEvent *) override { placeContent(); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Comes when something inside changes its size, such as a picture whose height becomes
        // known on loading. The content then gets its new full height, and the layout around is
        // told.
        if (watched == m_content && event->type() == QEvent::LayoutRequest) {
            placeContent();
            updateGeometry();
        }
        // Only listens; the content still has to handle the event itself.
        return false;
    }

private:
    // While animating, the answer is m_shown for any width; m_shown has no meaning at other times.
    int shownHeight(int width) const { return m_animating ? m_shown : heightFor(m_content, width); }
    // The content keeps its full height from the top edge down. What reaches below this widget is
    // cut off, as a child is not painted outside its parent.
    void placeContent() { m_content->setGeometry(0, 0, width(), heightFor(m_content, width())); }

    QWidget *m_content;
    QVariantAnimation m_animation;
    bool m_animating = false;
    int m_shown = 0;
};

// The picture of a card shown whole: the card's width, cropped to cover its
// box, as tall as its proportions ask up to the block's limit.
class NoticeListPicture : public NetworkImageLabel {
public:
    NoticeListPicture(QString address, std::function<void()> onTap, QWidget *parent)
        : NetworkImageLabel(parent), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("noticeImage"));
        setFit(Fit::Cover);
        setCornerRadius(8);
        setCursor(Qt::PointingHandCursor);
        if (m_onTap)
            TapTarget::attach(this, m_onTap);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The proportions are known only once the picture is loaded, so the height is chosen anew
        // at each change of state.
        connect(this, &NetworkImageLabel::stateChanged, this, [this] { fit(); });
        // No list is wider than the widest page (1600 px).
        setLargestShownSize(QSize(1600, kPictureBlock - kGap));
        setAddress(address);
        // Gives the box a height at once, whether or not setting the address changed the state.
        fit();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        NetworkImageLabel::resizeEvent(event);
        fit();
    }

private:
    void fit()
    {
        // 200 px stand while loading, 96 px for a failed or empty picture. A loaded one on a card
        // 800 px wide: 1600 × 400 gives 200 px, and 1600 × 900 would give 450 but is held at 400 -
        // 16 = 384.
        int h = 200;
        if (state() == State::Loaded && !image().isNull() && width() > 0)
            h = qMin(kPictureBlock - kGap, int(qRound(qreal(width()) * image().height() / image().width())));
        else if (state() == State::Failed || state() == State::Empty)
            h = 96;
        // A new fixed height brings a resize, which calls fit() again; this test ends the round.
        // The minimum is compared as well, since the box may happen to be `h` high without being
        // fixed at it.
        if (h != height() || minimumHeight() != h)
            setFixedHeight(h);
    }

    std::function<void()> m_onTap;
};

// The PDF box of a card shown whole.
class PdfBox : public QFrame {
public:
    explicit PdfBox(std::function<void(const QPoint &)> onTap, QWidget *parent)
        : QFrame(parent), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("noticePdf"));
        setCursor(Qt::PointingHandCursor);
        setStyleSheet(QStringLiteral("#noticePdf { border: 1px solid #E0E0E0; border-radius: 8px; background: transparent; }"));
        auto *row = Layouts::row(this, {12, 12, 12, 12}, 12);
        auto *icon = new QLabel(this);
        IconFont::setGlyph(icon, Glyphs::pictureAsPdf, Theme::failure, 24);
        row->addWidget(icon);
        auto *text = Theme::label(QStringLiteral("Visualizar PDF Anexo"), 14, QFont::Medium, Theme::textPrimary, this);
        row->addWidget(text, 1);
        auto *open = new QLabel(this);
        IconFont::setGlyph(open, Glyphs::openInNew, Theme::grey, 20);
        row->addWidget(open);
        // Enter and space open it as a click does, at the middle of the box.
        TapTarget::attachKeys(this, [this] {
            if (m_onTap)
                m_onTap(mapToGlobal(rect().center()));
        });
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Acts on release inside the box, so a press can be taken back by dragging off it. The
        // place handed on is the pointer's, where the keys give the middle of the box.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap(event->globalPosition().toPoint());
    }

private:
    std::function<void(const QPoint &)> m_onTap;
};

// The actions row of a card: "Ler mais"/"Ler menos", then, for those who
// may manage, the action buttons from 600 px of window width on and a menu
// below it.
class NoticeCardActions : public QWidget {
public:
    NoticeCardActions(bool expanded, std::function<void()> onExpand, bool canManage, std::function<void()> onEdit,
                      std::function<void()> onArchive, std::function<void()> onDelete, std::function<void()> onUnarchive,
                      bool isArchivedView, QWidget *parent)
        : QWidget(parent)
    {
        auto *row = Layouts::row(this, {0, 0, 0, 0}, 4);
        // In the archived view m_expand stays null, and setExpanded() then does nothing.
        if (!isArchivedView) {
            m_expand = textButton(QString(), Glyphs::expandMore, Theme::brandRed, 20, this);
            m_expand->setObjectName(QStringLiteral("expandButton"));
            connect(m_expand, &QPushButton::clicked, this, [onExpand] { call(onExpand); });
            row->addWidget(m_expand);
            // The button was made without a text; this gives it its text and the matching icon.
            setExpanded(expanded);
        }
        // Pushes what follows to the right edge, also when there is no fold button on the left.
        row->addStretch(1);
        // Leaves m_buttons and m_menuButton null together, which is why arrange() need test only
        // one of them.
        if (!canManage)
            return;

        // Buttons and menu are both built here with the same actions, and arrange() shows one of
        // the two, so crossing the width limit only swaps what is visible. An action added to one
        // has to be added to the other.
        m_buttons = new QWidget(this);
        auto *buttons = Layouts::row(m_buttons, {0, 0, 0, 0}, 4);
        const auto add = [&](const char *name, const QString &text, const Glyph &glyph, const QColor &color,
                             std::function<void()> action) {
            QPushButton *b = textButton(text, glyph, color, 18, m_buttons);
            b->setObjectName(QLatin1String(name));
            connect(b, &QPushButton::clicked, this, [action] { call(action); });
            buttons->addWidget(b);
        };
        if (!isArchivedView) {
            add("editButton", QStringLiteral("Editar"), Glyphs::edit, Theme::brandRed, onEdit);
            add("archiveButton", QStringLiteral("Arquivar"), Glyphs::archive, Theme::orange800, onArchive);
        } else {
            add("unarchiveButton", QStringLiteral("Desarquivar"), Glyphs::unarchive, Theme::brandRed, onUnarchive);
        }
        add("deleteButton", QStringLiteral("Excluir"), Glyphs::deleteForever, Theme::failure, onDelete);
        row->addWidget(m_buttons);

        m_menuButton = new QToolButton(this);
        m_menuButton->setObjectName(QStringLiteral("actionsMenuButton"));
        m_menuButton->setIcon(IconFont::icon(Glyphs::moreVert, Theme::textSecondary, 24));
        m_menuButton->setAutoRaise(true);
        m_menuButton->setPopupMode(QToolButton::InstantPopup);
        m_menuButton->setCursor(Qt::PointingHandCursor);
        // QToolButton::setMenu() does not take ownership, so the button is made the menu's parent.
        auto *menu = new QMenu(m_menuButton);
        menu->setObjectName(QStringLiteral("actionsMenu"));
        menu->setStyleSheet(QStringLiteral("QMenu { background: white; }"));
        // Entry rows like the red "Excluir" below, so that icons and texts
        // line up.
        const auto item = [&](const QString &text, const char *value, const Glyph &glyph, const QColor &color,
                              std::function<void()> action) {
            QAction *a = EditDeleteMenu::addEntry(menu, text, glyph, color, Theme::textPrimary);
            a->setData(QLatin1String(value));
            connect(a, &QAction::triggered, this, [action] { call(action); });
        };
        if (!isArchivedView) {
            item(QStringLiteral("Editar"), "edit", Glyphs::edit, Theme::textSecondary, onEdit);
            item(QStringLiteral("Arquivar"), "archive", Glyphs::archive, Theme::orange800, onArchive);
        } else {
            item(QStringLiteral("Desarquivar"), "unarchive", Glyphs::unarchive, Theme::brandRed, onUnarchive);
        }
        menu->addSeparator();
        // In red, icon and text.
        QAction *remove = EditDeleteMenu::addColoredEntry(menu, QStringLiteral("Excluir"), Glyphs::deleteForever, Theme::failure);
        remove->setData(QStringLiteral("delete"));
        connect(remove, &QAction::triggered, this, [onDelete] { call(onDelete); });
        m_menuButton->setMenu(menu);
        row->addWidget(m_menuButton);
        // A first choice by the window known now; watchWindow() chooses again when the row is
        // shown.
        arrange();
    }

    void setExpanded(bool expanded)
    {
        if (!m_expand)
            return;
        m_expand->setText(expanded ? QStringLiteral("Ler menos") : QStringLiteral("Ler mais"));
        m_expand->setIcon(IconFont::icon(expanded ? Glyphs::expandLess : Glyphs::expandMore, Theme::brandRed, 20));
    }

protected:
    bool event(QEvent *e) override
    {
        // The window found at construction need not be the one the row ends up in. Being shown or
        // getting a new parent are the moments to look again.
        if (e->type() == QEvent::Show || e->type() == QEvent::ParentChange)
            watchWindow();
        return QWidget::event(e);
    }
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        // The choice hangs on the width of the window, not of this row, so the row's own resizes
        // would not do.
        if (watched == m_window && e->type() == QEvent::Resize)
            arrange();
        return false;
    }

private:
    void watchWindow()
    {
        // The row can be shown many times in the same window; without this test each showing would
        // set up the filter and arrange again.
        if (m_window == window())
            return;
        // The QPointer is null when the old window has been deleted, so the filter is taken only
        // from one that still exists.
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = window();
        m_window->installEventFilter(this);
        // The new window may lie on the other side of the limit.
        arrange();
    }

    void arrange()
    {
        if (!m_buttons)
            return;
        // At 599 px the menu is shown, at 600 px the buttons.
        const bool wide = window()->width() >= kWideWindow;
        m_buttons->setVisible(wide);
        m_menuButton->setVisible(!wide);
    }

    QPushButton *m_expand = nullptr;
    QWidget *m_buttons = nullptr;
    QToolButton *m_menuButton = nullptr;
    QPointer<QWidget> m_window;
};

// One card (what the view builds for each notice).
class NoticeCard : public QFrame {
public:
    NoticeCard(const Notice &notice, int index, bool expanded, NoticeListView *list, bool canManage,
               const NoticeListView::Actions &actions, bool isArchivedView)
        : QFrame(list), m_notice(notice), m_onImageTap(actions.onImageTap), m_onPdfTap(actions.onPdfTap)
    {
        setObjectName(QStringLiteral("noticeCard"));
        setProperty("pinned", notice.is_pinned);
        // Marks the card with the notice's id, by which a card built anew can be matched to the
        // one that had the focus.
        FocusReturn::setRecord(this, notice.id);
        // The brand red at 5 % laid over the white page, as one opaque colour:
        // through a see-through fill the card's shadow would show around its letters.
        const auto over = [](int red) { return 255 + (red - 255) * 13 / 255; };
        // Each channel goes 13/255 of the way from white to the red: a channel of 0 becomes 242,
        // one of 255 stays 255.
        const QColor pinnedFill(over(Theme::brandRed.red()), over(Theme::brandRed.green()), over(Theme::brandRed.blue()));
        // Cards that are not pinned have the 2 px border too, only transparent, so the contents
        // stand at the same place on both kinds.
        setStyleSheet(QStringLiteral("#noticeCard { background: %1; border: 2px solid %2; border-radius: 8px; }")
                          .arg(notice.is_pinned ? Theme::cssColor(pinnedFill) : QStringLiteral("white"),
                               notice.is_pinned ? Theme::cssColor(Theme::brandRed) : QStringLiteral("transparent")));
        Theme::addShadow(this, 6, QColor(0, 0, 0, 50), QPointF(0, 1), 8);

        auto *column = Layouts::column(this, {24, 24, 24, 24}, 0);

        // Title row.
        auto *titleRow = new QHBoxLayout;
        titleRow->setSpacing(0);
        auto *title = Theme::label(notice.title, 20, QFont::DemiBold, Theme::darkGrey, this);
        title->setObjectName(QStringLiteral("noticeTitle"));
        title->setWordWrap(true);
        title->setTextFormat(Qt::PlainText);
        titleRow->addWidget(title, 1, Qt::AlignTop);
        titleRow->addSpacing(16);
        if (notice.is_pinned) {
            auto *pinned = new QLabel(this);
            pinned->setObjectName(QStringLiteral("pinnedIcon"));
            QColor faded = Theme::brandRed;
            faded.setAlphaF(0.8f);
            IconFont::setGlyph(pinned, Glyphs::pushPin, faded, 20);
            titleRow->addWidget(pinned, 0, Qt::AlignTop);
            titleRow->addSpacing(8);
        }
        titleRow->addWidget(tagChip(notice), 0, Qt::AlignTop);
        // Needs both the right to manage and a host that handles pinning, so the click below can
        // call onPin without a test.
        if (canManage && actions.onPin) {
            auto *pin = new QToolButton(this);
            pin->setObjectName(QStringLiteral("pinButton"));
            pin->setAutoRaise(true);
            pin->setCursor(Qt::PointingHandCursor);
            pin->setIcon(IconFont::icon(notice.is_pinned ? Glyphs::solid::thumbtack : Glyphs::pushPin, Theme::brandRed, 20));
            pin->setIconSize({20, 20});
            pin->setToolTip(notice.is_pinned ? QStringLiteral("Desafixar") : QStringLiteral("Fixar"));
            // `notice` refers to an entry of the list's own notices, which setNotices() replaces;
            // the handler therefore keeps a copy.
            connect(pin, &QToolButton::clicked, this, [onPin = actions.onPin, n = notice] { onPin(n); });
            titleRow->addWidget(pin, 0, Qt::AlignTop);
        }
        column->addLayout(titleRow);

        // Authorship.
        const QString metadata = NoticeListView::metadataText(notice);
        // Without a text the gap above it goes too.
        if (!metadata.isEmpty()) {
            column->addSpacing(4);
            auto *line = Theme::label(metadata, 12, QFont::Normal, Theme::greyDark, this);
            line->setObjectName(QStringLiteral("noticeMetadata"));
            line->setTextFormat(Qt::PlainText);
            line->setWordWrap(true);
            column->addWidget(line);
        }

        // Body.
        column->addSpacing(16);
        // Made without a parent; AnimatedBody takes it over below.
        m_content = new QWidget;
        m_contentLayout = new QVBoxLayout(m_content);
        m_contentLayout->setContentsMargins(0, 0, 0, 0);
        m_contentLayout->setSpacing(0);
        m_text = new MarkdownView(m_content);
        m_text->setObjectName(QStringLiteral("noticeBody"));
        m_contentLayout->addWidget(m_text);
        m_body = new AnimatedBody(m_content, this);
        column->addWidget(m_body);

        // Actions.
        column->addSpacing(16);
        // Turns an action on a notice into one without arguments, since the actions row knows
        // nothing of notices. The result is never empty, even when `action` is, so the check is
        // left to call() inside it.
        const auto bound = [n = notice](const NoticeListView::NoticeAction &action) {
            return std::function<void()>([action, n] { call(action, n); });
        };
        // Pressing the fold button does not fold the card by itself: it reports the card's index,
        // and the card changes when setExpanded() is called on it.
        m_actions = new NoticeCardActions(
            expanded, [onToggleExpand = actions.onToggleExpand, index] { call(onToggleExpand, index); }, canManage,
            bound(actions.onEdit), bound(actions.onArchive), bound(actions.onDelete), bound(actions.onUnarchive),
            isArchivedView, this);
        column->addWidget(m_actions);

        // setExpanded() returns early when the state is unchanged. Starting from the opposite
        // state makes this first call fill in the text, the picture and the PDF box.
        m_expanded = !expanded;
        setExpanded(expanded, false);
    }

    bool expanded() const { return m_expanded; }

    void setExpanded(bool expanded, bool animate)
    {
        // setExpandedIndex() calls every card it has; those whose state stays the same stop here,
        // without new widgets or animation.
        if (expanded == m_expanded)
            return;
        m_expanded = expanded;
        // Read before the content changes, as this is the height the animation starts from.
        const int from = m_body->height();
        // Deleted at once rather than later, so that the layout no longer counts the blocks when
        // the new height is measured. The QPointers turn null by themselves, which the choice of
        // position for the PDF box relies on.
        delete m_picture;
        delete m_pdf;
        if (expanded && m_notice.image_url) {
            const QString address = NoticeListView::absoluteAddress(*m_notice.image_url);
            auto *block = new QWidget(m_content);
            auto *l = new QVBoxLayout(block);
            // The gap belongs to the block, so it comes and goes with the picture.
            l->setContentsMargins(0, 0, 0, kGap);
            l->addWidget(new NoticeListPicture(address, [this, address] { call(m_onImageTap, address); }, block));
            m_picture = block;
            m_contentLayout->insertWidget(0, block);
            // A child added to a visible parent is still hidden, and the layout skips hidden
            // widgets. Left for a later turn, the block would be missing from the height that
            // animateFrom() measures.
            block->show();
        }
        if (expanded && m_notice.pdf_url) {
            const QString address = NoticeListView::absoluteAddress(*m_notice.pdf_url);
            auto *block = new QWidget(m_content);
            auto *l = new QVBoxLayout(block);
            l->setContentsMargins(0, 0, 0, kGap);
            l->addWidget(new PdfBox(
                [this, address](const QPoint &place) { call(m_onPdfTap, place, address, m_notice.title); }, block));
            m_pdf = block;
            // Keeps the order picture, PDF, text: position 1 after a picture, 0 without one.
            m_contentLayout->insertWidget(m_picture ? 1 : 0, block);
            block->show();
        }
        m_text->setMarkdown(expanded ? m_notice.content : NoticeListView::createSummary(m_notice.content));
        m_actions->setExpanded(expanded);
        // Comes last, since both branches measure the content as it now stands.
        if (animate)
            m_body->animateFrom(from);
        else
            m_body->updateGeometry();
    }

private:
    static QLabel *tagChip(const Notice &notice)
    {
        const QColor color = NoticeListView::colorFromHex(notice.tag_color);
        QColor fill = color;
        // The fill is the letters' colour at 10 %, set on a copy so that the letters stay opaque.
        fill.setAlphaF(0.1f);
        QLabel *chip = Theme::plainLabel(notice.tag);
        chip->setObjectName(QStringLiteral("noticeTag"));
        chip->setTextFormat(Qt::PlainText);
        Theme::setTextStyle(chip, 12, QFont::Medium);
        chip->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 12px; padding: 4px 10px; }")
                                .arg(Theme::cssColor(color), Theme::cssColor(fill)));
        return chip;
    }

    Notice m_notice;
    NoticeListView::ImageAction m_onImageTap;
    NoticeListView::PdfAction m_onPdfTap;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    MarkdownView *m_text = nullptr;
    AnimatedBody *m_body = nullptr;
    NoticeCardActions *m_actions = nullptr;
    QPointer<QWidget> m_picture;
    QPointer<QWidget> m_pdf;
    bool m_expanded = false;
};

} // namespace

NoticeListView::NoticeListView(QList<Notice> notices, std::optional<int> expandedIndex, bool canManage, Actions actions,
                               bool isArchivedView, QScrollArea *scrollController, QWidget *parent)
    : QWidget(parent), m_notices(std::move(notices)), m_expandedIndex(expandedIndex), m_canManage(canManage),
      m_actions(std::move(actions)), m_isArchivedView(isArchivedView), m_scrollController(scrollController)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(16);
    build();
}

void NoticeListView::setNotices(QList<Notice> notices, std::optional<int> expandedIndex)
{
    // Both members are set before build(), which reads them for the cards it makes.
    m_notices = std::move(notices);
    m_expandedIndex = expandedIndex;
    build();
}

void NoticeListView::setExpandedIndex(std::optional<int> index)
{
    // Stored first, because cards still waiting for their turn are not reached by the loop;
    // addCard() reads the index when it makes them.
    m_expandedIndex = index;
    // An empty optional equals no number, so passing none folds the cards.
    for (int i = 0; i < m_cards.size(); ++i)
        static_cast<NoticeCard *>(m_cards[i])->setExpanded(index == i, true);
}

QWidget *NoticeListView::card(int index) const
{
    // Has the waiting cards made first, so that one not yet built is found too. An index out of
    // range gives nullptr.
    BuildTurns::finish(this);
    return m_cards.value(index);
}

void NoticeListView::build()
{
    // The press that asked for new cards may come from one of the old ones.
    // The keyboard focus leaves them for the list first: hiding a focused
    // card would hand it on from card to card, and the page scrolling the
    // list would follow it to wherever it ends.
    // The card that had it gets it back once drawn anew (FocusReturn).
    FocusReturn::markReload(this);
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        setFocus(Qt::OtherFocusReason);
    clearLayout(m_layout);
    // Holds plain pointers to the cards just cleared away, so it has to be emptied with the
    // layout.
    m_cards.clear();
    // Each waiting turn remembers this number. The next build() raises m_build, and turns left
    // over from before then do nothing.
    const int build = ++m_build;
    // On screen (the list itself may be hidden while its page loads), the
    // page is shown whole at once: its height, and so where the host
    // scrolls to, never grows card by card under the reader.
    const bool shown = parentWidget() ? parentWidget()->isVisible() : isVisible();
    for (int i = 0; i < m_notices.size(); ++i) {
        // The first card is made at once even out of sight, so a list with notices is not empty
        // while the others wait.
        if (i == 0 || shown) {
            addCard(i);
            continue;
        }
        BuildTurns::queue(this, "notice list: a card", [this, build, i] {
            // Besides belonging to this build, a card is added only at its own place: card 3 needs
            // exactly three cards before it. This keeps the order and rules out doubles.
            if (build == m_build && i == m_cards.size() && i < m_notices.size())
                addCard(i);
        });
    }
}

void NoticeListView::addCard(int index)
{
    // `index` must equal the number of cards so far, since appending is what puts a card at its
    // index.
    auto *c = new NoticeCard(m_notices[index], index, m_expandedIndex == index, this, m_canManage, m_actions,
                             m_isArchivedView);
    m_layout->addWidget(c);
    // Shown now, not on a later turn of the event loop: a layout pass in
    // between would find the list empty and pull the host's page up, away
    // from where the host has just put it.
    c->show();
    m_cards.append(c);
}

QString NoticeListView::createSummary(const QString &content)
{
    // Static, so that the patterns are compiled once and not for each summary.
    static const QRegularExpression hashes(QStringLiteral("#+\\s?"));
    static const QRegularExpression marks(QStringLiteral("\\*\\*|__|\\*|_|`"));
    static const QRegularExpression bullet(QStringLiteral("^\\s*[-*+]\\s+"), QRegularExpression::MultilineOption);
    static const QRegularExpression numbered(QStringLiteral("^\\s*\\d+\\.\\s+"), QRegularExpression::MultilineOption);
    // Keeps a link's text and drops its address. The short matches stop at the first bracket, so
    // two links in a line are treated one by one.
    static const QRegularExpression link(QStringLiteral("\\[(.*?)\\]\\(.*?\\)"));
    static const QRegularExpression quote(QStringLiteral("^\\s*>\\s?"), QRegularExpression::MultilineOption);
    static const QRegularExpression blanks(QStringLiteral("\\s+"));

    QString text = content;
    // Bullets, numbers and quotes are recognised at the start of a line, so they must go before
    // the line breaks become spaces. "## Aviso", "- **Sala** 3" and "[Mapa](x)" on three lines
    // come out as "Aviso Sala 3 Mapa".
    text.remove(hashes);
    text.remove(marks);
    text.remove(bullet);
    text.remove(numbered);
    text.replace(link, QStringLiteral("\\1"));
    text.remove(quote);
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(blanks, QStringLiteral(" "));
    text = text.trimmed();
    // Counted after the marks are gone: 150 characters stay whole, while 151 become the first 150
    // and three dots.
    if (text.size() <= 150)
        return text;
    return text.left(150) + QStringLiteral("...");
}

QColor NoticeListView::colorFromHex(const QString &text)
{
    QString digits = text;
    digits.remove(QLatin1Char('#'));
    // Six digits carry no opacity, so a full one goes in front: "#336699" is read as "FF336699".
    // With eight digits the first two are the opacity.
    if (digits.size() == 6)
        digits.prepend(QStringLiteral("FF"));
    // One to eight hexadecimal digits fit in 32 bits, so the conversion below cannot fail. Other
    // text, an empty one included, gives grey.
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{1,8}$"));
    if (!hex.match(digits).hasMatch())
        return QColor(0x80, 0x80, 0x80);
    return QColor::fromRgba(digits.toUInt(nullptr, 16));
}

QString NoticeListView::metadataText(const Notice &notice)
{
    // Without a creation date there is no line about a change either, as that one is judged
    // against it.
    if (!notice.created_at)
        return {};
    QString text = QStringLiteral("Criado por %1 em %2")
                       .arg(notice.author_name.value_or(QStringLiteral("Autor desconhecido")),
                            localStamp(*notice.created_at));
    // The second line needs a named person and a change later than the creation; with equal times
    // only the first line is given.
    if (notice.last_modified_by_name && !notice.last_modified_by_name->isEmpty() && notice.updated_at
        && *notice.updated_at > *notice.created_at) {
        text += QStringLiteral("\nModificado por %1 em %2").arg(*notice.last_modified_by_name, localStamp(*notice.updated_at));
    }
    return text;
}

QString NoticeListView::absoluteAddress(const QString &address)
{
    // Used for pictures and PDFs alike, by the same rule as in NoticeCardContent.
    return NetworkImageLoader::resolve(address).toString();
}
