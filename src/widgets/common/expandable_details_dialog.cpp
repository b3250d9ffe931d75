/*
 * Shows a details box over its parent window, with a header laid over a scrolling page. Two values
 * decide the layout: the animated progress from framed (0) to full screen (1), and the page's
 * scroll position. Each animation step goes through applyProgress(), which restyles the corners
 * and calls place(); a new size then reaches resizeEvent(), which lays out the header and reports
 * a changed content width. Scrolling goes straight to layoutHeader() and leaves the box alone. The
 * static functions hold the arithmetic and depend on their arguments only.
 */
#include "widgets/common/expandable_details_dialog.h"

#include "widgets/behaviour/dialog_place.h"

#include "platform/glyphs.h"
#include "widgets/common/clamped_text.h"
#include "widgets/common/glyph_label.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"
#include "widgets/behaviour/opening_focus.h"

#include <QEasingCurve>
#include <QEvent>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace {

using IconFont::Glyph;
using IconFont::Style;


// An alpha of 179 out of 255 is about 0.70.
const QColor kLineWhite{255, 255, 255, 179};

// Mixes position and size separately, each rounded to a whole pixel, so t = 0 gives exactly `a`
// and t = 1 exactly `b`. Halfway from (150, 50, 1100 x 900) to (0, 0, 1400 x 1000) is (75, 25,
// 1250 x 950).
QRect lerp(const QRect &a, const QRect &b, qreal t)
{
    auto mix = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return {mix(a.x(), b.x()), mix(a.y(), b.y()), mix(a.width(), b.width()), mix(a.height(), b.height())};
}

// The button is made without a parent; the header's layout adopts it when it is added. Its radius
// of 20 is half the fixed 40, which makes the glow a circle.
QToolButton *headerButton(const Glyph &glyph, const QString &tooltip)
{
    auto *button = new QToolButton;
    IconFont::setIcon(button, glyph, Qt::white, 24);
    button->setToolTip(tooltip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(40, 40);
    // A light round glow under the pointer: the style's raised panel would
    // be a light square behind a white glyph.
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 20px; background: transparent; }"
                                         " QToolButton:hover { background: rgba(255, 255, 255, 40); }"
                                         " QToolButton:pressed { background: rgba(255, 255, 255, 70); }"));
    return button;
}

} // namespace

// The header is a child of the surface but in no layout: layoutHeader() sets its geometry by hand,
// so it can cover the page instead of pushing it down.
ExpandableDetailsDialog::ExpandableDetailsDialog(QWidget *parent)
    : RoundedDialog(parent), m_scroll(new QScrollArea), m_header(new QWidget(surface())),
      m_animation(new QVariantAnimation(this))
{
    setSurfaceColor(Theme::fieldFill);
    setCornerRadius(boxRadius);
    setMaximumDialogWidth(maxBoxWidth);

    auto *outer = new QVBoxLayout(surface());
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("detailsPage"));
    m_body = new QVBoxLayout(page);
    // The header lies over the top of the page.
    m_body->setContentsMargins(bodyMargin, expandedHeaderHeight + bodyMargin, bodyMargin, bodyMargin);
    m_body->setSpacing(bodyMargin);
    m_scroll->setWidget(page);
    // After setWidget, which makes the page paint its own (white) background:
    // the box's grey shows through, under the white cards.
    Theme::makeTransparent(m_scroll);
    outer->addWidget(m_scroll);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { layoutHeader(); });

    // The header: title and lines on the left, actions at the top right.
    m_header->setObjectName(QStringLiteral("detailsHeader"));
    m_header->setAttribute(Qt::WA_StyledBackground);
    auto *headerColumn = Layouts::column(m_header, {0, 0, 0, 0}, 0);
    auto *row = new QHBoxLayout;
    // The stretch gives this row all the height left over by a bottom row that setHeaderBottom()
    // may append later.
    headerColumn->addLayout(row, 1);
    // The margins of 8 above and below a 40 px button add up to 56, the collapsed header's height,
    // so the actions still fit when the header is smallest.
    row->setContentsMargins(20, 8, 8, 8);
    row->setSpacing(8);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(6);
    m_title = new ClampedText(QString(), 1);
    m_title->setObjectName(QStringLiteral("detailsTitle"));
    m_title->setColor(Qt::white);
    Theme::setTextStyle(m_title, 16, QFont::DemiBold);
    // This stretch and the one after the lines centre the texts vertically; once the lines are
    // hidden, the title is centred alone.
    texts->addStretch(1);
    texts->addWidget(m_title);
    m_lines = new QWidget;
    m_linesColumn = new QVBoxLayout(m_lines);
    m_linesColumn->setContentsMargins(0, 0, 0, 0);
    m_linesColumn->setSpacing(4);
    m_linesOpacity = new QGraphicsOpacityEffect(m_lines);
    m_linesOpacity->setEnabled(false);
    m_lines->setGraphicsEffect(m_linesOpacity);
    texts->addWidget(m_lines);
    texts->addStretch(1);
    row->addLayout(texts, 1);
    auto *actionsColumn = new QVBoxLayout;
    m_actions = new QHBoxLayout;
    m_actions->setSpacing(4);
    actionsColumn->addLayout(m_actions);
    actionsColumn->addStretch(1);
    row->addLayout(actionsColumn);
    m_fullScreenButton = headerButton(Glyphs::fullscreen, QStringLiteral("Tela Cheia"));
    m_fullScreenButton->setObjectName(QStringLiteral("fullScreenButton"));
    connect(m_fullScreenButton, &QToolButton::clicked, this, &ExpandableDetailsDialog::toggleFullScreen);
    m_closeButton = headerButton(Glyphs::close, QStringLiteral("Fechar"));
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    connect(m_closeButton, &QToolButton::clicked, this, &QDialog::reject);
    OpeningFocus::setNeverFirst(m_closeButton);
    m_actions->addWidget(m_fullScreenButton);
    m_actions->addWidget(m_closeButton);
    // The page joined the surface after the header was created and would otherwise be stacked over
    // it.
    m_header->raise();

    m_animation->setDuration(animationMs);
    QEasingCurve easeInOut(QEasingCurve::BezierSpline);
    // One segment from (0, 0) to (1, 1), the end points an easing curve needs. Its control points
    // are symmetric, so half the time is half the way.
    easeInOut.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    m_animation->setEasingCurve(easeInOut);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { applyProgress(value.toReal()); });
    applyProgress(0);
}

ExpandableDetailsDialog::~ExpandableDetailsDialog() = default;

// The label is replaced, not changed, so a pointer to the old one is dead after this call. The
// object name and style are carried over by hand: a change to the title's look in the constructor
// must be made here too.
void ExpandableDetailsDialog::setTitle(const QString &title)
{
    auto *replacement = new ClampedText(title, 1);
    replacement->setObjectName(m_title->objectName());
    replacement->setColor(Qt::white);
    Theme::setTextStyle(replacement, 16, QFont::DemiBold);
    // The title sits in a nested layout; replaceWidget() searches child layouts by default, so the
    // header's top layout can be asked.
    m_title->parentWidget()->layout()->replaceWidget(m_title, replacement);
    delete m_title;
    m_title = replacement;
    setWindowTitle(Theme::plainWindowTitle(title));
}

QString ExpandableDetailsDialog::title() const { return m_title->text(); }

// Lines stack in the order of the calls. They are all inside m_lines, so its one opacity effect
// fades them together.
void ExpandableDetailsDialog::addHeaderLine(const IconFont::Glyph &glyph, const QString &text)
{
    auto *line = new QWidget;
    auto *row = Layouts::row(line, {0, 0, 0, 0}, 4);
    auto *icon = IconFont::glyphLabel(glyph, kLineWhite, 12);
    auto *label = Theme::label(text, 10, QFont::Normal, kLineWhite);
    label->setObjectName(QStringLiteral("headerLine"));
    row->addWidget(icon);
    row->addWidget(label, 1);
    m_linesColumn->addWidget(line);
}

QToolButton *ExpandableDetailsDialog::addHeaderAction(const IconFont::Glyph &glyph, const QString &tooltip)
{
    QToolButton *button = headerButton(glyph, tooltip);
    // Inserting at the full screen button's current index keeps the callers' order: the first
    // action takes index 0 and moves that button to 1, the second takes 1.
    m_actions->insertWidget(m_actions->indexOf(m_fullScreenButton), button);
    return button;
}

// Meant for one row, already filled: its size hint is read once here and fixed as its height. The
// page's top margin grows by the same amount, so a row of 48 starts the content at 150 + 48 + 24 =
// 222.
void ExpandableDetailsDialog::setHeaderBottom(QWidget *row)
{
    m_bottomHeight = row->sizeHint().height();
    row->setFixedHeight(m_bottomHeight);
    static_cast<QVBoxLayout *>(m_header->layout())->addWidget(row);
    m_body->setContentsMargins(bodyMargin, expandedHeaderHeight + m_bottomHeight + bodyMargin, bodyMargin, bodyMargin);
    layoutHeader();
}

// m_fullScreen is the target and changes at once; m_progress is where the box stands now and
// follows during the animation. A hidden dialog takes the target's geometry directly.
void ExpandableDetailsDialog::setFullScreenMode(bool fullScreen)
{
    if (fullScreen == m_fullScreen)
        return;
    m_fullScreen = fullScreen;
    refreshFullScreenButton();
    m_animation->stop();
    if (!isVisible()) {
        applyProgress(fullScreen ? 1 : 0);
        return;
    }
    // Starting from the current progress lets a change of mind turn round without a jump: reversed
    // at 0.4, the box goes from 0.4 back to 0.
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(fullScreen ? 1.0 : 0.0);
    m_animation->start();
}

bool ExpandableDetailsDialog::isAnimating() const { return m_animation->state() == QAbstractAnimation::Running; }

// Shows what the next click will do, so m_fullScreen must be set before the call.
void ExpandableDetailsDialog::refreshFullScreenButton()
{
    m_fullScreenButton->setIcon(IconFont::icon(m_fullScreen ? Glyphs::fullscreenExit : Glyphs::fullscreen, Qt::white, 24));
    m_fullScreenButton->setToolTip(m_fullScreen ? QStringLiteral("Restaurar") : QStringLiteral("Tela Cheia"));
}

// The result is relative to the window's own corner; place() moves it to the window's position. A
// window of 1400 x 1000 gives a framed box of 1100 x 900 at (150, 50); one narrower than 1100 is
// filled from side to side.
QRect ExpandableDetailsDialog::boxFor(const QSize &window, bool fullScreen)
{
    if (fullScreen)
        return {QPoint(0, 0), window};
    const int width = std::min(maxBoxWidth, window.width());
    const int height = int(window.height() * maxBoxHeightShare);
    return {(window.width() - width) / 2, (window.height() - height) / 2, width, height};
}

// The header loses one pixel for each pixel scrolled: 40 gives 110, and from 94 on it stays at 56.
int ExpandableDetailsDialog::headerHeightFor(int scrolled)
{
    return std::clamp(expandedHeaderHeight - scrolled, collapsedHeaderHeight, expandedHeaderHeight);
}

// Linear between the two heights: 103 gives 47 / 94 = 0.5. The cast keeps the division from being
// a whole-number one, which would give only 0 or 1.
qreal ExpandableDetailsDialog::lineOpacityFor(int headerHeight)
{
    return std::clamp(qreal(headerHeight - collapsedHeaderHeight) / (expandedHeaderHeight - collapsedHeaderHeight),
                      0.0, 1.0);
}

// Includes the bottom row, unlike headerHeightFor().
int ExpandableDetailsDialog::headerHeight() const { return m_header->height(); }

qreal ExpandableDetailsDialog::lineOpacity() const { return m_linesOpacity->opacity(); }

int ExpandableDetailsDialog::bodyWidth() const { return surface()->width() - 2 * bodyMargin; }

// Keeps radius, header style and geometry in step; at 0.5 the radius is 8. The header covers the
// box's top corners, so it needs the same rounding or its dark corners would stick out.
void ExpandableDetailsDialog::applyProgress(qreal progress)
{
    m_progress = progress;
    const int radius = int(std::lround(boxRadius * (1 - progress)));
    setCornerRadius(radius);
    m_header->setStyleSheet(QStringLiteral("#detailsHeader { background-color: %1; border-top-left-radius: %2px;"
                                           " border-top-right-radius: %2px; }")
                                .arg(Theme::darkGrey.name())
                                .arg(radius));
    place();
}

// Computes the box from the parent's present geometry and m_progress, so it can be called again at
// any time. Without a parent the geometry is left as it is.
void ExpandableDetailsDialog::place()
{
    QWidget *host = parentWidget();
    if (!host)
        return;
    const QRect window = host->geometry();
    const QRect framed = boxFor(window.size(), false);
    const QRect full = boxFor(window.size(), true);
    const int margin = shadowMargin();
    const QRect box = lerp(framed, full, m_progress).translated(window.topLeft());
    // A message about the dialog keeps the bottom of the window free
    // (DialogPlace::keepBottomFree): the box keeps its whole area (nothing
    // of the window below shows through it) and its page ends above the
    // message while it shows; the message stands over the box's own ground.
    int kept = 0;
    // What is kept is the part of the box below the free room: a box ending at 949 with room down
    // to 899 keeps 50, and a box ending higher keeps 0.
    if (DialogPlace::bottomKeptFree(this) > 0)
        kept = std::max(0, box.bottom() - DialogPlace::room(this).bottom());
    if (QLayout *outer = surface()->layout(); outer && outer->contentsMargins().bottom() != kept)
        outer->setContentsMargins(0, 0, 0, kept);
    // The dialog is larger than its box by the shadow margin on each side.
    setGeometry(box.adjusted(-margin, -margin, margin, margin));
}

void ExpandableDetailsDialog::showEvent(QShowEvent *event)
{
    RoundedDialog::showEvent(event);
    layoutHeader();
}

void ExpandableDetailsDialog::hideEvent(QHideEvent *event)
{
    m_animation->stop();
    RoundedDialog::hideEvent(event);
}

void ExpandableDetailsDialog::resizeEvent(QResizeEvent *event)
{
    RoundedDialog::resizeEvent(event);
    layoutHeader();
    const int width = bodyWidth();
    if (width != m_lastBodyWidth) {
        // Stored before the signal, so a slot that causes another resize at the same width does
        // not make it fire again. The initial -1 lets the first real width through.
        m_lastBodyWidth = width;
        Q_EMIT bodyWidthChanged(width);
    }
}

// Runs on scrolling, resizing and showing, and depends only on the present scroll value and width.
// The page's top margin stays at the expanded height, so shrinking the header does not change the
// scroll range and feed back into itself. Scrolled by 47, the header is 103 high plus the bottom
// row, with its lines at 0.5.
void ExpandableDetailsDialog::layoutHeader()
{
    const int height = headerHeightFor(m_scroll->verticalScrollBar()->value());
    m_header->setGeometry(0, 0, surface()->width(), height + m_bottomHeight);
    const qreal opacity = lineOpacityFor(height);
    m_linesOpacity->setOpacity(opacity);
    // Only while the lines fade: drawn plainly otherwise.
    m_linesOpacity->setEnabled(opacity > 0 && opacity < 1);
    m_lines->setVisible(opacity > 0);
    m_header->raise();
}
