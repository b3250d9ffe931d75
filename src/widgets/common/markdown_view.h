#pragma once

#include <QPointer>
#include <QSet>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

// Text written in Markdown, shown with the theme's text face and colours:
// selectable, as tall as its text (it never scrolls by itself), links handed
// to Platform::urlOpener() (which refuses anything but http, https, mailto
// and tel; the refusal is shown in a snack bar). HTML inside the Markdown is
// not read: a tag shows as it was typed.
//
//     auto *body = new MarkdownView;
//     body->setMarkdown(notice.content);
//     layout->addWidget(body);
//
// The text may come from other users: pictures inside it are loaded only
// from the network (http, https, or a path on the backend) and never from
// the file system, a UNC share or the application's resources.
class MarkdownView : public QTextBrowser {
    Q_OBJECT
public:
    explicit MarkdownView(QWidget *parent = nullptr);

    void setMarkdown(const QString &markdown);
    QString markdown() const { return m_markdown; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Where a picture of the text is fetched from, or an empty address when
    // it is not fetched at all.
    static QUrl pictureAddress(const QUrl &name);

    // With this on, a link that is a bare path (no scheme, no host) names a
    // file on the backend and opens after its base address, as the file
    // items beside the text do; off (the default), it is refused as any
    // other address the opener does not take.
    void setPathLinksOnBackend(bool on) { m_pathLinksOnBackend = on; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool m_pathLinksOnBackend = false;
    void applyStyle();
    void openLink(const QUrl &url);
    void fitHeight();

    QString m_markdown;
};

// The document behind a MarkdownView: resources come only from the network.
class MarkdownDocument : public QTextDocument {
    Q_OBJECT
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    QSet<QUrl> m_requested;
};
