/*
 * Draws the doctors of a duty grid as chips inside cells and turns mouse and keyboard input into
 * signals. A cell builds its chips once, in its constructor, and gives each a payload of unit,
 * day, slot and doctor. A dragged chip encodes that payload as MIME data; the cell that receives
 * it decodes it and emits doctorDropped(), and keyboard moves take the same MIME data through
 * MoveDropZone. Cells never alter their own doctor list: taps, drops and delete requests only
 * leave as signals, for the owner to act on.
 */
#include "widgets/schedule/duty_cell.h"

#include "controllers/schedule/escala_admin_logic.h"
#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "utils/doctor_name.h"
#include "utils/string_extensions.h"
#include "widgets/behaviour/tap_target.h"
#include "widgets/common/drag_tracker.h"
#include "widgets/common/flow_layout.h"
#include "widgets/common/glyph_label.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"
#include "platform/clear_pixmap.h"
#include "widgets/common/move_drop_zone.h"
#include "widgets/behaviour/keyboard_move.h"

#include <QApplication>
#include <QDrag>
#include <QFontMetricsF>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace DutyGrid {

namespace {

using IconFont::Glyph;
using IconFont::Style;



constexpr int kChipPadding = 2;       // inner space of the chip
constexpr int kLabelPadding = 6;      // around the name, inside that space
constexpr int kClockSize = 14;
constexpr int kClockGap = 4;
constexpr qreal kChipRadius = 8;
constexpr qreal kNamePx = 12;
constexpr int kBinInset = 2;          // the bin from the cell's top right corner
constexpr int kBinGap = 2;            // between the bin and the chips

// Measuring and drawing must share this font: with another one in either place, the size hint and
// the shortened name would no longer fit what is painted.
QFont chipFont()
{
    QFont font(Theme::fontFamily());
    font.setPixelSize(Theme::scaled(kNamePx));
    font.setWeight(QFont::Medium);
    return font;
}

} // namespace

// ---------------------------------------------------------------------------

DoctorChip::DoctorChip(DoctorDragData data, QWidget *parent)
    : QWidget(parent), m_data(std::move(data)), m_shortName(shortDoctorName(m_data.doctor.name))
{
    setObjectName(QStringLiteral("doctorChip"));
    setCursor(Qt::OpenHandCursor);
    // Without a focus policy the chip would get no key events, and keyPressEvent() could not click
    // it.
    setFocusPolicy(Qt::StrongFocus);
    // As wide as its name, narrower where its cell is: the name then ends
    // in "…" and the tooltip names the doctor whole.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAccessibleName(m_data.doctor.name);
    updateToolTip();
}

bool DoctorChip::hasClock() const { return m_data.doctor.hours().has_value(); }

int DoctorChip::extraWidth() const
{
    // 2 × (2 + 6) = 16 px without a clock; the clock adds 4 + 14, which makes 34 px.
    return 2 * (kChipPadding + kLabelPadding) + (hasClock() ? kClockGap + kClockSize : 0);
}

QString DoctorChip::shownName() const
{
    // Until a layout gives it a width, it is as wide as its name.
    if (!testAttribute(Qt::WA_Resized))
        return m_shortName;
    // A chip 80 px wide with a clock leaves 80 - 34 = 46 px for the name. A chip narrower than its
    // padding gives 0 here, not a negative width.
    return QFontMetrics(chipFont()).elidedText(m_shortName, Qt::ElideRight, std::max(0, width() - extraWidth()));
}

bool DoctorChip::isElided() const { return shownName() != m_shortName; }

// Depends on the current width through isElided(), so resizeEvent() calls it again after the
// constructor did. Before the first layout the name counts as whole and the tip holds the hours
// alone.
void DoctorChip::updateToolTip()
{
    // "null" and the empty text are no hours, as everywhere in the schedule.
    const std::optional<QString> hours = m_data.doctor.hours();
    const QString tip = hours ? QStringLiteral("Horário: ") + *hours : QStringLiteral("Sem horário específico");
    setToolTip(Theme::plainToolTip(isElided() ? m_data.doctor.name + QLatin1Char('\n') + tip : tip));
}

QSize DoctorChip::sizeHint() const
{
    const QFontMetrics fm(chipFont());
    // 10 px of padding plus the taller of the text line and the clock, so at least 24 px. The
    // clock counts even when there is none, which keeps all chips equally high.
    const int height = 2 * (kChipPadding + 3) + qMax(fm.height(), kClockSize);
    // Rounded up: the name's advance has a fraction, and a chip of the
    // rounded-down width would cut it.
    const int name = int(std::ceil(QFontMetricsF(chipFont()).horizontalAdvance(m_shortName)));
    return {extraWidth() + name, height};
}

QSize DoctorChip::minimumSizeHint() const
{
    // Room for a letter and the "…".
    const QFontMetrics fm(chipFont());
    // Capped by the size hint: for a name of one letter, the letter with the "…" would be wider
    // than the whole name.
    return {std::min(sizeHint().width(), extraWidth() + fm.horizontalAdvance(firstCharacter(m_shortName) + QChar(0x2026))),
            sizeHint().height()};
}

void DoctorChip::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateToolTip();
}

void DoctorChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards, so that the 1 px outline runs along pixel centres and is not cut at
    // the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_dragging) {
        // The faded stand-in that keeps the chip's place while it travels.
        p.setOpacity(0.5);
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::grey300);
        p.drawRoundedRect(box, kChipRadius, kChipRadius);
        p.setFont(chipFont());
        p.setPen(Theme::darkGrey);
        p.drawText(rect(), Qt::AlignCenter, shownName());
        return;
    }
    p.setPen(QPen(QColor(0xDD, 0xDD, 0xDD), 1));
    p.setBrush(Theme::grey200);
    p.drawRoundedRect(box, kChipRadius, kChipRadius);
    const QFontMetrics fm(chipFont());
    const int left = kChipPadding + kLabelPadding;
    const QString name = shownName();
    // Measured on the name as shown, so the clock follows directly after a shortened name too. The
    // text gets one pixel more than this, because the advance is rounded to whole pixels.
    const int textWidth = fm.horizontalAdvance(name);
    p.setFont(chipFont());
    p.setPen(Theme::darkGrey);
    p.drawText(QRect(left, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, name);
    if (hasClock()) {
        const QPixmap clock = IconFont::pixmap(Glyphs::schedule, Theme::greyDark, kClockSize, devicePixelRatioF());
        p.drawPixmap(QPoint(left + textWidth + kClockGap, (height() - kClockSize) / 2), clock);
    }
}

// The caller owns the result; startDrag() passes it on to the QDrag. Cells test only for the
// custom format, while the plain text gives other drop targets the doctor's name.
QMimeData *DoctorChip::createMimeData() const
{
    auto *mime = new QMimeData;
    mime->setData(EscalaAdmin::dragMimeType, EscalaAdmin::encodeDrag(m_data));
    mime->setText(m_data.doctor.name);
    return mime;
}

QPixmap DoctorChip::dragPixmap() const
{
    const QFontMetrics fm(chipFont());
    // Uses the whole short name even if the chip shows it cut. The 8 extra pixels leave room for
    // the demi-bold drawing, as the width is measured in the medium weight.
    const QSize size(fm.horizontalAdvance(m_shortName) + 2 * (kChipPadding + kLabelPadding) + 8, this->size().height());
    const qreal ratio = devicePixelRatioF();
    QPixmap pixmap = clearPixmap(size, ratio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QColor red = Theme::brandRed;
    red.setAlphaF(0.8);
    p.setPen(Qt::NoPen);
    p.setBrush(red);
    p.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), kChipRadius, kChipRadius);
    QFont font = chipFont();
    font.setWeight(QFont::DemiBold);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, m_shortName);
    return pixmap;
}

// A left press only records its position; the move or the release decides between drag and click.
// Other buttons go to the base class, which lets them travel on to the cell.
void DoctorChip::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    m_pressPos = event->position().toPoint();
    event->accept();
}

void DoctorChip::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed || !(event->buttons() & Qt::LeftButton))
        return;
    // With a start distance of 10, a move by (4, 5) counts 9 and can still become a click, while
    // (6, 5) counts 11 and starts the drag.
    if ((event->position().toPoint() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before the drag blocks in its own event loop, so that a release arriving later is
    // not taken for a click.
    m_pressed = false;
    startDrag();
}

void DoctorChip::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasPressed = m_pressed;
    m_pressed = false;
    if (event->button() == Qt::LeftButton && wasPressed && rect().contains(event->position().toPoint())) {
        event->accept();
        Q_EMIT clicked();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void DoctorChip::keyPressEvent(QKeyEvent *event)
{
    // The keypad's Enter carries KeypadModifier, which is masked out so that it counts as a plain
    // key.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        event->accept();
        // Repeats of a held key are accepted but emit nothing, so holding it clicks once.
        if (!event->isAutoRepeat())
            Q_EMIT clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

// exec() runs a nested event loop until the drop, and a slot reacting to the drop may delete this
// chip. The QPointer tells whether members may still be touched afterwards; the tracker is held in
// a local, so end() matches begin() in either case.
void DoctorChip::startDrag()
{
    QPointer<DoctorChip> self(this);
    auto *drag = new QDrag(this);
    drag->setMimeData(createMimeData());
    drag->setPixmap(dragPixmap());
    drag->setHotSpot(m_pressPos);
    m_dragging = true;
    update();
    DragTracker *tracker = DragTracker::instance();
    tracker->begin();
    drag->exec(Qt::MoveAction, Qt::MoveAction);
    if (self) {
        m_dragging = false;
        update();
    }
    tracker->end();
}

// ---------------------------------------------------------------------------

DutyCell::DutyCell(int unitId, int day, QString slot, QList<DoctorEntry> doctors, bool withDelete, QWidget *parent)
    : QWidget(parent), m_unitId(unitId), m_day(day), m_slot(std::move(slot)), m_doctors(std::move(doctors))
{
    setObjectName(QStringLiteral("dutyCell"));
    setAcceptDrops(true);
    // The four callbacks decide which MIME data is taken, show the highlight, turn a payload into
    // the action to run, and name the cell for keyboard moves. Data that cannot be decoded gives
    // an empty action. The action captures its own copy of the payload, and m_placeName is read at
    // call time, so setPlaceName() works after construction.
    MoveDropZone::install(
        this, {[](const QMimeData *mime) { return mime && mime->hasFormat(EscalaAdmin::dragMimeType); },
               [this](bool lit) { setDropHighlight(lit); },
               [this](const QMimeData *mime) -> MoveDropZone::Action {
                   const std::optional<DoctorDragData> data = EscalaAdmin::decodeDrag(mime);
                   if (!data)
                       return {};
                   return [this, dropped = *data] { Q_EMIT doctorDropped(dropped); };
               },
               // A chip moved here lands after the doctors the cell has.
               [this](const QMimeData *) {
                   return KeyboardMove::Place{m_placeName, chipKey(m_unitId, m_day, m_slot, m_doctors.size()), {}};
               }});
    setCursor(Qt::PointingHandCursor);
    // Enter and space tap it as a click does.
    TapTarget::attachKeys(this, [this] { Q_EMIT tapped(); }, 0);
    setMinimumHeight(minimumCellHeight);
    // The weekday columns share the width equally whatever their content.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Chips wrap in the flow layout, so a narrower cell needs more height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    auto *layout = Layouts::column(this, {8, 8, 8, 8}, 0);
    if (m_doctors.isEmpty()) {
        m_addIcon = new QLabel;
        m_addIcon->setObjectName(QStringLiteral("emptyCellAdd"));
        IconFont::setGlyph(m_addIcon, Glyphs::add, Theme::grey, 18);
        m_addIcon->setAlignment(Qt::AlignCenter);
        layout->addWidget(m_addIcon, 1, Qt::AlignCenter);
        // An empty cell ends here: it has no chips and, whatever withDelete says, no bin.
        return;
    }

    auto *chips = new FlowLayout(4, 4, Qt::AlignHCenter);
    for (const DoctorEntry &doctor : std::as_const(m_doctors)) {
        DoctorDragData data;
        data.unitId = m_unitId;
        data.dayOfWeek = m_day;
        data.timeSlot = m_slot;
        data.doctor = doctor;
        auto *chip = new DoctorChip(std::move(data));
        // The chip accepts its own left clicks, so the cell's mouse handlers do not see them; this
        // connection makes them taps of the cell.
        connect(chip, &DoctorChip::clicked, this, &DutyCell::tapped);
        // The keyboard moves it to the cells a drag could drop it on.
        KeyboardMove::Movable::install(chip, chipKey(m_unitId, m_day, m_slot, m_chips.size()))
            ->setPlaces([chip] { return MoveDropZone::places(chip, chip->createMimeData()); });
        chips->addWidget(chip);
        // Appended after the key was made from m_chips.size(), so the first chip has index 0.
        // Appending earlier would shift the keys and break the match with the index named for an
        // arriving chip.
        m_chips.append(chip);
    }
    layout->addStretch(1);
    layout->addLayout(chips);
    layout->addStretch(1);
    if (withDelete) {
        // Over the chips, in the top right corner.
        auto *remove = new QToolButton(this);
        remove->setObjectName(QStringLiteral("deleteCell"));
        IconFont::setIcon(remove, Glyphs::deleteIcon, Theme::failure, 18);
        remove->setAutoRaise(true);
        remove->setCursor(Qt::PointingHandCursor);
        remove->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 1px; background: transparent; }"
                                             " QToolButton:hover { background: rgba(244,67,54,30); border-radius: 4px; }"));
        connect(remove, &QToolButton::clicked, this, &DutyCell::deleteRequested);
        m_delete = remove;
        remove->raise();
        // The chips keep clear of it: where their first row would reach
        // under it, they begin below it.
        const QSize bin = remove->sizeHint();
        const QMargins m = layout->contentsMargins();
        // The corner is counted from inside the layout's margins, the bin from the cell's edge,
        // hence the subtraction: a bin 24 px wide gives 24 + 2 + 2 - 8 = 20 px to keep clear.
        chips->setClearCorner(QSize(bin.width() + kBinInset + kBinGap - m.right(),
                                    bin.height() + kBinInset + kBinGap - m.top()));
    }
}

// Unit 3, day 2, the first chip of 08h00-13h00 gives "3/2/08h00-13h00/0". The key names a
// position, not a doctor, so it passes to another doctor when the order changes.
QString DutyCell::chipKey(int unitId, int day, const QString &slot, qsizetype index)
{
    return QStringLiteral("%1/%2/%3/%4").arg(unitId).arg(day).arg(slot).arg(index);
}

// The list holds QPointers, which turn null when a chip is destroyed; those are left out.
QList<DoctorChip *> DutyCell::chips() const
{
    QList<DoctorChip *> out;
    for (const QPointer<DoctorChip> &chip : m_chips)
        if (chip)
            out.append(chip);
    return out;
}

void DutyCell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (m_dropHighlight) {
        QColor tint = Theme::brandRed;
        tint.setAlphaF(0.1);
        p.fillRect(rect(), tint);
    }
}

void DutyCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_delete) {
        const QSize size = m_delete->sizeHint();
        // The bin belongs to no layout and must be placed by hand at each new width: in a cell 120
        // px wide, a 24 px bin starts at 120 - 24 - 2 = 94.
        m_delete->setGeometry(width() - size.width() - kBinInset, kBinInset, size.width(), size.height());
        m_delete->raise();
    }
}

void DutyCell::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void DutyCell::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasPressed = m_pressed;
    m_pressed = false;
    // A tap needs both the press and the release inside the cell; sliding off before letting go
    // cancels it.
    if (event->button() == Qt::LeftButton && wasPressed && rect().contains(event->position().toPoint())) {
        event->accept();
        Q_EMIT tapped();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void DutyCell::setDropHighlight(bool on)
{
    if (m_dropHighlight == on)
        return;
    m_dropHighlight = on;
    update();
}

} // namespace DutyGrid
