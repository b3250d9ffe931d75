/*
 * Shows the discount price table as a card with action buttons, a filter row, sortable headings
 * and rows that can be ticked. The controller holds the rows, filters, sort and selection: clicks
 * and typing are passed to it, and its signals come back to the draw and fit methods, which
 * rewrite the widgets from its state. Dialogs hand their answers to the controller too, instead of
 * touching the table. The table is kept as tall as its content, so fitHeight has to follow changes
 * in rows, columns or width. The model must be set before the filter fields are placed in it.
 */
#include "widgets/prices/tabela_precos_desconto.h"

#include "controllers/prices/price_table_rules.h"
#include "widgets/prices/price_bulk_update_dialog.h"
#include "widgets/prices/price_history_dialog.h"
#include "widgets/prices/price_row_editor_dialog.h"
#include "widgets/prices/price_totals_dialog.h"

#include "controllers/prices/tabela_precos_desconto_controller.h"
#include "platform/glyphs.h"
#include "providers/user_profile_provider.h"
#include "widgets/behaviour/painted_parts.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/glyph_label.h"
#include "widgets/common/my_custom_scroll_behavior.h"
#include "widgets/prices/pinned_scroll_bar.h"
#include "widgets/common/section_state.h"
#include "widgets/common/snack_bar.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

using PriceRows::Column;
using Key = TabelaPrecosDescontoController::SortKey;

namespace {

constexpr int kCheckWidth = 56;
// Room for the three buttons Edit, Delete and History, with 8 pixels at either side.
constexpr int kActionsWidth = 8 + 3 * PriceRows::Delegate::buttonSize + 8;
// Lower bound for the four columns that hold a filter field, whatever the length of their texts.
constexpr int kFilterMinWidth = 150;
constexpr int kCellPadding = 24;   // both sides of a cell's text together
constexpr int kWidestText = 420;   // a longer text is cut with "…"

const QColor kTotalGreen(0x38, 0x8E, 0x3C);

// The name serves twice: the style sheet selects the button by it, and headerButton finds the
// button by it.
QPushButton *actionButton(const QString &name, const QString &text, const IconFont::Glyph &glyph,
                          const QColor &background)
{
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    IconFont::setIcon(button, glyph, Qt::white, 18);
    button->setCursor(Qt::PointingHandCursor);
    // The first arg call fills %1 and %2 together, then each later call fills the lowest marker
    // left: %3 the font size, %4 the hover colour.
    button->setStyleSheet(QStringLiteral("QPushButton#%1 { background-color: %2; padding: 8px 16px; font-size: %3px;"
                                         " font-weight: 500; }"
                                         "QPushButton#%1:hover { background-color: %4; }")
                              .arg(name, background.name())
                              .arg(Theme::scaled(14))
                              .arg(background.darker(112).name()));
    return button;
}

// A filter field of the filter row: one compact line with an underline.
QLineEdit *filterLine(const QString &name)
{
    auto *field = new QLineEdit;
    field->setObjectName(name);
    field->setPlaceholderText(QStringLiteral("Filtrar..."));
    // With focus the underline grows from 1 to 2 pixels and the bottom padding shrinks from 4 to
    // 3. Both add up to 5, so the text does not jump.
    field->setStyleSheet(QStringLiteral("QLineEdit#%1 { background: transparent; border: none; border-radius: 0px;"
                                        " border-bottom: 1px solid #9E9E9E; padding: 4px 0px; font-size: %2px; }"
                                        "QLineEdit#%1:focus { border-bottom: 2px solid %3; padding-bottom: 3px; }")
                             .arg(name)
                             .arg(Theme::scaled(14))
                             .arg(Theme::brandRed.name()));
    return field;
}

// A field centred in its cell of the filter row.
QWidget *inCell(QWidget *field)
{
    auto *cell = new QWidget;
    cell->setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(12, 4, 12, 4);
    // Only the vertical alignment is given, so the field still fills the width of the cell.
    layout->addWidget(field, 0, Qt::AlignVCenter);
    return cell;
}

// The keys from codigo to cartao run in the same order as their columns, one number lower: a key
// of 2 in that run is column 3. Pagamento is matched by name and any other key ends at Vigencia. A
// new key or column must keep this order.
int logicalColumnOfKey(int key)
{
    if (key >= Key::codigo && key <= Key::cartao)
        return key + 1;
    return key == Key::pagamento ? Column::Pagamento : Column::Vigencia;
}

} // namespace

TabelaPrecosDesconto::TabelaPrecosDesconto(UserProfileProvider *profiles, QWidget *parent)
    : TabelaPrecosDesconto(profiles, nullptr, parent)
{
}

// Works with a controller of its own or with one whose load was started elsewhere. The controller
// is set first because the model, the filter fields and the clear button built below are tied to
// it.
TabelaPrecosDesconto::TabelaPrecosDesconto(UserProfileProvider *profiles, TabelaPrecosDescontoController *started,
                                           QWidget *parent)
    : QFrame(parent), m_profiles(profiles),
      m_controller(started ? started : new TabelaPrecosDescontoController(profiles, this))
{
    // Takes over a controller that was passed in, so that it is destroyed with the card. For one
    // made here the parent is already this.
    m_controller->setParent(this);
    setObjectName(QStringLiteral("tabelaPrecosDesconto"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#tabelaPrecosDesconto { background-color: white; border: 1px solid #E0E0E0;"
                                 " border-radius: 12px; }"));
    auto *column = Layouts::column(this, {16, 16, 16, 16}, 0);
    column->addWidget(buildHeader());
    column->addSpacing(16);
    m_state = new SectionState(Theme::brandRed, {QStringLiteral("Erro: "), Theme::textPrimary});
    column->addWidget(m_state);
    m_empty = buildEmptyState();
    column->addWidget(m_empty);
    buildTable();
    column->addWidget(m_table);
    // The rows are a stop, with rows or without (the Tab order reaches the
    // table after the headings and the filter row drawn in it).
    m_table->setFocusPolicy(Qt::StrongFocus);
    m_keys->refresh();
    // The page scrolls the rows: the sideways bar stays in sight under them.
    m_sideways = new PinnedScrollBar(m_table);
    // The bar takes up height of its own, so the table is measured again whenever it becomes
    // needed or stops being so.
    connect(m_sideways, &PinnedScrollBar::neededChanged, this, &TabelaPrecosDesconto::fitHeight);
    // Given more height than it needs, the card keeps its content at the top.
    column->addStretch(1);

    connect(m_controller, &TabelaPrecosDescontoController::stateChanged, this, &TabelaPrecosDesconto::drawState);
    connect(m_controller, &TabelaPrecosDescontoController::shownChanged, this, &TabelaPrecosDesconto::drawRows);
    // The origins and the column widths depend on all rows, not on the shown ones. They are
    // renewed here and not in drawRows, so the columns keep their widths while the user filters.
    connect(m_controller, &TabelaPrecosDescontoController::rowsChanged, this, [this] {
        fillOrigens();
        fitColumns();
    });
    connect(m_controller, &TabelaPrecosDescontoController::filtersChanged, this,
            &TabelaPrecosDesconto::syncFilterFields);
    connect(m_controller, &TabelaPrecosDescontoController::selectionChanged, this,
            &TabelaPrecosDesconto::drawSelection);
    connect(m_controller, &TabelaPrecosDescontoController::feedback, this, [this](const Feedback &message) {
        // Warnings are the failed reloads after a bulk adjustment or a
        // revert: the table keeps its rows and says nothing about them.
        if (message.kind == Feedback::Warning)
            return;
        SnackBar::show(this, message);
    });
    // Without a provider the permissions are drawn just once, below.
    if (m_profiles)
        connect(m_profiles, &UserProfileProvider::changed, this, &TabelaPrecosDesconto::drawPermissions);

    drawPermissions();
    drawSelection();
    // A controller made here is loaded only now, with all signals connected, so none of its
    // answers is missed.
    if (!started) {
        drawState();
        m_controller->load();
        return;
    }
    // What the load under way already brought.
    if (m_controller->state() == TabelaPrecosDescontoController::State::Loaded) {
        // The signals of a finished load were sent before anyone listened, so this does what
        // rowsChanged and shownChanged would have done. drawRows ends in drawState, which shows
        // the table.
        fillOrigens();
        fitColumns();
        drawRows();
    } else {
        drawState();
    }
}

TabelaPrecosDesconto::~TabelaPrecosDesconto() = default;

// ------------------------------------------------------------------ build

QWidget *TabelaPrecosDesconto::buildHeader()
{
    auto *row = new QWidget;
    auto *layout = Layouts::row(row, {0, 0, 0, 0}, 8);
    m_title = Theme::label(QStringLiteral("Tabela de Preços de Desconto"), 18, QFont::DemiBold, Theme::textPrimary);
    m_title->setWordWrap(true);
    layout->addWidget(m_title, 1);

    // The text stays empty here because drawSelection writes it with the count.
    m_total = actionButton(QStringLiteral("verTotal"), QString(), Glyphs::calculate, kTotalGreen);
    m_adjust = actionButton(QStringLiteral("reajustarPrecos"), QStringLiteral("Reajustar Preços"), Glyphs::priceChange,
                            Theme::brandRed);
    m_addMany = actionButton(QStringLiteral("adicionarMultiplos"), QStringLiteral("Adicionar Múltiplos"),
                             Glyphs::playlistAdd, Theme::blue700);
    m_addOne = actionButton(QStringLiteral("adicionarNovo"), QStringLiteral("Adicionar Novo"), Glyphs::add,
                            Theme::brandRed);
    for (QPushButton *button : {m_total, m_adjust, m_addMany, m_addOne})
        layout->addWidget(button);
    connect(m_total, &QPushButton::clicked, this, &TabelaPrecosDesconto::showTotalsDialog);
    connect(m_adjust, &QPushButton::clicked, this, &TabelaPrecosDesconto::showBulkUpdateDialog);
    connect(m_addMany, &QPushButton::clicked, this, &TabelaPrecosDesconto::showAddMultipleDialog);
    // The lambda drops the bool that clicked sends and calls the method without a row, which opens
    // the editor for a new one.
    connect(m_addOne, &QPushButton::clicked, this, [this] { showAddEditDialog(); });
    return row;
}

// The filter fields sit inside the table, and drawState hides the table when no row matches. The
// button built here is then the way back from a filter that leaves nothing.
QWidget *TabelaPrecosDesconto::buildEmptyState()
{
    auto *empty = new QWidget;
    empty->setObjectName(QStringLiteral("precosEmpty"));
    auto *layout = Layouts::column(empty, {16, 32, 16, 32}, 16);
    auto *icon = IconFont::glyphLabel(Glyphs::searchOff, Theme::grey, 48);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    auto *text = Theme::label(QStringLiteral("Nenhum procedimento encontrado."), 16, QFont::Normal, Theme::greyDark);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto *clear = new QPushButton(QStringLiteral("Limpar Filtros"));
    clear->setObjectName(QStringLiteral("limparFiltros"));
    clear->setIcon(IconFont::icon(Glyphs::clearAll, Qt::white, 20));
    clear->setCursor(Qt::PointingHandCursor);
    layout->addWidget(clear, 0, Qt::AlignHCenter);
    connect(clear, &QPushButton::clicked, m_controller, &TabelaPrecosDescontoController::clearFilters);
    return empty;
}

// The order matters: the header is in place before the model, and the model before the filter row
// and the keyboard parts, which both use its indexes.
void TabelaPrecosDesconto::buildTable()
{
    m_table = new QTableView;
    m_table->setObjectName(QStringLiteral("precosTable"));
    m_model = new PriceRows::Model(m_controller, this);
    m_header = new PriceRows::Header(m_table);
    m_table->setHorizontalHeader(m_header);
    m_table->setModel(m_model);
    m_delegate = new PriceRows::Delegate(m_table);
    m_table->setItemDelegate(m_delegate);
    // Though hidden, this header still sets the height of the rows. They are fixed at rowHeight
    // because fitHeight multiplies the row count by that number.
    QHeaderView *rows = m_table->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(PriceRows::rowHeight);
    rows->setDefaultSectionSize(PriceRows::rowHeight);
    // Nothing but fitColumns sets the widths, and the last column is not stretched to fill spare
    // room.
    m_header->setSectionResizeMode(QHeaderView::Fixed);
    m_header->setStretchLastSection(false);
    m_table->setShowGrid(false);
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideRight);
    // Ticked rows are the controller's selection. Qt's own selection is switched off so that there
    // are not two.
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAutoScroll(false);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Theme::setTextStyle(m_table, 14);
    MyCustomScrollBehavior::apply(m_table);
    // Mouse events of a table arrive at its viewport, so the filter goes there. It notes where the
    // button was released, for onRowClicked.
    m_table->viewport()->installEventFilter(this);
    buildFilterRow();
    // The rows by the keyboard: the table is one Tab stop; the arrows go
    // from a row's box to its actions.
    m_keys = PaintedParts::attach(
        m_table, {[this](int row) {
                      QList<int> parts;
                      // A model row without a price row behind it has nothing to reach by
                      // keyboard.
                      if (!m_model->rowAt(row))
                          return parts;
                      if (m_model->index(row, Column::Check).flags() & Qt::ItemIsEnabled)
                          parts.append(PriceRows::rowBoxPart);
                      if (showsAcoes()) {
                          // A button's part number is firstActionPart plus its action value. The
                          // two functions below subtract firstActionPart again, so an action of
                          // value 2 becomes firstActionPart + 2 and returns as 2.
                          for (auto action : {PriceRows::Delegate::Action::Edit, PriceRows::Delegate::Action::Delete,
                                              PriceRows::Delegate::Action::History})
                              parts.append(PriceRows::firstActionPart + int(action));
                      }
                      return parts;
                  },
                  [this](int row, int part) {
                      // The rectangles come from the delegate's own geometry, worked out from
                      // where the cell is at the moment, so they follow sideways scrolling.
                      if (part == PriceRows::rowBoxPart)
                          return PriceRows::Delegate::boxRect(m_table->visualRect(m_model->index(row, Column::Check)));
                      return PriceRows::Delegate::buttonRect(m_table->visualRect(m_model->index(row, Column::Acoes)),
                                                             PriceRows::Delegate::Action(part - PriceRows::firstActionPart));
                  },
                  [this](int row, int part) {
                      // Keys end in the same two methods as the mouse, so their checks hold for
                      // both.
                      if (part == PriceRows::rowBoxPart)
                          toggleRow(row);
                      else
                          onActionPressed(row, PriceRows::Delegate::Action(part - PriceRows::firstActionPart));
                  },
                  [this](int row) {
                      // Names a row by its id, because its number changes when the rows are sorted
                      // or filtered. A row without an id gives an invalid QVariant.
                      const ProcedimentoDesconto *shown = m_model->rowAt(row);
                      return shown && shown->id ? QVariant(*shown->id) : QVariant();
                  }});

    connect(m_table, &QTableView::clicked, this, &TabelaPrecosDesconto::onRowClicked);
    connect(m_delegate, &PriceRows::Delegate::actionPressed, this, &TabelaPrecosDesconto::onActionPressed);
    connect(m_header, &QHeaderView::sectionClicked, this, &TabelaPrecosDesconto::onHeadingClicked);
    // Only a first arrow: drawRows later takes both the column and the direction from the
    // controller.
    m_header->setSortIndicator(logicalColumnOfKey(m_controller->sortKey()), Qt::AscendingOrder);
}

void TabelaPrecosDesconto::buildFilterRow()
{
    m_codigo = filterLine(QStringLiteral("codigoFilter"));
    m_nome = filterLine(QStringLiteral("nomeFilter"));
    m_plano = filterLine(QStringLiteral("planoFilter"));
    // Each change of the text goes straight to the controller. The way back, in syncFilterFields,
    // blocks these signals so that the two do not call each other in turn.
    connect(m_codigo, &QLineEdit::textChanged, m_controller, &TabelaPrecosDescontoController::setCodigoFilter);
    connect(m_nome, &QLineEdit::textChanged, m_controller, &TabelaPrecosDescontoController::setNomeFilter);
    connect(m_plano, &QLineEdit::textChanged, m_controller, &TabelaPrecosDescontoController::setPlanoFilter);

    m_origem = new QComboBox;
    m_origem->setObjectName(QStringLiteral("origemFilter"));
    m_origem->setPlaceholderText(QStringLiteral("Filtrar..."));
    m_origem->setStyleSheet(QStringLiteral(
        "QComboBox#origemFilter { background: transparent; border: none; border-radius: 0px;"
        " border-bottom: 1px solid #9E9E9E; padding: 4px 24px 4px 0px; font-size: %1px; }"
        "QComboBox#origemFilter:focus { border-bottom: 2px solid %2; padding: 4px 24px 3px 0px; }"
        "QComboBox#origemFilter::drop-down { width: 24px; }")
                                .arg(Theme::scaled(14))
                                .arg(Theme::brandRed.name()));
    // The width follows a length of six characters and not the longest origin, so one long name
    // cannot widen the field.
    m_origem->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_origem->setMinimumContentsLength(6);
    // activated comes only from a choice by the user, not from setCurrentIndex, so filling or
    // syncing the box does not set a filter. Index 0 is the entry fillOrigens puts first.
    connect(m_origem, &QComboBox::activated, this, [this](int index) {
        if (index <= 0)
            m_controller->setOrigemFilter(std::nullopt);   // "Todas"
        else
            m_controller->setOrigemFilter(m_origem->itemText(index));
    });
    // Ends in syncFilterFields, which reads the three line edits, so they have to be created
    // before this.
    fillOrigens();

    // The table takes ownership of the cells. A view drops such widgets when its model is
    // replaced, which is why buildTable calls this after setModel.
    m_table->setIndexWidget(m_model->index(PriceRows::filterRow, Column::Codigo), inCell(m_codigo));
    m_table->setIndexWidget(m_model->index(PriceRows::filterRow, Column::Nome), inCell(m_nome));
    m_table->setIndexWidget(m_model->index(PriceRows::filterRow, Column::Origem), inCell(m_origem));
    m_table->setIndexWidget(m_model->index(PriceRows::filterRow, Column::Plano), inCell(m_plano));
}

// ------------------------------------------------------------------- draw

void TabelaPrecosDesconto::drawState()
{
    // No row to show is a picture of its own (m_empty), not the state's text.
    const bool loaded = m_state->showLoad(m_controller->state(), m_controller->error());
    // Just one of the three is made visible below: the state while not loaded, otherwise the empty
    // picture or the table. A loaded list with no shown row gives the empty picture.
    const bool empty = m_controller->shown().isEmpty();
    m_state->setVisible(!loaded);
    m_empty->setVisible(loaded && empty);
    m_table->setVisible(loaded && !empty);
}

// The model is refreshed first because fitHeight counts its rows.
void TabelaPrecosDesconto::drawRows()
{
    m_model->refresh();
    // Whether all shown rows are ticked depends on the filter as well as the selection, so the
    // heading's box is renewed here and in drawSelection.
    m_header->setAllChecked(m_controller->allShownSelected());
    m_header->setSortIndicator(logicalColumnOfKey(m_controller->sortKey()),
                               m_controller->isAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
    fitHeight();
    drawState();
}

// Chooses the header buttons from the selection and the right to edit. With three rows ticked, an
// editor sees "Ver Total (3)" and the adjust button, others only the total. With none ticked, an
// editor sees the two add buttons and others see no button.
void TabelaPrecosDesconto::drawSelection()
{
    m_model->selectionRefreshed();
    m_header->setAllChecked(m_controller->allShownSelected());
    const qsizetype selected = m_controller->selection().size();
    const bool poster = m_controller->canEdit();
    m_total->setText(QStringLiteral("Ver Total (%1)").arg(selected));
    m_total->setVisible(selected > 0);
    m_adjust->setVisible(selected > 0 && poster);
    m_addMany->setVisible(selected == 0 && poster);
    m_addOne->setVisible(selected == 0 && poster);
}

void TabelaPrecosDesconto::drawPermissions()
{
    // The column's hidden state is what showsAcoes reads, so it has to be set before the keyboard
    // parts are refreshed.
    m_table->setColumnHidden(Column::Acoes, !m_controller->canEdit());
    m_keys->refresh();
    drawSelection();
    // Showing or hiding the column changes the total width, and with it the need for the sideways
    // bar.
    fitHeight();
}

// Brings the fields in line with the controller, for instance after clearFilters, without
// reporting the change back to it.
void TabelaPrecosDesconto::syncFilterFields()
{
    for (auto [field, text] : {std::pair{m_codigo, m_controller->codigoFilter()},
                               std::pair{m_nome, m_controller->nomeFilter()},
                               std::pair{m_plano, m_controller->planoFilter()}}) {
        // A field that already agrees is left alone: setText would move the cursor to the end
        // while the user types in the middle.
        if (field->text() != text) {
            const QSignalBlocker quiet(field);
            field->setText(text);
        }
    }
    const std::optional<QString> &origem = m_controller->origemFilter();
    const QSignalBlocker quiet(m_origem);
    // Without a filter the index is -1, which shows the placeholder and not "Todas". An origin
    // missing from the list also gives -1.
    m_origem->setCurrentIndex(origem ? m_origem->findText(*origem, Qt::MatchExactly | Qt::MatchCaseSensitive) : -1);
}

// Clearing the box loses its current choice, so syncFilterFields sets it again from the
// controller. "Todas" must stay the first item, since the activated handler reads index 0 as no
// filter.
void TabelaPrecosDesconto::fillOrigens()
{
    const QSignalBlocker quiet(m_origem);
    m_origem->clear();
    m_origem->addItem(QStringLiteral("Todas"));
    m_origem->addItems(m_controller->getUniqueOrigens());
    syncFilterFields();
}

// Gives each text column the width of its widest text, heading included, within fixed limits.
// Every row is measured for every column, so this runs when the rows change and not on each filter
// or sort.
void TabelaPrecosDesconto::fitColumns()
{
    QFont cells = m_table->font();
    const QFontMetrics text(cells);
    QFont headings = cells;
    // The headings are measured in a font of their own, medium in weight, and not in that of the
    // cells.
    headings.setPixelSize(Theme::scaled(14));
    headings.setWeight(QFont::Medium);
    const QFontMetrics heading(headings);
    const int arrow = 20;
    const QList<ProcedimentoDesconto> &rows = m_controller->all();
    for (int column = Column::Codigo; column < Column::ColumnCount; ++column) {
        // This column holds buttons and no text, so it gets its constant width after the loop.
        if (column == Column::Acoes)
            continue;
        // The heading needs room for the sort arrow beside its text, in whichever column the sort
        // may be.
        int width = heading.horizontalAdvance(PriceRows::Model::headingText(column)) + arrow;
        for (const ProcedimentoDesconto &row : rows)
            width = std::max(width, text.horizontalAdvance(PriceRows::Model::cellText(row, column)));
        // The cap applies to the text alone and the padding comes on top: a text of 500 pixels
        // gives 420 + 24 = 444, one of 60 gives 84.
        width = std::min(width, kWidestText) + kCellPadding;
        // A column with a filter field is then raised to the minimum, so those 84 pixels become
        // 150.
        if (column == Column::Codigo || column == Column::Nome || column == Column::Origem
            || column == Column::Plano)
            width = std::max(width, kFilterMinWidth);
        m_header->resizeSection(column, width);
    }
    m_header->resizeSection(Column::Check, kCheckWidth);
    // Also set while the column is hidden: the header keeps the width for when it is shown.
    m_header->resizeSection(Column::Acoes, kActionsWidth);
    fitHeight();
}

void TabelaPrecosDesconto::fitHeight()
{
    // As tall as the heading and every row, and the room of the sideways
    // bar under them: the page around scrolls, the table only sideways.
    if (!m_sideways)
        return;
    // The model's row count takes in the filter row. With a heading of 50, a rowHeight of 50 and
    // ten model rows this gives 550.
    int height = m_header->height() + m_model->rowCount() * PriceRows::rowHeight;
    // Either sign is enough to reserve the room: the bar says it is needed, or the columns
    // together are wider than the viewport.
    if (m_sideways->isNeeded() || m_header->length() > m_table->viewport()->width())
        height += m_sideways->sizeHint().height();
    height += 2 * m_table->frameWidth();
    // Stops when nothing changes, since fixing the height can cause another resize that leads back
    // here. The minimum is compared too, because the height alone may match before it was ever
    // fixed.
    if (height == m_table->height() && height == m_table->minimumHeight())
        return;
    m_table->setFixedHeight(height);
    // The card's own wishes changed with it: the page around hears of it
    // also when the table was hidden meanwhile (a filter with no match).
    updateGeometry();
}

void TabelaPrecosDesconto::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // A new card width can make the sideways bar needed or not, which changes the table's height.
    fitHeight();
}

// ---------------------------------------------------------------- actions

bool TabelaPrecosDesconto::eventFilter(QObject *watched, QEvent *event)
{
    // The clicked signal tells only the cell, not the point. This filter sees the release before
    // the view does, so the position is fresh when onRowClicked runs. It is in viewport
    // coordinates, like visualRect.
    if (watched == m_table->viewport() && event->type() == QEvent::MouseButtonRelease)
        m_lastRelease = static_cast<QMouseEvent *>(event)->position().toPoint();
    // The event is only noted here, not consumed, so the table still handles it.
    return QFrame::eventFilter(watched, event);
}

void TabelaPrecosDesconto::onRowClicked(const QModelIndex &index)
{
    // A press on one of the cell's buttons is that button's, not the row's.
    if (index.column() == Column::Acoes && PriceRows::Delegate::onButton(m_table->visualRect(index), m_lastRelease))
        return;
    // The click may be on any other cell. A row without a price row behind it is turned away in
    // toggleRow.
    toggleRow(index.row());
}

void TabelaPrecosDesconto::toggleRow(int modelRow)
{
    const ProcedimentoDesconto *row = m_model->rowAt(modelRow);
    if (!row)
        return;
    // Asks for the opposite of the present state. A row without an id cannot be looked up in the
    // selection, so it counts as not ticked and the request is to tick it.
    m_controller->setSelected(*row, !(row->id && m_controller->isSelected(*row->id)));
}

void TabelaPrecosDesconto::onActionPressed(int modelRow, PriceRows::Delegate::Action action)
{
    const ProcedimentoDesconto *shown = m_model->rowAt(modelRow);
    // The right to edit is checked again at the press itself, for mouse and keyboard alike, and
    // not only by hiding the column.
    if (!shown || !m_controller->canEdit())
        return;
    // A copy, because shown points at a row the model looked up, and the dialogs may still need
    // the row after the list has changed.
    const ProcedimentoDesconto row = *shown;
    switch (action) {
    case PriceRows::Delegate::Action::Edit:
        showAddEditDialog(row);
        break;
    case PriceRows::Delegate::Action::Delete:
        showDeleteConfirmationDialog(row);
        break;
    case PriceRows::Delegate::Action::History:
        showPriceHistoryDialog(row);
        break;
    }
}

// The check box heading ticks or unticks rows, any other one sorts. The controller receives a
// position among the visible headings, so it is also told whether Acoes is one of them.
void TabelaPrecosDesconto::onHeadingClicked(int column)
{
    if (column == Column::Check)
        m_controller->toggleAllShown();
    else
        m_controller->headingTapped(headingPosition(column), showsAcoes());
    // The header turns its arrow by itself on a click: it shows the
    // controller's sort again.
    m_header->setSortIndicator(logicalColumnOfKey(m_controller->sortKey()),
                               m_controller->isAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// Counts the headings after the check box from 0 and leaves out a hidden Acoes. Were Acoes column
// 8, column 9 would be position 8 while it is shown and 7 while it is hidden. Columns before Acoes
// are not affected.
int TabelaPrecosDesconto::headingPosition(int column) const
{
    int position = column - 1;
    if (!showsAcoes() && column > Column::Acoes)
        --position;
    return position;
}

// Reads the table itself, so the answer always fits what is drawn, as last set by drawPermissions.
bool TabelaPrecosDesconto::showsAcoes() const { return !m_table->isColumnHidden(Column::Acoes); }

// Returns null for a column without a line edit. That includes Origem, whose filter is a combo
// box.
QLineEdit *TabelaPrecosDesconto::filterField(PriceRows::Column column) const
{
    switch (column) {
    case Column::Codigo:
        return m_codigo;
    case Column::Nome:
        return m_nome;
    case Column::Plano:
        return m_plano;
    default:
        return nullptr;
    }
}

// Finds a button whether or not it is visible at the moment, and returns null for an unknown name.
QPushButton *TabelaPrecosDesconto::headerButton(const QString &objectName) const
{
    for (QPushButton *button : {m_total, m_adjust, m_addMany, m_addOne})
        if (button->objectName() == objectName)
            return button;
    return nullptr;
}

QStringList TabelaPrecosDesconto::getUniqueOrigens() const { return m_controller->getUniqueOrigens(); }

void TabelaPrecosDesconto::setOrigemFilter(const std::optional<QString> &origem)
{
    m_controller->setOrigemFilter(origem);
}

void TabelaPrecosDesconto::showAddEditDialog(std::optional<ProcedimentoDesconto> procedimento)
{
    const std::optional<int> user = m_controller->userId();
    // Without a user nothing opens, so openRowEditor is not reached from here with its fallback id
    // of 0.
    if (!user)
        return;
    openRowEditor(std::move(procedimento));
}

void TabelaPrecosDesconto::openRowEditor(std::optional<ProcedimentoDesconto> row)
{
    // Read before the row is moved into the request. The flag goes back with the answer, so
    // mergeSaved knows an edited row from a new one.
    const bool editing = row.has_value();
    RowEditorRequest request{std::move(row), m_controller->userId().value_or(0), m_controller->getUniqueOrigens(),
                             m_controller->uniquePlanos()};
    // The editor belongs to the window and not to this card, so it can outlive it. The guarded
    // pointer then turns null and the answer is dropped.
    QPointer<TabelaPrecosDesconto> self(this);
    auto saved = [self, editing](const ProcedimentoDesconto &answer) {
        if (self)
            self->m_controller->mergeSaved(answer, editing);
    };
    // When m_rowEditor is set it replaces the dialog and gets the same request and callback. The
    // callback is moved only on this path, which returns, so it is still whole for the connection
    // below.
    if (m_rowEditor) {
        m_rowEditor(window(), request, std::move(saved));
        return;
    }
    auto *editor = new PriceRowEditorDialog(request.row, request.userId, request.origens, request.planos, window());
    connect(editor, &PriceRowEditorDialog::savedRow, this, saved);
    // The result of the dialog is ignored because a saved row arrives through savedRow.
    DialogRunner::open(editor, this, [](int) {});
}

void TabelaPrecosDesconto::showDeleteConfirmationDialog(const ProcedimentoDesconto &row)
{
    auto *question = AppAlertDialog::confirmation(
        QStringLiteral("Confirmar Exclusão"),
        QStringLiteral("Tem certeza que deseja excluir o procedimento \"%1\"?").arg(row.procedimentoNome),
        QStringLiteral("EXCLUIR"), Theme::failure, window(), QStringLiteral("CANCELAR"));
    question->setObjectName(QStringLiteral("deleteProcedimentoDialog"));
    // The answer comes later, so the lambda keeps a guarded pointer to the controller and its own
    // copy of the row, and uses nothing of this card.
    QPointer<TabelaPrecosDescontoController> controller(m_controller);
    DialogRunner::open(question, this, [controller, row](int result) {
        if (result == QDialog::Accepted && controller)
            controller->deleteRow(row);
    });
}

void TabelaPrecosDesconto::showTotalsDialog()
{
    if (m_controller->selection().isEmpty())
        return;
    // The choice is made from all rows and not the shown ones, so a ticked row that a filter hides
    // can still count.
    auto *dialog = new PriceTotalsDialog(
        PriceRules::Selection::choose(m_controller->all(), m_controller->selection()), window());
    DialogRunner::open(dialog, this, [](int) {});
}

void TabelaPrecosDesconto::showBulkUpdateDialog()
{
    if (m_controller->selection().isEmpty() || !m_controller->userId())
        return;
    auto *dialog = new PriceBulkUpdateDialog(int(m_controller->selection().size()), window());
    // The values are read from the dialog only after it was accepted. Both guards must still hold
    // then: a dialog or controller that is gone means no update.
    QPointer<PriceBulkUpdateDialog> asked(dialog);
    QPointer<TabelaPrecosDescontoController> controller(m_controller);
    DialogRunner::open(dialog, this, [asked, controller](int result) {
        if (result == QDialog::Accepted && asked && controller)
            controller->bulkUpdate(asked->updateType(), asked->value(), asked->vigencia());
    });
}

void TabelaPrecosDesconto::showAddMultipleDialog()
{
    if (!m_controller->userId())
        return;
    // Opened without a row or a user id, unlike in openRowEditor. The rows come back through
    // savedRows straight to the controller, and that connection ends by itself if the controller
    // is destroyed.
    auto *editor = new PriceRowEditorDialog(m_controller->getUniqueOrigens(), m_controller->uniquePlanos(), window());
    connect(editor, &PriceRowEditorDialog::savedRows, m_controller, &TabelaPrecosDescontoController::appendRows);
    DialogRunner::open(editor, this, [](int) {});
}

void TabelaPrecosDesconto::showPriceHistoryDialog(const ProcedimentoDesconto &row)
{
    QPointer<TabelaPrecosDesconto> self(this);
    // The callback goes into the dialog's constructor, before there is a pointer to the dialog. It
    // therefore shares this holder, which is filled just after, and which turns null once the
    // dialog is destroyed.
    auto over = std::make_shared<QPointer<QWidget>>();
    auto *history = new PriceHistoryDialog(row.procedimentoNome, row.id, m_controller->canEdit(),
                                           [self, over](int entryId) {
                                               if (self)
                                                   self->confirmAndRevert(entryId, *over);
                                           },
                                           window());
    *over = history;
    // A revert that went through closes the history it came from.
    connect(m_controller, &TabelaPrecosDescontoController::reverted, history, &QDialog::accept);
    DialogRunner::open(history, this, [](int) {});
}

// Asks on top of the history dialog, or on top of the window if the history is already gone. Only
// an accepted answer reaches the controller, and the history stays open until reverted is
// signalled.
void TabelaPrecosDesconto::confirmAndRevert(int entryId, QWidget *history)
{
    auto *question = AppAlertDialog::confirmation(
        QStringLiteral("Confirmar Reversão"),
        QStringLiteral("Tem certeza que deseja reverter esta alteração de preço? O preço atual será substituído pelo "
                       "valor antigo deste registro."),
        QStringLiteral("REVERTER"), QColor(0xF5, 0x7C, 0x00), history ? history : window(), QStringLiteral("CANCELAR"));
    question->setObjectName(QStringLiteral("confirmRevertDialog"));
    QPointer<TabelaPrecosDescontoController> controller(m_controller);
    DialogRunner::open(question, this, [controller, entryId](int result) {
        if (result == QDialog::Accepted && controller)
            controller->revert(entryId);
    });
}

