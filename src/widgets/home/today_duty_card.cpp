/*
 * Turns the controller's state into the card of today's duty and hands taps back to the
 * controller. The constructor lays out a stack that shows loading, a message or the content, then
 * redraw() runs once at the start and again at each changed signal. Loading and errors just switch
 * the stack, while the content is cleared and built anew as header, unit chips and list. Rows are
 * made a few at a time, so the list's scroll position is saved before the clearing and put back
 * after the last row. Button and chip handlers don't touch the drawn widgets: what they alter
 * comes back through redraw().
 */
#include "widgets/behaviour/focus_return.h"
#include "widgets/home/today_duty_card.h"

#include "controllers/home/duty_card_controller.h"
#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/behaviour/tap_target.h"
#include "widgets/common/build_turns.h"
#include "widgets/common/clear_layout.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/glyph_label.h"
#include "widgets/common/my_custom_scroll_behavior.h"
#include "widgets/common/load_state_view.h"
#include "widgets/common/navigator.h"
#include "widgets/common/route_names.h"
#include "widgets/common/section_state.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/wrapped_label.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using DutyCard::DutyViewModel;
using IconFont::Glyph;
using IconFont::Style;

namespace {

// Rows made in one piece; the first piece shows what the card has room for.
constexpr int kRowsPerPiece = 4;


// A status that is neither confirmed nor ended gets grey, so an unknown or empty one still has a
// dot.
QColor statusColor(const QString &status)
{
    if (status == DutyCard::confirmed)
        return Theme::success;
    if (status == DutyCard::ended)
        return Theme::failure;
    return Theme::grey;
}

// The status dot: a plain dot, or with a white ring and a glow while the
// shift runs.
class StatusDot : public QWidget {
public:
    StatusDot(QColor color, bool running) : m_color(color), m_running(running)
    {
        setObjectName(QStringLiteral("statusDot"));
        // The widest circle painted below has a radius of 10.5, so 21 of the 22 pixels are used
        // and half a pixel stays free on each side for the smoothed edge.
        setFixedSize(22, 22);
    }
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Taken from a QRectF because the centre of an integer QRect is rounded: for 22 by 22 it
        // would be (10, 10) instead of (11, 11), and the circles would sit off centre.
        const QPointF c = QRectF(rect()).center();
        p.setPen(Qt::NoPen);
        // Painted from the largest circle to the smallest, each covering the middle of the last:
        // radii 10.5, 8 and 6 leave 2.5 pixels of glow around 2 pixels of white ring.
        if (m_running) {
            QColor glow = m_color;
            // 0.7 * 0.45 is 0.315, so a little under a third of the colour's strength.
            glow.setAlphaF(0.7 * 0.45);
            p.setBrush(glow);
            p.drawEllipse(c, 10.5, 10.5);
            p.setBrush(Qt::white);
            p.drawEllipse(c, 8.0, 8.0);
        }
        p.setBrush(m_color);
        p.drawEllipse(c, 6.0, 6.0);
    }

private:
    QColor m_color;
    bool m_running;
};


// The button is made without a parent; the layout that buildRow() adds it to gives it one. The
// colour is also stored as a property because it can't be read back from the finished icon.
QToolButton *actionButton(const QString &objectName, const QString &tooltip, const Glyph &glyph, const QColor &color)
{
    auto *b = new QToolButton;
    b->setObjectName(objectName);
    b->setToolTip(tooltip);
    IconFont::setIcon(b, glyph, color, 20);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setProperty("iconColor", color);
    return b;
}

} // namespace

// The controller must not be null and must live as long as the card uses it, since redraw() and
// the handlers call it unchecked. m_contentLayout is built on m_content, so m_content has to stay
// declared before it in the class.
TodayDutyCard::TodayDutyCard(DutyCardController *controller, QWidget *parent)
    : BaseCard(parent), m_controller(controller), m_content(new QWidget), m_contentLayout(new QVBoxLayout(m_content))
{
    column()->setContentsMargins(20, 20, 20, 20);
    m_stack = new LoadStateView(new SectionState(Theme::brandRed, QMargins(16, 16, 16, 16)), m_content);
    column()->addWidget(m_stack, 1);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(0);
    connect(m_controller, &DutyCardController::changed, this, &TodayDutyCard::redraw);
    connect(m_controller, &DutyCardController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });
    // Draws what the controller holds already, without waiting for its next change.
    redraw();
}

void TodayDutyCard::redraw()
{
    // Loading and errors return early and leave the last built content in place behind the stack.
    // Its list therefore still exists when content comes back, and its scroll position can be read
    // then.
    switch (m_controller->view()) {
    case DutyCardController::View::Progress:
        m_stack->showLoading();
        return;
    case DutyCardController::View::Error:
        m_stack->showMessage(m_controller->message(), Theme::textPrimary);
        return;
    case DutyCardController::View::Content:
        break;
    }
    // Has to come before the clearing, which takes the list away. On the first drawing, or after
    // an empty list, there is no area and m_listScroll keeps its last value.
    if (m_listArea)
        m_listScroll = m_listArea->verticalScrollBar()->value();
    clearLayout(m_contentLayout);
    // The label goes with the old header, and buildHeader() sets the pointer again just when there
    // is something to count. Without this line counterText() could read a label that is gone.
    m_counter = nullptr;
    m_contentLayout->addWidget(buildHeader());
    // Null means there are no units to choose from; the gap above the strip is then left out too.
    if (QWidget *chips = buildChips()) {
        m_contentLayout->addSpacing(12);
        m_contentLayout->addWidget(chips);
    }
    m_contentLayout->addSpacing(12);
    m_contentLayout->addWidget(buildList(), 1);
    // Switched last, so the content appears with its header, chips and first rows in place.
    m_stack->showContent();
}

// The title takes the spare width and pushes the counter to the right edge. With 2 of 5 duties
// confirmed the counter reads "2 / 5"; with a total of 0 there is neither icon nor counter and
// m_counter stays null.
QWidget *TodayDutyCard::buildHeader()
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto *title = Theme::label(QStringLiteral("Escala de Plantão - Hoje"), 18, QFont::DemiBold, Theme::darkGrey);
    title->setObjectName(QStringLiteral("dutyTitle"));
    row->addWidget(title, 1);
    const DutyCard::Counter counter = m_controller->counter();
    if (counter.total > 0) {
        auto *icon = IconFont::glyphLabel(Glyphs::personPin, Theme::success, 20);
        m_counter = Theme::label(QStringLiteral("%1 / %2").arg(counter.confirmed).arg(counter.total), 14, QFont::Bold,
                                 Theme::success);
        m_counter->setObjectName(QStringLiteral("dutyCounter"));
        row->addWidget(icon);
        row->addWidget(m_counter);
    }
    return header;
}

// Builds the strip of unit chips, or returns null when the controller offers none. The caller
// places the returned widget in the content layout.
QWidget *TodayDutyCard::buildChips()
{
    const QStringList chips = m_controller->chips();
    if (chips.isEmpty())
        return nullptr;
    auto *strip = new QScrollArea;
    strip->setObjectName(QStringLiteral("unitChips"));
    strip->setFixedHeight(30);
    strip->setFrameShape(QFrame::NoFrame);
    // Both bars stay hidden: a horizontal one would take its height from the strip's 30 pixels, of
    // which the chips need 26.
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setWidgetResizable(true);
    Theme::makeTransparent(strip);
    MyCustomScrollBehavior::apply(strip);
    auto *inner = new QWidget;
    auto *row = Layouts::row(inner, {0, 0, 0, 0}, 2);
    const QString chosen = m_controller->selectedChip();
    for (const QString &text : chips) {
        const bool selected = text == chosen;
        // A press that is not a drag of the strip chooses it, as Enter and space do.
        auto *chip = new QLabel(text);
        // Unit names are data, so any markup in them is shown as written.
        chip->setTextFormat(Qt::PlainText);
        chip->setAlignment(Qt::AlignCenter);
        chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // The text is captured by value because the tap comes long after this loop and its list
        // are gone.
        TapTarget::attach(chip, [this, text] { m_controller->tapChip(text); }, 13);
        chip->setObjectName(QStringLiteral("unitChip"));
        chip->setProperty("selected", selected);
        Theme::setTextStyle(chip, 13, selected ? QFont::Bold : QFont::Normal);
        QColor fill = Theme::brandRed;
        fill.setAlphaF(0.8);
        chip->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 13px; padding: 0px 12px; }")
                                .arg(selected ? Theme::cssColor(fill) : QStringLiteral("#EEEEEE"),
                                     selected ? QStringLiteral("white") : QStringLiteral("#212121")));
        // Sized from the face it is drawn with, once styled.
        chip->ensurePolished();
        // Text width plus the 12 pixels of padding on both sides and 6 to spare: a text 40 pixels
        // wide gives a chip of 70. The height of 26 is twice the corner radius, which makes the
        // ends half circles.
        chip->setFixedSize(chip->fontMetrics().horizontalAdvance(text) + 2 * 12 + 6, 26);
        row->addWidget(chip);
    }
    // Keeps a few chips together at the left instead of spreading them over the strip.
    row->addStretch(1);
    strip->setWidget(inner);
    return strip;
}

// Returns either a message for a unit without duties or the scroll area with the rows. m_listArea
// follows what is shown, because the next redraw() reads the scroll position through it.
QWidget *TodayDutyCard::buildList()
{
    const QList<DutyViewModel> models = m_controller->models();
    if (models.isEmpty()) {
        auto *empty = new WrappedLabel(QStringLiteral("Nenhum plantão para esta unidade."));
        empty->setObjectName(QStringLiteral("dutyEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        Theme::setTextColor(empty, Theme::textSecondary);
        m_listArea = nullptr;
        return empty;
    }
    auto *inner = new QWidget;
    auto *rows = Layouts::column(inner, {0, 0, 4, 0}, 0);
    // The stretch goes in first and stays last: rows are inserted at count() - 1, just above it,
    // so they keep the order of the models and gather at the top.
    rows->addStretch(1);
    QScrollArea *area = scrollingInside(inner, QStringLiteral("dutyList"));
    m_listArea = area;
    // The rows the card shows at first now, the rest a few per turn (a
    // unit's day can hold dozens). Each goes above the closing stretch.
    const bool mayAct = m_controller->mayAct();
    // The row lambda holds its own copies of the models and of mayAct, since later pieces run
    // after this function has returned. Ten duties are made as 4, 4 and 2 rows.
    BuildTurns::each(
        inner, "home: duty card rows", int(models.size()), kRowsPerPiece,
        [this, rows, models, mayAct](int i) {
            // The gap belongs to the row below it, so none stands above the first row: 6 pixels, a
            // line of 1 and 6 more, 13 in all. count() is read afresh for each insertion because
            // the one before has raised it.
            if (i > 0) {
                rows->insertSpacing(rows->count() - 1, 6);
                auto *divider = new QFrame;
                divider->setFixedHeight(1);
                divider->setStyleSheet(QStringLiteral("background: #E0E0E0;"));
                rows->insertWidget(rows->count() - 1, divider);
                rows->insertSpacing(rows->count() - 1, 6);
            }
            rows->insertWidget(rows->count() - 1, buildRow(models.at(i), mayAct));
        },
        // Back where the person was once every row is laid out.
        [area, offset = m_listScroll] {
            // Put off to the next turn of the event loop, so the new rows can be laid out and the
            // scroll bar's range can grow. Set earlier, the value would be cut to the old maximum.
            // With the area as context, the call is dropped if another redraw has deleted it.
            QTimer::singleShot(0, area, [area, offset] { area->verticalScrollBar()->setValue(offset); });
        });
    return area;
}

// Builds one line: the dot, the texts in the middle taking the spare width and, if the user may
// act, the three buttons at the right. The running state is asked once here and so is fixed until
// the next redraw().
QWidget *TodayDutyCard::buildRow(const DutyViewModel &m, bool mayAct)
{
    const bool running = m_controller->isRunning(m);
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("dutyRow"));
    row->setProperty("dutyId", m.dutyId);
    // The row is known by its duty's id, as the widget itself is replaced at the next redraw().
    FocusReturn::setRecord(row, m.dutyId);
    row->setProperty("running", running);
    auto *line = Layouts::row(row, {0, 0, 0, 0}, 10);

    QColor dot = statusColor(m.status);
    // A running shift has two possible dots: success when confirmed and brandRed for any other
    // status, so a duty still waiting stands out instead of being grey.
    if (running)
        dot = m.status == DutyCard::confirmed ? Theme::success : Theme::brandRed;
    line->addWidget(new StatusDot(dot, running), 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *first = new QHBoxLayout;
    first->setSpacing(6);
    QColor nameColor = Theme::darkGrey;
    int nameWeight = QFont::Normal;
    // The order decides when several hold: ended comes before swapped, and swapped before
    // confirmed. A duty both swapped and confirmed therefore has an orange name, while its confirm
    // button still shows success.
    if (m.status == DutyCard::ended) {
        nameColor = Theme::failure;
        nameWeight = QFont::Bold;
    } else if (m.swapped) {
        nameColor = Theme::orange500;
        nameWeight = QFont::Bold;
    } else if (m.status == DutyCard::confirmed) {
        nameColor = Theme::success;
    }
    auto *name = Theme::label(m.shownName, 16, nameWeight, nameColor);
    name->setObjectName(QStringLiteral("dutyName"));
    name->setWordWrap(true);
    first->addWidget(name);
    if (running) {
        const bool confirmed = m.status == DutyCard::confirmed;
        auto *chip = new QLabel;
        chip->setObjectName(QStringLiteral("runningChip"));
        // Rich text for the clock glyph's own font beside the word; both are
        // this card's own texts.
        chip->setTextFormat(Qt::RichText);
        const QString clock = IconFont::text(Glyphs::schedule.codePoint);
        chip->setText(QStringLiteral("<span style=\"font-family:'%1'\">%2</span> %3")
                          .arg(IconFont::family(Glyphs::schedule.style), clock,
                               confirmed ? QStringLiteral("AGORA") : QStringLiteral("AGUARDANDO")));
        chip->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; font-weight: bold; border-radius: 8px;"
                                           " padding: 1px 6px; }")
                                .arg(Theme::cssColor(confirmed ? Theme::success : Theme::brandRed)));
        Theme::setTextStyle(chip, 9, QFont::Bold);
        first->addWidget(chip, 0, Qt::AlignVCenter);
    }
    // Takes up the rest of the line so that the chip stays next to the name.
    first->addStretch(1);
    texts->addLayout(first);
    auto *shift = Theme::label(m.shiftLine, 14, QFont::Normal, Theme::darkGrey);
    shift->setObjectName(QStringLiteral("dutyShift"));
    shift->setWordWrap(true);
    texts->addWidget(shift);
    // The note is optional; without it the row is simply one line shorter.
    if (m.note) {
        auto *note = Theme::label(*m.note, 12, QFont::Normal, Theme::grey);
        note->setObjectName(QStringLiteral("dutyNote"));
        note->setWordWrap(true);
        texts->addWidget(note);
    }
    // The lines keep together at the top of a row that the action buttons make taller.
    texts->addStretch(1);
    line->addLayout(texts, 1);

    if (mayAct) {
        auto *actions = new QVBoxLayout;
        actions->setSpacing(0);
        // Each button's colour also tells the state: it is lit when its action already applies to
        // the duty and grey otherwise. The swap button goes grey once the duty has ended, in step
        // with the name's colour.
        auto *confirm = actionButton(QStringLiteral("confirmButton"), QStringLiteral("Confirmar Presença"), Glyphs::checkCircle,
                                     m.status == DutyCard::confirmed ? Theme::success : Theme::grey);
        auto *swap = actionButton(QStringLiteral("swapButton"), QStringLiteral("Registrar Troca"), Glyphs::swapHoriz,
                                  m.swapped && m.status != DutyCard::ended ? Theme::orange500 : Theme::grey);
        auto *end = actionButton(QStringLiteral("endButton"), QStringLiteral("Encerrar Plantão"), Glyphs::exitToApp,
                                 m.status == DutyCard::ended ? Theme::failure : Theme::grey);
        // The handlers copy the model, because the reference passed in doesn't last until the
        // click.
        connect(confirm, &QToolButton::clicked, this, [this, m] { m_controller->confirmPresence(m); });
        connect(swap, &QToolButton::clicked, this, [this, m] { showSwapDialog(m); });
        connect(end, &QToolButton::clicked, this, [this, m] { m_controller->endDuty(m); });
        actions->addWidget(confirm);
        actions->addWidget(swap);
        actions->addWidget(end);
        line->addLayout(actions);
    }
    return row;
}

// Opens the shift change form for this duty through the navigator. If there is no navigator, or
// the route doesn't give a dialog, nothing opens.
void TodayDutyCard::showSwapDialog(const DutyViewModel &m)
{
    // The form's callback may run after the controller is gone; the guarded pointer is null by
    // then and the refresh is skipped.
    QPointer<DutyCardController> controller(m_controller);
    const Routes::ShiftChangeRegistration duty{m.scheduledName, m.unit, DutyCard::shiftOf(m.shiftLine), [controller] {
        if (controller)
            controller->refreshDutyData();
    }};
    Navigator *navigator = Navigator::of(this);
    QWidget *built = navigator ? navigator->buildNamed(Routes::registerShiftChange, QVariant::fromValue(duty)) : nullptr;
    auto *dialog = qobject_cast<QDialog *>(built);
    if (!dialog) {
        // A page that isn't a dialog has no owner yet, so it is deleted here; deleting null does
        // nothing.
        delete built;
        return;
    }
    // The flags are passed along because setParent() with a parent alone would clear them and turn
    // the dialog into a plain child inside the window.
    dialog->setParent(window(), dialog->windowFlags());
    // The result is ignored: the list is refreshed through the callback handed to the form.
    DialogRunner::open(dialog, this, [](int) {}, true);
}

// While loading or an error shows, m_counter still points to the label of the last content, so the
// stack is asked as well.
QString TodayDutyCard::counterText() const { return m_counter && m_stack->showsContent() ? m_counter->text() : QString(); }

QStringList TodayDutyCard::chipTexts() const
{
    QStringList texts;
    // The chips of the last content outlive a switch to loading or an error and would otherwise
    // still be reported.
    if (!m_stack->showsContent())
        return texts;
    for (auto *chip : m_content->findChildren<QLabel *>(QStringLiteral("unitChip")))
        texts << chip->text();
    return texts;
}

QString TodayDutyCard::errorText() const
{
    return m_stack->messageText();
}

bool TodayDutyCard::showsProgress() const { return m_stack->isLoading(); }
