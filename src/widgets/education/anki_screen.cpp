/*
 * Shows study cards one at a time, with the controller holding the current card and whether its
 * answer is visible. The buttons change nothing on screen themselves: they call the controller,
 * whose change signal leads to redraw(), the one place that sets the texts, turns the card and
 * swaps the buttons. While there is nothing to study, the body shows a loading, error or empty
 * state instead. Loading begins at the end of the constructor, once everything redraw() touches
 * exists.
 */
#include "widgets/education/anki_screen.h"

#include "controllers/education/anki_controller.h"
#include "widgets/common/app_bar.h"
#include "widgets/education/flip_card.h"
#include "widgets/common/flow_layout.h"
#include "widgets/common/load_state_view.h"
#include "widgets/common/section_state.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kCardWidth = 500;
constexpr int kCardHeight = 300;
constexpr int kShadow = 14;   // room around a face for its shadow (elevation 8)

// One face of the study card: white, corners of 16, raised, its text centred.
class CardFace : public QWidget {
public:
    // The layout makes the label a child of this face, while the screen keeps its own pointer to
    // it and changes the text through that.
    explicit CardFace(QLabel *text)
    {
        // The widget is larger than the white card by the shadow's room on each side: 500 + 2 × 14
        // = 528 wide and 300 + 2 × 14 = 328 high.
        setFixedSize(kCardWidth + 2 * kShadow, kCardHeight + 2 * kShadow);
        auto *layout = new QVBoxLayout(this);
        // The margin of 38 is 14 for the shadow and 24 inside the card, which leaves the text 452
        // × 252.
        layout->setContentsMargins(kShadow + 24, kShadow + 24, kShadow + 24, kShadow + 24);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        Theme::setTextStyle(text, 22, QFont::DemiBold);
        Theme::setTextColor(text, Theme::textPrimary);
        layout->addWidget(text);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF card = QRectF(rect()).adjusted(kShadow, kShadow, -kShadow, -kShadow);
        p.setPen(Qt::NoPen);
        // Draws the shadow as four faint shapes, the largest first, so that they overlap and
        // darken towards the card. The first, with i = 8, reaches 4 out at the sides, 2 above and
        // 6 below with corners of 20: well inside the room of 14, and lower than the card, as if
        // lit from above.
        for (int i = 8; i > 0; i -= 2) {
            p.setBrush(QColor(0, 0, 0, 7));
            p.drawRoundedRect(card.adjusted(-i / 2.0, -i / 4.0, i / 2.0, i * 0.75), 16 + i / 2.0, 16 + i / 2.0);
        }
        // Painted last, to cover the middle of the shadow shapes.
        p.setBrush(Qt::white);
        p.drawRoundedRect(card, 16, 16);
    }
};

QPushButton *filledButton(const QString &text, const QColor &color, QSize minimum, int radius)
{
    auto *button = new QPushButton(text);
    button->setCursor(Qt::PointingHandCursor);
    // Keeps Enter from pressing the button when it stands inside a dialog.
    button->setAutoDefault(false);
    button->setMinimumSize(minimum);
    Theme::setTextStyle(button, 16, QFont::DemiBold);
    // Each arg call fills the lowest marker left, so the calls must keep the order colour, radius,
    // then the two darker shades for hover and press.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: %2px; "
                                         "padding: 0 24px; }"
                                         "QPushButton:hover { background: %3; }"
                                         "QPushButton:pressed { background: %4; }")
                              .arg(color.name())
                              .arg(radius)
                              .arg(color.darker(108).name(), color.darker(118).name()));
    return button;
}

} // namespace

// m_card, m_showAnswer and m_ratingRow are not in the initializer list and hold no valid pointer
// until the body assigns them, so redraw() must not be called earlier.
AnkiScreen::AnkiScreen(QWidget *parent)
    : QWidget(parent), m_cards(new AnkiController(this)),
      m_body(new LoadStateView(new SectionState(Theme::brandRed, {QStringLiteral("Erro: "), Theme::textPrimary,
                                                                  QStringLiteral("Nenhum cartão encontrado.")}))),
      m_view(new QWidget), m_category(Theme::plainLabel()),
      m_frontText(Theme::plainLabel()), m_backText(Theme::plainLabel())
{
    setObjectName(QStringLiteral("ankiScreen"));
    setAutoFillBackground(true);
    auto *layout = Layouts::column(this, {0, 0, 0, 0}, 0);
    auto *bar = new AppBar(QStringLiteral("ankiBar"), QStringLiteral("Repetição Espaçada"), AppBar::brand());
    bar->addBackButton(this);
    layout->addWidget(bar);

    // The card view, centred, with a margin of 24.
    m_card = new FlipCard(new CardFace(m_frontText), new CardFace(m_backText));
    // Has to equal the fixed size of CardFace, shadow included, or the faces would not fit the
    // card that turns them.
    m_card->setFixedSize(kCardWidth + 2 * kShadow, kCardHeight + 2 * kShadow);
    m_category->setObjectName(QStringLiteral("ankiCategory"));
    m_category->setAlignment(Qt::AlignCenter);
    Theme::setTextStyle(m_category, 16, QFont::Medium);
    Theme::setTextColor(m_category, Theme::grey);
    m_frontText->setObjectName(QStringLiteral("ankiFront"));
    m_backText->setObjectName(QStringLiteral("ankiBack"));

    // A radius of 25 is half the height of 50, which gives fully round ends.
    m_showAnswer = filledButton(QStringLiteral("Mostrar Resposta"), Theme::brandRed, QSize(200, 50), 25);
    m_showAnswer->setObjectName(QStringLiteral("showAnswer"));
    m_ratingRow = new QWidget;
    auto *ratings = new FlowLayout(16, 16, Qt::AlignHCenter, m_ratingRow);
    const struct {
        const char *text;
        QColor color;
    } kinds[] = {{"Errei", Theme::failure},
                 {"Difícil", Theme::orange500},
                 {"Bom", Theme::blue500},
                 {"Fácil", Theme::success}};
    // The buttons share one object name, so they are told apart by their place in m_ratings, which
    // follows the table's order. fromUtf8 keeps the accents of "Difícil" and "Fácil".
    for (const auto &kind : kinds) {
        QPushButton *rating = filledButton(QString::fromUtf8(kind.text), kind.color, QSize(120, 50), 8);
        rating->setObjectName(QStringLiteral("rating"));
        ratings->addWidget(rating);
        m_ratings.append(rating);
        connect(rating, &QPushButton::clicked, m_cards, &AnkiController::nextCard);
    }
    connect(m_showAnswer, &QPushButton::clicked, m_cards, &AnkiController::showAnswer);

    auto *column = Layouts::column(m_view, {24, 24, 24, 24}, 20);
    // This stretch and the one at the end share the spare height equally and so centre the content
    // vertically.
    column->addStretch(1);
    column->addWidget(m_category);
    column->addWidget(m_card, 0, Qt::AlignHCenter);
    column->addWidget(m_showAnswer, 0, Qt::AlignHCenter);
    column->addWidget(m_ratingRow);
    column->addStretch(1);
    auto *scroll = new QScrollArea;
    // Lets the view grow with the window, which the centring needs; in a window too small for the
    // fixed card it scrolls instead.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(m_view);
    Theme::makeTransparent(scroll);

    m_body->addContent(scroll);
    layout->addWidget(m_body, 1);

    connect(m_cards, &AnkiController::changed, this, &AnkiScreen::redraw);
    // Draws the state before loading once; load() comes after the connection so that its changes
    // are not missed.
    redraw();
    m_cards->load();
}

SectionState *AnkiScreen::state() const { return m_body->state(); }

void AnkiScreen::redraw()
{
    // On false the load state is all there is to show. Returning here also keeps current() from
    // being asked for a card when there is none.
    if (!m_body->showLoadState(m_cards->state(), m_cards->error(), !m_cards->hasCards()))
        return;
    const AnkiCard &card = m_cards->current();
    m_category->setText(QStringLiteral("Categoria: ") + card.category);
    // The front can change before the turn: after a rating the card lies with its back up, so the
    // new question is not seen until it turns.
    m_frontText->setText(card.front);
    const bool answer = m_cards->isAnswerShown();
    // Exactly one of the two is visible: the button before the answer, the ratings after it.
    m_showAnswer->setVisible(!answer);
    m_ratingRow->setVisible(answer);
    // The answer going down while the next question comes up is still the
    // one just read: the back takes its new text once pictured.
    if (answer)
        m_card->turnToBack();
    else
        m_card->turnToFront();
    m_backText->setText(card.back);
    m_body->showContent();
}
