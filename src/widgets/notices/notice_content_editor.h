#pragma once

#include "widgets/common/markdown_view.h"
#include "utils/notice_markup.h"

#include <QPlainTextEdit>

class QFrame;
class QToolButton;


// The content field of the notice editor. What the person types is cleaned
// as it arrives (NoticeMarkup::cleanTypedEdit: a second space or a third line
// break in a row does not stay); text set by the program, the toolbar's
// edits, undo and redo are left as they are.
class NoticeContentEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit NoticeContentEdit(QWidget *parent = nullptr);

    // The toolbar's two edits, each one undo step. Until the field has had
    // the focus, they act at the end of the text.
    void wrapSelectionWith(const QString &marker);
    void insertAtCursor(const QString &text);

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    template<typename Edit>
    void typed(Edit edit);
    void apply(const NoticeMarkup::TextChange &change, bool joinPrevious);

    bool m_hadCursor = false;
};

// The toolbar over the content field: "Negrito", "Itálico", "Sublinhado",
// "Riscado", "Lista" and "Citação".
QFrame *buildNoticeFormattingToolbar(NoticeContentEdit *content);

// The editor's preview of the content (NoticeMarkup::buildRichText), read
// with the editor's own rules rather than as Markdown; otherwise a
// MarkdownView: read only, as tall as its text.
class NoticePreview : public MarkdownView {
    Q_OBJECT
public:
    explicit NoticePreview(QWidget *parent = nullptr);

    void setContent(const QString &content);
    QString content() const { return m_content; }

private:
    QString m_content;
    QList<NoticeMarkup::Span> m_spans;   // what the document holds
};
