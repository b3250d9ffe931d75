/*
 * Builds the read-only view of one notice in a single pass of the constructor: title, tag and
 * author, then picture, Markdown body, PDF button and last change where the notice has them. The
 * notice and both actions are moved into members first, and the rest reads the members. Taps leave
 * through those two actions, which get the address already resolved. The static text helpers put
 * fallbacks in place of missing names and dates, so the constructor need not check for them.
 */
#include "widgets/notices/notice_card_content.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "platform/network_image_loader.h"
#include "widgets/behaviour/tap_target.h"
#include "widgets/common/glyph_label.h"
#include "widgets/common/markdown_view.h"
#include "widgets/common/network_image_label.h"
#include "widgets/common/progress_ring.h"
#include "widgets/notices/notice_list_view.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using IconFont::Glyph;
using IconFont::Style;

constexpr int kPictureHeight = 200;

// The picture: the full width, 200 px high, cropped to fill; the label's grey
// box with a ring while it loads and with a broken picture when it cannot be
// loaded.
class NoticePicture : public NetworkImageLabel {
public:
    NoticePicture(const QString &address, std::function<void()> onTap, QWidget *parent)
        : NetworkImageLabel(parent), m_onTap(std::move(onTap)), m_ring(new ProgressRing(Theme::brandRed, 32, 3, this))
    {
        setObjectName(QStringLiteral("noticeImage"));
        setFit(Fit::Cover);
        setCornerRadius(8);
        setCursor(Qt::PointingHandCursor);
        // Tests the member, as the parameter was moved from in the initialiser list.
        if (m_onTap)
            TapTarget::attach(this, m_onTap);
        setFixedHeight(kPictureHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Connected before the address is set, so that no state change caused by it is missed.
        connect(this, &NetworkImageLabel::stateChanged, this, [this] { m_ring->setVisible(state() == State::Loading); });
        setAddress(address);
        // Sets the ring once by hand, for the case that setting the address gave no signal.
        m_ring->setVisible(state() == State::Loading);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        NetworkImageLabel::resizeEvent(event);
        // The ring is in no layout and has to be centred at each resize: 32 px wide in a picture
        // 600 px wide, it stands at x = 284.
        m_ring->move((width() - m_ring->width()) / 2, (height() - m_ring->height()) / 2);
    }

private:
    std::function<void()> m_onTap;
    ProgressRing *m_ring;
};

QLabel *plainLabel(const QString &text, qreal px, int weight, const QColor &color, const char *name)
{
    auto *label = Theme::label(text, px, weight, color);
    label->setObjectName(QLatin1String(name));
    // Keeps a title or name with something like "<b>" in it from being read as rich text, which
    // QLabel's default format would do.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

NoticeCardContent::NoticeCardContent(Notice notice, ImageAction onImageTap, PdfAction onPdfTap, QWidget *parent)
    : QWidget(parent), m_notice(std::move(notice)), m_onImageTap(std::move(onImageTap)), m_onPdfTap(std::move(onPdfTap))
{
    setObjectName(QStringLiteral("noticeCardContent"));
    auto *column = Layouts::column(this, {0, 0, 0, 0}, 0);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(plainLabel(m_notice.title, 18, QFont::Bold, Theme::darkGrey, "noticeTitle"), 1, Qt::AlignTop);
    if (m_notice.is_pinned) {
        auto *pin = new QLabel;
        pin->setObjectName(QStringLiteral("pinnedIcon"));
        IconFont::setGlyph(pin, Glyphs::pushPin, Theme::brandRed, 20);
        titleRow->addWidget(pin, 0, Qt::AlignTop);
    }
    column->addLayout(titleRow);

    column->addSpacing(8);
    auto *metaRow = new QHBoxLayout;
    metaRow->setSpacing(8);
    const QColor tagColor = NoticeListView::colorFromHex(m_notice.tag_color);
    QColor tagFill = tagColor;
    // Only the copy becomes 20 % opaque; the letters keep the full colour.
    tagFill.setAlphaF(0.2f);
    auto *tag = plainLabel(m_notice.tag, 12, QFont::Bold, tagColor, "noticeTag");
    // Undoes the wrapping that plainLabel turned on, so that a narrow row does not break the chip.
    tag->setWordWrap(false);
    tag->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 12px; padding: 4px 8px; }")
                           .arg(Theme::cssColor(tagColor), Theme::cssColor(tagFill)));
    metaRow->addWidget(tag, 0, Qt::AlignVCenter);
    metaRow->addWidget(plainLabel(authorLine(m_notice), 12, QFont::Normal, Theme::greyDark, "noticeAuthor"), 1,
                       Qt::AlignVCenter);
    column->addLayout(metaRow);
    column->addSpacing(16);

    // A missing address and an empty one count alike: no picture, no gap below it, and picture()
    // stays nullptr.
    if (m_notice.image_url && !m_notice.image_url->isEmpty()) {
        const QString address = NetworkImageLoader::resolve(*m_notice.image_url).toString();
        // The lambda keeps its own copy of the absolute address, so the host gets the very string
        // that is loaded. The wrapper is never empty, hence the check of m_onImageTap at the tap
        // itself.
        m_picture = new NoticePicture(address, [this, address] {
            if (m_onImageTap)
                m_onImageTap(address);
        }, this);
        column->addWidget(m_picture);
        column->addSpacing(16);
    }

    auto *body = new MarkdownView;
    body->setObjectName(QStringLiteral("noticeBody"));
    body->setMarkdown(m_notice.content);
    column->addWidget(body);

    if (m_notice.pdf_url && !m_notice.pdf_url->isEmpty()) {
        const QString address = NetworkImageLoader::resolve(*m_notice.pdf_url).toString();
        column->addSpacing(16);
        auto *pdf = new QPushButton(IconFont::icon(Glyphs::pictureAsPdf, Qt::white, 20), QStringLiteral("Ver PDF Anexado"));
        pdf->setObjectName(QStringLiteral("pdfButton"));
        pdf->setIconSize({20, 20});
        pdf->setCursor(Qt::PointingHandCursor);
        // Inside a dialog a push button is auto-default and could answer Enter pressed in another
        // widget.
        pdf->setAutoDefault(false);
        pdf->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none; border-radius: 12px;"
                                          " padding: 8px 14px; }")
                               .arg(Theme::cssColor(Theme::darkGrey)));
        // The place is the middle of the button on the screen, the same for a click and for a key
        // press.
        connect(pdf, &QPushButton::clicked, this, [this, pdf, address] {
            if (m_onPdfTap)
                m_onPdfTap(pdf->mapToGlobal(pdf->rect().center()), address, m_notice.title);
        });
        column->addWidget(pdf, 0, Qt::AlignLeft);
    }

    // Depends on `updated_at` alone, even when it equals the creation time;
    // NoticeListView::metadataText asks for a later one.
    if (const auto line = lastChangeLine(m_notice)) {
        column->addSpacing(16);
        column->addWidget(plainLabel(*line, 11, QFont::Normal, Theme::grey, "noticeLastChange"));
    }
    // Room to spare goes below the notice, never between its lines.
    column->addStretch(1);
}

QString NoticeCardContent::dateText(const std::optional<QDateTime> &moment)
{
    // A date that is set but invalid gets the same fallback, as toString() would give an empty
    // text for it.
    if (!moment || !moment->isValid())
        return QStringLiteral("Data indisponível");
    return moment->toLocalTime().toString(QStringLiteral("dd/MM/yyyy"));
}

QString NoticeCardContent::authorLine(const Notice &notice)
{
    // Both places are filled in one arg() call, so a name that contains "%2" is not filled in
    // again.
    return QStringLiteral("Por %1 em %2")
        .arg(notice.author_name.value_or(QStringLiteral("Desconhecido")), dateText(notice.created_at));
}

std::optional<QString> NoticeCardContent::lastChangeLine(const Notice &notice)
{
    // An invalid date still gives the line, with "Data indisponível" in it.
    if (!notice.updated_at)
        return std::nullopt;
    return QStringLiteral("Última modificação por %1 em %2")
        .arg(notice.last_modified_by_name.value_or(QStringLiteral("Desconhecido")), dateText(notice.updated_at));
}
