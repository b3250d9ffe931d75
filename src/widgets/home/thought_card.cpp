/*
 * Shows the provider's thought of the day under a fixed title and divider, with a link to a social
 * page below the quote. Only the content widget changes: build() empties it and fills it for one
 * of three states, loading, empty or thought, and records which in m_shown. The constructor calls
 * build() directly; later changes of the provider go through redraw(), which wraps the same call
 * in a cross-fade.
 */
#include "widgets/home/thought_card.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "platform/url_opener.h"
#include "providers/pensamentos_provider.h"
#include "utils/api_constants.h"
#include "widgets/behaviour/tap_target.h"
#include "widgets/common/clear_layout.h"
#include "widgets/common/cross_fade.h"
#include "widgets/common/glyph_label.h"
#include "widgets/common/progress_ring.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

// Worked out anew at each call: build() asks for it for the tooltip, and the click handler asks
// again at the moment of the click.
QUrl ThoughtCard::socialUrl()
{
    return QUrl(ApiConstants::installationValue(QStringLiteral("social/instagram_url"),
                                                QStringLiteral("https://www.instagram.com/clinicavarena/")));
}

QString ThoughtCard::socialHandle()
{
    return ApiConstants::installationValue(QStringLiteral("social/instagram_handle"), QStringLiteral("@clinicavarena"));
}

ThoughtCard::ThoughtCard(PensamentoProvider *provider, QWidget *parent)
    : BaseCard(parent), m_provider(provider), m_content(new QWidget), m_contentLayout(new QVBoxLayout(m_content))
{
    column()->setContentsMargins(20, 20, 20, 20);
    auto *title = Theme::label(QStringLiteral("Pensamento do Dia"), 18, QFont::DemiBold, Theme::darkGrey);
    title->setAlignment(Qt::AlignCenter);
    column()->addWidget(title);
    column()->addSpacing(8);
    auto *divider = new QFrame;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #E0E0E0;"));
    column()->addWidget(divider);
    column()->addSpacing(8);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    // The stretch gives the content all the height left below the divider.
    column()->addWidget(m_content, 1);
    if (m_provider)
        connect(m_provider, &PensamentoProvider::changed, this, &ThoughtCard::redraw);
    build();
}

void ThoughtCard::redraw() { CrossFade::run(m_content, 500, [this] { build(); }); }

void ThoughtCard::build()
{
    clearLayout(m_contentLayout);
    // The old link belonged to the content just cleared. It stays null in the loading and empty
    // states, which return before a new one is made.
    m_link = nullptr;
    // Loading is tested before the thought, so a reload shows the ring even while an earlier
    // thought is held. With no provider the ring stays, as no signal is connected to replace it.
    if (!m_provider || m_provider->isLoading()) {
        m_shown = QStringLiteral("loading");
        m_contentLayout->addWidget(new ProgressRing(Theme::brandRed, 24, 2.5), 0, Qt::AlignCenter);
        return;
    }
    if (!m_provider->thought()) {
        m_shown = QStringLiteral("empty");
        auto *none = Theme::label(QStringLiteral("Nenhum pensamento para hoje."), 14, QFont::Normal, Theme::textSecondary);
        none->setAlignment(Qt::AlignCenter);
        m_contentLayout->addWidget(none, 0, Qt::AlignCenter);
        return;
    }
    m_shown = QStringLiteral("thought");
    // Dereferenced only past the check above. The reference serves this call alone, as the label
    // gets its own text.
    const Pensamento &thought = *m_provider->thought();
    auto *inner = new QWidget;
    auto *col = Layouts::column(inner, {0, 0, 0, 0}, 8);
    // This stretch and the one after the link share the spare height, which centres the block
    // vertically.
    col->addStretch(1);
    auto *quote = IconFont::glyphLabel(Glyphs::formatQuote, Theme::brandRed, 40);
    quote->setAlignment(Qt::AlignCenter);
    col->addWidget(quote);
    QLabel *text = Theme::plainLabel();
    text->setObjectName(QStringLiteral("thoughtText"));
    // Rich text for the line height, the italic quote and the author's
    // weight; the quote and the author go in escaped.
    text->setTextFormat(Qt::RichText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    Theme::setTextStyle(text, 16);
    // The three values go in by one arg() call, which replaces the markers in a single pass: a
    // quote that itself contains "%2" keeps it as text, where chained calls would put the colour
    // there.
    text->setText(QStringLiteral("<div style=\"line-height:140%\"><i>\"%1\"</i><br><br>— "
                                 "<span style=\"font-weight:600; color:%2; font-style:normal\">%3</span></div>")
                      .arg(thought.text.toHtmlEscaped(), Theme::darkGrey.name(), thought.author.toHtmlEscaped()));
    col->addWidget(text);
    // A click, Enter or space opens the address when the system can;
    // otherwise nothing happens.
    auto *link = new QWidget;
    link->setObjectName(QStringLiteral("socialLink"));
    TapTarget::attach(link, [] { Platform::urlOpener().open(socialUrl()); });
    link->setToolTip(socialUrl().toString());
    auto *row = new QHBoxLayout(link);
    row->setContentsMargins(0, 4, 0, 0);
    row->addStretch(1);
    auto *logo = IconFont::glyphLabel(Glyphs::brands::instagram, Theme::brandRed, 20);
    row->addWidget(logo);
    auto *handle = Theme::label(socialHandle(), 14, QFont::Normal, Qt::black);
    handle->setObjectName(QStringLiteral("socialHandle"));
    row->addWidget(handle);
    row->addStretch(1);
    col->addWidget(link);
    col->addStretch(1);
    // A quote too long for the card scrolls here together with its author and the link.
    m_contentLayout->addWidget(scrollingInside(inner, QStringLiteral("thoughtScroll")), 1);
    m_link = link;
}
