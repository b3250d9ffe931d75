/*
 * Builds a form of four multi-select fields in a scrolling column and turns their selections into
 * one JSON object. The public constructor makes the content widget and the buttons, then delegates
 * to the private one, which passes them to the base dialog and fills the fields. Each choice
 * carries the value that is later sent, so handleSave() only reads the selected values back,
 * converts them and passes the object to the save action before accepting the dialog.
 */
#include "widgets/schedule/batch_add_shift_dialog.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "utils/json.h"
#include "widgets/schedule/multi_select_field.h"
#include "widgets/common/snack_bar.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

using IconFont::Glyph;
using IconFont::Style;


MultiSelectField *field(const Glyph &icon, const QString &prompt, const QString &title,
                        const QList<MultiSelectItem> &items)
{
    auto *f = new MultiSelectField;
    f->setIcon(IconFont::icon(icon, Theme::greyDark, 24));
    f->setPrompt(prompt);
    f->setDialogTitle(title);
    f->setItems(items);
    return f;
}

} // namespace

// Built on the first call and kept for the whole run, so the reference stays valid. The number is
// what the payload carries: choosing Segunda and Quarta sends days_of_week [1, 3].
const QList<QPair<int, QString>> &BatchAddShiftDialog::days()
{
    static const QList<QPair<int, QString>> table = {
        {1, QStringLiteral("Segunda")}, {2, QStringLiteral("Terça")}, {3, QStringLiteral("Quarta")},
        {4, QStringLiteral("Quinta")},  {5, QStringLiteral("Sexta")},
    };
    return table;
}

// The text is both the label and the value sent, so rewording an entry changes the payload. The
// ranges overlap: 08h00-18h00 covers the two entries before it.
const QStringList &BatchAddShiftDialog::timeSlots()
{
    static const QStringList table = {QStringLiteral("08h00-13h00"), QStringLiteral("13h00-18h00"),
                                      QStringLiteral("08h00-18h00"), QStringLiteral("07h00-12h00"),
                                      QStringLiteral("12h00-17h00"), QStringLiteral("07h00-17h00")};
    return table;
}

// A base class is constructed before the members, and StandardDialog takes the content and buttons
// as arguments. Making them here lets the private constructor give the same pointers to the base
// and to m_cancel and m_save.
BatchAddShiftDialog::Frame BatchAddShiftDialog::makeFrame()
{
    Frame frame{new QWidget, new QPushButton(QStringLiteral("Cancelar")), new QPushButton(QStringLiteral("Salvar"))};
    frame.cancel->setProperty("variant", QStringLiteral("text"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one of them.
    frame.cancel->setAutoDefault(false);
    frame.save->setAutoDefault(false);
    return frame;
}

BatchAddShiftDialog::BatchAddShiftDialog(QList<Medico> doctors, QList<Unidade> units, SaveAction onSave,
                                         QWidget *parent)
    : BatchAddShiftDialog(makeFrame(), std::move(doctors), std::move(units), std::move(onSave), parent)
{
}

BatchAddShiftDialog::BatchAddShiftDialog(Frame frame, QList<Medico> doctors, QList<Unidade> units,
                                         SaveAction onSave, QWidget *parent)
    : StandardDialog(QStringLiteral("Adicionar Plantões em Lote"), frame.content, {frame.cancel, frame.save}, 500,
                     true, parent),
      m_onSave(std::move(onSave)), m_cancel(frame.cancel), m_save(frame.save)
{
    setObjectName(QStringLiteral("batchAddShiftDialog"));
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &BatchAddShiftDialog::handleSave);

    QList<MultiSelectItem> doctorItems;
    for (const Medico &doctor : std::as_const(doctors))
        doctorItems.append({doctor.id, doctor.name});
    QList<MultiSelectItem> unitItems;
    for (const Unidade &unit : std::as_const(units))
        unitItems.append({unit.id, unit.nome});
    QList<MultiSelectItem> dayItems;
    for (const auto &[day, label] : days())
        dayItems.append({day, label});
    // The slot text serves as the value too, where the other three lists use an int; handleSave()
    // relies on this when it reads texts here and integers there.
    QList<MultiSelectItem> slotItems;
    for (const QString &slot : timeSlots())
        slotItems.append({slot, slot});

    m_doctorsField = field(Glyphs::medicalServices, QStringLiteral("Selecione o(s) Médico(s)"), QStringLiteral("Médicos"),
                           doctorItems);
    m_unitsField = field(Glyphs::domain, QStringLiteral("Selecione a(s) Unidade(s)"), QStringLiteral("Unidades"),
                         unitItems);
    m_daysField = field(Glyphs::calendarToday, QStringLiteral("Selecione o(s) Dia(s)"), QStringLiteral("Dias da Semana"),
                        dayItems);
    // Copied first, since setAlphaF() changes the colour it is called on.
    QColor lightRed = Theme::brandRed;
    lightRed.setAlphaF(0.2);
    m_daysField->setChipColors(Theme::brandRed, lightRed);
    m_slotsField = field(Glyphs::accessTime, QStringLiteral("Selecione o(s) Horário(s)"), QStringLiteral("Horários"), slotItems);

    // A 600 × 500 area, narrowed to the dialog, in which the fields scroll.
    QWidget *content = frame.content;
    content->setFixedHeight(500);
    content->setMaximumWidth(600);
    auto *outer = new QVBoxLayout(content);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *fields = new QWidget;
    auto *layout = Layouts::column(fields, {0, 0, 4, 0}, 16);
    layout->addWidget(m_doctorsField);
    layout->addWidget(m_unitsField);
    layout->addWidget(m_daysField);
    layout->addWidget(m_slotsField);
    layout->addStretch(1);
    auto *area = Theme::scroller(fields);
    outer->addWidget(area);
}

void BatchAddShiftDialog::handleSave()
{
    const QVariantList doctorIds = m_doctorsField->selectedValues();
    const QVariantList unitIds = m_unitsField->selectedValues();
    const QVariantList dayNumbers = m_daysField->selectedValues();
    const QVariantList chosenSlots = m_slotsField->selectedValues();
    // One empty list is enough to refuse: the dialog stays open with its selections, and the save
    // action is not called.
    if (doctorIds.isEmpty() || unitIds.isEmpty() || dayNumbers.isEmpty() || chosenSlots.isEmpty()) {
        SnackBar::show(this, QStringLiteral("Por favor, preencha todos os campos."), SnackBar::Kind::Error);
        return;
    }
    auto integers = [](const QVariantList &values) {
        Json array = Json::array();
        for (const QVariant &value : values)
            array.push_back(value.toInt());
        return array;
    };
    Json result = Json::object();
    result["doctor_ids"] = integers(doctorIds);
    result["unit_ids"] = integers(unitIds);
    result["days_of_week"] = integers(dayNumbers);
    Json slotTexts = Json::array();
    for (const QVariant &slot : chosenSlots)
        slotTexts.push_back(stdstr(slot.toString()));
    result["time_slots"] = slotTexts;
    // Run on a local copy, which lives until the call returns. The opener may pass no action: the
    // test avoids the std::bad_function_call an empty std::function throws, and the dialog still
    // closes.
    const SaveAction onSave = m_onSave;
    if (onSave)
        onSave(result);
    accept();
}
