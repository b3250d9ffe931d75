#include "widgets/theme/plain_label.h"

#include "widgets/theme/text_lines.h"
#include "widgets/theme/theme.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

constexpr Qt::TextInteractionFlags kSelectable =
    Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable;

// A line of a tried width, as QLabel tries one for its size hint.
constexpr int kWrapChars = 80;
// The widest line of the tool tip that shows an elided text whole.
constexpr int kToolTipWidth = 480;

} // namespace

PlainLabel::PlainLabel(const QString &text, QWidget *parent) : QLabel(parent)
{
    // Before the text: what looks like markup is shown as written.
    setTextFormat(Qt::PlainText);
    setText(text);
}

QTextDocument *PlainLabel::document() const
{
    if (text().isEmpty())
        return nullptr;
    const bool rich = textFormat() == Qt::RichText || textFormat() == Qt::MarkdownText
        || (textFormat() == Qt::AutoText && Qt::mightBeRichText(text()));
    if (!rich && !(textInteractionFlags() & kSelectable))
        return nullptr;
    return findChild<QTextDocument *>();
}

bool PlainLabel::breakLongWords() const
{
    QTextDocument *doc = wordWrap() ? document() : nullptr;
    if (!doc)
        return false;
    QTextOption option = doc->defaultTextOption();
    if (option.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere)
        return false;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    doc->setDefaultTextOption(option);
    return true;
}

QSize PlainLabel::extras() const
{
    const QMargins m = contentsMargins();
    QSize extra(m.left() + m.right() + 2 * margin(), m.top() + m.bottom() + 2 * margin());
    // The indent as QLabel counts it for its sizes.
    int indent = this->indent();
    if (indent < 0 && frameWidth())
        indent = fontMetrics().horizontalAdvance(QLatin1Char('x')) - 2 * margin();
    if (indent > 0 && (alignment() & (Qt::AlignLeft | Qt::AlignRight)))
        extra.rwidth() += indent;
    if (indent > 0 && (alignment() & (Qt::AlignTop | Qt::AlignBottom)))
        extra.rheight() += indent;
    return extra;
}

int PlainLabel::naturalMinimumWidth() const
{
    // A document told to break long words would give the width of a letter.
    if (QTextDocument *doc = wordWrap() ? document() : nullptr) {
        const QString text = doc->toPlainText();
        const QString font = this->font().key();
        if (text != m_measuredText || font != m_measuredFont) {
            m_measuredText = text;
            m_measuredFont = font;
            m_widestWord = int(std::ceil(TextLines::widestWord(text, this->font())));
        }
        return m_widestWord + extras().width();
    }
    return QLabel::minimumSizeHint().width();
}

bool PlainLabel::fitsAt(int width) const { return text().isEmpty() || width >= naturalMinimumWidth(); }

int PlainLabel::heightForWidth(int width) const
{
    if (document()) {
        const int height = QLabel::heightForWidth(width);
        return breakLongWords() ? QLabel::heightForWidth(width) : height;
    }
    if (!wordWrap() || fitsAt(width))
        return QLabel::heightForWidth(width);
    const int inner = std::max(1, width - extras().width());
    // Measured as QLabel measures: without centring, which only rounds.
    const int flags = int(alignment() & ~(Qt::AlignHCenter | Qt::AlignVCenter));
    const QRect lines = fontMetrics().boundingRect(QRect(0, 0, inner, 2000), flags, shownTextAt(width));
    return std::max(lines.height() + extras().height(), minimumHeight());
}

QSize PlainLabel::minimumSizeHint() const
{
    QSize hint = QLabel::minimumSizeHint();
    if (!text().isEmpty())
        hint.setWidth(std::min(naturalMinimumWidth(), narrowest + extras().width()));
    return hint;
}

QSize PlainLabel::sizeHint() const
{
    QSize hint = QLabel::sizeHint();
    if (!wordWrap() || text().isEmpty())
        return hint;
    // A long word asks for a line as wide as QLabel tries, no wider.
    const int widest = std::min(fontMetrics().averageCharWidth() * kWrapChars, maximumWidth()) + extras().width();
    if (hint.width() > widest)
        hint = QSize(widest, heightForWidth(widest));
    return hint;
}

bool PlainLabel::isElided() const { return !wordWrap() && !fitsAt(width()); }

QString PlainLabel::shownText() const { return shownTextAt(width()); }

QString PlainLabel::shownTextAt(int width) const
{
    if (document() || fitsAt(width))
        return text();
    const int inner = std::max(1, width - extras().width());
    if (wordWrap())
        return TextLines::lines(text(), font(), inner).join(QLatin1Char('\n'));
    QStringList lines = text().split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = fontMetrics().elidedText(line, Qt::ElideRight, inner);
    return lines.join(QLatin1Char('\n'));
}

bool PlainLabel::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && isElided()) {
        const auto *help = static_cast<QHelpEvent *>(event);
        // In lines of its own, so that a long word does not run off the screen.
        const QString whole = TextLines::lines(text(), QToolTip::font(), kToolTipWidth).join(QLatin1Char('\n'));
        QToolTip::showText(help->globalPos(), Theme::plainToolTip(whole), this, rect());
        return true;
    }
    return QLabel::event(event);
}

void PlainLabel::paintEvent(QPaintEvent *event)
{
    if (document()) {
        // QLabel lays its document out anew (between words) after a change
        // of text, size or look: it does so here first, then the document
        // breaks long words.
        const QMargins m = contentsMargins();
        const QString basis = QStringList{font().key(),
                                          QString::number(width()),
                                          QString::number(int(alignment())),
                                          QString::number(int(wordWrap())),
                                          QString::number(int(textInteractionFlags())),
                                          QString::number(int(textFormat())),
                                          QString::number(margin()),
                                          QString::number(indent()),
                                          QString::number(m.left() + m.right()),
                                          text()}
                                  .join(QLatin1Char('|'));
        if (basis != m_laidOut) {
            m_laidOut = basis;
            QLabel::heightForWidth(width());
        }
        breakLongWords();
        QLabel::paintEvent(event);
        return;
    }
    if (fitsAt(width())) {
        QLabel::paintEvent(event);
        return;
    }
    // The text that does not fit, in QLabel's place, colours and alignment,
    // with its line ends given.
    QPainter painter(this);
    drawFrame(&painter);
    QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    int indent = this->indent();
    if (indent < 0 && frameWidth())
        indent = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin();
    const Qt::LayoutDirection direction = text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const Qt::Alignment align = QStyle::visualAlignment(direction, alignment());
    if (indent > 0) {
        if (align & Qt::AlignLeft)
            area.setLeft(area.left() + indent);
        if (align & Qt::AlignRight)
            area.setRight(area.right() - indent);
        if (align & Qt::AlignTop)
            area.setTop(area.top() + indent);
        if (align & Qt::AlignBottom)
            area.setBottom(area.bottom() - indent);
    }
    QStyleOption option;
    option.initFrom(this);
    const int flags = int(align) | (direction == Qt::RightToLeft ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
    style()->drawItemText(&painter, area, flags, option.palette, isEnabled(), shownText(), foregroundRole());
}
