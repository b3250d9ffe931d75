/*
 * Builds two dialogs: the pinned notices, as a carousel or as a plain list, and the PDF dialog
 * that opens over them. The notices' layout is chosen once, in the constructor, from the window's
 * width. Both dialogs size their content by a share of the application window, cut to the room
 * left for a dialog, and work it out again in place(). The content's fixed height then feeds
 * preferredHeight(). Cards call back into the carousel dialog to open a picture or a PDF.
 */
#include "widgets/notices/pinned_notices_carousel_dialog.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/common/app_bar.h"
#include "widgets/common/build_turns.h"
#include "widgets/notices/carousel.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/notices/pdf_viewer.h"
#include "widgets/notices/notice_image_dialog.h"
#include "widgets/notices/notice_card_content.h"
#include "widgets/behaviour/dialog_place.h"
#include "widgets/theme/layouts.h"
#include "widgets/theme/theme.h"
#include "widgets/behaviour/opening_focus.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using IconFont::Glyph;
using IconFont::Style;

constexpr int kCarouselRadius = 16;
constexpr int kSide = 24;        // the dialog's space left and right
constexpr int kTop = 24;         // above the title row
constexpr int kTitleGap = 20;    // between the title row and the content
constexpr int kBottom = 24;      // under the content
constexpr qreal kContentShare = 0.6;
constexpr qreal kPdfShare = 0.8;
constexpr int kPdfPadding = 16;
constexpr int kPdfGap = 12;      // between the PDF viewer's title row and the document

QToolButton *makeCloseButton(const QColor &color, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("closeButton"));
    button->setToolTip(QStringLiteral("Fechar"));
    button->setAccessibleName(QStringLiteral("Fechar"));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(IconFont::icon(Glyphs::close, color, 24));
    button->setIconSize({24, 24});
    OpeningFocus::setNeverFirst(button);
    return button;
}

// A title row: the title on the left, a close button on the right.
QWidget *titleRow(QLabel *title, QToolButton *close)
{
    // The row starts without a parent; the layout it is added to adopts it. The title and the
    // button become the row's children here, whatever parent they had before.
    auto *row = new QWidget;
    auto *layout = Layouts::row(row, {0, 0, 0, 0}, 8);
    layout->addWidget(title, 1);
    layout->addWidget(close);
    return row;
}

// The scroll area takes ownership of `content` and keeps it as wide as the viewport. With no
// horizontal bar, content that cannot shrink to that width would be cut off.
QScrollArea *scrollingColumn(QWidget *content)
{
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Theme::makeTransparent(scroll);
    scroll->setWidget(content);
    return scroll;
}

// The application's window below a dialog: the carousel and its PDF viewer
// take their shares of it.
QSize windowSize(const QWidget *dialog)
{
    const QWidget *window = DialogPlace::applicationWindow(dialog);
    // Without a window of its own to measure, a dialog counts on 1280 x 800, which gives the
    // carousel layout with a content of 768 x 480.
    return window && window != dialog ? window->size() : QSize(1280, 800);
}

} // namespace

// The page dots: one per notice, 12 px across, the current one stronger.
// They only show the position.
class PinnedNoticesCarouselDialog::Dots : public QWidget {
public:
    static constexpr int diameter = 12;
    static constexpr int sideMargin = 4;
    static constexpr int verticalMargin = 8;

    Dots(int count, QWidget *parent) : QWidget(parent), m_count(count)
    {
        setObjectName(QStringLiteral("carouselDots"));
        // 12 + 2 * 8 = 28 px, so the dots have their margin above and below.
        setFixedHeight(diameter + 2 * verticalMargin);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    void setCurrent(int index)
    {
        // The index is not checked: one outside the dots just leaves them all at the weaker
        // opacity.
        m_current = index;
        update();
    }
    int count() const { return m_count; }
    int current() const { return m_current; }
    // The opacity of the dot at `index`.
    qreal opacityOf(int index) const { return index == m_current ? 0.9 : 0.4; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Each dot takes 12 + 2 * 4 = 20 px. Five dots in a width of 400 start at (400 - 100) / 2
        // + 4 = 154, and the last ends at 246, which leaves 154 px on the right as well.
        const int step = diameter + 2 * sideMargin;
        int x = (width() - m_count * step) / 2 + sideMargin;
        for (int i = 0; i < m_count; ++i, x += step) {
            QColor c = Theme::brandRed;
            c.setAlphaF(float(opacityOf(i)));
            p.setBrush(c);
            p.drawEllipse(QRectF(x, verticalMargin, diameter, diameter));
        }
    }

private:
    int m_count;
    int m_current = 0;
};

PinnedNoticesCarouselDialog::PinnedNoticesCarouselDialog(QList<Notice> notices, QWidget *parent, CarouselTimer *timer)
    : RoundedDialog(parent), m_notices(std::move(notices))
{
    setObjectName(QStringLiteral("pinnedNoticesCarouselDialog"));
    // The window is measured before anything is built, because both the choice of layout and
    // contentSize() depend on it.
    m_window = windowSize(this);
    // Fixed for the dialog's life: 599 px gives the list, 600 px the carousel, and a later resize
    // does not switch between them.
    m_compact = m_window.width() < wideWindow;
    auto *layout = new QVBoxLayout(surface());
    // No spacing of the layout's own, so that chromeHeight() can add up the title row and the k...
    // gaps exactly.
    layout->setSpacing(0);

    if (m_compact) {
        setCornerRadius(0);
        // This is the dialog's outer layout, not the surface's `layout`. Without its margins the
        // full-screen list reaches the window's edges.
        this->layout()->setContentsMargins(0, 0, 0, 0);
        layout->setContentsMargins(0, 0, 0, 0);
        AppBar::Look look = AppBar::brand();
        look.background = Theme::darkGrey;
        auto *bar = new AppBar(QStringLiteral("pinnedNoticesBar"), QStringLiteral("Avisos Importantes"), look);
        m_close = bar->addAction(Glyphs::close, QStringLiteral("Fechar"));
        m_close->setObjectName(QStringLiteral("closeButton"));
        OpeningFocus::setNeverFirst(m_close);
        layout->addWidget(bar);
        layout->addWidget(buildMobileVerticalList(), 1);
        // The list has no carousel to hand the timer to, so it is deleted here; the default
        // nullptr is harmless. A caller must not use its timer after passing it in.
        delete timer;
    } else {
        setCornerRadius(kCarouselRadius);
        layout->setContentsMargins(kSide, kTop, kSide, kBottom);
        auto *title = Theme::label(QStringLiteral("Avisos Importantes"), 20, QFont::Bold, Theme::darkGrey);
        title->setObjectName(QStringLiteral("dialogTitle"));
        m_close = makeCloseButton(Theme::darkGrey, this);
        layout->addWidget(titleRow(title, m_close));
        layout->addSpacing(kTitleGap);
        layout->addWidget(buildCarouselContent(timer));
    }
    // Both layouts have set m_close by now, so one connection serves either button.
    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);
}

QWidget *PinnedNoticesCarouselDialog::buildCarouselContent(CarouselTimer *timer)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("carouselContent"));
    m_content = content;
    // A fixed size sets the minimum as well, and preferredHeight() reads the height from there.
    m_content->setFixedSize(contentSize());
    auto *column = Layouts::column(content, {0, 0, 0, 0}, 0);
    m_carousel = new Carousel(content, timer);
    m_carousel->setObjectName(QStringLiteral("carousel"));
    QList<QWidget *> pages;
    for (const Notice &notice : std::as_const(m_notices)) {
        // The first notice with the dialog; each other one on a turn of the
        // event loop of its own, before it can be turned to.
        const bool first = pages.isEmpty();
        // The later pages start with an empty widget, so the carousel has its full number of pages
        // from the start and their indexes do not move when the content arrives.
        QScrollArea *page = scrollingColumn(first ? cardContent(notice) : new QWidget);
        page->setObjectName(QStringLiteral("carouselPage"));
        page->setStyleSheet(QStringLiteral("#carouselPage { background: white; }"));
        if (!first) {
            // The lambda holds its own copy of the notice. setWidget() deletes the empty widget as
            // it puts the card in its place.
            BuildTurns::queue(this, "pinned notices: a page",
                              [this, page, notice] { page->setWidget(cardContent(notice)); });
        }
        pages.append(page);
    }
    m_carousel->setPages(pages);
    column->addWidget(m_carousel, 1);
    // One dot for each page, in the same order, so the carousel's index can be passed on
    // unchanged.
    m_dots = new Dots(int(m_notices.size()), content);
    column->addWidget(m_dots);
    // The one place where the index moves on: currentIndex() and the dots both follow the carousel
    // and start at 0 like each other.
    connect(m_carousel, &Carousel::currentIndexChanged, this, [this](int index) {
        m_currentIndex = index;
        m_dots->setCurrent(index);
    });
    return content;
}

// Unlike the carousel's pages, the cards are all built at once, before the dialog is shown.
QWidget *PinnedNoticesCarouselDialog::buildMobileVerticalList()
{
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("pinnedNoticesList"));
    auto *column = Layouts::column(list, {16, 16, 16, 16}, 16);
    for (const Notice &notice : std::as_const(m_notices)) {
        auto *card = Theme::whiteCard(QStringLiteral("pinnedNoticeCard"), 12);
        Theme::addShadow(card, 4, QColor(0, 0, 0, 60), QPointF(0, 1), 12);
        auto *inner = new QVBoxLayout(card);
        inner->setContentsMargins(16, 16, 16, 16);
        inner->addWidget(cardContent(notice));
        column->addWidget(card);
    }
    // Takes up the spare height, so a few cards stay at the top at their own height instead of
    // being stretched.
    column->addStretch(1);
    QScrollArea *scroll = scrollingColumn(list);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: %1; }").arg(Theme::cssColor(Theme::cardBackground)));
    return scroll;
}

// Used by both layouts. The callbacks capture this dialog, so the content has to stay inside it.
QWidget *PinnedNoticesCarouselDialog::cardContent(const Notice &notice)
{
    return new NoticeCardContent(
        notice, [this](const QString &address) { showImageDialog(address); },
        [this](const QPoint &place, const QString &address, const QString &title) {
            showPdfViewer(place, address, title);
        });
}

QSize PinnedNoticesCarouselDialog::contentSize() const
{
    // Fractions are dropped: a window of 1366 x 768 gives 819 x 460.
    return {int(m_window.width() * kContentShare), int(m_window.height() * kContentShare)};
}

int PinnedNoticesCarouselDialog::preferredHeight(int width) const
{
    // The list leaves the height to the base class. The carousel ignores `width`, since its
    // content has a fixed size that does not depend on it.
    if (m_compact)
        return RoundedDialog::preferredHeight(width);
    return chromeHeight() + m_content->minimumHeight();
}

int PinnedNoticesCarouselDialog::chromeHeight() const
{
    // Item 0 of the surface's layout must stay the title row. With a row 30 px high the result is
    // 24 + 30 + 20 + 24 = 98. The list does not come here: preferredHeight() and place() return
    // earlier for it.
    const int title = surface()->layout()->itemAt(0)->widget()->sizeHint().height();
    return kTop + title + kTitleGap + kBottom;
}

void PinnedNoticesCarouselDialog::place()
{
    if (m_compact) {
        // The list covers its parent exactly; without a parent the geometry is left as it is.
        if (QWidget *host = parentWidget())
            setGeometry(host->geometry());
        return;
    }
    // 60 % of the window as it is now, within the room the window leaves.
    m_window = windowSize(this);
    const QRect room = DialogPlace::room(this);
    // What surrounds the content is taken off the room first, so the whole dialog fits, shadow
    // included. In a window of 1000 x 700 the content wants 600 x 420; if the room less the chrome
    // and the shadow is only 362 px high, it becomes 600 x 362.
    const QSize wanted = contentSize();
    const QSize content(std::min(wanted.width(), room.width() - 2 * kSide - 2 * shadowMargin()),
                        std::min(wanted.height(), room.height() - chromeHeight() - 2 * shadowMargin()));
    // An unchanged size is not set again, which spares a new layout pass.
    if (m_content->size() != content)
        m_content->setFixedSize(content);
    setMaximumDialogWidth(content.width() + 2 * kSide);
    // Comes last, so that the base class finds the new maximum width and a preferredHeight() that
    // already counts the new content.
    RoundedDialog::place();
}

void PinnedNoticesCarouselDialog::showImageDialog(const QString &address)
{
    // The carousel dims harder behind the picture: black at 80 %.
    NoticeImageDialog::open(this, address, QColor(0, 0, 0, 204));
}

void PinnedNoticesCarouselDialog::showPdfViewer(const QPoint &, const QString &address, const QString &title)
{
    // A new dialog for each call, with the carousel dialog as its parent. The place of the click
    // is not used, and nothing is done with the dialog's result.
    auto *viewer = new NoticePdfDialog(address, title, this);
    DialogRunner::open(viewer, this, [](int) {}, true);
}

NoticePdfDialog::NoticePdfDialog(const QString &address, const QString &title, QWidget *parent)
    : RoundedDialog(parent), m_fullTitle(title), m_title(Theme::label(QString(), 18, QFont::Bold, Theme::darkGrey)),
      m_viewer(new PdfViewer)
{
    setObjectName(QStringLiteral("noticePdfDialog"));
    setCornerRadius(kCarouselRadius);
    auto *layout = new QVBoxLayout(surface());
    layout->setContentsMargins(kPdfPadding, kPdfPadding, kPdfPadding, kPdfPadding);
    layout->setSpacing(kPdfGap);
    m_title->setObjectName(QStringLiteral("pdfTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setToolTip(Theme::plainToolTip(title));
    m_title->setMinimumWidth(0);
    // The title's own width is ignored, so a long title cannot widen the dialog; fitViewer() cuts
    // it to what fits.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The label's text may be elided, so the whole title is kept here and in the tooltip.
    m_title->setProperty("fullTitle", title);
    QToolButton *close = makeCloseButton(Theme::darkGrey, this);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    layout->addWidget(titleRow(m_title, close));
    m_viewer->setObjectName(QStringLiteral("pdfViewer"));
    layout->addWidget(m_viewer);
    // Needs the title row in the layout already, because chromeHeight() measures it. The viewer
    // has its size before the load below begins.
    fitViewer();
    m_viewer->setAddress(address);
}

int NoticePdfDialog::chromeHeight() const
{
    const int title = surface()->layout()->itemAt(0)->widget()->sizeHint().height();
    // With a title row 28 px high this is 16 + 28 + 12 + 16 = 72.
    return kPdfPadding + title + kPdfGap + kPdfPadding;
}

void NoticePdfDialog::fitViewer()
{
    // 80 % by 80 % of the window as it is now; less where the room the
    // window leaves for a dialog is smaller.
    const QSize window = windowSize(this);
    const QRect room = DialogPlace::room(this);
    // A window of 1280 x 800 gives 1024 x 640 where the room allows it. As in the carousel, the
    // padding, the title row and the shadow come off the room first.
    const QSize size(
        std::min(int(window.width() * kPdfShare), room.width() - 2 * kPdfPadding - 2 * shadowMargin()),
        std::min(int(window.height() * kPdfShare), room.height() - chromeHeight() - 2 * shadowMargin()));
    // The minimum is compared too: preferredHeight() reads it, and a viewer that merely happens to
    // have the right size has not been fixed to it yet.
    if (m_viewer->size() != size || m_viewer->minimumSize() != size)
        m_viewer->setFixedSize(size);
    // Elided from the full title each time, not from the text shown, so a wider window brings the
    // cut words back. A viewer 1024 px wide leaves the title 976 px.
    m_title->setText(m_title->fontMetrics().elidedText(m_fullTitle, Qt::ElideRight, size.width() - 48));
    setMaximumDialogWidth(size.width() + 2 * kPdfPadding);
}

void NoticePdfDialog::place()
{
    // Only the size and the title are fitted again; the address is not set anew, so a resize does
    // not reload the document.
    fitViewer();
    RoundedDialog::place();
}

// For a viewer 640 px high and a chrome of 72 this is 712. It relies on fitViewer() having fixed
// the viewer's size.
int NoticePdfDialog::preferredHeight(int) const { return chromeHeight() + m_viewer->minimumHeight(); }
