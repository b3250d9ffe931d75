/*
 * Paints a grey gradient and hosts the sign-in form in one of two arrangements, which Responsive
 * obtains through the two builder callbacks. The screen owns a single entrance animation running
 * from 0 to 1 in 900 ms; the narrow arrangement follows it, the wide one ignores it. Its values
 * are set before Responsive is created, since a narrow arrangement reads the current value as it
 * is built, and it starts last.
 */
#include "widgets/shell/login_screen.h"

#include "widgets/theme/theme.h"
#include "widgets/shell/responsive.h"
#include "widgets/shell/login_form_card.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

// The page scrolls to the field Tab reaches; it is no Tab stop itself, an
// invisible one between the last control and the first.
QScrollArea *scrolling(QWidget *content)
{
    auto *area = Theme::scroller(content);
    area->setFocusPolicy(Qt::NoFocus);
    return area;
}

// The narrow arrangement: the upper two fifths with the logo and welcome,
// the lower three fifths a white sheet with rounded top corners holding the
// form. The sheet slides up from one sheet height below (ease-out quartic)
// while the upper block fades in (ease-in).
class NarrowLogin : public QWidget {
public:
    // Both parts are plain children without a layout around them, so layoutParts() alone places
    // them. The sheet is created second and therefore lies above the upper block.
    NarrowLogin(QVariantAnimation *entrance, UserProfileProvider *profiles, QWidget *parent = nullptr)
        : QWidget(parent), m_upper(new QWidget(this)), m_sheet(new QWidget(this)), m_fade(new QGraphicsOpacityEffect)
    {
        auto *upperLayout = new QVBoxLayout(m_upper);
        upperLayout->setSpacing(8);
        upperLayout->addStretch(1);
        auto *logo = new QLabel;
        logo->setPixmap(Theme::logo().scaledToHeight(100, Qt::SmoothTransformation));
        logo->setAlignment(Qt::AlignCenter);
        upperLayout->addWidget(logo);
        auto *title = Theme::label(QStringLiteral("Intranet Varena"), 24, QFont::Bold, Theme::darkGrey);
        title->setAlignment(Qt::AlignCenter);
        upperLayout->addWidget(title);
        QColor welcomeColor = Theme::darkGrey;
        welcomeColor.setAlphaF(0.8f);
        auto *welcome = Theme::label(QStringLiteral("Seja Bem-vindo(a)!"), 14, QFont::Normal, welcomeColor);
        welcome->setAlignment(Qt::AlignCenter);
        upperLayout->addWidget(welcome);
        upperLayout->addStretch(1);
        // The widget takes ownership of the effect, so m_fade lives as long as m_upper.
        m_upper->setGraphicsEffect(m_fade);

        m_sheet->setObjectName(QStringLiteral("loginSheet"));
        m_sheet->setAttribute(Qt::WA_StyledBackground);
        // The id selector keeps the white background and the round corners off the widgets inside
        // the sheet.
        m_sheet->setStyleSheet(QStringLiteral("#loginSheet { background-color: white;"
                                              " border-top-left-radius: 30px; border-top-right-radius: 30px; }"));
        Theme::addShadow(m_sheet, 20, QColor(0, 0, 0, 25), QPointF(0, -4), 30);
        auto *sheetLayout = new QVBoxLayout(m_sheet);
        sheetLayout->setContentsMargins(0, 8, 0, 0);
        auto *formHolder = new QWidget;
        auto *holderLayout = new QVBoxLayout(formHolder);
        holderLayout->setContentsMargins(0, 0, 0, 0);
        holderLayout->addWidget(new LoginFormCard(true, profiles), 0, Qt::AlignTop);
        holderLayout->addStretch(1);
        sheetLayout->addWidget(scrolling(formHolder));

        // The last point of the segment has to be (1, 1), where an easing curve ends. The curve
        // must be in m_easeIn before setProgress() first runs below.
        QEasingCurve easeIn(QEasingCurve::BezierSpline);
        easeIn.addCubicBezierSegment(QPointF(0.42, 0), QPointF(1, 1), QPointF(1, 1));
        m_easeIn = easeIn;
        connect(entrance, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { setProgress(v.toReal()); });
        // When the window turns narrow after the entrance has ended, no further value arrives;
        // taking the current one, 1, puts the sheet in its final place at once instead of leaving
        // it out of sight.
        setProgress(entrance->currentValue().isValid() ? entrance->currentValue().toReal() : 0.0);
    }

protected:
    void resizeEvent(QResizeEvent *) override { layoutParts(); }

private:
    // Takes the raw progress from 0 to 1 and eases it twice: at 0.5 the slide is already 1 - 0.5^4
    // = 0.9375, while the fade lags behind.
    void setProgress(qreal t)
    {
        m_slide = QEasingCurve(QEasingCurve::OutQuart).valueForProgress(t);
        const qreal opacity = m_easeIn.valueForProgress(t);
        m_fade->setOpacity(opacity);
        // At full opacity the effect is switched off, so the block is painted directly and not
        // through an off-screen image.
        m_fade->setEnabled(opacity < 1.0);
        layoutParts();
    }

    void layoutParts()
    {
        const int upperHeight = height() * 2 / 5;
        // The sheet takes what the rounded-down division leaves, so no row is lost: a height of
        // 801 gives 320 and 481.
        const int sheetHeight = height() - upperHeight;
        m_upper->setGeometry(0, 0, width(), upperHeight);
        // At a height of 800 the sheet is 480 tall; with a slide of 0 it starts at 800, just below
        // the edge, and with 0.9375 it is 30 pixels short of its place at 320.
        const int offset = int(std::lround((1.0 - m_slide) * sheetHeight));
        m_sheet->setGeometry(0, upperHeight + offset, width(), sheetHeight);
    }

    QWidget *m_upper;
    QWidget *m_sheet;
    QGraphicsOpacityEffect *m_fade;
    QEasingCurve m_easeIn;
    qreal m_slide = 0;
};

} // namespace

LoginScreen::LoginScreen(UserProfileProvider *profiles, QWidget *parent)
    : QWidget(parent), m_profiles(profiles), m_entrance(new QVariantAnimation(this))
{
    m_entrance->setStartValue(0.0);
    m_entrance->setEndValue(1.0);
    m_entrance->setDuration(900);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_responsive = new Responsive([this] { return buildNarrow(); }, [this] { return buildWide(); }, this);
    layout->addWidget(m_responsive);
    m_entrance->start();
}

// Looks only inside the arrangement shown now, and gives nullptr while there is none.
LoginFormCard *LoginScreen::form() const
{
    QWidget *current = m_responsive->current();
    return current ? current->findChild<LoginFormCard *>() : nullptr;
}

QWidget *LoginScreen::buildWide()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(8, 12, 8, 0);
    // Equal stretches above and below centre the form while there is height to spare; when there
    // is not, the page scrolls.
    column->addStretch(1);
    column->addWidget(new LoginFormCard(false, m_profiles), 0, Qt::AlignHCenter);
    column->addStretch(1);
    return scrolling(content);
}

QWidget *LoginScreen::buildNarrow() { return new NarrowLogin(m_entrance, m_profiles); }

void LoginScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The gradient runs between opposite corners of the current size, so it spans the whole screen
    // after a resize.
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0, QColor(0xF5, 0xF5, 0xF5));
    gradient.setColorAt(1, QColor(0xE0, 0xE0, 0xE0));
    p.fillRect(rect(), gradient);
}
