// The tour's look at the focus ring of each stop, on the screen's own
// pictures (KeyboardTour::ringFaults):
//
// - the ring keeps clear of text: no letter of a label, a button, a text
//   view or a field lies under the ring's band or next to it;
// - the ring never goes round a whole area (a list, a page that scrolls):
//   such an area is no stop, or its ring goes round its current row;
// - the ring goes with the focus: once Tab has gone on, the stop looks as it
//   does with no focus at all.

#include "support/keyboard_tour.h"

#include "support/real_screen.h"

#include "widgets/behaviour/focus_mark.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

using RealScreen::globalRect;
using RealScreen::screenPicture;

struct KeyboardTour::RingTrail {
    // The stop Tab left last, as it looked without the focus.
    QPointer<QWidget> widget;
    QString name;
    QRect at;      // its place on the screen then
    QRect area;    // the picture's place
    QImage plain;
    QImage marked; // with the focus
    QRect ring;    // where its ring was (none: a mark of its own)
    QList<int> scrolled;   // where every scroll bar of the window stood
};

namespace {

using TourTurns::letPaint;
using TourTurns::settled;

// Where every scroll bar of `window` stands: a page that scrolled since
// moved what lies around a stop.
QList<int> scrollState(const QWidget *window)
{
    QList<int> state;
    for (const QScrollBar *bar : window->findChildren<QScrollBar *>())
        state << bar->value();
    return state;
}

int luminance(QRgb c) { return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000; }

// Where the letters of `w` lie on the screen (their box), or nothing for a
// widget that shows no text.
QRect textPlace(const QWidget *w)
{
    if (!w->isVisible())
        return {};
    if (const auto *label = qobject_cast<const QLabel *>(w)) {
        if (label->text().trimmed().isEmpty())
            return {};
        const QRect box = label->contentsRect();
        if (label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text()))
            return box.translated(w->mapToGlobal(QPoint()));
        const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
        return (label->fontMetrics().boundingRect(box, flags, label->text()) & box).translated(w->mapToGlobal(QPoint()));
    }
    if (const auto *button = qobject_cast<const QAbstractButton *>(w)) {
        const QString text = button->text().trimmed();
        if (text.isEmpty() || button->layout())
            return {};
        const QRect box = button->rect();
        QRect letters = button->fontMetrics().boundingRect(text.section(QLatin1Char('\n'), 0, 0));
        letters.moveCenter(box.center());
        return (letters & box).translated(w->mapToGlobal(QPoint()));
    }
    const QAbstractScrollArea *area = nullptr;
    QSizeF document;
    if (const auto *text = qobject_cast<const QTextEdit *>(w)) {
        area = text;
        document = text->document()->documentLayout()->documentSize();
    } else if (const auto *plain = qobject_cast<const QPlainTextEdit *>(w)) {
        area = plain;
        document = plain->document()->documentLayout()->documentSize();
    }
    if (area) {
        if (area->viewport()->height() <= 0 || document.isEmpty())
            return {};
        const QRect shown = QRect(QPoint(), document.toSize()) & area->viewport()->rect();
        return shown.translated(area->viewport()->mapToGlobal(QPoint()));
    }
    if (w->inherits("ClampedText"))
        return globalRect(w);
    return {};
}

// The letters lying under the ring's band or next to it: pixels of the
// pictures' area that the ring changed, or next to one it changed, that are
// letters in the picture without the ring (away from the background of
// their text's box). Their count.
// `moving` holds the pixels that changed between two pictures of the same
// look (an animation drawn there: a birthday's confetti); they count as
// neither letters nor ring.
int lettersAtRing(const QImage &marked, const QImage &plain, const QRect &area, const QList<QRect> &texts,
                  const QImage &moving)
{
    if (marked.size() != plain.size() || texts.isEmpty())
        return 0;
    const auto still = [&moving](const QPoint &p) { return moving.isNull() || moving.pixel(p) == 0; };
    // The background of each text's box: its commonest colour.
    QList<int> background;
    for (const QRect &text : texts) {
        QHash<QRgb, int> count;
        const QRect inside = text.translated(-area.topLeft()) & plain.rect();
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                ++count[plain.pixel(x, y)];
        QRgb common = 0;
        int most = -1;
        for (auto it = count.cbegin(); it != count.cend(); ++it)
            if (it.value() > most) {
                most = it.value();
                common = it.key();
            }
        background << luminance(common);
    }
    int letters = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            const QPoint at = area.topLeft() + QPoint(x, y);
            qsizetype in = -1;
            for (qsizetype i = 0; i < texts.size() && in < 0; ++i)
                if (texts.at(i).contains(at))
                    in = i;
            if (in < 0 || !still(QPoint(x, y)) || std::abs(luminance(plain.pixel(x, y)) - background.at(in)) < 90)
                continue;
            bool nearRing = false;
            for (int dy = -1; dy <= 1 && !nearRing; ++dy)
                for (int dx = -1; dx <= 1 && !nearRing; ++dx) {
                    const QPoint p(x + dx, y + dy);
                    nearRing = plain.rect().contains(p) && still(p) && marked.pixel(p) != plain.pixel(p);
                }
            letters += nearRing ? 1 : 0;
        }
    }
    return letters;
}

bool writtenIn(const QWidget *w)
{
    if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w))
        return true;
    if (const auto *text = qobject_cast<const QTextEdit *>(w))
        return !text->isReadOnly();
    if (const auto *text = qobject_cast<const QPlainTextEdit *>(w))
        return !text->isReadOnly();
    return false;
}

} // namespace

QStringList KeyboardTour::ringFaultsOf(QWidget *control, QImage *plainPicture, QRect *pictured, QImage *markedPicture)
{
    QStringList faults;
    const QString name = describe(control);
    QWidget *ring = FocusMark::ring();
    QRect area = globalRect(control).adjusted(-8, -8, 8, 8);
    if (ring)
        area |= globalRect(ring).adjusted(-2, -2, 2, 2);
    area &= globalRect(control->window());
    const QRect ringAt = ring ? globalRect(ring) : QRect();
    const QImage marked = settled(area);
    QTest::qWait(60);
    const QImage markedAgain = screenPicture(area);
    control->clearFocus();
    letPaint();
    const QImage plain = settled(area);
    QTest::qWait(60);
    const QImage plainAgain = screenPicture(area);
    QImage moving(plain.size(), QImage::Format_RGB32);
    moving.fill(0);
    if (markedAgain.size() == marked.size() && plainAgain.size() == plain.size())
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x)
                if (marked.pixel(x, y) != markedAgain.pixel(x, y) || plain.pixel(x, y) != plainAgain.pixel(x, y))
                    moving.setPixel(x, y, 0xffffffff);
    control->setFocus(Qt::TabFocusReason);
    letPaint();
    if (plainPicture)
        *plainPicture = plain;
    if (markedPicture)
        *markedPicture = marked;
    if (pictured)
        *pictured = area;
    if (!ring)
        return faults;

    // Never round a whole area: a list, a page (a text is a control).
    const auto *scroller = qobject_cast<const QAbstractScrollArea *>(control);
    if (scroller && !writtenIn(control) && !qobject_cast<const QTextEdit *>(control)
        && !qobject_cast<const QPlainTextEdit *>(control)) {
        const QRect view = globalRect(scroller->viewport());
        if (!view.isEmpty() && ringAt.contains(view.adjusted(2, 2, -2, -2)))
            faults << name + QStringLiteral(": the ring goes round the whole area");
    }

    // Clear of the letters of every text within its reach.
    QList<QRect> texts;
    const QList<QWidget *> all = control->window()->findChildren<QWidget *>();
    for (const QWidget *w : all) {
        if (w->window() != control->window() || !w->isVisible() || !globalRect(w).intersects(ringAt))
            continue;
        const QRect text = textPlace(w);
        if (!text.isEmpty() && text.intersects(ringAt.adjusted(-1, -1, 1, 1)))
            texts << (text & area);
    }
    const int letters = lettersAtRing(marked, plain, area, texts, moving);
    if (letters >= 4)
        faults << name + QStringLiteral(": the ring touches the text (%1 pixels of letters at its band)").arg(letters);
    return faults;
}

void KeyboardTour::lookAtRing(Stop &stop)
{
    QWidget *widget = stop.widget;
    if (!widget || !stop.inView)
        return;
    if (!m_ringTrail)
        m_ringTrail = std::make_shared<RingTrail>();
    RingTrail &left = *m_ringTrail;
    QRect here = globalRect(widget).adjusted(-8, -8, 8, 8);
    if (QWidget *ring = FocusMark::ring())
        here |= globalRect(ring).adjusted(-2, -2, 2, 2);

    // The stop Tab left before this one looks as it does without the focus
    // where its mark was (where it has not moved since, and away from this
    // one's place): the pixels the mark changed, along the band of its ring.
    if (left.widget && left.widget != widget && globalRect(left.widget) == left.at
        && scrollState(widget->window()) == left.scrolled) {
        const QImage now = settled(left.area);
        int changed = 0;
        const QRect inner = left.ring.adjusted(6, 6, -6, -6);
        if (now.size() == left.plain.size() && now.size() == left.marked.size()) {
            for (int y = 0; y < now.height(); ++y)
                for (int x = 0; x < now.width(); ++x) {
                    const QPoint at = left.area.topLeft() + QPoint(x, y);
                    if (here.contains(at) || left.marked.pixel(x, y) == left.plain.pixel(x, y)
                        || (!left.ring.isEmpty() && (!left.ring.contains(at) || inner.contains(at))))
                        continue;
                    if (now.pixel(x, y) != left.plain.pixel(x, y))
                        ++changed;
                }
        }
        if (changed >= 12)
            m_ringFaults << QStringLiteral("%1: a mark stays on it after Tab went on to %2 (%3 pixels)")
                                .arg(left.name, stop.name)
                                .arg(changed);
    }

    QImage plain;
    QImage marked;
    QRect area;
    const QRect ring = FocusMark::ring() ? globalRect(FocusMark::ring()) : QRect();
    m_ringFaults << ringFaultsOf(widget, &plain, &area, &marked);
    left.marked = marked;
    left.scrolled = scrollState(widget->window());
    left.ring = ring;
    left.widget = widget;
    left.name = stop.name;
    left.at = globalRect(widget);
    left.area = area;
    left.plain = plain;
}

QStringList KeyboardTour::ringFaults() const { return m_ringFaults; }
