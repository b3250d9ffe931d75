/*
 * Asks how to adjust the selected prices and keeps the answer for the caller to read; it changes
 * no price itself. The type buttons and the date picker write m_type and m_vigencia and then call
 * redraw(), which sets the widgets from these two. The amount lives only in its field: apply()
 * checks it before accepting, and value() reads it afresh at each call.
 */
#include "widgets/prices/price_bulk_update_dialog.h"

#include "controllers/prices/price_table_rules.h"
#include "platform/glyphs.h"
#include "widgets/common/date_picker_dialog.h"
#include "widgets/common/glyph_label.h"
#include "widgets/behaviour/picker_opener.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"
#include "widgets/prices/vigencia_line.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The square corners let two of these sit side by side as one control. Which one is checked is
// settled by redraw().
QPushButton *segmentButton(const QString &text)
{
    auto *button = new QPushButton(text);
    button->setCheckable(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { background: white; color: %1; border: 1px solid #9E9E9E;"
                                         " padding: 8px 12px; border-radius: 0px; }"
                                         "QPushButton:checked { background: #FDE7E8; color: %2; }")
                              .arg(Theme::textPrimary.name(), Theme::brandRed.name()));
    return button;
}

} // namespace

// The body and buttons must exist before the base class is constructed, as it takes them as
// arguments. Making them first also leaves their pointers at hand for the constructor's own body.
PriceBulkUpdateDialog::Parts PriceBulkUpdateDialog::makeParts()
{
    return {new QWidget, new QPushButton(QStringLiteral("CANCELAR")), new QPushButton(QStringLiteral("APLICAR REAJUSTE"))};
}

PriceBulkUpdateDialog::PriceBulkUpdateDialog(int selected, QWidget *parent)
    : PriceBulkUpdateDialog(selected, makeParts(), parent)
{
}

PriceBulkUpdateDialog::PriceBulkUpdateDialog(int selected, Parts parts, QWidget *parent)
    : StandardDialog(QStringLiteral("Reajustar Preços Selecionados"), parts.body, {parts.cancel, parts.apply}, 500,
                     true, parent),
      m_apply(parts.apply)
{
    setObjectName(QStringLiteral("priceBulkUpdateDialog"));
    m_apply->setObjectName(QStringLiteral("aplicarReajuste"));
    connect(parts.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_apply, &QPushButton::clicked, this, &PriceBulkUpdateDialog::apply);
    // Must come before redraw(), which uses the widgets made there without checking for null.
    buildBody(parts.body, selected);
    redraw();
}

// Builds the widgets once. The label that names the amount starts empty, and redraw() fills it and
// picks the sign to show, as both depend on the type.
void PriceBulkUpdateDialog::buildBody(QWidget *body, int selected)
{
    auto *column = Layouts::column(body, {24, 16, 24, 16}, 12);
    auto *intro = Theme::label(QStringLiteral("Reajustar os preços de %1 procedimentos selecionados.").arg(selected), 14,
                               QFont::Normal, Theme::textPrimary);
    intro->setWordWrap(true);
    column->addWidget(intro);
    auto *segments = new QHBoxLayout;
    segments->setSpacing(0);
    m_percentage = segmentButton(QStringLiteral("Porcentagem (%)"));
    m_fixed = segmentButton(QStringLiteral("Valor Fixo (R$)"));
    segments->addWidget(m_percentage, 1);
    segments->addWidget(m_fixed, 1);
    column->addLayout(segments);
    // clicked is used because setChecked() in redraw() does not emit it, so drawing does not call
    // back here. A click on the segment already chosen unchecks it, and the redraw() that follows
    // checks it again.
    connect(m_percentage, &QPushButton::clicked, this, [this] { setUpdateType(QStringLiteral("percentage")); });
    connect(m_fixed, &QPushButton::clicked, this, [this] { setUpdateType(QStringLiteral("fixed")); });

    m_label = Theme::label(QString(), 12, QFont::Normal, Theme::greyDark);
    column->addWidget(m_label);
    auto *field = new QHBoxLayout;
    field->setSpacing(4);
    m_prefix = new QLabel(QStringLiteral("R$ "));
    m_value = new QLineEdit;
    m_value->setObjectName(QStringLiteral("valueField"));
    // Only a hint for on-screen keyboards: other text can still be typed, so apply() has to check
    // it.
    m_value->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_suffix = new QLabel(QStringLiteral("%"));
    field->addWidget(m_prefix);
    field->addWidget(m_value, 1);
    field->addWidget(m_suffix);
    column->addLayout(field);
    m_check = Theme::label(QString(), 12, QFont::Normal, Theme::red700);
    m_check->hide();
    column->addWidget(m_check);

    m_date = vigenciaLine();
    column->addWidget(m_date);
    PickerOpener::attach(m_date, [this] { pickDate(); });
}

// Any word but "percentage" is drawn as the fixed amount, while updateType() returns the word as
// given. The typed amount stays in the field: 10 % becomes R$ 10 after a switch.
void PriceBulkUpdateDialog::setUpdateType(const QString &type)
{
    m_type = type;
    redraw();
}

void PriceBulkUpdateDialog::redraw()
{
    const bool percentage = m_type == QStringLiteral("percentage");
    // Both buttons are set from the one flag, which keeps exactly one of them checked without a
    // button group.
    m_percentage->setChecked(percentage);
    m_fixed->setChecked(!percentage);
    m_label->setText(percentage ? QStringLiteral("Porcentagem") : QStringLiteral("Valor a Adicionar"));
    m_prefix->setVisible(!percentage);
    m_suffix->setVisible(percentage);
    m_date->setText(QStringLiteral("Data de Vigência\n") + m_vigencia.toString(QStringLiteral("dd/MM/yyyy")));
}

// A typed 0 and a text that does not read both give 0, so the two cannot be told apart here.
double PriceBulkUpdateDialog::value() const { return PriceRules::readAmount(m_value->text()).value_or(0); }

void PriceBulkUpdateDialog::apply()
{
    // An empty reason means the value passes. Otherwise the dialog stays open with the reason
    // under the field, where it remains until the next press, even if the text is changed.
    const QString why = PriceRules::adjustmentCheck(m_value->text());
    m_check->setText(why);
    m_check->setVisible(!why.isEmpty());
    if (why.isEmpty())
        accept();
}

void PriceBulkUpdateDialog::pickDate()
{
    // Today is asked for at each opening, and the day chosen before is offered again. Closing the
    // picker without a day leaves m_vigencia as it was.
    const std::optional<QDate> day = DatePickerDialog::pick(this, QStringLiteral("Data de Vigência"),
                                                            QDate::currentDate(), QDate(2101, 1, 1), m_vigencia);
    if (day) {
        m_vigencia = *day;
        redraw();
    }
}
