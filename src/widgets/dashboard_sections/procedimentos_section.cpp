/*
 * Shows the clinic's procedures by category, with a search field, price details and an editor.
 * User input goes to the ProcedimentosController, whose changed signal leads back to draw(); the
 * widgets hold no selection or expansion state of their own. A redraw rebuilds the list of entries
 * from scratch, except for the details panel of the expanded entry, which is carried over.
 * Separately, arrange() switches between a category card beside the list and a row of chips above
 * it, according to the window's width.
 */
#include "widgets/dashboard_sections/procedimentos_section.h"

#include "controllers/procedimentos_controller.h"
#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/common/alert_dialog.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/scroll_behavior.h"
#include "widgets/common/section_state.h"
#include "widgets/common/snack_bar.h"
#include "widgets/dashboard_sections/procedimentos_section/add_edit_procedimento_dialog.h"
#include "widgets/dashboard_sections/procedimentos_section/inline_procedure_details.h"
#include "widgets/theme/theme.h"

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
// Compared with the width of the whole window: 599 px gives the chip arrangement, 600 px the one
// with the card.
constexpr int kNarrowBelow = 600;
const QColor kRed(0xE5, 0x1E, 0x1E);
const QColor kGrey666(0x66, 0x66, 0x66);
// Also the key that buildEntry() looks for among the price entries to put a combo box in place of
// plain text, so it has to match the controller's key exactly.
const QString kOriginLabel = QStringLiteral("Origem da Tabela");

// An entry's details: one column, or two when wider than 450 px (each half
// the width less 12 px), 24 px apart in a row and 16 px between rows; a row
// as tall as its tallest item.
class DetailColumns : public QLayout {
public:
    // A layout owns its items, so they are deleted here. The widgets behind them belong to their
    // parent widget and are not touched.
    ~DetailColumns() override
    {
        while (QLayoutItem *item = takeAt(0))
            delete item;
    }
    void addItem(QLayoutItem *item) override { m_items.append(item); }
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    // Returns null past the end, as QLayout requires; the loop in the destructor stops on it.
    QLayoutItem *takeAt(int index) override
    {
        return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    // A dry run of arrange(): it measures the rows and moves nothing.
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    // Sets no lower limit, so the section can be made narrow; the height needed at a given width
    // comes from heightForWidth().
    QSize minimumSize() const override { return {0, 0}; }
    QSize sizeHint() const override { return {600, heightForWidth(600)}; }
    void setGeometry(const QRect &rect) override
    {
        QLayout::setGeometry(rect);
        arrange(rect, true);
    }

private:
    // Places the items row by row, or only measures them when apply is false, and returns the
    // total height. At 600 px each column is 600 / 2 - 12 = 288 px wide and the second starts at
    // 288 + 24 = 312. Three items 40, 60 and 30 px tall make rows of 60 and 30 px, so the result
    // is 60 + 16 + 30 = 106. At exactly 450 px there is still one column.
    int arrange(const QRect &rect, bool apply) const
    {
        const bool two = rect.width() > 450;
        const int columns = two ? 2 : 1;
        const int width = two ? rect.width() / 2 - 12 : rect.width();
        int y = rect.y();
        for (int start = 0; start < m_items.size(); start += columns) {
            int rowHeight = 0;
            // The upper bound is cut to the item count, because the last row of two columns may
            // hold a single item.
            for (int i = start; i < std::min<int>(start + columns, int(m_items.size())); ++i) {
                QLayoutItem *item = m_items.at(i);
                // Wrapped text gets taller as the column gets narrower, so its height is asked for
                // at this width; items without that dependency use their size hint.
                const int height =
                    item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
                if (apply)
                    item->setGeometry(QRect(rect.x() + (i - start) * (width + 24), y, width, height));
                rowHeight = std::max(rowHeight, height);
            }
            y += rowHeight + 16;
        }
        // Takes off the gap added after the last row and the starting offset, leaving a pure
        // height. Without items no gap was added, hence the separate zero.
        return m_items.isEmpty() ? 0 : y - 16 - rect.y();
    }

    QList<QLayoutItem *> m_items;
};

// Word wrap also makes the label's height depend on its width, which DetailColumns relies on when
// it measures an entry's details.
QLabel *wrapped(const QString &text, qreal px, int weight, const QColor &color)
{
    QLabel *label = Theme::label(text, px, weight, color);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QWidget *detailText(const QString &key, const QString &value)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("detailText"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(wrapped(key, 12, QFont::Medium, kRed));
    QLabel *shown = wrapped(value, 14, QFont::Normal, kGrey666);
    shown->setObjectName(QStringLiteral("detailValue"));
    column->addWidget(shown);
    return box;
}

// The button shows only an icon, so the tooltip text doubles as its name for screen readers.
QToolButton *iconButton(const IconFont::Glyph &glyph, const QString &tooltip, const QString &objectName)
{
    auto *button = new QToolButton;
    button->setObjectName(objectName);
    button->setIcon(IconFont::icon(glyph, kRed, 22));
    button->setIconSize(QSize(22, 22));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    return button;
}

// The object name is also the style sheet's selector, which keeps the white background and the
// rounded corners off the widgets inside. The frame comes with a QVBoxLayout, which the
// constructor fetches again through layout().
QFrame *card(const QString &objectName, int margin)
{
    auto *frame = new QFrame;
    frame->setObjectName(objectName);
    frame->setStyleSheet(QStringLiteral("#%1 { background: white; border-radius: 12px; }").arg(objectName));
    Theme::addShadow(frame, 10, QColor(0, 0, 0, 25));
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(0);
    return frame;
}

} // namespace

// The widgets made in the initialiser list have no parent yet; they get one when they are put into
// a layout or scroll area below. m_entriesLayout is built on m_entries, so m_entries has to be
// initialised before it, and that order is set by the member declarations in the class.
ProcedimentosSection::ProcedimentosSection(UserProfileProvider *profiles, QWidget *parent)
    : QWidget(parent), DashboardSection(this), m_profiles(profiles),
      m_controller(new ProcedimentosController(profiles, this)),
      m_state(new SectionState(Theme::brandRed)), m_body(new QWidget), m_arrangement(nullptr),
      m_categoriesCard(card(QStringLiteral("categoriesCard"), 16)), m_chips(new QScrollArea),
      m_proceduresCard(card(QStringLiteral("proceduresCard"), 24)),
      m_heading(Theme::label(QString(), 20, QFont::DemiBold, Theme::darkGrey)), m_search(new QLineEdit),
      m_entries(new QWidget), m_entriesLayout(new QVBoxLayout(m_entries))
{
    setObjectName(QStringLiteral("ProcedimentosSection"));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget;
    content->setMaximumWidth(kMaxWidth);
    outer->addWidget(content, 1);

    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(Theme::label(QStringLiteral("Procedimentos"), 24, QFont::Bold, Theme::darkGrey));
    column->addSpacing(8);
    QLabel *subtitle = wrapped(QStringLiteral("Explore os procedimentos realizados na clínica."), 16, QFont::Normal,
                               Theme::grey700);
    column->addWidget(subtitle);
    column->addSpacing(24);
    m_state->setObjectName(QStringLiteral("proceduresState"));
    column->addWidget(m_state);
    m_body->setObjectName(QStringLiteral("proceduresBody"));
    column->addWidget(m_body);
    // Takes up the spare height, so that a short list stays at the top of the section.
    column->addStretch(1);

    // The categories, as a card and as chips; the arrangement shows one.
    auto *categoriesColumn = qobject_cast<QVBoxLayout *>(m_categoriesCard->layout());
    categoriesColumn->addWidget(Theme::label(QStringLiteral("Categorias"), 18, QFont::DemiBold, Theme::darkGrey));
    categoriesColumn->addSpacing(12);
    auto *chipRow = new QWidget;
    auto *chips = new QHBoxLayout(chipRow);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(8);
    for (const QString &category : ProcedimentosController::categories()) {
        auto *item = new QPushButton(category);
        item->setObjectName(QStringLiteral("categoryItem"));
        item->setCursor(Qt::PointingHandCursor);
        item->setFlat(true);
        // The click only informs the controller. Which item looks selected is decided in
        // drawCategories(), for the card and the chips alike.
        connect(item, &QPushButton::clicked, this, [this, category] { m_controller->selectCategory(category); });
        categoriesColumn->addWidget(item);
        // Both lists are kept for drawCategories(), which compares each button's text with the
        // selected category; the text must therefore stay equal to the category name.
        m_categoryItems.append(item);

        auto *chip = new QPushButton(category);
        chip->setObjectName(QStringLiteral("categoryChip"));
        chip->setCursor(Qt::PointingHandCursor);
        connect(chip, &QPushButton::clicked, this, [this, category] { m_controller->selectCategory(category); });
        chips->addWidget(chip);
        m_chipItems.append(chip);
    }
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
    // Has to come after setWidget(), which turns the background filling of its widget on and would
    // cover the transparent scroll area.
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
    // textChanged is also emitted when code sets the text, which is why draw() blocks the signal
    // while it writes to the field.
    connect(m_search, &QLineEdit::textChanged, m_controller, &ProcedimentosController::setSearchText);
    proceduresColumn->addWidget(m_search);
    proceduresColumn->addSpacing(24);
    m_entries->setObjectName(QStringLiteral("procedureEntries"));
    m_entriesLayout->setContentsMargins(0, 0, 0, 0);
    m_entriesLayout->setSpacing(24);
    proceduresColumn->addWidget(m_entries);

    m_arrangement = new QBoxLayout(QBoxLayout::LeftToRight, m_body);
    m_arrangement->setContentsMargins(0, 0, 0, 0);
    m_arrangement->setSpacing(24);
    // The stretch factors share the row one to two: of 1224 px, 24 go to the gap, 400 to the
    // categories and 800 to the procedures, as far as the minimum sizes allow.
    m_arrangement->addWidget(m_categoriesCard, 1, Qt::AlignTop);
    m_arrangement->addWidget(m_chips);
    m_arrangement->addWidget(m_proceduresCard, 2, Qt::AlignTop);
    // Runs once all three widgets are in the layout and so have m_body as their parent; making a
    // widget visible without a parent would open it as a window.
    arrange();

    connect(m_controller, &ProcedimentosController::changed, this, &ProcedimentosSection::draw);
    connect(m_controller, &ProcedimentosController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });
    // Draws the controller's present state first, then starts it. The connections above are
    // already in place, so a change reported during start() is drawn too.
    draw();
    m_controller->start();
}

QList<SectionAction> ProcedimentosSection::addActions()
{
    return {{Glyphs::noteAdd, QStringLiteral("Adicionar Procedimento"), SectionAction::Gate::canPostNotice,
             [this] { showAddEditDialog(); }}};
}

void ProcedimentosSection::showAddEditDialog(const Procedimento *procedimento)
{
    // Copies the procedure, because the editor stays open after this call returns and the pointer
    // may then lead nowhere. The returned task is dropped; the coroutine carries on by itself.
    openEditor(procedimento ? std::optional<Procedimento>(*procedimento) : std::nullopt);
}

QCoro::Task<> ProcedimentosSection::openEditor(std::optional<Procedimento> procedimento)
{
    // Kept for the message after the wait, when the procedure itself has been handed to the
    // dialog.
    const bool editing = procedimento.has_value();
    auto *dialog = new AddEditProcedimentoDialog(std::move(procedimento), ProcedimentosController::categories(),
                                                 dialogParent());
    auto running = runDialog(dialog, true);
    const std::optional<int> result = co_await std::move(running);
    // An empty result is treated like a cancelled dialog: no reload and no message.
    if (!result || *result != QDialog::Accepted)
        co_return;
    m_controller->reload();
    SnackBar::show(this,
                   QStringLiteral("Procedimento ") + (editing ? QStringLiteral("atualizado") : QStringLiteral("adicionado"))
                       + QStringLiteral(" com sucesso!"),
                   SnackBar::Kind::Success);
}

void ProcedimentosSection::confirmDelete(const Procedimento &procedimento)
{
    auto *dialog = AppAlertDialog::confirmation(
        QStringLiteral("Confirmar Exclusão"),
        QStringLiteral("Tem certeza que deseja excluir o procedimento \"") + procedimento.title + QStringLiteral("\"?"),
        QStringLiteral("EXCLUIR"), kRed, dialogParent(), QStringLiteral("CANCELAR"));
    // The answer arrives after this method has returned, so the lambda keeps a copy of the id and
    // not the reference. Text that the controller sends through feedback is shown by the
    // connection made in the constructor.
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

// Picks the arrangement by the width of the window, not of the section, which may share the window
// with other widgets. Resizes that stay on the same side of the limit change nothing; m_arranged
// lets the first call through, whatever m_narrow holds by then.
void ProcedimentosSection::arrange()
{
    const QWidget *w = window();
    const int width = w && w != this ? w->width() : this->width();
    const bool narrow = width < kNarrowBelow;
    if (m_arranged && narrow == m_narrow)
        return;
    m_arranged = true;
    m_narrow = narrow;
    m_arrangement->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // Stretch works along the direction of the layout. In a column it would divide up the height,
    // so it is switched off there.
    m_arrangement->setStretchFactor(m_categoriesCard, narrow ? 0 : 1);
    m_arrangement->setStretchFactor(m_proceduresCard, narrow ? 0 : 2);
    // In a row the card keeps its own height at the top; in a column it may fill the space it is
    // given.
    m_arrangement->setAlignment(m_proceduresCard, narrow ? Qt::Alignment() : Qt::AlignTop);
    m_categoriesCard->setVisible(!narrow);
    m_chips->setVisible(narrow);
}

// Brings the widgets in line with the controller's state. While loading or after a failure only
// the state panel is shown, and the method returns early, leaving the entries as they were behind
// the hidden body until the next loaded state rebuilds them.
void ProcedimentosSection::draw()
{
    switch (m_controller->state()) {
    case ProcedimentosController::State::Loading:
        m_state->show();
        m_state->showLoading();
        m_body->hide();
        return;
    case ProcedimentosController::State::Failed:
        m_state->show();
        m_state->showMessage(QStringLiteral("Erro: ") + m_controller->error(), Theme::textPrimary);
        m_body->hide();
        return;
    case ProcedimentosController::State::Loaded:
        break;
    }
    m_state->hide();
    m_body->show();
    drawCategories();
    m_heading->setText(m_controller->selectedCategory());
    // While the user types, both texts usually agree and the field is left alone, since setText()
    // would move the cursor to the end. If they differ, the signal is blocked so that the new text
    // does not go back to the controller as a search.
    if (m_search->text() != m_controller->searchText()) {
        const QSignalBlocker quiet(m_search);
        m_search->setText(m_controller->searchText());
    }
    drawEntries();
}

// Restyles the card's items and the chips together, including the set that is hidden, so arrange()
// can swap them without a redraw.
void ProcedimentosSection::drawCategories()
{
    const QString selected = m_controller->selectedCategory();
    for (QPushButton *item : std::as_const(m_categoryItems)) {
        const bool on = item->text() == selected;
        // The unselected arrow is the same grey at an alpha of 38 out of 255, about 15 percent.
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

// Rebuilds the list in three steps: detach or drop the details panel, clear the old entries, add
// the new ones. The panel must leave its entry before the clearing, or it would be deleted along
// with it. If the expanded procedure is not among those listed, the panel stays hidden under the
// section and is ready for a later redraw.
void ProcedimentosSection::drawEntries()
{
    // The expanded entry's items stay loaded across redraws of the list.
    const std::optional<int> expanded = m_controller->expandedId();
    if (m_details) {
        // An empty expandedId() is unequal to every id, so collapsing the entry leads to the other
        // branch and discards the panel.
        if (expanded == m_details->procedimentoId()) {
            m_details->hide();
            m_details->setParent(this);
        } else {
            m_details->deleteLater();
            m_details = nullptr;
        }
    }
    // Holds back painting so that the half-built list is not seen. There is no return before
    // updates are switched on again below.
    setUpdatesEnabled(false);
    while (QLayoutItem *item = m_entriesLayout->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            // A redraw can be set off by a click on a button inside this very entry, so it must
            // not be deleted on the spot. Until deleteLater() takes effect it is hidden, as it is
            // no longer in the layout and would lie over the new entries.
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    const QList<Procedimento> listed = m_controller->listed();
    if (listed.isEmpty()) {
        QLabel *none = wrapped(QStringLiteral("Nenhum procedimento encontrado para esta categoria."), 14,
                               QFont::Normal, kGrey666);
        none->setObjectName(QStringLiteral("noProcedures"));
        none->setContentsMargins(16, 16, 16, 16);
        m_entriesLayout->addWidget(none);
    }
    for (const Procedimento &procedimento : listed)
        m_entriesLayout->addWidget(buildEntry(procedimento, m_entries->width()));
    setUpdatesEnabled(true);
}

// Builds one entry from top to bottom: title with its buttons, description, price details, toggle
// and, when expanded, the details panel. The buttons' handlers copy the procedure or its id,
// because the reference points into a list that ends with drawEntries().
QWidget *ProcedimentosSection::buildEntry(const Procedimento &procedimento, int /*width*/)
{
    const bool expanded = m_controller->expandedId() == procedimento.id;
    const ProcedurePrices prices = m_controller->pricesOf(procedimento);

    auto *entry = new QFrame;
    entry->setObjectName(QStringLiteral("procedureEntry"));
    // Read back by entry() to find the widget for a given id.
    entry->setProperty("procedimentoId", procedimento.id);
    entry->setStyleSheet(QStringLiteral("#procedureEntry { border: none; border-bottom: 1px solid #E0E0E0; }"));
    auto *column = new QVBoxLayout(entry);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(0);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(4);
    QLabel *title = wrapped(procedimento.title, 18, QFont::Bold, Theme::darkGrey);
    title->setObjectName(QStringLiteral("procedureTitle"));
    titleRow->addWidget(title, 1);
    // Editing and deleting are offered only on a collapsed entry, and only to users the controller
    // lets edit.
    if (m_controller->canEdit() && !expanded) {
        QToolButton *edit = iconButton(Glyphs::edit, QStringLiteral("Editar"), QStringLiteral("editProcedure"));
        connect(edit, &QToolButton::clicked, this, [this, procedimento] { showAddEditDialog(&procedimento); });
        QToolButton *remove =
            iconButton(Glyphs::deleteIcon, QStringLiteral("Excluir"), QStringLiteral("deleteProcedure"));
        connect(remove, &QToolButton::clicked, this, [this, procedimento] { confirmDelete(procedimento); });
        titleRow->addWidget(edit, 0, Qt::AlignTop);
        titleRow->addWidget(remove, 0, Qt::AlignTop);
    }
    column->addLayout(titleRow);
    column->addSpacing(8);
    QLabel *description = wrapped(procedimento.description, 14, QFont::Normal, kGrey666);
    description->setObjectName(QStringLiteral("procedureDescription"));
    column->addWidget(description);

    if (!prices.entries.isEmpty()) {
        column->addSpacing(16);
        auto *details = new QWidget;
        details->setObjectName(QStringLiteral("procedureDetails"));
        auto *grid = new DetailColumns;
        grid->setContentsMargins(0, 0, 0, 0);
        details->setLayout(grid);
        for (const auto &entryPair : prices.entries) {
            // The origin is a combo box only when there is a choice to make; otherwise it is shown
            // as text like the other values.
            if (entryPair.first == kOriginLabel && prices.offersOriginChoice()) {
                auto *box = new QWidget;
                box->setObjectName(QStringLiteral("originChoice"));
                auto *boxColumn = new QVBoxLayout(box);
                boxColumn->setContentsMargins(0, 0, 0, 0);
                boxColumn->setSpacing(2);
                boxColumn->addWidget(Theme::label(kOriginLabel, 12, QFont::Medium, kRed));
                auto *origins = new QComboBox;
                origins->setObjectName(QStringLiteral("originField"));
                origins->setAccessibleName(kOriginLabel);
                origins->addItems(prices.origins);
                // If the chosen origin is not in the list, indexOf() gives -1 and the box shows no
                // selection.
                origins->setCurrentIndex(int(prices.origins.indexOf(prices.chosenOrigin)));
                origins->setStyleSheet(QStringLiteral("QComboBox { background: #F5F5F5; border: none;"
                                                      " border-radius: 8px; padding: 6px 12px; }"));
                const int id = procedimento.id;
                // activated is emitted for the user's picks only, so setting the index in code
                // does not reach the controller.
                connect(origins, &QComboBox::activated, this, [this, origins, id](int index) {
                    m_controller->chooseOrigin(id, origins->itemText(index));
                });
                boxColumn->addWidget(origins);
                grid->addWidget(box);
            } else {
                grid->addWidget(detailText(entryPair.first, entryPair.second));
            }
        }
        column->addWidget(details);
    }

    column->addSpacing(16);
    auto *toggle = new QPushButton(expanded ? QStringLiteral("Ver Menos") : QStringLiteral("Ver Detalhes"));
    toggle->setObjectName(QStringLiteral("toggleDetails"));
    toggle->setProperty("variant", QStringLiteral("text"));
    toggle->setCursor(Qt::PointingHandCursor);
    toggle->setIcon(IconFont::icon(expanded ? Glyphs::keyboardArrowUp : Glyphs::keyboardArrowDown, kRed, 20));
    // Puts the arrow after the text instead of before it.
    toggle->setLayoutDirection(Qt::RightToLeft);
    toggle->setStyleSheet(QStringLiteral("QPushButton { color: #E51E1E; border: none; background: transparent;"
                                         " padding: 6px 8px; }"));
    const int id = procedimento.id;
    connect(toggle, &QPushButton::clicked, this, [this, id] { m_controller->toggleExpansion(id); });
    column->addWidget(toggle, 0, Qt::AlignRight);

    if (expanded) {
        // Uses the panel that drawEntries() set aside, with its items loaded, and makes a new one
        // only when there is none.
        if (!m_details)
            m_details = new InlineProcedureDetails(procedimento.id, m_controller->canEdit());
        column->addWidget(m_details);
        // Needed for a reused panel: it was hidden explicitly and would not appear with its new
        // parent by itself.
        m_details->show();
    }
    return entry;
}

// Reads the layout and not the child widgets, so old entries still waiting for deletion are left
// out. The name check skips the label shown for an empty list.
QList<QWidget *> ProcedimentosSection::entries() const
{
    QList<QWidget *> out;
    for (int i = 0; i < m_entriesLayout->count(); ++i) {
        QWidget *w = m_entriesLayout->itemAt(i)->widget();
        if (w && w->objectName() == QStringLiteral("procedureEntry"))
            out.append(w);
    }
    return out;
}

// Gives null when the procedure is not in the list at present, for example because another
// category is selected.
QWidget *ProcedimentosSection::entry(int procedimentoId) const
{
    for (QWidget *w : entries())
        if (w->property("procedimentoId").toInt() == procedimentoId)
            return w;
    return nullptr;
}
