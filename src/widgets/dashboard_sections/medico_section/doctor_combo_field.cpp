/*
 * Wraps a combo box of doctors with a label above and an error line below. Combo rows and
 * m_doctors share the same order, so a row index leads straight to the doctor. Index -1 means no
 * choice, and index changes outside setDoctors update the label and emit selectionChanged.
 */
#include "widgets/dashboard_sections/medico_section/doctor_combo_field.h"

#include "app/theme.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

DoctorComboField::DoctorComboField(const QString &label, QWidget *parent)
    : QWidget(parent), m_label(Theme::label(label, 12, QFont::Medium, Theme::textSecondary)), m_combo(new QComboBox),
      m_error(Theme::label(QString(), 12, QFont::Normal, Theme::errorText))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_label->setObjectName(QStringLiteral("doctorFieldLabel"));
    // Like a floating label: inside the empty field, above it once a doctor is chosen.
    QSizePolicy keep = m_label->sizePolicy();
    // The hidden label keeps its space, so the combo box does not jump when a doctor is chosen.
    keep.setRetainSizeWhenHidden(true);
    m_label->setSizePolicy(keep);
    m_label->hide();
    column->addWidget(m_label);
    m_combo->setObjectName(QStringLiteral("doctorCombo"));
    m_combo->setAccessibleName(label);
    // Shown by the combo box while its index is -1, in place of the hidden label.
    m_combo->setPlaceholderText(label);
    QPalette palette = m_combo->palette();
    palette.setColor(QPalette::PlaceholderText, Theme::textSecondary);
    m_combo->setPalette(palette);
    m_combo->setCursor(Qt::PointingHandCursor);
    // The box is sized for about 12 characters, not for the longest doctor's name.
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_combo->setMinimumContentsLength(12);
    column->addWidget(m_combo);
    m_error->setObjectName(QStringLiteral("doctorFieldError"));
    m_error->setContentsMargins(16, 0, 0, 0);
    m_error->hide();
    column->addWidget(m_error);
    // Runs for choices by the user and for those made through selectId.
    connect(m_combo, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_label->setVisible(index >= 0);
        Q_EMIT selectionChanged();
    });
}

QString DoctorComboField::label() const { return m_label->text(); }

void DoctorComboField::setDoctors(const QList<Medico> &doctors)
{
    m_doctors = doctors;
    // Refilling must not emit selectionChanged. As this also silences the handler that manages the
    // label, the label is hidden by hand below.
    const QSignalBlocker block(m_combo);
    m_combo->clear();
    for (const Medico &doctor : doctors)
        m_combo->addItem(doctor.name, doctor.id);
    m_combo->setCurrentIndex(-1);
    m_label->hide();
}

// Returns a copy of the doctor at the combo's current row.
std::optional<Medico> DoctorComboField::selectedDoctor() const
{
    const int index = m_combo->currentIndex();
    if (index < 0 || index >= m_doctors.size())
        return std::nullopt;
    return m_doctors.at(index);
}

// If ids repeat, the first match wins: with 7, 4, 4 an id of 4 selects row 1. Choosing the row
// already selected emits nothing.
void DoctorComboField::selectId(std::optional<int> id)
{
    int index = -1;
    if (id) {
        for (int i = 0; i < m_doctors.size(); ++i) {
            if (m_doctors.at(i).id == *id) {
                index = i;
                break;
            }
        }
    }
    m_combo->setCurrentIndex(index);
}

void DoctorComboField::setError(const QString &text)
{
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
}

// Empty once the error has been cleared, because setError stores the empty text as well.
QString DoctorComboField::errorText() const { return m_error->text(); }
