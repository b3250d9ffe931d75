/*
 * Lets the user choose the doctors of one shift, with a time and a note, or those of a whole
 * weekend, and passes the choice as JSON to the opener's save action. The three entry lists of the
 * dialog are the state; the tiles only display it. A click on a tile goes to the dialog, which
 * changes the right list and then refreshes the tiles, so ticks and time chips follow from the
 * entries. Entries are matched to doctors by name. Nothing reaches the opener before "Salvar", and
 * cancelling drops the working copies.
 */
#include "widgets/schedule/add_edit_shift_dialog.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/common/brand_check_box.h"
#include "widgets/common/flow_layout.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/text_field.h"
#include "widgets/common/time_picker_dialog.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using IconFont::Glyph;
using IconFont::Style;



// The weekday words of the titles, 1 = Monday … 7 = Sunday.
const QStringList kDayWords = {QStringLiteral("segunda"), QStringLiteral("terça"),  QStringLiteral("quarta"),
                               QStringLiteral("quinta"),  QStringLiteral("sexta"),  QStringLiteral("sábado"),
                               QStringLiteral("domingo")};

// A shift time chip: light grey at rest; brand red with a white tick when
// chosen. "Outro" carries a plus.
class TimeChip : public QAbstractButton {
public:
    // Pass no restIcon for a chip that shows an icon only when chosen.
    TimeChip(const QString &text, const std::optional<Glyph> &restIcon, QWidget *parent = nullptr)
        : QAbstractButton(parent), m_restIcon(restIcon)
    {
        setText(text);
        setObjectName(QStringLiteral("timeChip"));
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(text);
        // Keeps the chip at its size hint, so the flow layout places it without stretching it.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        Theme::setTextStyle(this, 13, QFont::Medium);
    }

    // An unchanged state returns early, which spares a new layout and repaint on each refresh of
    // the tiles.
    void setChosen(bool chosen)
    {
        if (chosen == m_chosen)
            return;
        m_chosen = chosen;
        updateGeometry();   // the tick makes it wider
        update();
    }
    bool isChosen() const { return m_chosen; }

    QSize sizeHint() const override
    {
        const QFontMetrics fm(font());
        const bool withIcon = m_chosen || m_restIcon;
        // The width is the text plus 12 pixels on either side, and 22 more for an icon of 18 and
        // its gap of 4. A text 80 wide gives 104 without an icon and 126 with one. The height is
        // at least 32: a font height of 16 would give 30 and is raised, while 20 gives 34.
        return {fm.horizontalAdvance(text()) + 24 + (withIcon ? 22 : 0), qMax(32, fm.height() + 14)};
    }
    // The same as the hint, so a layout cannot squeeze the chip and cut its text.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A pen 1 pixel wide is centred on its path; moving the path in by half a pixel keeps the
        // outline sharp and inside the widget.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(m_chosen ? QPen(Theme::brandRed, 1) : QPen(QColor(0xD6, 0xD6, 0xD6), 1));
        // The pressed shade applies only to a chip at rest; a chosen chip stays red while it is
        // held down.
        p.setBrush(m_chosen ? Theme::brandRed : (isDown() ? Theme::grey200.darker(106) : Theme::grey200));
        p.drawRoundedRect(box, 8, 8);
        int x = 12;
        const QColor ink = m_chosen ? QColor(Qt::white) : Theme::darkGrey;
        // The tick takes the place of the rest icon, so at most one icon is drawn and sizeHint
        // adds its width once.
        const std::optional<Glyph> icon = m_chosen ? std::optional<Glyph>(Glyphs::checkCircle) : m_restIcon;
        if (icon) {
            p.drawPixmap(QPoint(x, (height() - 18) / 2), IconFont::pixmap(*icon, ink, 18, devicePixelRatioF()));
            x += 22;
        }
        p.setPen(ink);
        p.setFont(font());
        // These numbers must match sizeHint: in a chip 126 wide with an icon the text starts at 34
        // and has 126 - 34 - 12 = 80 pixels, just its own width.
        p.drawText(QRect(x, 0, width() - x - 12, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    // Empty for the base slots, set for "Outro".
    std::optional<Glyph> m_restIcon;
    bool m_chosen = false;
};

} // namespace

// ---------------------------------------------------------------------------

ShiftDoctorTile::ShiftDoctorTile(AddEditShiftDialog *dialog, Medico doctor, Target target, bool showNotes)
    : m_dialog(dialog), m_doctor(std::move(doctor)), m_target(target), m_check(new BrandCheckBox(QString())),
      m_subtitle(Theme::label(AddEditShiftDialog::getHorariosSugeridos(m_doctor, dialog->m_title), 12,
                              QFont::Normal, Theme::greyDark)),
      m_section(new QWidget)
{
    // The tile stores no tick or time of its own: it reports clicks to the dialog and reads the
    // result back in refresh. The dialog must have its title and chip day set by now, because the
    // subtitle and the chips are made from them here.
    setObjectName(QStringLiteral("doctorTile"));
    setCursor(Qt::PointingHandCursor);
    auto *layout = Layouts::column(this, {10, 6, 12, 8}, 6);

    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    m_check->setAccessibleName(m_doctor.name);
    // A click anywhere on the tile ticks it; the keyboard ticks it at the box.
    setFocusProxy(m_check);
    // The clicked signal comes from the mouse, the keyboard and click(), but not from setChecked,
    // so refreshing the tile does not report a new choice.
    connect(m_check, &QCheckBox::clicked, this, [this](bool checked) { m_dialog->toggled(this, checked); });
    row->addWidget(m_check, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *name = Theme::label(m_doctor.name, 14, QFont::DemiBold, Theme::textPrimary);
    name->setObjectName(QStringLiteral("doctorName"));
    name->setWordWrap(true);
    texts->addWidget(name);
    m_subtitle->setObjectName(QStringLiteral("baseSlots"));
    m_subtitle->setWordWrap(true);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    layout->addLayout(row);

    // The weekend lists keep no time (their entries are saved without one),
    // so only the working list offers the time chips.
    if (m_target == Target::Working) {
        auto *section = Layouts::column(m_section, {34, 0, 0, 4}, 8);
        if (showNotes) {
            m_notes = new TextField(QStringLiteral("Observações (Opcional)"));
            m_notes->setObjectName(QStringLiteral("notesField"));
            m_notes->setHint(QStringLiteral("Ex: Sobreaviso, Cobre outro..."));
            // The textEdited signal is sent only for the user's typing. The dialog can therefore
            // fill or clear the field with setText without that coming back as an edit.
            connect(m_notes->lineEdit(), &QLineEdit::textEdited, this,
                    [this](const QString &text) { m_dialog->notesEdited(m_doctor, text); });
            section->addWidget(m_notes);
        }
        section->addWidget(Theme::label(QStringLiteral("Horário do Plantão:"), 13, QFont::Medium, Theme::darkGrey));
        auto *chips = new FlowLayout(8, 8, Qt::AlignLeft);
        // If the dialog has no day for the chips, the base slots are left out and "Outro" is the
        // only way to give a time.
        if (const std::optional<int> day = m_dialog->chipDay()) {
            for (const HorarioMedico &slot : AddEditShiftDialog::getHorariosDoDia(m_doctor, *day)) {
                auto *chip = new TimeChip(AddEditShiftDialog::slotLabel(slot), std::nullopt);
                // The chip's text is also the time stored in the entry, which is how refresh finds
                // the chosen chip again.
                const QString label = chip->text();
                connect(chip, &QAbstractButton::clicked, this,
                        [this, label] { m_dialog->updateDoctorShiftTime(m_doctor, label); });
                chips->addWidget(chip);
                m_slotChips.append(chip);
            }
        }
        auto *other = new TimeChip(QStringLiteral("Outro"), Glyphs::add);
        other->setObjectName(QStringLiteral("otherTimeChip"));
        connect(other, &QAbstractButton::clicked, this, [this] { m_dialog->pickOtherTime(m_doctor); });
        chips->addWidget(other);
        m_slotChips.append(other);
        // Remembered so that refresh can skip it: "Outro" is never marked as chosen, whatever time
        // was picked with it.
        m_other = other;
        section->addLayout(chips);
        layout->addWidget(m_section);
    }
    // Hidden until a refresh finds the doctor ticked; the dialog's constructor ends with the first
    // refresh.
    m_section->hide();
}

// Asks the dialog each time, by name and within this tile's own list, so the same doctor can be
// ticked on Saturday and not on Sunday.
bool ShiftDoctorTile::isTicked() const { return m_dialog->hasEntryFor(m_target, m_doctor.name); }

// Brings the box, the section and the chips into line with the dialog's entries. It only reads the
// lists, so it can be called at any time after a change.
void ShiftDoctorTile::refresh()
{
    const bool ticked = isTicked();
    {
        // Keeps setChecked from sending signals while the tile merely follows the state.
        const QSignalBlocker blocker(m_check);
        m_check->setChecked(ticked);
    }
    m_section->setVisible(ticked && m_target == Target::Working);
    if (m_target == Target::Working) {
        const std::optional<DoctorEntry> entry = m_dialog->firstEntryFor(m_doctor.name);
        // An entry without a time marks no chip, and neither does a time that equals none of the
        // slots. The cast holds because the constructor puts only TimeChip objects into
        // m_slotChips.
        for (QAbstractButton *chip : std::as_const(m_slotChips))
            if (chip != m_other)
                static_cast<TimeChip *>(chip)->setChosen(entry && entry->HorarioInicioFim == chip->text());
    }
    // The border depends on the tick, so the tile itself has to be repainted too.
    update();
}

void ShiftDoctorTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool ticked = m_check->isChecked();
    const qreal width = ticked ? 1.5 : 1.0;
    p.setPen(QPen(ticked ? Theme::brandRed : Theme::grey300, width));
    p.setBrush(Qt::white);
    // Half the pen width, so the outline stays within the tile: 0.75 for the ticked border of 1.5
    // and 0.5 for the plain one.
    const qreal inset = width / 2;
    p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 8, 8);
}

void ShiftDoctorTile::mouseReleaseEvent(QMouseEvent *event)
{
    // A press anywhere on the row (above the ticked section) toggles.
    const QPoint pos = event->position().toPoint();
    // With the section hidden the whole tile counts as the row. When it is open, a click between
    // the chips or beside the note must not untick the doctor.
    const bool onRow = !m_section->isVisible() || pos.y() < m_section->geometry().top();
    // A release outside the tile, after dragging away, does not toggle.
    if (event->button() == Qt::LeftButton && rect().contains(pos) && onRow) {
        // Goes through the box, so a click on the tile takes the same path to the dialog as one on
        // the box itself.
        m_check->click();
        event->accept();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------------------

AddEditShiftDialog::Frame AddEditShiftDialog::makeFrame()
{
    // The widgets are made before the dialog, because the base class needs them in its constructor
    // and this class keeps using them afterwards.
    Frame frame{new QWidget, new QPushButton(QStringLiteral("Cancelar")), new QPushButton(QStringLiteral("Salvar"))};
    frame.cancel->setProperty("variant", QStringLiteral("text"));
    // Without this, Enter in the search or note field could press one of the buttons, as dialogs
    // do with auto-default buttons.
    frame.cancel->setAutoDefault(false);
    frame.save->setAutoDefault(false);
    return frame;
}

// Creates the frame and hands it to the private constructor, where it can be used both for the
// base class and for the members.
AddEditShiftDialog::AddEditShiftDialog(DialogMode mode, QList<Medico> doctors, const QString &title,
                                       InitialData initial, SaveAction onSave, QWidget *parent)
    : AddEditShiftDialog(makeFrame(), mode, std::move(doctors), title, std::move(initial), std::move(onSave), parent)
{
}

// The order matters: the title and chip day are set in the initialiser list and the entries are
// copied before any tile is built, since tiles read all of these from the dialog.
AddEditShiftDialog::AddEditShiftDialog(Frame frame, DialogMode mode, QList<Medico> doctors, const QString &title,
                                       InitialData initial, SaveAction onSave, QWidget *parent)
    : StandardDialog(title, frame.content, {frame.cancel, frame.save}, 500, true, parent), m_mode(mode),
      m_doctors(std::move(doctors)), m_title(title), m_onSave(std::move(onSave)),
      m_chipDay(getDiaSemanaFromContext(title)), m_save(frame.save), m_cancel(frame.cancel)
{
    setObjectName(QStringLiteral("addEditShiftDialog"));
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &AddEditShiftDialog::handleSave);

    // Copies: the opener's cells change only when it applies the result.
    if (m_mode == DialogMode::editShift)
        m_working = initial.doctors;

    QWidget *content = frame.content;
    // A fixed height makes the doctor list scroll inside and keeps the dialog from changing size
    // as the search hides tiles.
    content->setFixedHeight(400);
    content->setMaximumWidth(550);
    auto *layout = Layouts::column(content, {0, 0, 0, 0}, 12);

    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("doctorSearch"));
    m_search->setPlaceholderText(QStringLiteral("Buscar Médico"));
    m_search->setAccessibleName(QStringLiteral("Buscar Médico"));
    m_search->addAction(IconFont::icon(Glyphs::search, Theme::greyDark, 20), QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(true);
    m_search->setMinimumHeight(40);
    // Reacts to each change of the text, whether typed or set by code.
    connect(m_search, &QLineEdit::textChanged, this, &AddEditShiftDialog::filterDoctors);
    layout->addWidget(m_search);

    if (m_mode == DialogMode::editShift) {
        layout->addWidget(buildDoctorList(ShiftDoctorTile::Target::Working, true), 1);
        // Each cell entry's note goes to the note field of the first offered
        // doctor of that name.
        for (const DoctorEntry &entry : std::as_const(initial.doctors)) {
            for (const QPointer<ShiftDoctorTile> &tile : std::as_const(m_tiles)) {
                if (tile && tile->doctor().name == entry.name) {
                    // An entry without a note empties the field. The search stops at the first
                    // tile of that name, and setText does not touch m_working, which already holds
                    // the note.
                    if (tile->notesField())
                        tile->notesField()->setText(entry.notes.value_or(QString()));
                    break;
                }
            }
        }
    } else {
        // Without a free week there is no combo box, so nothing here sets m_week and handleSave
        // stops with its request for a week.
        if (initial.availableWeeks.isEmpty()) {
            m_noWeeks = Theme::label(QStringLiteral("Todos os fins de semana já foram adicionados."), 14,
                                     QFont::Medium, Theme::failure);
            m_noWeeks->setObjectName(QStringLiteral("noWeeks"));
            m_noWeeks->setWordWrap(true);
            layout->addWidget(m_noWeeks);
        } else {
            m_weekField = new QComboBox;
            m_weekField->setObjectName(QStringLiteral("weekField"));
            m_weekField->setPlaceholderText(QStringLiteral("Selecione a Semana do Mês"));
            m_weekField->setAccessibleName(QStringLiteral("Selecione a Semana do Mês"));
            m_weekField->setMinimumHeight(40);
            for (int week : std::as_const(initial.availableWeeks))
                m_weekField->addItem(QString::number(week) + QChar(0x00AA) + QStringLiteral(" Semana"), week);
            // No week is preselected, so the placeholder shows and the user has to choose one.
            m_weekField->setCurrentIndex(-1);
            // The week is read from the item's data, not from its position: with weeks 2 and 4 on
            // offer, index 1 stands for week 4.
            connect(m_weekField, &QComboBox::currentIndexChanged, this, [this](int index) {
                if (index < 0)
                    m_week.reset();
                else
                    m_week = m_weekField->itemData(index).toInt();
            });
            layout->addWidget(m_weekField);
        }
        m_tabs = new QTabWidget;
        m_tabs->setObjectName(QStringLiteral("dayTabs"));
        m_tabs->setDocumentMode(true);
        m_tabs->setStyleSheet(QStringLiteral(
            "QTabBar::tab { padding: 8px 24px; color: #757575; border: none; border-bottom: 2px solid transparent; }"
            " QTabBar::tab:selected { color: #E30613; border-bottom: 2px solid #E30613; font-weight: 600; }"));
        // Each day gets its own set of tiles for the same doctors, and the target tells toggled
        // which list to change.
        m_tabs->addTab(buildDoctorList(ShiftDoctorTile::Target::Saturday, false), QStringLiteral("Sábado"));
        m_tabs->addTab(buildDoctorList(ShiftDoctorTile::Target::Sunday, false), QStringLiteral("Domingo"));
        layout->addWidget(m_tabs, 1);
    }
    // Must come last: it ticks the doctors already in the entries, which needs all the tiles to
    // exist.
    refreshTiles();
}

// Creates one tile per offered doctor and registers it in m_tiles, through which searching and
// refreshing reach it.
QWidget *AddEditShiftDialog::buildDoctorList(ShiftDoctorTile::Target target, bool showNotes)
{
    auto *list = new QWidget;
    auto *layout = Layouts::column(list, {0, 4, 4, 4}, 8);
    for (const Medico &doctor : std::as_const(m_doctors)) {
        auto *tile = new ShiftDoctorTile(this, doctor, target, showNotes);
        layout->addWidget(tile);
        m_tiles.append(tile);
    }
    // Keeps the tiles at the top when there are few or the search has hidden some.
    layout->addStretch(1);
    return Theme::scroller(list);
}

// Leaves out tiles that have been destroyed, whose guarded pointers are null.
QList<ShiftDoctorTile *> AddEditShiftDialog::tiles(ShiftDoctorTile::Target target) const
{
    QList<ShiftDoctorTile *> out;
    for (const QPointer<ShiftDoctorTile> &tile : m_tiles)
        if (tile && tile->target() == target)
            out.append(tile);
    return out;
}

// Finds the day for the time chips: the first working day named in the title, in any letter case.
// "Terça - Manhã" gives 2; a title naming only "sábado" or no day gives no value.
std::optional<int> AddEditShiftDialog::getDiaSemanaFromContext(const QString &title)
{
    const QString lower = title.toLower();
    for (int day = 1; day <= 5; ++day)
        if (lower.contains(kDayWords.at(day - 1)))
            return day;
    return std::nullopt;
}

// Differs from getDiaSemanaFromContext in two ways: it knows the weekend, and it goes on to the
// last match. "Segunda a Sexta" gives 5 here and 1 there, and "Sábado" gives 6.
std::optional<int> AddEditShiftDialog::subtitleDay(const QString &title)
{
    const QString lower = title.toLower();
    std::optional<int> found;
    for (int day = 1; day <= 7; ++day)
        if (lower.contains(kDayWords.at(day - 1)))
            found = day;
    return found;
}

// Keeps the order of the doctor's schedule; a day without slots gives an empty list.
QList<HorarioMedico> AddEditShiftDialog::getHorariosDoDia(const Medico &doctor, int day)
{
    QList<HorarioMedico> out;
    for (const HorarioMedico &slot : doctor.schedule)
        if (slot.diaSemana == day)
            out.append(slot);
    return out;
}

// "08:00" and "12:00" become "08:00-12:00". The result is both shown on the chip and saved as the
// time, so changing the format would stop refresh from matching times saved earlier.
QString AddEditShiftDialog::slotLabel(const HorarioMedico &slot)
{
    return slot.horarioInicio + QLatin1Char('-') + slot.horarioFim;
}

// Two slots on the day give for example "Base: 08:00-12:00 / 14:00-18:00". The other two texts
// tell a title without a day from a day without slots.
QString AddEditShiftDialog::getHorariosSugeridos(const Medico &doctor, const QString &title)
{
    const std::optional<int> day = subtitleDay(title);
    if (!day)
        return QStringLiteral("Sem horário base");
    const QList<HorarioMedico> daySlots = getHorariosDoDia(doctor, *day);
    if (daySlots.isEmpty())
        return QStringLiteral("Sem horário base para este dia");
    QStringList labels;
    for (const HorarioMedico &slot : daySlots)
        labels.append(slotLabel(slot));
    return QStringLiteral("Base: ") + labels.join(QStringLiteral(" / "));
}

// Returns a reference so that the caller changes the dialog's own list and not a copy.
QList<DoctorEntry> &AddEditShiftDialog::listFor(ShiftDoctorTile::Target target)
{
    switch (target) {
    case ShiftDoctorTile::Target::Saturday:
        return m_saturday;
    case ShiftDoctorTile::Target::Sunday:
        return m_sunday;
    case ShiftDoctorTile::Target::Working:
        break;
    }
    return m_working;
}

// Picks the list itself because it is const, while listFor hands out a list that can be changed.
bool AddEditShiftDialog::hasEntryFor(ShiftDoctorTile::Target target, const QString &name) const
{
    const QList<DoctorEntry> &list = target == ShiftDoctorTile::Target::Saturday ? m_saturday
                                     : target == ShiftDoctorTile::Target::Sunday ? m_sunday
                                                                                 : m_working;
    for (const DoctorEntry &entry : list)
        if (entry.name == name)
            return true;
    return false;
}

// Looks only in the working list, the one whose entries get times, and returns a copy.
std::optional<DoctorEntry> AddEditShiftDialog::firstEntryFor(const QString &name) const
{
    for (const DoctorEntry &entry : m_working)
        if (entry.name == name)
            return entry;
    return std::nullopt;
}

// Matches any part of the name, ignoring case; an empty search shows all tiles again. Only
// visibility changes: a hidden doctor who is ticked stays in the entries and is saved.
void AddEditShiftDialog::filterDoctors(const QString &text)
{
    const QString needle = text.toLower();
    for (const QPointer<ShiftDoctorTile> &tile : std::as_const(m_tiles))
        if (tile)
            tile->setVisible(tile->doctor().name.toLower().contains(needle));
}

void AddEditShiftDialog::toggled(ShiftDoctorTile *tile, bool ticked)
{
    if (tile->target() == ShiftDoctorTile::Target::Working)
        updateDoctorEntry(tile->doctor(), ticked);
    else
        updateWeekendEntry(tile->target(), tile->doctor(), ticked);
}

void AddEditShiftDialog::updateDoctorEntry(const Medico &doctor, bool ticked)
{
    // Removing before adding keeps one entry per ticked name. A doctor ticked again goes to the
    // end of the list, and unticking loses the time.
    m_working.removeIf([&](const DoctorEntry &entry) { return entry.name == doctor.name; });
    TextField *notes = nullptr;
    for (ShiftDoctorTile *tile : tiles(ShiftDoctorTile::Target::Working)) {
        // The note field is looked up by doctor id, unlike the entries, which are found by name.
        if (tile->doctor().id == doctor.id && tile->notesField()) {
            notes = tile->notesField();
            break;
        }
    }
    if (ticked) {
        DoctorEntry entry;
        entry.name = doctor.name;
        // No time yet, so no chip is marked until the user picks one.
        entry.HorarioInicioFim = QString();
        entry.notes = notes ? notes->text() : QString();
        m_working.append(entry);
    } else if (notes) {
        // Cleared so that ticking the doctor again later does not bring the old note back.
        notes->setText(QString());
    }
    refreshTiles();
}

void AddEditShiftDialog::updateWeekendEntry(ShiftDoctorTile::Target day, const Medico &doctor, bool ticked)
{
    // A reference, so the changes below reach m_saturday or m_sunday directly. These entries get
    // neither a time nor a note.
    QList<DoctorEntry> &list = listFor(day);
    list.removeIf([&](const DoctorEntry &entry) { return entry.name == doctor.name; });
    if (ticked) {
        DoctorEntry entry;
        entry.name = doctor.name;
        entry.HorarioInicioFim = QString();
        list.append(entry);
    }
    refreshTiles();
}

// Writes the text into the first entry of that name; without one it is dropped. No refresh is
// needed, because the field already shows what was typed.
void AddEditShiftDialog::notesEdited(const Medico &doctor, const QString &text)
{
    for (DoctorEntry &entry : m_working) {
        if (entry.name == doctor.name) {
            entry.notes = text;
            return;
        }
    }
}

// Sets the time of the first entry of that name and leaves it at its place in the list. For a
// doctor who is not ticked no entry is changed.
void AddEditShiftDialog::updateDoctorShiftTime(const Medico &doctor, const QString &time)
{
    for (DoctorEntry &entry : m_working) {
        if (entry.name != doctor.name)
            continue;
        // Built anew, with only the name and note carried over from the old entry.
        DoctorEntry replacement;
        replacement.name = entry.name;
        replacement.notes = entry.notes;
        replacement.HorarioInicioFim = time;
        entry = replacement;
        break;
    }
    refreshTiles();
}

std::optional<TimeRange> AddEditShiftDialog::showTimeRangePicker()
{
    // A picker set on the dialog takes precedence; otherwise the standard time dialog is used.
    const TimePicker pick = m_timePicker ? m_timePicker : TimePicker(&TimePickerDialog::pick);
    // The dialog may be destroyed while a picker is open, so this is tested after each one before
    // the dialog is used again.
    QPointer<AddEditShiftDialog> self(this);
    const std::optional<QTime> start = pick(this, QTime(8, 0), QStringLiteral("Selecione o Horário de Início"));
    // Cancelling the first picker skips the second, and cancelling either one gives no range.
    if (!self || !start)
        return std::nullopt;
    const std::optional<QTime> end = pick(this, QTime(18, 0), QStringLiteral("Selecione o Horário de Fim"));
    if (!self || !end)
        return std::nullopt;
    // The two times are not compared: 20:00 and 08:00 come back as they were picked.
    return TimeRange{*start, *end};
}

void AddEditShiftDialog::pickOtherTime(const Medico &doctor)
{
    QPointer<AddEditShiftDialog> self(this);
    const Medico chosen = doctor;   // the tile may go while the pickers are open
    const std::optional<TimeRange> range = showTimeRangePicker();
    // The guard is tested first, since nothing of the dialog may be touched once it is gone.
    if (!self || !range)
        return;
    // pt-BR writes times of day as 24-hour "HH:mm".
    const QString format = QStringLiteral("HH:mm");
    // Written like slotLabel, as in "08:00-18:00", so a picked range that equals a base slot marks
    // that slot's chip.
    updateDoctorShiftTime(chosen, range->start.toString(format) + QLatin1Char('-') + range->end.toString(format));
}

// Refreshes all the tiles after a change, not only the clicked one, because tiles with the same
// name and target share their entry.
void AddEditShiftDialog::refreshTiles()
{
    for (const QPointer<ShiftDoctorTile> &tile : std::as_const(m_tiles))
        if (tile)
            tile->refresh();
}

void AddEditShiftDialog::handleSave()
{
    auto entries = [](const QList<DoctorEntry> &list) {
        Json array = Json::array();
        for (const DoctorEntry &entry : list)
            array.push_back(entry.toJson());
        return array;
    };
    Json result = Json::object();
    // The key is present in both modes; for a weekend it holds an empty array, and the doctors go
    // under the two day keys.
    result["doctors"] = entries(m_mode == DialogMode::editShift ? m_working : QList<DoctorEntry>{});
    if (m_mode == DialogMode::addWeekend) {
        // Checked before the save action runs, so without a week the dialog stays open with the
        // selections kept.
        if (!m_week) {
            SnackBar::show(this, QStringLiteral("Por favor, selecione uma semana."), SnackBar::Kind::Error);
            return;
        }
        result["week_of_month"] = *m_week;
        result["saturday_doctors"] = entries(m_saturday);
        result["sunday_doctors"] = entries(m_sunday);
    }
    // The copy keeps the callable alive during the call, even if m_onSave is replaced meanwhile.
    const SaveAction onSave = m_onSave;
    // Runs before accept, so the opener has the result by the time the dialog reports that it was
    // accepted. An empty action is skipped and the dialog still closes.
    if (onSave)
        onSave(result);
    accept();
}
