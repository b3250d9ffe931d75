/*
 * Caches the base label's measurements in mutable members. Each of the three overrides calls
 * check() first, which compares the label's present properties with those last seen and empties
 * the cache on a difference, so no setter has to do it.
 */
#include "widgets/common/height_memo_label.h"

HeightMemoLabel::HeightMemoLabel(const QString &text, QWidget *parent) : PlainLabel(text, parent) {}

void HeightMemoLabel::check() const
{
    Basis now{text(),       font().key(), contentsMargins(),      margin(), indent(),
              textFormat(), alignment(),  textInteractionFlags(), wordWrap()};
    // The hints also follow the size policy.
    if (now == m_basis && m_hintPolicy == sizePolicy())
        return;
    m_basis = std::move(now);
    m_hintPolicy = sizePolicy();
    m_measures.fill(Measure{});
    // A default QSize is invalid, which marks the hint as not measured yet.
    m_hint = QSize();
    m_minimumHint = QSize();
}

int HeightMemoLabel::heightForWidth(int width) const
{
    check();
    for (const Measure &measure : m_measures) {
        if (measure.width == width)
            return measure.height;
    }
    const int height = PlainLabel::heightForWidth(width);
    m_measures[m_next] = {width, height};
    // The slots are reused in turn: with six, a seventh new width overwrites the oldest.
    m_next = (m_next + 1) % m_measures.size();
    return height;
}

QSize HeightMemoLabel::sizeHint() const
{
    check();
    if (!m_hint.isValid())
        m_hint = PlainLabel::sizeHint();
    return m_hint;
}

QSize HeightMemoLabel::minimumSizeHint() const
{
    check();
    if (!m_minimumHint.isValid())
        m_minimumHint = PlainLabel::minimumSizeHint();
    return m_minimumHint;
}
