#pragma once

#include <QLabel>

class QTextDocument;

// The label the theme makes (Theme::plainLabel, Theme::label; WrappedLabel
// builds on it). No text it shows, stored or typed, makes its page, card or
// dialog wider than the window:
//
// - wrapped, its lines break between words as QLabel's do, and inside a word
//   only when that word is longer than the line (a long address, a run of
//   letters); rich and selectable texts too;
// - on one line, a text wider than the label ends in "…" and its tool tip
//   shows it whole (unless the label has a tool tip of its own);
// - it asks for QLabel's minimum width (its widest word, or its whole line)
//   up to `narrowest` pixels of text: a wider word or line gives way there
//   instead of pushing its window wider.
//
// A text that fits is measured and drawn by QLabel itself, so it looks as
// any label does.
class PlainLabel : public QLabel {
    Q_OBJECT
public:
    // The width a long word or line may be narrowed to.
    static constexpr int narrowest = 160;

    // Plain text (Qt::PlainText) unless told otherwise.
    explicit PlainLabel(const QString &text = {}, QWidget *parent = nullptr);

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // What the label draws at its present width: its text, with the lines
    // ending where a long word breaks, or each line elided, where the text
    // does not fit. A rich or selectable text is drawn by its document.
    QString shownText() const;
    // A one-line text that the label's width cuts.
    bool isElided() const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // QLabel lays a rich or selectable text out in a document of its own.
    QTextDocument *document() const;
    // Lets that document break a word longer than its line; true when it
    // had to be told (QLabel sets word wrapping again whenever it lays the
    // text out anew).
    bool breakLongWords() const;
    // The room around the text (margins, margin, indent) across and down.
    QSize extras() const;
    // The minimum width the text itself asks for: its widest word when
    // wrapped, else its widest line.
    int naturalMinimumWidth() const;
    // Whether the text shows whole at `width` as QLabel lays it out.
    bool fitsAt(int width) const;
    QString shownTextAt(int width) const;

    // What the document was last laid out for before it was painted.
    QString m_laidOut;
    // The widest word of a document's text, for the text and font measured.
    mutable QString m_measuredText;
    mutable QString m_measuredFont;
    mutable int m_widestWord = 0;
};
