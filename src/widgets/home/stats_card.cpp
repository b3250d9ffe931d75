#include "widgets/home/stats_card.h"

#include "platform/glyphs.h"
#include "widgets/common/clamped_text.h"
#include "widgets/common/clear_layout.h"
#include "widgets/common/cross_fade.h"
#include "widgets/common/glyph_label.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>

#include <algorithm>

using IconFont::Style;

namespace {

constexpr int kStatsMargin = 16;        // above and below the content
constexpr int kStatsLeastMargin = 8;

// A drop-down as wide as the category it shows (not as its widest one), so
// that the title beside it keeps its room in a narrow card.
class CategoryBox : public QComboBox {
public:
    CategoryBox()
    {
        connect(this, &QComboBox::currentIndexChanged, this, [this] { updateGeometry(); });
    }
    QSize sizeHint() const override
    {
        QStyleOptionComboBox option;
        initStyleOption(&option);
        const QSize text(fontMetrics().horizontalAdvance(currentText()), fontMetrics().height());
        return style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, this);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
};

} // namespace

QStringList StatsCard::categories()
{
    return {QStringLiteral("Telefonia"), QStringLiteral("Recepção"), QStringLiteral("Atendimento Médico")};
}

QList<StatsCard::Figure> StatsCard::figuresOf(const QString &category)
{
    if (category == QStringLiteral("Recepção"))
        return {
            {QStringLiteral("Pacientes Atendidos"), QStringLiteral("876"), Glyphs::personOutline, QColor(0x67, 0x3A, 0xB7)},
            {QStringLiteral("Tempo Médio de Atendimento"), QStringLiteral("7m 30s"), Glyphs::supportAgent, QColor(0x00, 0x96, 0x88)},
            {QStringLiteral("Pico de Atendimento"), QStringLiteral("10:00 - 11:00"), Glyphs::callEnd, QColor(0x3F, 0x51, 0xB5)},
        };
    if (category == QStringLiteral("Atendimento Médico"))
        return {
            {QStringLiteral("Consultas Realizadas"), QStringLiteral("452"), Glyphs::medicalServices, QColor(0x00, 0xBC, 0xD4)},
            {QStringLiteral("Procedimentos"), QStringLiteral("128"), Glyphs::healing, QColor(0x9C, 0x27, 0xB0)},
            {QStringLiteral("Tempo Médio por Paciente"), QStringLiteral("15m"), Glyphs::hourglassEmpty, QColor(0xFF, 0xC1, 0x07)},
        };
    return {
        {QStringLiteral("Ligações Atendidas"), QStringLiteral("1234"), Glyphs::call, QColor(0x4C, 0xAF, 0x50)},
        {QStringLiteral("Ligações Perdidas"), QStringLiteral("56"), Glyphs::callMissed, QColor(0xFF, 0x98, 0x00)},
        {QStringLiteral("Tempo Médio de Espera"), QStringLiteral("45s"), Glyphs::timer, QColor(0x21, 0x96, 0xF3)},
    };
}

StatsCard::StatsCard(QWidget *parent)
    : BaseCard(parent), m_category(QStringLiteral("Telefonia")), m_box(new CategoryBox), m_figures(new QWidget),
      m_figuresLayout(new QVBoxLayout(m_figures)), m_title(new ClampedText(QStringLiteral("Estatísticas de Atendimento")))
{
    column()->setContentsMargins(20, kStatsMargin, 20, kStatsMargin);
    auto *header = new QHBoxLayout;
    m_title->setObjectName(QStringLiteral("statsTitle"));
    m_title->setColor(Theme::darkGrey);
    Theme::setTextStyle(m_title, 18, QFont::DemiBold);
    header->addWidget(m_title, 1);
    m_box->setObjectName(QStringLiteral("statsCategory"));
    m_box->addItems(categories());
    // No underline; a brand-red arrow.
    // It has no box to pad, so it is no taller than its text.
    m_box->setStyleSheet(QStringLiteral("QComboBox { border: none; background: transparent; padding: 2px 40px 2px 4px; }"
                                        " QComboBox::down-arrow { image: url(:/assets/icons/arrow_down_brand.svg); }"));
    header->addWidget(m_box);
    column()->addLayout(header);
    m_figuresLayout->setContentsMargins(0, 0, 0, 0);
    m_figuresLayout->setSpacing(0);
    // Spread over the card's height (the stretches keep them off the
    // header). The title is whole, on as many lines as it needs beside the
    // drop-down: where the three would not fit under it, the card's padding
    // above and below gives way first (see fitHeader); should they still
    // not fit, they scroll rather than overlap.
    column()->addWidget(scrollingInside(m_figures, QStringLiteral("statFigures")), 1);
    connect(m_box, &QComboBox::currentTextChanged, this, [this](const QString &category) {
        m_category = category;
        CrossFade::run(m_figures, 300, [this] { showFigures(); });
    });
    showFigures();
}

void StatsCard::showFigures()
{
    clearLayout(m_figuresLayout);
    // Spread evenly over the height left.
    m_figuresLayout->addStretch(1);
    for (const Figure &f : figuresOf(m_category)) {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("statFigure"));
        auto *line = Layouts::row(row, {0, 0, 0, 0}, 12);
        auto *badge = IconFont::glyphLabel(f.icon, f.color, 24);
        badge->setAlignment(Qt::AlignCenter);
        badge->setFixedSize(44, 44);
        QColor fill = f.color;
        fill.setAlphaF(0.1);
        badge->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 22px; }").arg(Theme::cssColor(fill)));
        line->addWidget(badge);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        // One line, cut with an ellipsis.
        auto *title = new ClampedText(f.title, 1);
        title->setObjectName(QStringLiteral("statTitle"));
        title->setColor(Theme::greyDark);
        Theme::setTextStyle(title, 14);
        title->setToolTip(Theme::plainToolTip(f.title));
        auto *value = Theme::label(f.value, 22, QFont::Bold, Theme::darkGrey);
        value->setObjectName(QStringLiteral("statValue"));
        texts->addWidget(title);
        texts->addWidget(value);
        line->addLayout(texts, 1);
        m_figuresLayout->addWidget(row);
        m_figuresLayout->addStretch(1);
    }
}

void StatsCard::resizeEvent(QResizeEvent *event)
{
    BaseCard::resizeEvent(event);
    fitHeader();
}

void StatsCard::fitHeader()
{
    // The padding above and below, as much of 16 px as the title's lines
    // and the three figures leave (the shortest cards, two columns just
    // above 700 px, with a title on two lines), down to 8.
    const int figures = m_figuresLayout->sizeHint().height();
    const int header = std::max(m_title->heightForWidth(m_title->width()), m_box->sizeHint().height());
    const int spare = height() - header - figures;
    const int margin = std::clamp(spare / 2, kStatsLeastMargin, kStatsMargin);
    const QMargins margins = column()->contentsMargins();
    if (margins.top() != margin)
        column()->setContentsMargins(margins.left(), margin, margins.right(), margin);
}

QStringList StatsCard::shownFigures() const
{
    QStringList shown;
    for (QWidget *row : m_figures->findChildren<QWidget *>(QStringLiteral("statFigure"), Qt::FindDirectChildrenOnly)) {
        if (m_figuresLayout->indexOf(row) < 0)
            continue;
        shown << row->findChild<ClampedText *>(QStringLiteral("statTitle"))->text() + QLatin1Char('=')
                + row->findChild<QLabel *>(QStringLiteral("statValue"))->text();
    }
    return shown;
}
