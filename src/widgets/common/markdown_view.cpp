#include "widgets/common/markdown_view.h"

#include "widgets/theme/theme.h"
#include "platform/network_image_loader.h"
#include "widgets/common/snack_bar.h"
#include "platform/url_opener.h"
#include "utils/file_address.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <cmath>

namespace {

// Text sizes of the heading levels, in logical pixels at full size.
int headingSize(int level)
{
    switch (level) {
    case 1: return 24;
    case 2: return 20;
    case 3: return 18;
    default: return 16;
    }
}

constexpr int kBodySize = 14;

} // namespace

QUrl MarkdownView::pictureAddress(const QUrl &name)
{
    const QString scheme = name.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return name.host().isEmpty() ? QUrl() : name;
    // A path without scheme and host is a path on the backend; a host
    // without a scheme ("//server/share") is a UNC share.
    if (!scheme.isEmpty() || !name.host().isEmpty())
        return {};
    const QString path = name.toString();
    if (path.isEmpty() || path.contains(QLatin1Char('\\')) || path.startsWith(QLatin1String("//")))
        return {};
    return NetworkImageLoader::resolve(path);
}

// Never an empty answer for a picture: the text layout would then read the
// named file itself. A refused or pending picture is a transparent point
// until (for a network picture) the real one arrives.
QVariant MarkdownDocument::loadResource(int type, const QUrl &name)
{
    if (type != QTextDocument::ImageResource)
        return {};
    static const QImage nothing = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        return image;
    }();
    const QUrl address = MarkdownView::pictureAddress(name);
    if (address.isEmpty())
        return nothing;
    if (const auto image = NetworkImageLoader::cached(address.toString()))
        return *image;
    if (!m_requested.contains(name)) {
        m_requested.insert(name);
        NetworkImageLoader::loadFor(this, address.toString(), [this, name](const QImage &image) {
            addResource(QTextDocument::ImageResource, name, image);
            markContentsDirty(0, characterCount());
        });
    }
    return nothing;
}

MarkdownView::MarkdownView(QWidget *parent) : QTextBrowser(parent)
{
    setDocument(new MarkdownDocument(this));
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::LinksAccessibleByMouse
                            | Qt::LinksAccessibleByKeyboard);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    document()->setDocumentMargin(0);
    connect(this, &QTextBrowser::anchorClicked, this, &MarkdownView::openLink);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { fitHeight(); });
    // Not a text field: none of the theme's field frame and padding. The
    // text size is a font (a size in the style sheet would polish the view
    // again at every change of the text factor).
    setStyleSheet(QStringLiteral("QTextBrowser, QTextBrowser:focus { background: transparent; border: none;"
                                 " padding: 0px; }"));
    Theme::setTextStyle(this, kBodySize);
    connect(Theme::notifier(), &Theme::Notifier::textFactorChanged, this, [this] { applyStyle(); });
}

void MarkdownView::setMarkdown(const QString &markdown)
{
    m_markdown = markdown;
    // Markdown only: a tag in the text is text, shown as it was typed (Qt's
    // reader would otherwise apply it, or drop it with what it holds).
    document()->setMarkdown(markdown, QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub)
                                          | QTextDocument::MarkdownNoHTML);
    applyStyle();
}

// The theme's face and colours on the whole text; headings by level.
void MarkdownView::applyStyle()
{
    QFont base(Theme::fontFamily());
    base.setPixelSize(Theme::scaled(kBodySize));
    document()->setDefaultFont(base);

    QPalette p = palette();
    p.setColor(QPalette::Text, Theme::textPrimary);
    p.setColor(QPalette::Link, Theme::brandRed);
    p.setColor(QPalette::LinkVisited, Theme::brandRed);
    setPalette(p);

    // Headings: the Markdown reader marks them with a size adjustment, which
    // would win over a size of our own; each piece gets the level's size.
    struct Piece {
        int from;
        int to;
        QTextCharFormat format;
    };
    QList<Piece> pieces;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level <= 0)
            continue;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat f = fragment.charFormat();
            f.clearProperty(QTextFormat::FontSizeAdjustment);
            f.setProperty(QTextFormat::FontPixelSize, Theme::scaled(headingSize(level)));
            f.setFontWeight(QFont::DemiBold);
            if (!f.isAnchor())
                f.setForeground(Theme::darkGrey);
            pieces.append({fragment.position(), fragment.position() + fragment.length(), f});
        }
    }
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    for (const Piece &piece : std::as_const(pieces)) {
        cursor.setPosition(piece.from);
        cursor.setPosition(piece.to, QTextCursor::KeepAnchor);
        cursor.setCharFormat(piece.format);
    }
    cursor.endEditBlock();
    fitHeight();
}

void MarkdownView::openLink(const QUrl &url)
{
    if (url.isEmpty())
        return;
    const bool onBackend = m_pathLinksOnBackend && url.scheme().isEmpty() && url.host().isEmpty()
                           && !url.path().startsWith(QLatin1String("//"));
    const QUrl target = onBackend ? FileAddress::resolve(url.toString()) : url;
    if (const auto error = Platform::urlOpener().open(target))
        SnackBar::show(this, *error, SnackBar::Kind::Error);
}

QSize MarkdownView::sizeHint() const
{
    return {QTextBrowser::sizeHint().width(), int(std::ceil(document()->size().height())) + 2 * frameWidth()};
}

QSize MarkdownView::minimumSizeHint() const { return {0, sizeHint().height()}; }

void MarkdownView::resizeEvent(QResizeEvent *event)
{
    QTextBrowser::resizeEvent(event);
    document()->setTextWidth(viewport()->width());
    fitHeight();
}

void MarkdownView::fitHeight()
{
    const int h = int(std::ceil(document()->size().height())) + 2 * frameWidth();
    if (h != height() || minimumHeight() != h)
        setFixedHeight(h);
    verticalScrollBar()->setValue(0);
}
