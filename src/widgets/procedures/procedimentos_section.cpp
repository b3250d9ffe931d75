/*
 * Shows the procedures of a chosen category with a search field, and lets those with the right
 * add, edit or delete them. The controller holds the selection, the search text, the expanded
 * entry and the loaded data; clicks and typing only call it, and its changed signal runs draw(),
 * which brings the widgets in line. The list is painted by a delegate, so its clicks arrive as an
 * id and a part and are sorted out in entryClicked(). Two real widgets are laid over the painted
 * list when needed: the details of the expanded entry and the drop-down for a price origin.
 * Separately, arrange() switches between a wide and a stacked layout.
 */
#include "widgets/procedures/procedimentos_section.h"

#include "controllers/procedures/procedimentos_controller.h"
#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/centred_column.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/my_custom_scroll_behavior.h"
#include "widgets/common/load_state_view.h"
#include "widgets/common/section_head.h"
#include "widgets/common/snack_bar.h"
#include "widgets/procedures/add_edit_procedimento_dialog.h"
#include "widgets/procedures/inline_procedure_details.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kMaxWidth = 1600;
// Compared with the window's width in px, and exclusive: 599 is narrow, 600 is wide.
constexpr int kNarrowBelow = 600;
const QColor kRed(0xE5, 0x1E, 0x1E);
const QColor kGrey666(0x66, 0x66, 0x66);

// A label that breaks its lines and whose text can be marked with the mouse.
QLabel *wrapped(const QString &text, qreal px, int weight, const QColor &color)
{
    QLabel *label = Theme::label(text, px, weight, color);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Makes a white rounded frame with an empty column inside. Callers fetch that column with layout()
// and cast it to QVBoxLayout, so the layout made here must stay a vertical one. Naming the frame
// in the style keeps the white background and the radius off its children.
QFrame *card(const QString &objectName, int margin, bool effectShadow = true)
{
    auto *frame = new QFrame;
    frame->setObjectName(objectName);
    frame->setStyleSheet(QStringLiteral("#%1 { background: white; border-radius: 12px; }").arg(objectName));
    if (effectShadow)
        Theme::addShadow(frame, 10, QColor(0, 0, 0, 25), QPointF(0, 2), 12);
    Layouts::column(frame, {margin, margin, margin, margin}, 0);
    return frame;
}

} // namespace

// For callers without shared reads: the null goes on to shareFirstLoad().
ProcedimentosSection::ProcedimentosSection(UserProfileProvider *profiles, QWidget *parent)
    : ProcedimentosSection(profiles, nullptr, parent)
{
}

// The widgets made in this list have no parent at first; they get one when the body below adds
// them to a layout. m_list and m_arrangement start as null because they need more set up first:
// the list its delegate, the arrangement its place on m_body.
ProcedimentosSection::ProcedimentosSection(UserProfileProvider *profiles, SharedReads *reads, QWidget *parent)
    : QWidget(parent), DashboardSection(this), m_profiles(profiles),
      m_controller(new ProcedimentosController(profiles, this)),
      m_body(new QWidget),
      m_place(new LoadStateView(new SectionState(Theme::brandRed, {QStringLiteral("Erro: "), Theme::textPrimary}),
                                m_body, LoadStateView::Sharing::InTurn)),
      m_arrangement(nullptr),
      m_categoriesCard(card(QStringLiteral("categoriesCard"), 16)), m_chips(new QScrollArea),
      m_proceduresCard(card(QStringLiteral("proceduresCard"), 24, false)),
      m_heading(Theme::label(QString(), 20, QFont::DemiBold, Theme::darkGrey)), m_search(new QLineEdit),
      m_model(new ProcedureList::Model(this)), m_list(nullptr),
      m_none(wrapped(QStringLiteral("Nenhum procedimento encontrado para esta categoria."), 14, QFont::Normal,
                     kGrey666))
{
    setObjectName(QStringLiteral("ProcedimentosSection"));
    QVBoxLayout *column = centredColumn(this, kMaxWidth);
    QLabel *subtitle = addSectionHead(column, QStringLiteral("Procedimentos"),
                                      QStringLiteral("Explore os procedimentos realizados na clínica."),
                                      Theme::darkGrey, Theme::grey700)
                           .intro;
    subtitle->setWordWrap(true);
    subtitle->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_place->state()->setObjectName(QStringLiteral("proceduresState"));
    m_body->setObjectName(QStringLiteral("proceduresBody"));
    column->addWidget(m_place);
    column->addStretch(1);

    // The categories, as a card and as chips; the arrangement shows one.
    auto *categoriesColumn = qobject_cast<QVBoxLayout *>(m_categoriesCard->layout());
    categoriesColumn->addWidget(Theme::label(QStringLiteral("Categorias"), 18, QFont::DemiBold, Theme::darkGrey));
    categoriesColumn->addSpacing(12);
    auto *chipRow = new QWidget;
    auto *chips = Layouts::row(chipRow, {0, 0, 0, 0}, 8);
    // Each category gets two buttons with the same action, one for the card and one for the chips.
    // Both exist all the time and both are restyled on a redraw, so changing the arrangement needs
    // no rebuild. Their text must stay the plain category name, as drawCategories() compares it
    // with the selection.
    for (const QString &category : ProcedimentosController::categories()) {
        auto *item = new QPushButton(category);
        item->setObjectName(QStringLiteral("categoryItem"));
        item->setCursor(Qt::PointingHandCursor);
        item->setFlat(true);
        connect(item, &QPushButton::clicked, this, [this, category] { m_controller->selectCategory(category); });
        categoriesColumn->addWidget(item);
        m_categoryItems.append(item);

        auto *chip = new QPushButton(category);
        chip->setObjectName(QStringLiteral("categoryChip"));
        chip->setCursor(Qt::PointingHandCursor);
        connect(chip, &QPushButton::clicked, this, [this, category] { m_controller->selectCategory(category); });
        chips->addWidget(chip);
        m_chipItems.append(chip);
    }
    // The stretch keeps the chips at their own width at the left; the one after it keeps the
    // card's items together at the top.
    chips->addStretch(1);
    categoriesColumn->addStretch(1);
    m_chips->setObjectName(QStringLiteral("categoryChips"));
    m_chips->setFixedHeight(40);
    m_chips->setFrameShape(QFrame::NoFrame);
    m_chips->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chips->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chips->setWidgetResizable(true);
    Theme::makeTransparent(m_chips);
    m_chips->setWidget(chipRow);
    chipRow->setAutoFillBackground(false);
    MyCustomScrollBehavior::apply(m_chips);

    // The procedures card.
    auto *proceduresColumn = qobject_cast<QVBoxLayout *>(m_proceduresCard->layout());
    m_heading->setObjectName(QStringLiteral("categoryHeading"));
    proceduresColumn->addWidget(m_heading);
    proceduresColumn->addSpacing(16);
    m_search->setObjectName(QStringLiteral("procedureSearch"));
    m_search->setPlaceholderText(QStringLiteral("Buscar por nome do procedimento..."));
    m_search->setClearButtonEnabled(true);
    m_search->addAction(IconFont::icon(Glyphs::search, Theme::grey, 20), QLineEdit::LeadingPosition);
    m_search->setMinimumHeight(50);
    m_search->setStyleSheet(QStringLiteral("QLineEdit { background: #F5F5F5; border: none; border-radius: 25px;"
                                           " padding: 0 20px 0 12px; }"));
    // Each keystroke goes straight to the controller. The way back, from controller to field, is
    // in draw().
    connect(m_search, &QLineEdit::textChanged, m_controller, &ProcedimentosController::setSearchText);
    proceduresColumn->addWidget(m_search);
    proceduresColumn->addSpacing(24);
    // The delegate asks through functions and holds no copies, so a redraw picks up the current
    // right to edit and the current details widget. The second function tells how much room the
    // expanded entry needs at a given width: 0 while there are no details, otherwise the height
    // for that width if the widget's height depends on it, or else its size hint.
    auto *delegate = new ProcedureList::Delegate(
        [this] { return m_controller->canEdit(); },
        [this](int width) {
            if (!m_details)
                return 0;
            return m_details->hasHeightForWidth() ? m_details->heightForWidth(width) : m_details->sizeHint().height();
        },
        this);
    m_list = new ProcedureList::View(m_model, delegate);
    connect(m_list, &ProcedureList::View::partClicked, this, &ProcedimentosSection::entryClicked);
    proceduresColumn->addWidget(m_list);
    m_none->setObjectName(QStringLiteral("noProcedures"));
    m_none->setContentsMargins(16, 16, 16, 16);
    m_none->hide();
    proceduresColumn->addWidget(m_none);

    // All three widgets go into one box layout, of which arrange() hides one, either the card or
    // the chips. In the wide form the stretches share the width 1 to 2: of a body 1224 px wide, 24
    // go to the gap, about 400 to the categories and 800 to the procedures.
    m_arrangement = new QBoxLayout(QBoxLayout::LeftToRight, m_body);
    m_arrangement->setContentsMargins(0, 0, 0, 0);
    m_arrangement->setSpacing(24);
    m_arrangement->addWidget(m_categoriesCard, 1, Qt::AlignTop);
    m_arrangement->addWidget(m_chips);
    m_arrangement->addWidget(m_proceduresCard, 2, Qt::AlignTop);
    Theme::addShadow(m_proceduresCard, 10, QColor(0, 0, 0, 25), QPointF(0, 2), 12);
    arrange();

    // Connected before start(), so that no change is missed. The draw() in between shows the state
    // as it is before loading, and the shared reads are handed over before start() because they
    // concern the first load.
    connect(m_controller, &ProcedimentosController::changed, this, &ProcedimentosSection::draw);
    connect(m_controller, &ProcedimentosController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });
    draw();
    m_controller->shareFirstLoad(reads);
    m_controller->start();
}

// The action's function captures this section, so the action must not be run after the section is
// gone.
QList<SectionAction> ProcedimentosSection::addActions()
{
    return {{Glyphs::noteAdd, QStringLiteral("Adicionar Procedimento"), SectionAction::Gate::canPostNotice,
             [this] { showAddEditDialog(); }}};
}

// Null means a new procedure. The pointed-to object is copied at once, so it need only live until
// this call returns.
void ProcedimentosSection::showAddEditDialog(const Procedimento *procedimento)
{
    openEditor(procedimento ? std::optional<Procedimento>(*procedimento) : std::nullopt);
}

// The procedure is taken by value on purpose: the coroutine is suspended while the dialog is open,
// and a reference to the caller's object could be dead by the time it goes on.
QCoro::Task<> ProcedimentosSection::openEditor(std::optional<Procedimento> procedimento)
{
    // Noted before the procedure is moved into the dialog, because the message at the end still
    // needs to know which case it was.
    const bool editing = procedimento.has_value();
    auto *dialog = new AddEditProcedimentoDialog(std::move(procedimento), ProcedimentosController::categories(),
                                                 dialogParent());
    auto running = runDialog(dialog, true);
    const std::optional<int> result = co_await std::move(running);
    // No result at all counts like a cancelled dialog: no reload and no message.
    if (!result || *result != QDialog::Accepted)
        co_return;
    m_controller->reload();
    SnackBar::show(this,
                   QStringLiteral("Procedimento ") + (editing ? QStringLiteral("atualizado") : QStringLiteral("adicionado"))
                       + QStringLiteral(" com sucesso!"),
                   SnackBar::Kind::Success);
}

// The answer comes after this function has returned, so the callback keeps a copy of the id and
// not the reference, which may point to a local of entryClicked().
void ProcedimentosSection::confirmDelete(const Procedimento &procedimento)
{
    auto *dialog = AppAlertDialog::confirmation(
        QStringLiteral("Confirmar Exclusão"),
        QStringLiteral("Tem certeza que deseja excluir o procedimento \"") + procedimento.title + QStringLiteral("\"?"),
        QStringLiteral("EXCLUIR"), kRed, dialogParent(), QStringLiteral("CANCELAR"));
    DialogRunner::open(dialog, this, [this, id = procedimento.id](int result) {
        if (result == QDialog::Accepted)
            m_controller->deleteProcedimento(id);
    });
}

void ProcedimentosSection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

// Chooses between two forms: side by side with the categories as a card, or stacked with the
// categories as chips. The window's width decides, not the section's own, which is used only when
// the section is itself the window.
void ProcedimentosSection::arrange()
{
    const QWidget *w = window();
    const int width = w && w != this ? w->width() : this->width();
    const bool narrow = width < kNarrowBelow;
    // Resizing calls this constantly, so work is done only when the limit is crossed: from 700 to
    // 650 nothing happens, from 650 to 590 the layout turns. m_arranged lets the very first call
    // through, when m_narrow does not yet describe a layout.
    if (m_arranged && narrow == m_narrow)
        return;
    m_arranged = true;
    m_narrow = narrow;
    m_arrangement->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // The stretches share out width in the wide form. Stacked, they would share out height, so
    // they are set to 0 and each part takes what it needs.
    m_arrangement->setStretchFactor(m_categoriesCard, narrow ? 0 : 1);
    m_arrangement->setStretchFactor(m_proceduresCard, narrow ? 0 : 2);
    // Aligned to the top, the card keeps its own height beside the categories; without an
    // alignment it fills the cell the stacked layout gives it.
    m_arrangement->setAlignment(m_proceduresCard, narrow ? Qt::Alignment() : Qt::AlignTop);
    m_categoriesCard->setVisible(!narrow);
    m_chips->setVisible(narrow);
}

// Brings the widgets in line with the controller. Until there is content to show, the state view
// takes the place of the body and nothing below it is touched.
void ProcedimentosSection::draw()
{
    if (!m_place->showLoad(m_controller->state(), m_controller->error()))
        return;
    drawCategories();
    m_heading->setText(m_controller->selectedCategory());
    // While the user types, the controller already holds the same text and the field is left
    // alone, as setText() would move the cursor to the end. When the texts differ, the signals are
    // blocked so that the write does not come back through textChanged as a new search.
    if (m_search->text() != m_controller->searchText()) {
        const QSignalBlocker quiet(m_search);
        m_search->setText(m_controller->searchText());
    }
    drawEntries();
}

// Restyles every button of both forms, the hidden one too, so that it is right when arrange()
// shows it.
void ProcedimentosSection::drawCategories()
{
    const QString selected = m_controller->selectedCategory();
    for (QPushButton *item : std::as_const(m_categoryItems)) {
        const bool on = item->text() == selected;
        // The arrow of an unselected item is the same grey at an alpha of 38 out of 255, about 15
        // %, so it is faint but keeps its place and the texts stay in line.
        item->setIcon(IconFont::icon(Glyphs::arrowForwardIos, on ? kRed : QColor(0x66, 0x66, 0x66, 38), 16));
        item->setStyleSheet(on ? QStringLiteral("QPushButton { text-align: left; padding: 8px; border-radius: 8px;"
                                                " background: rgba(253, 227, 227, 50); color: #E51E1E;"
                                                " font-weight: 500; border: none; }")
                               : QStringLiteral("QPushButton { text-align: left; padding: 8px; border-radius: 8px;"
                                                " background: transparent; color: #333333; font-weight: 400;"
                                                " border: none; }"));
        item->setProperty("selected", on);
    }
    for (QPushButton *chip : std::as_const(m_chipItems)) {
        const bool on = chip->text() == selected;
        chip->setStyleSheet(on ? QStringLiteral("QPushButton { border-radius: 20px; padding: 8px 16px;"
                                                " background: rgba(253, 227, 227, 50);"
                                                " border: 1px solid rgba(229, 30, 30, 128); color: #E51E1E;"
                                                " font-weight: 600; }")
                               : QStringLiteral("QPushButton { border-radius: 20px; padding: 8px 16px;"
                                                " background: #F5F5F5; border: 1px solid #F5F5F5; color: #333333;"
                                                " font-weight: 400; }"));
        chip->setProperty("selected", on);
    }
}

// Rebuilds the entries from the controller while keeping the details widget if the same entry is
// still expanded. The order matters: outdated details go first, new ones are made before the model
// gets its entries, since the delegate measures them for the row's height, and they are placed
// last, when the rows are known.
void ProcedimentosSection::drawEntries()
{
    // The picker sits at a fixed spot over one row, which the new entries may move. It is hidden
    // at once but deleted later, as its own choice may be what led to this redraw.
    if (m_originPicker) {
        m_originPicker->hide();
        m_originPicker->deleteLater();
    }
    // The expanded entry's items stay loaded across redraws of the list.
    const std::optional<int> expanded = m_controller->expandedId();
    // An empty optional differs from every id, so collapsing ends here as well. With details for
    // 7: expanded 7 keeps them, expanded 9 or nothing removes them. The list lets go of the widget
    // before it is deleted.
    if (m_details && expanded != m_details->procedimentoId()) {
        m_list->setExpandedWidget(nullptr);
        m_details->hide();
        m_details->deleteLater();
        m_details = nullptr;
    }
    const QList<Procedimento> listed = m_controller->listed();
    QList<ProcedureList::Entry> entries;
    entries.reserve(listed.size());
    bool expandedListed = false;
    for (const Procedimento &procedimento : listed) {
        // With nothing expanded the optional is empty and equals no id, so no entry is open.
        const bool open = expanded == procedimento.id;
        expandedListed = expandedListed || open;
        entries.append({procedimento, m_controller->pricesOf(procedimento), open});
    }
    // Making the widget starts a load, so it is done only when the expanded entry is among those
    // listed. If a search hides the entry later, its existing details are kept, as only a change
    // of the expanded id removes them.
    if (expandedListed && !m_details)
        m_details = new InlineProcedureDetails(*expanded, m_controller->canEdit());
    if (m_details)
        m_list->setExpandedWidget(m_details);
    m_model->setEntries(std::move(entries));
    m_list->setVisible(!listed.isEmpty());
    m_none->setVisible(listed.isEmpty());
    m_list->placeExpanded();
}

// The list reports an id and not a row, since rows shift when the entries are replaced. An id that
// is no longer in the model gives a negative row and the click is dropped.
void ProcedimentosSection::entryClicked(int procedimentoId, ProcedureList::Part part)
{
    const int row = m_model->rowOf(procedimentoId);
    if (row < 0)
        return;
    // A copy, so that it stays valid if handling the click replaces the model's entries.
    const Procedimento procedimento = m_model->entryAt(row).procedimento;
    switch (part) {
    case ProcedureList::Part::Edit:
        showAddEditDialog(&procedimento);
        break;
    case ProcedureList::Part::Delete:
        confirmDelete(procedimento);
        break;
    case ProcedureList::Part::Toggle:
        m_controller->toggleExpansion(procedimentoId);
        break;
    case ProcedureList::Part::Origin:
        pickOrigin(procedimentoId);
        break;
    case ProcedureList::Part::None:
        break;
    }
}

void ProcedimentosSection::pickOrigin(int procedimentoId)
{
    // A real drop-down over the painted one, while it is open.
    const int row = m_model->rowOf(procedimentoId);
    if (row < 0)
        return;
    if (m_originPicker)
        m_originPicker->deleteLater();
    const ProcedurePrices &prices = m_model->entryAt(row).prices;
    // A child of the viewport, so that the rectangle of the painted field can serve directly as
    // its geometry.
    auto *origins = new QComboBox(m_list->viewport());
    m_originPicker = origins;
    origins->setObjectName(QStringLiteral("originField"));
    origins->setAccessibleName(QStringLiteral("Origem da Tabela"));
    ProcedureList::Delegate::styleOriginField(origins);
    origins->addItems(prices.origins);
    // If the chosen origin is not among the offered ones, indexOf() gives -1 and the box shows no
    // selection.
    origins->setCurrentIndex(int(prices.origins.indexOf(prices.chosenOrigin)));
    origins->setGeometry(m_list->partRect(procedimentoId, ProcedureList::Part::Origin));
    // activated comes only from a choice by the user, not from setCurrentIndex(), so opening the
    // box never counts as choosing. The lambda keeps the id and reads the text from the box
    // itself, not from the model's prices, which may be replaced meanwhile.
    connect(origins, &QComboBox::activated, this, [this, origins, procedimentoId](int index) {
        m_controller->chooseOrigin(procedimentoId, origins->itemText(index));
    });
    // A child added to a parent already on screen stays hidden until shown. The list of choices is
    // opened right after, so one click on the painted field is enough.
    origins->show();
    origins->showPopup();
}
