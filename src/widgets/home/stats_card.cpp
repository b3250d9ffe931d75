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
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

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
        const QSize text(int(std::ceil(QFontMetricsF(font()).horizontalAdvance(currentText()))), fontMetrics().height());
        return style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, this);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
};

// The card's head: the title, wrapped, with the drop-down beside it while
// the title's longest word fits there, else the drop-down under the title,
// at its start. Beside, the drop-down is centred on the title's lines.
class HeadLayout : public QLayout {
public:
    HeadLayout(QWidget *title, QWidget *box) : m_title(new QWidgetItem(title)), m_box(new QWidgetItem(box))
    {
        setContentsMargins(0, 0, 0, 0);
        setSpacing(8);
    }
    ~HeadLayout() override
    {
        delete m_title;
        delete m_box;
    }

    // Whether the drop-down stands beside the title at `width`.
    bool besideAt(int width) const
    {
        return width >= m_title->minimumSize().width() + spacing() + m_box->sizeHint().width();
    }

    void addItem(QLayoutItem *item) override { delete item; }
    int count() const override { return 2; }
    QLayoutItem *itemAt(int index) const override { return index == 0 ? m_title : index == 1 ? m_box : nullptr; }
    QLayoutItem *takeAt(int) override { return nullptr; }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const QSize box = m_box->sizeHint();
        if (besideAt(width))
            return std::max(m_title->heightForWidth(width - spacing() - box.width()), box.height());
        return m_title->heightForWidth(width) + spacing() + box.height();
    }
    QSize sizeHint() const override
    {
        const QSize title = m_title->sizeHint();
        const QSize box = m_box->sizeHint();
        const int width = title.width() + spacing() + box.width();
        return {width, heightForWidth(width)};
    }
    QSize minimumSize() const override
    {
        const int width = std::max(m_title->minimumSize().width(), m_box->minimumSize().width());
        return {width, heightForWidth(width)};
    }
    void setGeometry(const QRect &rect) override
    {
        QLayout::setGeometry(rect);
        const QSize box = m_box->sizeHint();
        if (besideAt(rect.width())) {
            const int titleWidth = rect.width() - spacing() - box.width();
            const int titleHeight = m_title->heightForWidth(titleWidth);
            m_title->setGeometry(QRect(rect.left(), rect.top(), titleWidth, titleHeight));
            const int boxTop = rect.top() + std::max(0, (std::max(titleHeight, box.height()) - box.height()) / 2);
            m_box->setGeometry(QRect(rect.right() + 1 - box.width(), boxTop, box.width(), box.height()));
        } else {
            const int titleHeight = m_title->heightForWidth(rect.width());
            m_title->setGeometry(QRect(rect.left(), rect.top(), rect.width(), titleHeight));
            m_box->setGeometry(QRect(rect.left(), rect.top() + titleHeight + spacing(), std::min(box.width(), rect.width()),
                                     box.height()));
        }
    }

private:
    QLayoutItem *m_title;
    QLayoutItem *m_box;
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
    m_title->setObjectName(QStringLiteral("statsTitle"));
    m_title->setColor(Theme::darkGrey);
    Theme::setTextStyle(m_title, 18, QFont::DemiBold);
    m_box->setObjectName(QStringLiteral("statsCategory"));
    m_box->addItems(categories());
    // No underline; a brand-red arrow. It has no box to pad, so it is no
    // taller than its text, and its text area ends where the arrow begins.
    m_box->setStyleSheet(QStringLiteral("QComboBox { border: none; background: transparent; padding: 2px 4px; }"
                                        " QComboBox::down-arrow { image: url(:/assets/icons/arrow_down_brand.svg); }"));
    m_head = new HeadLayout(m_title, m_box);
    column()->addLayout(m_head);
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
        // A longer category may put the drop-down under the title.
        fitHeader();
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
    const QMargins margins = column()->contentsMargins();
    const int header = m_head->heightForWidth(width() - margins.left() - margins.right());
    const int spare = height() - header - column()->spacing() - figures;
    const int margin = std::clamp(spare / 2, kStatsLeastMargin, kStatsMargin);
    if (margins.top() != margin)
        column()->setContentsMargins(margins.left(), margin, margins.right(), margin);
}

bool StatsCard::categoryBesideTitle() const
{
    return m_box->geometry().top() < m_title->geometry().bottom();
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
