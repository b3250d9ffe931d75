/*
 * Keeps a list of chosen values and shows it as chips under a box that opens a checklist. A chip
 * press, a confirmed checklist, setSelectedValues and setItems all go through applySelection,
 * which puts the values in item order, stops when nothing changed, and otherwise stores them,
 * rebuilds the chips and emits selectionChanged. Chips are never edited in place: rebuildChips
 * replaces the full set, so it also has to carry the keyboard focus over. The classes at the top
 * do the wrapping, eliding and painting.
 */
#include "widgets/schedule/multi_select_field.h"

#include "widgets/common/keep_place.h"
#include "widgets/common/rounded_dialog.h"
#include "widgets/behaviour/focus_mark.h"
#include "widgets/behaviour/opening_focus.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>

namespace {

// Used both between neighbouring chips and between the rows they wrap into.
constexpr int kChipSpacing = 8;

// Rows of chips that wrap when the width runs out.
class ChipFlowLayout : public QLayout {
public:
    explicit ChipFlowLayout(QWidget *parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }
    // A layout owns its items but not the widgets in them. The loop ends when takeAt(0) returns
    // null on the empty list.
    ~ChipFlowLayout() override
    {
        while (QLayoutItem *item = takeAt(0))
            delete item;
    }

    void addItem(QLayoutItem *item) override { m_items.append(item); }
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override
    {
        // Qt walks a layout until it gets null, so an index out of range must answer null;
        // QList::takeAt itself requires a valid index.
        return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    // A dry run of the same code that places the chips, so the height promised for a width is the
    // height then used.
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    QSize sizeHint() const override { return minimumSize(); }
    // The size of the widest and tallest single item, since in the narrowest case each chip has a
    // row to itself. The height of several rows comes from heightForWidth instead.
    QSize minimumSize() const override
    {
        QSize size;
        for (const QLayoutItem *item : m_items)
            size = size.expandedTo(item->minimumSize());
        return size;
    }
    void setGeometry(const QRect &rect) override
    {
        QLayout::setGeometry(rect);
        arrange(rect, true);
    }

private:
    // Walks the items from left to right and returns the height used; geometry is set when `apply`
    // is true. In a width of 200, chips of 90, 90 and 60 by 32 start at x 0 and 98; the third
    // would run from 196 to 256, so it wraps to y 40 and the result is 72.
    int arrange(const QRect &rect, bool apply) const
    {
        int x = rect.x();
        int y = rect.y();
        int rowHeight = 0;
        int visible = 0;
        for (QLayoutItem *item : m_items) {
            // Hidden widgets count as empty, so they take neither room nor spacing.
            if (item->isEmpty())
                continue;
            ++visible;
            const QSize hint = item->sizeHint();
            // The first chip of a row never wraps, however wide, or it would leave an empty row
            // above it; it is narrowed to the row's width below. The + 1 is there because
            // QRect::right() is left + width - 1.
            if (x > rect.x() && x + hint.width() > rect.right() + 1) {
                x = rect.x();
                y += rowHeight + kChipSpacing;
                rowHeight = 0;
            }
            if (apply)
                item->setGeometry(QRect(QPoint(x, y), QSize(qMin(hint.width(), rect.width()), hint.height())));
            x += hint.width() + kChipSpacing;
            rowHeight = qMax(rowHeight, hint.height());
        }
        return visible ? y + rowHeight - rect.y() : 0;
    }

    QList<QLayoutItem *> m_items;
};

// A checklist row: a press anywhere on the row ticks it, not only on the
// box and the text. A label longer than the row ends in "…", whole in the
// row's tool tip: the row asks for no more than its box and a few letters,
// so the list never runs on under its scroll bar.
class RowCheckBox : public QCheckBox {
public:
    RowCheckBox(const QString &text, QWidget *parent) : QCheckBox(text, parent)
    {
        // A check box asks for its whole text at the least.
        setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
    }

    // Measures a few letters and lets the style add the room for the tick box. The base class
    // would ask for the full label and so stop the row from shrinking.
    QSize minimumSizeHint() const override
    {
        QStyleOptionButton option;
        initStyleOption(&option);
        const QFontMetrics metrics(font());
        const QSize few(metrics.horizontalAdvance(QStringLiteral("Mmm…")), metrics.height());
        return style()->sizeFromContents(QStyle::CT_CheckBox, &option, few, this);
    }

protected:
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }

    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        // The shortened text goes into the style option alone; text() keeps the full label for the
        // tool tip and for the next width.
        option.text = shownText(option);
        painter.drawControl(QStyle::CE_CheckBox, option);
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QCheckBox::resizeEvent(event);
        QStyleOptionButton option;
        initStyleOption(&option);
        // Whether the label is cut depends on the width, so the tool tip is set again on each
        // resize and cleared once the label fits.
        setToolTip(shownText(option) == text() ? QString() : Theme::plainToolTip(text()));
    }

private:
    QString shownText(const QStyleOptionButton &option) const
    {
        const QRect label = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
        return QFontMetrics(font()).elidedText(text(), Qt::ElideRight, label.width());
    }
};

} // namespace

// The rounded box that opens the checklist: icon, prompt, a down arrow.
class MultiSelectField::Box : public QAbstractButton {
public:
    explicit Box(QWidget *parent) : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        // A field like a drop-down: its red outline shows its focus, and a
        // form opens with the keyboard on it as on a drop-down.
        FocusMark::setPaintedByControl(this);
        OpeningFocus::setField(this);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        QFont f = font();
        f.setPixelSize(14);
        setFont(f);
    }

    // From left to right: margin 16, icon 24, gap 12, text, gap 12, arrow 16, margin 16. A prompt
    // 100 wide gives 196. The icon's room is counted even when no icon is set. These numbers must
    // stay in step with paintEvent.
    QSize sizeHint() const override
    {
        const QFontMetrics fm(font());
        return {16 + 24 + 12 + fm.horizontalAdvance(text()) + 12 + 16 + 16, qMax(52, fm.height() + 24)};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel inwards puts the one-pixel outline on pixel centres, so it is sharp and not
        // clipped at the widget's edge.
        const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(hasFocus() || isDown() ? Theme::brandRed : Theme::grey400, 1));
        p.setBrush(isDown() ? Theme::fieldFill.darker(104) : Theme::fieldFill);
        p.drawRoundedRect(frame, 8, 8);

        int x = 16;
        if (!icon().isNull()) {
            icon().paint(&p, QRect(x, (height() - 24) / 2, 24, 24));
            x += 24 + 12;
        }
        // The text stops 8 before the arrow: at a width of 300 the arrow starts at 268, so with an
        // icon the prompt runs from 52 to 260 and is elided beyond that.
        const QRect arrowArea(width() - 16 - 16, 0, 16, height());
        p.setPen(Theme::darkGrey);
        p.drawText(QRect(x, 0, arrowArea.left() - 8 - x, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(font()).elidedText(text(), Qt::ElideRight, arrowArea.left() - 8 - x));

        QPen pen(Theme::greyDark, 2);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        const QPointF c = QRectF(arrowArea).center();
        const QPointF points[] = {c + QPointF(-5, -2.5), c + QPointF(0, 2.5), c + QPointF(5, -2.5)};
        p.drawPolyline(points, 3);
    }
};

// A pill with an item's label and a cross; pressing it removes the item.
class MultiSelectField::Chip : public QAbstractButton {
public:
    Chip(const QString &label, QColor text, QColor background, QWidget *parent)
        : QAbstractButton(parent), m_textColor(text), m_background(background)
    {
        setText(label);
        // The button's text is the item's label alone, so the tool tip and the accessible name say
        // that pressing it removes the item.
        setToolTip(Theme::plainToolTip(QStringLiteral("Remover ") + label));
        setAccessibleName(QStringLiteral("Remover ") + label);
        setCursor(Qt::PointingHandCursor);
        FocusMark::setShape(this, FocusMark::round);
        QFont f = font();
        f.setPixelSize(13);
        setFont(f);
    }

    // Left margin 12, text, 2 spare, gap 8, cross 10, right margin 10. A label 60 wide gives 102;
    // paintEvent then puts the cross at 82 and leaves 62 for the text, so the spare 2 keep
    // rounding from eliding a label that fits.
    QSize sizeHint() const override
    {
        const QFontMetrics fm(font());
        return {12 + fm.horizontalAdvance(text()) + 2 + 8 + 10 + 10, qMax(32, fm.height() + 12)};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(Qt::NoPen);
        p.setBrush(isDown() ? m_background.darker(110) : m_background);
        // A radius of half the height makes both ends full half circles at whatever height the
        // font gives.
        p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);

        const QRectF cross(width() - 10 - 10, (height() - 10) / 2.0, 10, 10);
        p.setPen(m_textColor);
        p.drawText(QRectF(12, 0, cross.left() - 8 - 12, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(font()).elidedText(text(), Qt::ElideRight, int(cross.left()) - 8 - 12));
        QPen pen(m_textColor, 1.6);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.drawLine(cross.topLeft() + QPointF(1.5, 1.5), cross.bottomRight() - QPointF(1.5, 1.5));
        p.drawLine(cross.topRight() + QPointF(-1.5, 1.5), cross.bottomLeft() + QPointF(1.5, -1.5));
    }

private:
    QColor m_textColor;
    QColor m_background;
};

// The chip area starts hidden, so the layout reserves neither its height nor the spacing of 8
// under the box while nothing is chosen.
MultiSelectField::MultiSelectField(QWidget *parent)
    : QWidget(parent), m_chipText(Theme::darkGrey), m_chipBackground(Theme::grey300), m_box(new Box(this)),
      m_chipArea(new QWidget(this))
{
    m_chipLayout = new ChipFlowLayout(m_chipArea);
    auto *layout = Layouts::column(this, {0, 0, 0, 0}, 8);
    layout->addWidget(m_box);
    layout->addWidget(m_chipArea);
    m_chipArea->hide();
    connect(m_box, &QAbstractButton::clicked, this, [this] { openChecklist(); });
}

// Running the old selection through applySelection drops values that are no longer offered: {1, 2}
// becomes {2} when the new items are 2 and 3, and the change is signalled. The chips are rebuilt
// here as well, because the same values may now have other labels and applySelection returns early
// when the values are unchanged.
void MultiSelectField::setItems(const QList<MultiSelectItem> &items)
{
    m_items = items;
    applySelection(m_selected);
    rebuildChips();
}

void MultiSelectField::setPrompt(const QString &prompt)
{
    m_prompt = prompt;
    m_box->setText(prompt);
    m_box->setAccessibleName(prompt);
}

void MultiSelectField::setIcon(const QIcon &icon) { m_box->setIcon(icon); }

void MultiSelectField::setDialogTitle(const QString &title) { m_dialogTitle = title; }

void MultiSelectField::setChipColors(const QColor &text, const QColor &background)
{
    m_chipText = text;
    m_chipBackground = background;
    // Chips take their colours when they are constructed, so those already shown have to be
    // replaced.
    rebuildChips();
}

QList<MultiSelectItem> MultiSelectField::selectedItems() const
{
    QList<MultiSelectItem> chosen;
    for (const MultiSelectItem &item : m_items) {
        if (m_selected.contains(item.value))
            chosen.append(item);
    }
    return chosen;
}

void MultiSelectField::setSelectedValues(const QVariantList &values) { applySelection(values); }

// Goes through the items rather than the values, which sorts, filters and removes duplicates in
// one pass: with items 1, 2, 3 the values {3, 1, 3, 9} become {1, 3}.
QVariantList MultiSelectField::inItemOrder(const QVariantList &values) const
{
    QVariantList ordered;
    for (const MultiSelectItem &item : m_items) {
        if (values.contains(item.value) && !ordered.contains(item.value))
            ordered.append(item.value);
    }
    return ordered;
}

// `values` may be m_selected itself, as in setItems, so the ordered list is complete before the
// member is assigned.
void MultiSelectField::applySelection(const QVariantList &values)
{
    const QVariantList ordered = inItemOrder(values);
    // Also ends the round when a listener sets the same values back in response to
    // selectionChanged.
    if (ordered == m_selected)
        return;
    m_selected = ordered;
    rebuildChips();
    // Emitted last, so a listener that asks the field for its selection or chips already gets the
    // new ones.
    Q_EMIT selectionChanged(m_selected);
}

void MultiSelectField::rebuildChips()
{
    // A chip may be the sender of the click that led here. The keyboard on
    // a chip stays on the chips, at the same place (the next one, the last,
    // or the field when none is left).
    qsizetype focused = -1;
    // Runs before any chip is hidden: hiding the widget that has the focus makes Qt move it
    // elsewhere, and the chip's place would be lost.
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        if (m_chips.at(i) && KeepPlace::parkFocus(m_chips.at(i), m_box))
            focused = i;
    }
    for (const QPointer<QAbstractButton> &chip : std::as_const(m_chips)) {
        if (chip) {
            m_chipLayout->removeWidget(chip);
            chip->hide();
            // Deleted later, since the chip may still be inside its own clicked signal; until then
            // it is hidden and out of the layout.
            chip->deleteLater();
        }
    }
    m_chips.clear();
    for (const MultiSelectItem &item : selectedItems()) {
        auto *chip = new Chip(item.label, m_chipText, m_chipBackground, m_chipArea);
        // Copied for the handler, because `item` refers to a temporary list that ends with this
        // loop.
        const QVariant value = item.value;
        connect(chip, &QAbstractButton::clicked, this, [this, value] {
            // Works on a copy: applySelection compares with m_selected, and removing the value
            // there directly would make the change look like none.
            QVariantList rest = m_selected;
            rest.removeAll(value);
            applySelection(rest);
        });
        m_chipLayout->addWidget(chip);
        m_chips.append(chip);
    }
    m_chipArea->setVisible(!m_chips.isEmpty());
    // With chips A, B, C and the keyboard on C, removing C leaves two, so min(2, 1) picks B;
    // removing A while on it keeps index 0, which is then B.
    if (focused >= 0)
        (m_chips.isEmpty() ? static_cast<QWidget *>(m_box) : m_chips.at(std::min(focused, m_chips.size() - 1)).data())
            ->setFocus(Qt::OtherFocusReason);
    // The number of chip rows may have changed, so the surrounding layout has to ask for the
    // height again.
    updateGeometry();
}

// Nothing is applied while boxes are ticked: the selection changes when the dialog is accepted, so
// cancelling leaves it as it was. The returned pointer is valid until the dialog closes and
// deletes itself.
QDialog *MultiSelectField::openChecklist()
{
    // The application's dialog frame: over the dimmed window, with its
    // rounded white surface.
    auto *dialog = new RoundedDialog(this);
    dialog->setObjectName(QStringLiteral("multiSelectChecklist"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(Theme::plainWindowTitle(m_dialogTitle));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMaximumDialogWidth(400);

    auto *layout = new QVBoxLayout(dialog->surface());
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);

    auto *title = Theme::plainLabel(m_dialogTitle, dialog);
    QFont titleFont = title->font();
    titleFont.setPixelSize(18);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    title->setStyleSheet(QStringLiteral("color: #333333;"));
    layout->addWidget(title);

    auto *list = new QWidget;
    auto *listLayout = Layouts::column(list, {0, 0, 0, 0}, 4);
    // Filled in the order of m_items; the accepted handler relies on box i belonging to item i.
    QList<QCheckBox *> boxes;
    for (const MultiSelectItem &item : std::as_const(m_items)) {
        auto *check = new RowCheckBox(item.label, list);
        check->setChecked(m_selected.contains(item.value));
        check->setMinimumHeight(36);
        listLayout->addWidget(check);
        boxes.append(check);
    }
    listLayout->addStretch();
    auto *scroll = new QScrollArea(dialog);
    scroll->setWidget(list);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumWidth(320);
    // A row takes 40, its minimum height of 36 plus the spacing of 4. Five items ask for 208; from
    // nine on, 368 would exceed the limit, so the area stays at 360 and scrolls.
    scroll->setMinimumHeight(qMin(360, int(m_items.size()) * 40 + 8));
    layout->addWidget(scroll, 1);

    auto *cancel = new QPushButton(QStringLiteral("Cancelar"), dialog);
    cancel->setProperty("variant", QStringLiteral("text"));
    // An auto-default button takes over Enter when it has the focus; without that, Enter stays
    // with "Confirmar".
    cancel->setAutoDefault(false);
    auto *confirm = new QPushButton(QStringLiteral("Confirmar"), dialog);
    confirm->setDefault(true);
    auto *actions = new QHBoxLayout;
    actions->addStretch();
    actions->addWidget(cancel);
    actions->addWidget(confirm);
    layout->addLayout(actions);

    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    // A copy of the items as listed, since setItems may replace m_items while the dialog is open
    // and the indexes would no longer match the boxes. A ticked value that has gone by then is
    // dropped in applySelection.
    const QList<MultiSelectItem> offered = m_items;
    connect(dialog, &QDialog::accepted, this, [this, boxes, offered] {
        QVariantList ticked;
        for (int i = 0; i < boxes.size(); ++i) {
            if (boxes.at(i)->isChecked())
                ticked.append(offered.at(i).value);
        }
        applySelection(ticked);
    });
    dialog->open();
    return dialog;
}

QAbstractButton *MultiSelectField::box() const { return m_box; }

// The stored pointers become null when a chip is destroyed, for example with its parent, so those
// are left out.
QList<QAbstractButton *> MultiSelectField::chips() const
{
    QList<QAbstractButton *> alive;
    for (const QPointer<QAbstractButton> &chip : m_chips) {
        if (chip)
            alive.append(chip);
    }
    return alive;
}
