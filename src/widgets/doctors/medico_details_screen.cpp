/*
 * Fills a dialog with one doctor's data, read from a controller that the constructor creates first
 * because both card builders ask it for the doctor. The cards sit in one box layout whose
 * direction follows the body's width. Building the info card also sets the items area, to which
 * the constructor then connects the controller's change signal; the controller is started last.
 * The details card is written once and not refreshed, and a successful edit closes the dialog
 * instead of updating it.
 */
#include "widgets/doctors/medico_details_screen.h"

#include "controllers/doctors/medico_details_controller.h"
#include "controllers/info_items/info_item_editor_controller.h"
#include "platform/clipboard.h"
#include "platform/glyphs.h"
#include "providers/user_profile_provider.h"
#include "widgets/common/base_card.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/flow_layout.h"
#include "widgets/common/glyph_label.h"
#include "widgets/common/reorderable_list.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/wrapped_label.h"
#include "widgets/doctors/add_medico_dialog.h"
#include "widgets/info_items/add_edit_info_dialog.h"
#include "widgets/info_items/info_item_widget.h"
#include "widgets/info_items/info_items_view.h"
#include "widgets/info_items/media_item_card.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using IconFont::Glyph;
using IconFont::Style;



QLabel *heading(const QString &text, qreal px)
{
    return Theme::label(text, px, QFont::DemiBold, Theme::darkGrey);
}

// An icon, a label and under it the value; with a copy value, a copy button
// whose tooltip is "Copiar <LABEL>".
QWidget *detailRow(const Glyph &glyph, const QString &label, const QString &value, const QString &copyTooltip,
                   std::function<void()> onCopy, const QString &objectName)
{
    // The row has no parent until the caller adds it to a layout. An empty value leaves out the
    // value label, and an empty callback leaves out the copy button, so one helper serves plain,
    // copyable and title-only rows.
    auto *row = new QWidget;
    row->setObjectName(objectName);
    auto *layout = Layouts::row(row, {0, 8, 0, 8}, 12);
    auto *icon = IconFont::glyphLabel(glyph, Theme::brandRed, 18);
    layout->addWidget(icon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(Theme::label(label, 12, QFont::Normal, Theme::greyDark));
    if (!value.isEmpty()) {
        auto *valueLabel = new WrappedLabel(value);
        valueLabel->setObjectName(QStringLiteral("detailValue"));
        valueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        Theme::setTextStyle(valueLabel, 14, QFont::Medium);
        texts->addWidget(valueLabel);
    }
    // The stretch of 1 gives the texts all the width the icon and the button leave, which keeps
    // the copy button at the right edge.
    layout->addLayout(texts, 1);
    if (onCopy) {
        auto *copy = new QToolButton;
        copy->setObjectName(QStringLiteral("copyButton"));
        copy->setIcon(IconFont::icon(Glyphs::contentCopy, Theme::grey, 20));
        copy->setToolTip(copyTooltip);
        copy->setAutoRaise(true);
        copy->setCursor(Qt::PointingHandCursor);
        // The row is the connection's context, so the callback cannot run once the row is gone.
        // The move empties onCopy, which is why it is tested before this point and not used after
        // it.
        QObject::connect(copy, &QToolButton::clicked, row, std::move(onCopy));
        layout->addWidget(copy, 0, Qt::AlignTop);
    }
    return row;
}

} // namespace

MedicoDetailsScreen::MedicoDetailsScreen(Medico medico, UserProfileProvider *profiles, QWidget *parent)
    : ExpandableDetailsDialog(parent), m_controller(new MedicoDetailsController(std::move(medico), profiles, this))
{
    setObjectName(QStringLiteral("MedicoDetailsScreen"));
    // The parameter was handed over with std::move in the initializer list, so from here on the
    // doctor is read from the controller.
    const Medico &m = m_controller->medico();
    setTitle(m.formattedName());
    // Both values go into a single arg call, which replaces the markers in one pass: a "%2" inside
    // the first value would stay as it is.
    addHeaderLine(Glyphs::medicalServices, QStringLiteral("CRM: %1 | %2").arg(m.crm, m.specialty));
    addHeaderLine(Glyphs::place, m.unit);
    // The permission is asked once, while building. Without it m_editMedico stays null, so callers
    // of editMedicoButton() have to check.
    if (m_controller->isAuthorized()) {
        m_editMedico = addHeaderAction(Glyphs::edit, QStringLiteral("Editar Médico"));
        m_editMedico->setObjectName(QStringLiteral("editMedicoButton"));
        connect(m_editMedico, &QToolButton::clicked, this, &MedicoDetailsScreen::showEditMedicoDialog);
    }

    auto *columns = new QWidget;
    m_columns = new QBoxLayout(QBoxLayout::TopToBottom, columns);
    m_columns->setContentsMargins(0, 0, 0, 0);
    m_columns->setSpacing(24);
    // Side by side, the stretches 2 and 3 share the width: of 924 pixels, 24 go to the gap and the
    // other 900 split into about 360 and 540, unless a card's minimum width is larger. The top
    // alignment lets the shorter card keep its own height.
    m_columns->addWidget(buildDetailsCard(), 2, Qt::AlignTop);
    m_columns->addWidget(buildInfoCard(), 3, Qt::AlignTop);
    body()->addWidget(columns);
    // Takes up the spare height below the cards, so they stay at the top of a tall dialog.
    body()->addStretch(1);
    connect(this, &ExpandableDetailsDialog::bodyWidthChanged, this, &MedicoDetailsScreen::arrangeColumns);

    // Has to come after buildInfoCard(), which sets m_itemsArea; before that the receiver would be
    // null.
    connect(m_controller, &MedicoDetailsController::itemsChanged, m_itemsArea, &InfoItemsView::Area::redraw);
    connect(m_controller, &MedicoDetailsController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });
    // Started after the connections, so that a change or a message signalled during the start
    // already reaches the screen.
    m_controller->start();
}

const Medico &MedicoDetailsScreen::medico() const { return m_controller->medico(); }

ReorderableList *MedicoDetailsScreen::reorderableList() const { return m_itemsArea->reorderable(); }

QPushButton *MedicoDetailsScreen::addItemButton() const { return m_itemsArea->addButton(); }

// Read from the layout itself, so there is no separate flag to keep in step with arrangeColumns().
bool MedicoDetailsScreen::showsTwoColumns() const { return m_columns->direction() == QBoxLayout::LeftToRight; }

void MedicoDetailsScreen::arrangeColumns(int bodyWidth)
{
    // The limit itself counts as wide: 899 stacks the cards, 900 puts them side by side.
    const auto direction = bodyWidth >= twoColumnWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_columns->direction() != direction)
        m_columns->setDirection(direction);
}

// Reads the doctor once and turns the fields into fixed labels; a later change in the controller
// would not show here.
QWidget *MedicoDetailsScreen::buildDetailsCard()
{
    const Medico &m = m_controller->medico();
    auto *card = new BaseCard;
    card->setObjectName(QStringLiteral("detailsCard"));
    QVBoxLayout *column = card->column();
    column->addWidget(heading(QStringLiteral("Detalhes"), 20));
    column->addSpacing(8);

    // The RQE gets a second line only when there is one: CRM 123, Cardiologia and RQE 45 give
    // "CRM: 123 | Cardiologia" with "RQE: 45" under it.
    QString registros = QStringLiteral("CRM: %1 | %2").arg(m.crm, m.specialty);
    if (!m.rqe.isEmpty())
        registros += QStringLiteral("\nRQE: ") + m.rqe;
    column->addWidget(detailRow(
        Glyphs::medicalServices, QStringLiteral("Registros"), registros, QStringLiteral("Copiar Registros"),
        [this] {
            // The copied text is composed by the controller at the moment of the click, not taken
            // from the string shown in the row. A change to the format above therefore does not
            // change what is copied.
            Clipboard::copyText(MedicoDetailsController::registrosText(m_controller->medico()));
            SnackBar::show(this, QStringLiteral("Registros copiados!"), SnackBar::Kind::Success);
        },
        QStringLiteral("registrosRow")));

    // No lines means no hours are set: the row then says so and offers no copy button, as there is
    // nothing worth copying.
    const QStringList lines = MedicoDetailsController::scheduleLines(m.schedule);
    if (lines.isEmpty()) {
        column->addWidget(detailRow(Glyphs::schedule, QStringLiteral("Horários"), QStringLiteral("Não definidos"), {}, {},
                                    QStringLiteral("horariosRow")));
    } else {
        const QString label = QStringLiteral("Horários de Atendimento");
        const QString text = lines.join(QLatin1Char('\n'));
        // The label also supplies the tooltip and the message in capitals, "Copiar HORÁRIOS DE
        // ATENDIMENTO" and "HORÁRIOS DE ATENDIMENTO copiado!". The callback holds label and text
        // by value because it runs long after these locals are gone.
        column->addWidget(detailRow(
            Glyphs::schedule, label, text, QStringLiteral("Copiar ") + label.toUpper(),
            [this, label, text] {
                Clipboard::copyText(text);
                SnackBar::show(this, label.toUpper() + QStringLiteral(" copiado!"), SnackBar::Kind::Success, 2000);
            },
            QStringLiteral("horariosRow")));
    }

    column->addWidget(detailRow(Glyphs::place, QStringLiteral("Unidade"), m.unit, {}, {}, QStringLiteral("unitRow")));
    auto *divider = new QFrame;
    divider->setObjectName(QStringLiteral("detailsDivider"));
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background-color: #E0E0E0;"));
    column->addSpacing(8);
    column->addWidget(divider);
    column->addSpacing(8);

    // The divider above stays even for a doctor without sub-specialties; only the title and the
    // chips are left out.
    if (!m.specialties.isEmpty()) {
        // The empty value makes this row a bare title; the chips below stand in for the value and
        // wrap to further lines when the card is narrow.
        column->addWidget(detailRow(Glyphs::star, QStringLiteral("Sub-especialidades"), QString(), {}, {},
                                    QStringLiteral("specialtiesRow")));
        auto *chips = new QWidget;
        chips->setObjectName(QStringLiteral("specialtyChips"));
        auto *flow = new FlowLayout(8, 8, Qt::AlignLeft, chips);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const QString &sub : m.specialties) {
            auto *chip = Theme::label(sub, 12, QFont::Medium, Theme::brandRed);
            chip->setObjectName(QStringLiteral("specialtyChip"));
            chip->setContentsMargins(10, 4, 10, 4);
            // The alpha counts up to 255, so 26 is a tint of about a tenth and the card shows
            // through.
            chip->setStyleSheet(QStringLiteral("background-color: rgba(51,51,51,26); border-radius: 12px;"));
            flow->addWidget(chip);
        }
        column->addWidget(chips);
    }
    return card;
}

// Creates m_search and m_itemsArea, which the constructor and the public accessors rely on, so it
// has to run exactly once and before either is used.
QWidget *MedicoDetailsScreen::buildInfoCard()
{
    auto *card = new BaseCard;
    card->setObjectName(QStringLiteral("infoCard"));
    QVBoxLayout *column = card->column();
    column->setSpacing(16);
    column->addWidget(heading(QStringLiteral("Informações Adicionais"), 20));

    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("itemsSearch"));
    m_search->setPlaceholderText(QStringLiteral("Buscar nas informações..."));
    m_search->addAction(IconFont::icon(Glyphs::search, Theme::greyDark, 20), QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(true);
    m_search->setMinimumHeight(44);
    // Fires on each change of the text, the clear button included, and passes the whole text; an
    // emptied field arrives as an empty string.
    connect(m_search, &QLineEdit::textChanged, m_controller, &MedicoDetailsController::setSearchText);
    column->addWidget(m_search);

    // The area is kept because reorderableList() and addItemButton() go through it without a null
    // check.
    m_itemsArea = InfoItemsView::areaOf(column, this, m_controller, MedicoDetailsController::itemOwner(m_controller->medico().id),
                                        12, MediaItemCard::Style::doctor);
    return card;
}

void MedicoDetailsScreen::launchUrl(const QString &address) { InfoItemsView::launch(this, address); }

void MedicoDetailsScreen::showEditMedicoDialog()
{
    // The last argument is the callback that ends this screen. It captures this, and the screen is
    // passed along as well.
    editMedicoInForm(m_controller->medico(), m_controller->references(), this, this, [this] {
        // The confirmation goes to the window below, once this dialog closed.
        QWidget *window = parentWidget();
        // Accepted is what tells the opener to load the doctor again; the other ways of closing do
        // not give that result.
        done(QDialog::Accepted);
        SnackBar::show(window ? window : this, QStringLiteral("Médico atualizado com sucesso!"),
                       SnackBar::Kind::Success);
    });
}
