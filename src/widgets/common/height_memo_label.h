#pragma once

#include "widgets/theme/plain_label.h"

#include <QMargins>

#include <array>

// A word-wrapped theme label (PlainLabel) that remembers the sizes it
// measured (its hints, and its heights a few widths at a time) until its
// text, font, format, alignment, interaction or margins change. A layout asks a
// wrapped label's height for the same widths many times while it settles,
// and each ask lays the text out again; for a text holding a colour emoji
// (what people write in messages) that costs about a millisecond, the
// emoji's picture being decoded again at each one.
//
//     auto *line = new HeightMemoLabel;
//     line->setWordWrap(true);
//     line->setText(message);
class HeightMemoLabel : public PlainLabel {
    Q_OBJECT
public:
    explicit HeightMemoLabel(const QString &text = {}, QWidget *parent = nullptr);

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    struct Measure {
        int width = -1;
        int height = 0;
    };
    // What the heights depend on besides the width.
    struct Basis {
        QString text;
        QString font;
        QMargins margins;
        int margin = 0;
        int indent = 0;
        Qt::TextFormat format = Qt::AutoText;
        Qt::Alignment alignment;
        Qt::TextInteractionFlags interaction;
        bool wrap = false;
        bool operator==(const Basis &) const = default;
    };
    // Forgets every size measured if what they depend on changed.
    void check() const;

    mutable Basis m_basis;
    mutable std::array<Measure, 6> m_measures;
    mutable QSize m_hint;
    mutable QSize m_minimumHint;
    mutable QSizePolicy m_hintPolicy;
    mutable size_t m_next = 0;
};
