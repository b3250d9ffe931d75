#pragma once

#include "models/schedule/escala_medica_model.h"
#include "models/medico_model.h"
#include "widgets/common/standard_dialog.h"

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QTime>

#include <functional>
#include <optional>

class BrandCheckBox;
class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TextField;

// What the shift cell dialog does: edit the doctors of one cell, or create a
// new week of a unit's weekend rota.
enum class DialogMode { addWeekend, editShift };

class AddEditShiftDialog;

// One offered doctor in the shift cell dialog: a tick box with the name and
// the doctor's base slots for the cell's day; once ticked, the note field
// (cells being edited) and the shift time chips.
class ShiftDoctorTile : public QFrame {
    Q_OBJECT
public:
    // Which list of the dialog the tile ticks the doctor into.
    enum class Target { Working, Saturday, Sunday };

    ShiftDoctorTile(AddEditShiftDialog *dialog, Medico doctor, Target target, bool showNotes);

    const Medico &doctor() const { return m_doctor; }
    Target target() const { return m_target; }
    BrandCheckBox *checkBox() const { return m_check; }
    QLabel *subtitle() const { return m_subtitle; }
    // The note field, or nullptr when the tile has none.
    TextField *notesField() const { return m_notes; }
    // The doctor's slot chips on the cell's day, then "Outro".
    QList<QAbstractButton *> slotChips() const { return m_slotChips; }
    QAbstractButton *otherChip() const { return m_other; }
    QWidget *tickedSection() const { return m_section; }
    bool isTicked() const;
    // Shows the state of the dialog's lists: tick, border, section, chosen chip.
    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    AddEditShiftDialog *m_dialog;
    Medico m_doctor;
    Target m_target;
    BrandCheckBox *m_check;
    QLabel *m_subtitle;
    QWidget *m_section;
    TextField *m_notes = nullptr;
    QList<QAbstractButton *> m_slotChips;
    QAbstractButton *m_other = nullptr;
};

// The doctor picker of one schedule cell. In mode editShift it edits the
// doctors of a weekday cell or of a Saturday or Sunday cell: each ticked
// doctor may get a note and a shift time, either one of the doctor's own
// base slots on the cell's day (taken from the title) or a range picked
// with "Outro". In mode addWeekend it creates a week of the weekend rota:
// the week of the month and the Saturday and Sunday doctors.
//
// It calls no backend: "Salvar" hands the result to the opener's save
// action and closes at once; "Cancelar", the close button or Escape close it
// without calling it. The dialog works on its own copies of the entries, so
// nothing the opener holds changes until the opener applies the result.
//
//     AddEditShiftDialog::InitialData initial;
//     initial.doctors = unit.doctorsAt(day, slot);
//     auto *dialog = new AddEditShiftDialog(DialogMode::editShift, doctors,
//                                           QStringLiteral("Editar Plantão - Segunda (08h00-13h00)"), initial,
//                                           [this](const Json &result) { save(result); }, this);
//     dialog->open();
//
// The result: {"doctors": [DoctorEntry::toJson()…]}; in mode addWeekend also
// "week_of_month", "saturday_doctors" and "sunday_doctors" (hours empty, no
// note) and an empty "doctors".
class AddEditShiftDialog : public StandardDialog {
    Q_OBJECT
public:
    struct InitialData {
        QList<DoctorEntry> doctors;    // editShift: the cell's doctors
        QList<int> availableWeeks;     // addWeekend: the weeks the unit lacks, ascending
    };
    using SaveAction = std::function<void(const Json &result)>;
    // Asks for a time of day; no value when cancelled.
    using TimePicker = std::function<std::optional<QTime>(QWidget *parent, QTime initial, const QString &helpText)>;

    AddEditShiftDialog(DialogMode mode, QList<Medico> doctors, const QString &title, InitialData initial,
                       SaveAction onSave, QWidget *parent = nullptr);

    // The day the slot chips follow: the first of "segunda" (1) … "sexta" (5)
    // that the lower-cased title contains; none for any other title.
    static std::optional<int> getDiaSemanaFromContext(const QString &title);
    // The day the subtitle follows: of "segunda" (1) … "domingo" (7), tested
    // in this order, the last one the lower-cased title contains.
    static std::optional<int> subtitleDay(const QString &title);
    // A doctor's base slots on a day, in the doctor's order.
    static QList<HorarioMedico> getHorariosDoDia(const Medico &doctor, int day);
    // "Sem horário base", "Sem horário base para este dia" or
    // "Base: 08:00-12:00 / 14:00-18:00".
    static QString getHorariosSugeridos(const Medico &doctor, const QString &title);
    // "08:00-12:00".
    static QString slotLabel(const HorarioMedico &slot);

    DialogMode mode() const { return m_mode; }
    const QList<DoctorEntry> &workingEntries() const { return m_working; }
    const QList<DoctorEntry> &saturdayEntries() const { return m_saturday; }
    const QList<DoctorEntry> &sundayEntries() const { return m_sunday; }
    std::optional<int> weekOfMonth() const { return m_week; }
    std::optional<int> chipDay() const { return m_chipDay; }

    QLineEdit *searchField() const { return m_search; }
    // The week drop-down (mode addWeekend with weeks to offer), or nullptr.
    QComboBox *weekField() const { return m_weekField; }
    // The red notice shown when every week is taken, or nullptr.
    QLabel *noWeeksNotice() const { return m_noWeeks; }
    QTabWidget *dayTabs() const { return m_tabs; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    // The tiles of one list, in the order of the offered doctors (hidden ones
    // included).
    QList<ShiftDoctorTile *> tiles(ShiftDoctorTile::Target target = ShiftDoctorTile::Target::Working) const;

    void setTimePicker(TimePicker picker) { m_timePicker = std::move(picker); }

    // The search: shows the doctors whose lower-cased name contains the
    // lower-cased text.
    void filterDoctors(const QString &text);
    // Tick (true) or untick a doctor in the working list.
    void updateDoctorEntry(const Medico &doctor, bool ticked);
    // Tick or untick a doctor in the Saturday or Sunday list.
    void updateWeekendEntry(ShiftDoctorTile::Target day, const Medico &doctor, bool ticked);
    // Gives the doctor's first working entry the shift time.
    void updateDoctorShiftTime(const Medico &doctor, const QString &time);
    // Asks for a start and then an end; no value when either was cancelled.
    std::optional<TimeRange> showTimeRangePicker();
    // Validates (a week in mode addWeekend), hands the result over, closes.
    void handleSave();

    bool hasEntryFor(ShiftDoctorTile::Target target, const QString &name) const;
    std::optional<DoctorEntry> firstEntryFor(const QString &name) const;

private:
    friend class ShiftDoctorTile;
    struct Frame {
        QWidget *content;
        QPushButton *cancel;
        QPushButton *save;
    };
    static Frame makeFrame();
    AddEditShiftDialog(Frame frame, DialogMode mode, QList<Medico> doctors, const QString &title, InitialData initial,
                       SaveAction onSave, QWidget *parent);

    QWidget *buildDoctorList(ShiftDoctorTile::Target target, bool showNotes);
    void toggled(ShiftDoctorTile *tile, bool ticked);
    void notesEdited(const Medico &doctor, const QString &text);
    void pickOtherTime(const Medico &doctor);
    void refreshTiles();
    QList<DoctorEntry> &listFor(ShiftDoctorTile::Target target);

    DialogMode m_mode;
    QList<Medico> m_doctors;
    QString m_title;
    SaveAction m_onSave;
    TimePicker m_timePicker;
    std::optional<int> m_chipDay;

    QList<DoctorEntry> m_working;
    QList<DoctorEntry> m_saturday;
    QList<DoctorEntry> m_sunday;
    std::optional<int> m_week;

    QLineEdit *m_search = nullptr;
    QComboBox *m_weekField = nullptr;
    QLabel *m_noWeeks = nullptr;
    QTabWidget *m_tabs = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
    QList<QPointer<ShiftDoctorTile>> m_tiles;
};
