/*
 * Builds the plan tab in one column: search field, a status area, the sideways strip of cards, and
 * a slot for the price table. Typed text goes to the catalogue controller, whose stateChanged
 * leads back to draw(), and draw() decides which of the areas is visible. Cards and price table
 * are then built over later turns through BuildTurns, so what draw() starts may not stand yet when
 * it returns. The price rows start loading in the constructor, and the first table shown takes
 * over their controller. The card's actions open dialogs, and changes reach the strip again
 * through the controller.
 */
#include "widgets/plans/convenios_section.h"

#include "controllers/plans/convenio_catalogue_controller.h"
#include "controllers/shared_reads.h"
#include "controllers/prices/tabela_precos_desconto_controller.h"
#include "platform/glyphs.h"
#include "providers/user_profile_provider.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/build_turns.h"
#include "widgets/common/centred_column.h"
#include "widgets/common/clear_layout.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/glyph_label.h"
#include "widgets/common/my_custom_scroll_behavior.h"
#include "widgets/common/navigator.h"
#include "widgets/common/route_names.h"
#include "widgets/common/section_head.h"
#include "widgets/common/section_state.h"
#include "widgets/common/snack_bar.h"
#include "widgets/plans/add_edit_convenio_dialog.h"
#include "widgets/plans/convenio_card.h"
#include "widgets/prices/tabela_precos_desconto.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QDialog>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QSequentialAnimationGroup>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int kStripHeight = 390;
constexpr int kCardHeight = 370;   // the strip less room for its scroll bar
constexpr int kEntranceMs = 375;
// The entrances overlap: the third card (index 2) waits 2 * 62 = 124 ms and stands after 124 + 375
// = 499 ms.
constexpr int kStaggerMs = 62;
// Cards made in one turn: the strip's first view holds about four.
constexpr int kCardsPerPiece = 2;
constexpr int kSlide = 50;

// CSS's "ease".
QEasingCurve ease()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The first two points are the control points; the third is the segment's end, which must be
    // (1, 1) for the curve to finish at full progress.
    curve.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1.0, 1.0));
    return curve;
}

// The card's entrance: after `delayMs`, it slides in from `kSlide` px to the
// right of its place while it fades in. The effect goes once it stands.
void enter(QWidget *card, int delayMs)
{
    auto *fade = new QGraphicsOpacityEffect(card);
    // Start opacity and position are set by hand because the animations only begin after the
    // pause. Without this a delayed card would stand in full at its place, then jump back and
    // enter.
    fade->setOpacity(0);
    card->setGraphicsEffect(fade);
    card->move(kSlide, 0);
    auto *both = new QParallelAnimationGroup;
    auto *slide = new QPropertyAnimation(card, "pos");
    slide->setStartValue(QPoint(kSlide, 0));
    slide->setEndValue(QPoint(0, 0));
    slide->setDuration(kEntranceMs);
    slide->setEasingCurve(ease());
    auto *opacity = new QPropertyAnimation(fade, "opacity");
    opacity->setStartValue(0.0);
    opacity->setEndValue(1.0);
    opacity->setDuration(kEntranceMs);
    opacity->setEasingCurve(ease());
    both->addAnimation(slide);
    both->addAnimation(opacity);
    // The group is a child of the card, so clearing the strip in the middle of an entrance takes
    // the animation down with its target. Adding `both` gives it to this group as well.
    auto *run = new QSequentialAnimationGroup(card);
    run->addPause(delayMs);
    run->addAnimation(both);
    // Clearing the effect also deletes it, as the card owns it; from then on the card paints
    // directly and no longer through an opacity effect.
    QObject::connect(run, &QAbstractAnimation::finished, card, [card] { card->setGraphicsEffect(nullptr); });
    run->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

ConveniosSection::ConveniosSection(UserProfileProvider *profiles, QWidget *parent)
    : ConveniosSection(profiles, nullptr, parent)
{
}

ConveniosSection::ConveniosSection(UserProfileProvider *profiles, SharedReads *reads, QWidget *parent)
    : QWidget(parent), DashboardSection(this), m_profiles(profiles), m_controller(new ConvenioCatalogueController(this)),
      m_firstRows(new TabelaPrecosDescontoController(profiles, this))
{
    // The price table's rows load now, beside the plans, not once the plans
    // have come.
    m_firstRows->shareFirstLoad(reads);
    // Comes after shareFirstLoad, so that this first load is the one that shares the reads.
    m_firstRows->load();
    setObjectName(QStringLiteral("ConveniosSection"));
    QVBoxLayout *column = centredColumn(this, 1600);

    addSectionHead(column, QStringLiteral("Convênios"),
                   QStringLiteral("Confira os convênios aceitos em nossa clínica e os procedimentos cobertos por cada um."),
                   Theme::textPrimary, Theme::grey700)
        .intro->setWordWrap(true);

    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("conveniosSearch"));
    m_search->setPlaceholderText(QStringLiteral("Buscar convênio por nome..."));
    m_search->addAction(IconFont::icon(Glyphs::search, Theme::greyDark, 22), QLineEdit::LeadingPosition);
    m_search->setMinimumHeight(52);
    m_search->setStyleSheet(QStringLiteral("QLineEdit#conveniosSearch { background-color: %1; border: none;"
                                           " border-radius: 12px; padding: 0 12px; }")
                                .arg(Theme::fieldFill.name()));
    Theme::setTextStyle(m_search, 16);
    column->addWidget(m_search);
    column->addSpacing(24);

    m_state = new SectionState(Theme::brandRed, {QString(), Theme::textPrimary});
    column->addWidget(m_state);
    m_empty = buildEmptyState();
    column->addWidget(m_empty);

    m_strip = new QScrollArea;
    m_strip->setObjectName(QStringLiteral("conveniosStrip"));
    m_strip->setFixedHeight(kStripHeight);
    m_strip->setFrameShape(QFrame::NoFrame);
    m_strip->setWidgetResizable(true);
    m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip->setStyleSheet(QStringLiteral("QScrollArea#conveniosStrip, QScrollArea#conveniosStrip > QWidget > QWidget "
                                          "{ background: transparent; }"));
    m_cards = new QWidget;
    // buildCards adds up the cards' positions with this left margin of 4 and gap of 12; change
    // them in both places.
    auto *row = Layouts::row(m_cards, {4, 0, 4, 0}, 12);
    row->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_strip->setWidget(m_cards);
    MyCustomScrollBehavior::apply(m_strip);
    column->addWidget(m_strip);

    m_tableSlot = new QWidget;
    auto *slot = new QVBoxLayout(m_tableSlot);
    // The gap above the table is the slot's own margin, so it disappears together with the slot
    // when setTableShown hides it.
    slot->setContentsMargins(0, 48, 0, 0);
    column->addWidget(m_tableSlot);
    column->addStretch(1);

    connect(m_search, &QLineEdit::textChanged, m_controller, &ConvenioCatalogueController::setSearchText);
    connect(m_controller, &ConvenioCatalogueController::stateChanged, this, &ConveniosSection::draw);
    connect(m_controller, &ConvenioCatalogueController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(dialogParent(), message); });
    // The first drawing is called directly: a state the controller took on before the connections
    // above were made sends no signal here.
    draw();
}

QWidget *ConveniosSection::buildEmptyState()
{
    auto *empty = new QWidget;
    empty->setObjectName(QStringLiteral("conveniosEmpty"));
    auto *layout = Layouts::column(empty, {0, 48, 0, 48}, 16);
    auto *icon = IconFont::glyphLabel(Glyphs::searchOff, Theme::grey, 48);
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    auto *text = Theme::label(QStringLiteral("Nenhum convênio encontrado"), 22, QFont::Normal, Theme::textPrimary);
    text->setObjectName(QStringLiteral("emptyText"));
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    return empty;
}

QList<SectionAction> ConveniosSection::addActions()
{
    return {
        {Glyphs::domain, QStringLiteral("Adicionar Convênio"), SectionAction::Gate::canPostNotice,
         [this] { reloadOnAccept(new AddEditConvenioDialog(std::nullopt, dialogParent())); }},
        {Glyphs::receipt, QStringLiteral("Adicionar Procedimento"),
         SectionAction::Gate::canPostNotice, [this] { showAddProcedimentoDialog(); }},
    };
}

void ConveniosSection::reload() { refreshData(); }

TabelaPrecosDesconto *ConveniosSection::priceTable() const
{
    // draw() only queues the table. Finishing the turns first lets a caller who asks right after a
    // load get the table; the result is null when none is shown.
    BuildTurns::finish(this);
    return m_table.data();
}

QList<ConvenioCard *> ConveniosSection::cards() const
{
    BuildTurns::finish(m_cards);
    // The search has to be recursive, which is the default, because each card is a child of its
    // slot and not of m_cards.
    return m_cards->findChildren<ConvenioCard *>();
}

void ConveniosSection::refreshData() { m_controller->refresh(); }

void ConveniosSection::showAddProcedimentoDialog()
{
    if (m_table)
        m_table->showAddEditDialog();
}

void ConveniosSection::draw()
{
    // No plan to show is a picture of its own (m_empty), not the state's text.
    const bool loaded = m_state->showLoad(m_controller->state(), m_controller->message());
    // Exactly one of the three areas is visible. If the load is done and the search matches
    // nothing, `loaded` is true and `withCards` false, so only m_empty shows.
    const bool withCards = loaded && !m_controller->shown().isEmpty();
    m_state->setVisible(!loaded);
    m_empty->setVisible(loaded && !withCards);
    m_strip->setVisible(withCards);
    if (withCards)
        buildCards(!m_stripStands);
    else
        clearLayout(m_cards->layout());
    // Updated only after buildCards has used the old value. A search that goes from five matches
    // to two finds true and skips the entrance; one that passes through zero matches, or a new
    // load, resets it to false and the next cards enter again.
    m_stripStands = withCards;
    // The price table is a page of its own to build: on a turn after the
    // cards (what it shows then is read again).
    if (!m_controller->showsPriceTable())
        setTableShown(false);
    else if (!m_table)
        BuildTurns::queue(this, "plans: price table", [this] { setTableShown(m_controller->showsPriceTable()); });
}

void ConveniosSection::buildCards(bool animate)
{
    clearLayout(m_cards->layout());
    // The first-view test below measures from the strip's left end, so the strip has to be
    // scrolled back there.
    m_strip->horizontalScrollBar()->setValue(0);
    // The viewport can still have no width before the first layout; the section's own width then
    // stands in for it.
    const int visibleWidth = m_strip->viewport()->width() > 0 ? m_strip->viewport()->width() : width();
    // A few cards a turn; a search typed meanwhile draws anew and the rest of
    // this drawing is dropped.
    const QList<Convenio> plans = m_controller->shown();
    // The left edge of the next card, shared because the lambda runs on in later turns after this
    // method has returned. With cards 300 px wide the edges are 4, 316, 628 and 940; in a view of
    // 900 px the first three enter, after 0, 62 and 124 ms, and the fourth stands at once.
    auto x = std::make_shared<int>(4);
    BuildTurns::each(m_cards, "plans: cards", int(plans.size()), kCardsPerPiece,
                     [this, plans, x, animate, visibleWidth](int index) {
        // A reference into the list the lambda holds. The handlers below capture the plan by
        // value, so they stay valid after the last turn has dropped that list.
        const Convenio &plan = plans.at(index);
        // The card sits in a slot of its own size, inside which it slides.
        auto *slot = new QWidget;
        auto *card = new ConvenioCard(
            plan, m_profiles, [this, plan] { showAddEditDialog(plan); },
            [this, plan] { showDeleteConfirmationDialog(plan); }, slot);
        card->setFixedHeight(kCardHeight);
        // The slot has no layout, so nothing resets the position while the card slides. Its width
        // is read here, so the card must have its final width when its constructor returns.
        slot->setFixedSize(card->width(), kCardHeight);
        connect(card, &ConvenioCard::opened, this, [this, plan] { openDetails(plan); });
        m_cards->layout()->addWidget(slot);
        // Only the cards of the first frame enter; the others stand at once.
        if (animate && *x < visibleWidth)
            enter(card, index * kStaggerMs);
        *x += card->width() + 12;
    });
}

void ConveniosSection::setTableShown(bool shown)
{
    // Returns when the wanted state already stands, so a second queued turn cannot put a second
    // table into the slot.
    if (shown == !m_table.isNull())
        return;
    if (!shown) {
        // The catalogue controller lets go of the table's controller before the table is deleted,
        // so it is not left with a pointer into a table that is gone.
        m_controller->setPriceTable(nullptr);
        // Deleting the table also nulls the QPointer, which is what the test at the top and draw()
        // read as "no table".
        delete m_table.data();
        m_tableSlot->hide();
        return;
    }
    // The exchange empties m_firstRows, so the preloaded rows serve one table only. If the table
    // is hidden and shown again, the second one is made without them.
    m_table = m_firstRows ? new TabelaPrecosDesconto(m_profiles, std::exchange(m_firstRows, nullptr).data())
                          : new TabelaPrecosDesconto(m_profiles);
    m_tableSlot->layout()->addWidget(m_table);
    m_tableSlot->show();
    m_controller->setPriceTable(m_table->controller());
}

void ConveniosSection::showAddEditDialog(const Convenio &convenio)
{
    auto *dialog = new AddEditConvenioDialog(convenio, dialogParent());
    // Only an accepted dialog reloads the plans and confirms; a cancelled one leaves the strip as
    // it is.
    DialogRunner::open(dialog, this, [this](int result) {
        if (result != QDialog::Accepted)
            return;
        refreshData();
        SnackBar::show(dialogParent(), QStringLiteral("Convênio atualizado com sucesso!"), SnackBar::Kind::Success);
    });
}

void ConveniosSection::showDeleteConfirmationDialog(const Convenio &convenio)
{
    auto *question = AppAlertDialog::confirmation(
        QStringLiteral("Confirmar Exclusão"),
        QStringLiteral("Tem certeza que deseja excluir o convênio \"%1\"? Esta ação não pode ser desfeita.")
            .arg(convenio.name),
        QStringLiteral("EXCLUIR"), Theme::failure, dialogParent(), QStringLiteral("CANCELAR"));
    question->setObjectName(QStringLiteral("deleteConvenioDialog"));
    DialogRunner::open(
        question, this,
        [this, convenio](int result) {
            // Nothing is shown or reloaded here: what the controller reports arrives through the
            // feedback and stateChanged connections made in the constructor.
            if (result == QDialog::Accepted)
                m_controller->deleteConvenio(convenio);
        },
        true);
}

void ConveniosSection::openDetails(const Convenio &convenio)
{
    Navigator *navigator = Navigator::of(this);
    // The page is built first to learn what kind it is. Without a navigator nothing is built and
    // the method ends, so the navigator is known to exist further down.
    QWidget *built = navigator ? navigator->buildNamed(Routes::convenioDetails, QVariant::fromValue(convenio)) : nullptr;
    if (!built)
        return;
    // The details are a dialog of their own; opened over the dashboard, a
    // press outside closes them.
    if (auto *details = qobject_cast<QDialog *>(built)) {
        // The flags are passed along because setParent with a parent alone clears the window
        // flags, and the dialog would become a plain child inside the window.
        details->setParent(dialogParent()->window(), details->windowFlags());
        DialogRunner::open(details, this, [](int) {}, true);
        return;
    }
    // A page that is no dialog served only for the test; pushNamed is given the route and the plan
    // again.
    delete built;
    navigator->pushNamed(Routes::convenioDetails, QVariant::fromValue(convenio));
}
