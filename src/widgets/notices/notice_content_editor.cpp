/*
 * Edits the text of a notice and previews it. Keys, input methods and pastes go through typed(),
 * which lets QPlainTextEdit make the change, finds the stretch that differs and asks NoticeMarkup
 * for a correction; the toolbar's buttons ask NoticeMarkup for a change directly. Both ways end in
 * apply(), which rewrites the document in one edit block. The preview works apart from this:
 * setContent() compares the new spans with m_spans, which must mirror the document, and rewrites
 * what lies between the equal ends.
 */
#include "widgets/notices/notice_content_editor.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "utils/notice_markup.h"
#include "widgets/common/formatting_toolbar.h"
#include "widgets/theme/theme.h"
#include "widgets/common/glyph_label.h"

#include <QFrame>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int kContentLines = 5;

// Where `before` and `after` differ: [from, to) in `after`.
std::pair<int, int> changedRange(const QString &before, const QString &after)
{
    // Counts equal characters from the front, then from the back. From "a b" to "a  b" the prefix
    // is 2 and the suffix 1, which gives [2, 3), the added space.
    const int shorter = int(std::min(before.size(), after.size()));
    int prefix = 0;
    while (prefix < shorter && before.at(prefix) == after.at(prefix))
        ++prefix;
    int suffix = 0;
    // The back may not count what the front has taken: "aa" to "aaa" has prefix 2 and suffix 0, so
    // [2, 3). Without the limit the end could fall before the start.
    while (suffix < shorter - prefix && before.at(before.size() - 1 - suffix) == after.at(after.size() - 1 - suffix))
        ++suffix;
    // A pure deletion gives an empty range: "abc" to "ac" is {1, 1}.
    return {prefix, int(after.size()) - suffix};
}

} // namespace

NoticeContentEdit::NoticeContentEdit(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setAccessibleName(QStringLiteral("Conteúdo"));
}

QSize NoticeContentEdit::sizeHint() const
{
    // Added to the height of five lines: at a line spacing of 20 px the hint is 100 px plus this.
    // The width stays the base class's.
    const int frame = contentsMargins().top() + contentsMargins().bottom() + int(document()->documentMargin() * 2)
        + 2 * frameWidth() + 16;
    return {QPlainTextEdit::sizeHint().width(), kContentLines * fontMetrics().lineSpacing() + frame};
}

// Runs `edit`, which has to change the text before it returns, and cleans the result. Comparing
// the whole text before and after covers insertions, deletions and replaced selections without
// knowing what the event meant.
template<typename Edit>
void NoticeContentEdit::typed(Edit edit)
{
    const QString before = toPlainText();
    edit();
    const QString after = toPlainText();
    // Caret moves and shortcuts end here, without a cleaning edit.
    if (before == after)
        return;
    const auto [from, to] = changedRange(before, after);
    // Joined to the edit just made, so that one undo takes back the keystroke and its correction
    // together.
    if (const auto change = NoticeMarkup::cleanTypedEdit(after, from, to, textCursor().position()))
        apply(*change, true);
}

void NoticeContentEdit::keyPressEvent(QKeyEvent *event)
{
    // Undo and redo give back what was there, unfiltered.
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    typed([&] { QPlainTextEdit::keyPressEvent(event); });
}

void NoticeContentEdit::inputMethodEvent(QInputMethodEvent *event)
{
    typed([&] { QPlainTextEdit::inputMethodEvent(event); });
}

void NoticeContentEdit::insertFromMimeData(const QMimeData *source)
{
    // A paste by keyboard arrives from within keyPressEvent, so typed() runs nested: the inner
    // call cleans the paste, and the outer one looks at the outcome again.
    typed([&] { QPlainTextEdit::insertFromMimeData(source); });
}

void NoticeContentEdit::focusInEvent(QFocusEvent *event)
{
    // Not reset when the focus leaves, since a press on the toolbar must still find the caret
    // where the person left it.
    m_hadCursor = true;
    QPlainTextEdit::focusInEvent(event);
}

void NoticeContentEdit::apply(const NoticeMarkup::TextChange &change, bool joinPrevious)
{
    QTextCursor edit(document());
    if (joinPrevious)
        edit.joinPreviousEditBlock();
    else
        edit.beginEditBlock();
    // From last to first, because each start counts in the text before the change: replacing at 2
    // first could shift what stood at 10. The list must therefore be in ascending order and free
    // of overlaps.
    for (auto it = change.replacements.crbegin(); it != change.replacements.crend(); ++it) {
        edit.setPosition(it->start);
        edit.setPosition(it->start + it->length, QTextCursor::KeepAnchor);
        edit.insertText(it->text);
    }
    edit.endEditBlock();
    // change.cursor counts in the finished text, so the caret is set after the replacements.
    QTextCursor caret = textCursor();
    caret.setPosition(change.cursor);
    setTextCursor(caret);
}

void NoticeContentEdit::wrapSelectionWith(const QString &marker)
{
    const QString text = toPlainText();
    int start = int(text.size());
    int end = start;
    if (m_hadCursor) {
        const QTextCursor cursor = textCursor();
        start = cursor.selectionStart();
        end = cursor.selectionEnd();
    }
    apply(NoticeMarkup::wrapSelection(text, start, end, marker), false);
    // Typing can go on in the field at once, and the focus gained sets m_hadCursor, so the next
    // press works at the caret.
    setFocus(Qt::OtherFocusReason);
}

void NoticeContentEdit::insertAtCursor(const QString &insert)
{
    const QString text = toPlainText();
    // The anchor is where a selection began: dragged from 3 to 8 it is 3, dragged from 8 to 3 it
    // is 8.
    const int anchor = m_hadCursor ? textCursor().anchor() : int(text.size());
    apply(NoticeMarkup::insertAt(text, anchor, insert), false);
    setFocus(Qt::OtherFocusReason);
}

QFrame *buildNoticeFormattingToolbar(NoticeContentEdit *content)
{
    auto *bar = new FormattingToolbar(content, QColor(0, 0, 0, 138), 4, QMargins(8, 4, 8, 4));
    bar->setObjectName(QStringLiteral("noticeFormattingToolbar"));
    bar->setStyleSheet(QStringLiteral("#noticeFormattingToolbar { background-color: #EEEEEE; border-radius: 8px; }"
                                      " QToolButton { border: none; border-radius: 18px; padding: 8px; }"
                                      " QToolButton:hover { background: rgba(0,0,0,20); }"
                                      " QToolButton:pressed { background: rgba(0,0,0,40); }"));

    struct Tool {
        IconFont::Glyph glyph;
        const char *tooltip;
        QString marker;
        bool wraps;
        QKeySequence key;
    };
    const Tool tools[] = {
        {Glyphs::formatBold, "Negrito", QStringLiteral("**"), true, QKeySequence::Bold},
        {Glyphs::formatItalic, "Itálico", QStringLiteral("*"), true, QKeySequence::Italic},
        {Glyphs::formatUnderlined, "Sublinhado", QStringLiteral("__"), true, QKeySequence::Underline},
        {Glyphs::strikethroughS, "Riscado", QStringLiteral("~~"), true, {}},
        {Glyphs::formatListBulleted, "Lista", QStringLiteral("\n- "), false, {}},
        {Glyphs::formatQuote, "Citação", QStringLiteral("\n> "), false, {}},
    };
    for (const Tool &tool : tools) {
        // Copied for the lambdas, which outlive `tools`. They hold `content` as a plain pointer,
        // so the field must still exist when a button is pressed.
        const QString marker = tool.marker;
        std::function<void()> run;
        if (tool.wraps)
            run = [content, marker] { content->wrapSelectionWith(marker); };
        else
            run = [content, marker] { content->insertAtCursor(marker); };
        bar->addButton(tool.glyph, QString::fromUtf8(tool.tooltip), std::move(run), tool.key);
    }
    return bar;
}

NoticePreview::NoticePreview(QWidget *parent) : MarkdownView(parent)
{
    setObjectName(QStringLiteral("noticePreview"));
    setMarkdown(QString());   // the view's frame and colours
    document()->setUndoRedoEnabled(false);
    // Sizes follow the text factor: build every piece again when it changes.
    connect(Theme::notifier(), &Theme::Notifier::textFactorChanged, this, [this] {
        // Has to be emptied together with the document: against the old spans the same content
        // would compare equal, and nothing would be written.
        m_spans.clear();
        document()->clear();
        setContent(m_content);
    });
}

void NoticePreview::setContent(const QString &content)
{
    m_content = content;
    QList<NoticeMarkup::Span> spans = NoticeMarkup::buildRichText(content);

    // Only the pieces between what stayed the same at the start and at the
    // end are written again, so a keystroke in a long text lays out a few
    // lines rather than all of them.
    const qsizetype shorter = std::min(spans.size(), m_spans.size());
    qsizetype head = 0;
    int from = 0;
    // `from` becomes the document position where writing starts: two equal spans of 5 and 3
    // characters give 8.
    while (head < shorter && spans.at(head) == m_spans.at(head))
        from += int(spans.at(head++).text.size());
    qsizetype tail = 0;
    while (tail < shorter - head && spans.at(spans.size() - 1 - tail) == m_spans.at(m_spans.size() - 1 - tail))
        ++tail;
    // Length of the old middle. With 4 old and 5 new spans, head 2 and tail 1, one old span goes
    // and two new ones come in. The positions rely on each character of a span taking one place in
    // the document.
    int removed = 0;
    for (qsizetype i = head; i < m_spans.size() - tail; ++i)
        removed += int(m_spans.at(i).text.size());

    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.setPosition(from);
    cursor.setPosition(from + removed, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    const QStringList family{Theme::fontFamily()};
    for (qsizetype i = head; i < spans.size() - tail; ++i) {
        const NoticeMarkup::SpanStyle &style = spans.at(i).style;
        QTextCharFormat format;
        format.setFontFamilies(family);
        // QTextCharFormat has a setter for point sizes only, so pixels go in as a property.
        format.setProperty(QTextFormat::FontPixelSize, Theme::scaled(style.pixelSize));
        format.setFontWeight(style.weight);
        format.setFontItalic(style.italic);
        format.setFontUnderline(style.underline);
        format.setFontStrikeOut(style.strikeOut);
        format.setForeground(style.color);
        cursor.insertText(spans.at(i).text, format);
    }
    cursor.endEditBlock();
    // Replaced last, since the steps above still read the old spans.
    m_spans = std::move(spans);
}
