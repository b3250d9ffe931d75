/*
 * Wraps text, cuts it to a line limit, paints it and reports clicks. layoutAt does the wrapping
 * for heightForWidth, linesAt, isClampedAt and paintEvent alike, so the height asked for and the
 * lines painted agree at a given width. Nothing is cached: each call lays the text out again with
 * the current font and limit. What alters the line count must therefore call updateGeometry as
 * well as update, while a new colour needs only the repaint.
 */
#include "widgets/common/clamped_text.h"

#include "widgets/theme/plain_label.h"
#include "widgets/theme/text_lines.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

ClampedText::ClampedText(const QString &text, int maxLines, QWidget *parent)
    : QWidget(parent), m_text(text), m_maxLines(maxLines), m_color(palette().color(QPalette::WindowText))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ClampedText::setMaxLines(int lines)
{
    if (lines == m_maxLines)
        return;
    m_maxLines = lines;
    updateGeometry();
    update();
}

void ClampedText::setColor(const QColor &color)
{
    m_color = color;
    update();
}

ClampedText::Layout ClampedText::layoutAt(int width) const
{
    Layout out;
    // A widget not yet laid out may pass 0; wrapping needs at least one pixel.
    width = qMax(width, 1);
    const QFontMetrics metrics(font());
    // Each paragraph wraps on its own; the limit counts lines over all.
    const QStringList paragraphs = m_text.split(QLatin1Char('\n'));
    for (qsizetype p = 0; p < paragraphs.size(); ++p) {
        const QString &paragraph = paragraphs.at(p);
        QTextLayout layout(paragraph, font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            // With a limit of 2 this holds once one line is stored, so the second takes all that
            // is left. A limit of 0 never gets here.
            if (m_maxLines > 0 && out.lines.size() == m_maxLines - 1) {
                // The last line allowed: everything left, elided when needed.
                QString rest = paragraph.mid(line.textStart());
                for (qsizetype q = p + 1; q < paragraphs.size(); ++q)
                    rest += QLatin1Char(' ') + paragraphs.at(q);
                // Paragraphs still to come count as more even when the joined text would fit.
                const bool more = metrics.horizontalAdvance(rest) > width || p + 1 < paragraphs.size();
                out.lines.append(more ? metrics.elidedText(rest, Qt::ElideRight, width) : rest);
                // elidedText adds no ellipsis to text that fits. With a limit of 1 and ample
                // width, "One" and "Two" on separate lines become "One Two", and this step makes
                // it "One Two…".
                if (more && !out.lines.constLast().endsWith(QChar(0x2026)))
                    out.lines.last() = metrics.elidedText(rest + QChar(0x2026), Qt::ElideRight, width);
                out.clamped = more;
                layout.endLayout();
                return out;
            }
            // Trimming drops the space at which the line was broken.
            out.lines.append(paragraph.mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
        if (paragraph.isEmpty())
            out.lines.append(QString());
    }
    return out;
}

QStringList ClampedText::linesAt(int width) const { return layoutAt(width).lines; }

bool ClampedText::isClampedAt(int width) const { return layoutAt(width).clamped; }

int ClampedText::heightForWidth(int width) const
{
    return int(layoutAt(width).lines.size()) * QFontMetrics(font()).lineSpacing();
}

QSize ClampedText::sizeHint() const
{
    // The text is measured unwrapped: 250 pixels ask for 250, while 900 ask for 400 and the height
    // the text wraps to there.
    const int width = qMin(QFontMetrics(font()).horizontalAdvance(m_text), 400);
    return {width, heightForWidth(width)};
}

QSize ClampedText::minimumSizeHint() const
{
    // Wrapped, no narrower than its longest word (up to the theme labels'
    // narrowest), so that a layout never breaks a word a line could hold;
    // on one line it gives way, ending in "…".
    const int least = m_maxLines == 1 ? 40 : std::min(int(std::ceil(TextLines::widestWord(m_text, font()))), int(PlainLabel::narrowest));
    return {std::max(1, least), QFontMetrics(font()).lineSpacing()};
}

void ClampedText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(m_color);
    const QFontMetrics metrics(font());
    int y = 0;
    for (const QString &line : layoutAt(width()).lines) {
        p.drawText(QRect(0, y, width(), metrics.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, line);
        // The same step as in heightForWidth; a different one would cut off lines or leave a gap
        // below.
        y += metrics.lineSpacing();
    }
}

void ClampedText::mousePressEvent(QMouseEvent *event)
{
    // Pressing another button while the left one is held clears the flag, so that press gives no
    // click.
    m_pressed = event->button() == Qt::LeftButton;
    // An ignored press would go on to the parent, and the release with it.
    event->accept();
}

void ClampedText::mouseReleaseEvent(QMouseEvent *event)
{
    // Letting go outside the widget cancels the click.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared before the signal, so a slot that opens a dialog leaves no press pending.
    m_pressed = false;
    event->accept();
    if (click)
        Q_EMIT clicked();
}

void ClampedText::changeEvent(QEvent *event)
{
    // Another font changes both the line breaks and the line height.
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}
