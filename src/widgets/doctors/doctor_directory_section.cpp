/*
 * Shows the doctors found by a search in one of two arrangements, a sideways strip with the
 * medical schedule below it or a paged list, and offers details, edit, delete and add. Searches
 * and scroll positions go to MedicoDirectoryController, and its signals bring the result back: a
 * state change runs drawArea(), which picks the page and then the cards, while a new selection or
 * page runs drawCards() alone. Each arrangement has its own view and model, and the model out of
 * sight is kept empty. Dialogs open over dialogParent(), and a successful edit makes the
 * controller load again.
 */
#include "widgets/doctors/doctor_directory_section.h"

#include "controllers/doctors/medico_directory_controller.h"
#include "controllers/reference_data.h"
#include "controllers/shared_reads.h"
#include "platform/glyphs.h"
#include "providers/user_profile_provider.h"
#include "widgets/behaviour/row_choice.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/centred_column.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/edit_delete_menu.h"
#include "widgets/common/load_state_view.h"
#include "widgets/common/my_custom_scroll_behavior.h"
#include "widgets/common/navigator.h"
#include "widgets/common/progress_ring.h"
#include "widgets/common/route_names.h"
#include "widgets/common/section_head.h"
#include "widgets/common/snack_bar.h"
#include "widgets/doctors/add_medico_dialog.h"
#include "widgets/schedule/escala_medica_view.h"
#include "widgets/doctors/medico_cards.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

using IconFont::Glyph;
using IconFont::Style;
using MedicoCards::CardDelegate;
using MedicoCards::CardModel;

namespace {


// Shared setup of both views. Without wrapping, the cards stay in a single row or column, and
// uniform sizes let the view measure one card for all, so a model must not mix heights carelessly.
QListView *cardView(const QString &objectName, QListView::Flow flow)
{
    auto *view = new QListView;
    view->setObjectName(objectName);
    view->setFlow(flow);
    view->setWrapping(false);
    view->setUniformItemSizes(true);
    Theme::makeCardList(view);
    view->setMouseTracking(true);
    view->setCursor(Qt::PointingHandCursor);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    return view;
}

} // namespace

// Without shared reads, the first schedule view gets null too, as the later ones do.
MedicosSectionRefactored::MedicosSectionRefactored(UserProfileProvider *userProfileProvider, ReferenceData *references,
                                                   QWidget *parent)
    : MedicosSectionRefactored(userProfileProvider, references, nullptr, parent)
{
}

MedicosSectionRefactored::MedicosSectionRefactored(UserProfileProvider *userProfileProvider, ReferenceData *references,
                                                   SharedReads *reads, QWidget *parent)
    : QWidget(parent), DashboardSection(this), m_userProfileProvider(userProfileProvider), m_references(references),
      m_controller(new MedicoDirectoryController(userProfileProvider, references, this)), m_reads(reads)
{
    setObjectName(QStringLiteral("MedicosSectionRefactored"));
    QVBoxLayout *column = centredColumn(this, 1600);

    addSectionHead(column, QStringLiteral("Corpo Clínico"),
                   QStringLiteral("Pesquise por nome, especialidade ou CRM para encontrar o médico que você procura."),
                   Theme::darkGrey, Theme::greyDark)
        .intro->setWordWrap(true);
    column->addWidget(buildSearchFields());
    column->addSpacing(16);
    column->addWidget(buildLayoutToggle());
    column->addSpacing(16);

    m_area = new LoadStateView(
        new SectionState(Theme::brandRed, {QStringLiteral("Erro ao carregar dados: "), Theme::textPrimary}));

    // Handed to the delegates as a function rather than a value, so they can ask for the current
    // right instead of the one that held at construction.
    auto canEdit = [this] { return m_controller->canEdit(); };
    // The strip: every shown doctor, dragged sideways with the mouse too.
    m_carouselPage = new QWidget;
    auto *carouselColumn = Layouts::column(m_carouselPage, {0, 0, 0, 0}, 24);
    m_carousel = cardView(QStringLiteral("medicosCarousel"), QListView::LeftToRight);
    m_carousel->setFixedHeight(carouselHeight);
    m_carousel->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_carouselModel = new CardModel(this);
    auto *columnCards = new CardDelegate(CardDelegate::Form::Column, canEdit, m_carousel);
    m_carousel->setItemDelegate(columnCards);
    m_carousel->setModel(m_carouselModel);
    MyCustomScrollBehavior::apply(m_carousel);
    carouselColumn->addWidget(m_carousel);
    carouselColumn->addStretch(1);
    m_area->addContent(m_carouselPage);

    // The list: pages of eight inside a box that scrolls by itself.
    m_listPage = new QWidget;
    auto *listColumn = new QVBoxLayout(m_listPage);
    listColumn->setContentsMargins(0, 0, 0, 0);
    m_list = cardView(QStringLiteral("medicosList"), QListView::TopToBottom);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listModel = new CardModel(this);
    auto *rowCards = new CardDelegate(CardDelegate::Form::Row, canEdit, m_list);
    m_list->setItemDelegate(rowCards);
    m_list->setModel(m_listModel);
    listColumn->addWidget(m_list);
    listColumn->addStretch(1);
    m_area->addContent(m_listPage);
    column->addWidget(m_area);
    column->addStretch(1);

    // A card opens by a click, Enter or space; its menu button is the stop
    // after it (RowChoice).
    for (auto [view, cards] : {std::pair{m_carousel, columnCards}, std::pair{m_list, rowCards}}) {
        // Handles both views with the same rules. A release that belonged to the card's menu
        // button must not open the details as well, and the progress row has no doctor behind it.
        auto *choice = RowChoice::attach(view, [this, cards](const QModelIndex &index) {
            if (!cards->takeMenuRelease() && !index.data(MedicoCards::ProgressRole).toBool())
                openDetails(index.data(MedicoCards::MedicoRole).value<Medico>());
        });
        choice->setRowButtons(
            [view, cards](const QModelIndex &index) {
                // The list has one entry in either case; a card without a menu gives an empty
                // rectangle. visualRect() is in viewport coordinates, which is why the next
                // function maps the point to the screen before opening the menu.
                return QList<QRect>{cards->hasMenu(index) ? cards->menuButtonRect(view->visualRect(index)) : QRect()};
            },
            [this, view](const QModelIndex &index, int, const QRect &at) {
                openCardMenu(index.data(MedicoCards::MedicoRole).value<Medico>(),
                             view->viewport()->mapToGlobal(at.bottomLeft()));
            });
        // The delegate's own request and the row button above both end in openCardMenu(), so the
        // permission check there covers the two paths.
        connect(cards, &CardDelegate::menuRequested, this, &MedicosSectionRefactored::openCardMenu);
    }
    // Both arrangements move the one scroll position that pages the list.
    connect(m_carousel->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // The maximum goes along with the value so the controller can tell how near the end the
        // view is; the value alone says nothing about that.
        m_controller->scrolled(value, m_carousel->horizontalScrollBar()->maximum());
    });
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { m_controller->scrolled(value, m_list->verticalScrollBar()->maximum()); });

    // The three drawing connections are made before load() is called below, so that its first
    // state change is already drawn.
    connect(m_controller, &MedicoDirectoryController::stateChanged, this, &MedicosSectionRefactored::drawArea);
    connect(m_controller, &MedicoDirectoryController::shownChanged, this, &MedicosSectionRefactored::drawCards);
    connect(m_controller, &MedicoDirectoryController::loadingMoreChanged, this, &MedicosSectionRefactored::drawCards);
    connect(m_controller, &MedicoDirectoryController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(dialogParent(), message); });
    refreshToggle();
    m_controller->load();
    // The schedule below the strip loads beside the doctors rather than after them.
    addScheduleView();
}

void MedicosSectionRefactored::addScheduleView()
{
    // A view made later (the strip chosen again) loads afresh.
    m_schedule = new EscalaMedicaView(std::exchange(m_reads, nullptr).data());
    // Index 1 lies between the strip at 0 and the stretch after it. The shared reads were swapped
    // for null in the step before, so they serve the first view and no later one.
    static_cast<QVBoxLayout *>(m_carouselPage->layout())->insertWidget(1, m_schedule);
}

MedicosSectionRefactored::~MedicosSectionRefactored() = default;

EscalaMedicaView *MedicosSectionRefactored::scheduleView() const { return m_schedule.data(); }

// Three names are matched and the rest fall through to blue. That includes "blue" itself, so an
// unknown name does not fail.
QColor MedicosSectionRefactored::themeColor(const QString &colorTheme)
{
    if (colorTheme == u"red")
        return QColor(0xC6, 0x28, 0x28);
    if (colorTheme == u"green")
        return QColor(0x43, 0xA0, 0x47);
    if (colorTheme == u"purple")
        return QColor(0x8E, 0x24, 0xAA);
    return QColor(0x1E, 0x88, 0xE5);
}

// CRM 123 with RQE 45 gives "CRM: 123 | RQE: 45"; without an RQE the line ends after "CRM: 123".
QString MedicosSectionRefactored::crmLine(const Medico &medico)
{
    QString line = QStringLiteral("CRM: ") + medico.crm;
    if (!medico.rqe.isEmpty())
        line += QStringLiteral(" | RQE: ") + medico.rqe;
    return line;
}

QWidget *MedicosSectionRefactored::buildSearchFields()
{
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("medicosSearch"));
    m_search->setPlaceholderText(QStringLiteral("Buscar médico por nome, CRM ou especialidade..."));
    m_search->addAction(IconFont::icon(Glyphs::search, Theme::greyDark, 22), QLineEdit::LeadingPosition);
    m_search->setMinimumHeight(52);
    m_search->setStyleSheet(QStringLiteral("QLineEdit#medicosSearch { background-color: %1; border: none;"
                                           " border-radius: 12px; padding: 0 12px; }")
                                .arg(Theme::fieldFill.name()));
    Theme::setTextStyle(m_search, 16);
    // Sends each change of the text, with no delay added here. The cards are redrawn when the
    // controller announces a new selection, not from this line.
    connect(m_search, &QLineEdit::textChanged, m_controller, &MedicoDirectoryController::setQuery);
    return m_search;
}

QWidget *MedicosSectionRefactored::buildLayoutToggle()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    auto button = [](const QString &name, const QString &tooltip) {
        auto *b = new QToolButton;
        b->setObjectName(name);
        b->setToolTip(tooltip);
        b->setAutoRaise(true);
        b->setIconSize(QSize(26, 26));
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    m_carouselButton = button(QStringLiteral("carouselButton"), QStringLiteral("Carrossel"));
    m_listButton = button(QStringLiteral("listButton"), QStringLiteral("Lista"));
    connect(m_carouselButton, &QToolButton::clicked, this, [this] { setLayoutType(LayoutType::horizontalList); });
    connect(m_listButton, &QToolButton::clicked, this, [this] { setLayoutType(LayoutType::list); });
    layout->addWidget(m_carouselButton);
    layout->addWidget(m_listButton);
    return row;
}

void MedicosSectionRefactored::refreshToggle()
{
    // The active arrangement's icon is red and the other grey. The buttons are not checkable, so
    // this has to be called whenever m_layout changes.
    const bool carousel = m_layout == LayoutType::horizontalList;
    m_carouselButton->setIcon(IconFont::icon(Glyphs::viewCarousel, carousel ? Theme::brandRed : Theme::grey, 26));
    m_listButton->setIcon(IconFont::icon(Glyphs::viewList, carousel ? Theme::grey : Theme::brandRed, 26));
}

void MedicosSectionRefactored::setLayoutType(LayoutType layout)
{
    // More than a shortcut: drawArea() would throw away the schedule view and build another, so
    // pressing the active button must end here.
    if (layout == m_layout)
        return;
    // Set first, because refreshToggle() and drawArea() both read it.
    m_layout = layout;
    refreshToggle();
    drawArea();
}

SectionState *MedicosSectionRefactored::areaState() const { return m_area->state(); }

void MedicosSectionRefactored::drawArea()
{
    // False means there is no content to draw yet, as while loading or after an error. Pages,
    // cards and schedule then stay as they are until the next state change.
    if (!m_area->showLoadState(m_controller->state(), m_controller->error()))
        return;
    if (m_layout == LayoutType::horizontalList) {
        // The schedule below the strip is new each time the strip is
        // shown, so it loads the latest schedule; the first time, it is
        // the one made with the section, already loading.
        if (!m_scheduleUnshown) {
            // Deleting the view clears the QPointer, and deleting null does nothing, so no test is
            // needed. The old view has to go before addScheduleView() overwrites the pointer, or
            // two schedules would sit below the strip.
            delete m_schedule.data();
            addScheduleView();
        }
        // From now on each pass through this branch builds a new schedule. That applies to a
        // reload of the doctors, for instance after an edit, as well as to a return from the list.
        m_scheduleUnshown = false;
        m_area->showContent(m_carouselPage);
    } else {
        // The schedule is dropped while the list shows. Clearing the flag as well makes the next
        // switch to the strip build a new one, even if the strip had not been shown before.
        delete m_schedule.data();
        m_scheduleUnshown = false;
        m_area->showContent(m_listPage);
    }
    drawCards();
}

void MedicosSectionRefactored::drawCards()
{
    const QList<Medico> &shown = m_controller->shown();
    if (m_layout == LayoutType::horizontalList) {
        // The strip takes the whole selection, with nullopt in place of a row limit and no
        // progress row, while the list below is limited to visibleCount(). Emptying the other
        // model keeps cards from lingering in the hidden view.
        m_carouselModel->setDoctors(shown, std::nullopt, false);
        m_listModel->setDoctors({}, 0, false);
        return;
    }
    m_carouselModel->setDoctors({}, std::nullopt, false);
    // Remembered because refilling the model can move the scroll bar. It is put back at the very
    // end, after the height is fitted, since the bar's range depends on both the rows and the
    // height.
    const int scrolled = m_list->verticalScrollBar()->value();
    const bool progress = m_controller->isLoadingMore();
    m_listModel->setDoctors(shown, m_controller->visibleCount(), progress);
    if (progress) {
        auto *ring = new ProgressRing(Theme::brandRed, 28, 3);
        auto *holder = new QWidget;
        auto *centre = new QHBoxLayout(holder);
        centre->addWidget(ring, 0, Qt::AlignCenter);
        // The progress row is the model's last row, so its index is rowCount() - 1, taken after
        // setDoctors() has added it. The view owns the holder from here on and removes it with the
        // row.
        m_list->setIndexWidget(m_listModel->index(m_listModel->rowCount() - 1), holder);
    }
    fitListHeight();
    m_list->verticalScrollBar()->setValue(scrolled);
}

void MedicosSectionRefactored::fitListHeight()
{
    int height = 0;
    const int rows = m_listModel->doctorRows();
    height += rows * CardDelegate::rowCardHeight;
    if (m_listModel->hasProgressRow())
        height += 56;
    // Three doctors and a progress row ask for 3 * rowCardHeight + 56 + 2 pixels before the limits
    // apply. Rows beyond listMaxHeight scroll inside the view, and that scrolling is what asks for
    // further pages.
    m_list->setFixedHeight(std::clamp(height + 2, listMinHeight, listMaxHeight));
}

// Counts doctors and leaves out the progress row. The answer goes by the page on display, so it is
// 0 while the area shows neither page.
int MedicosSectionRefactored::shownCards() const
{
    if (m_area->currentContent() == m_carouselPage)
        return m_carouselModel->doctorRows();
    if (m_area->currentContent() == m_listPage)
        return m_listModel->doctorRows();
    return 0;
}

bool MedicosSectionRefactored::showsProgressRow() const
{
    return m_area->currentContent() == m_listPage && m_listModel->hasProgressRow();
}

void MedicosSectionRefactored::openDetails(const Medico &medico)
{
    Navigator *navigator = Navigator::of(this);
    QWidget *built = navigator ? navigator->buildNamed(Routes::medicoDetails, QVariant::fromValue(medico)) : nullptr;
    auto *details = qobject_cast<QDialog *>(built);
    // Covers a missing navigator, a route that built nothing and a widget that is not a dialog.
    // The last would have no owner, so it is deleted; for null the delete does nothing.
    if (!details) {
        delete built;
        return;
    }
    // setParent() with one argument clears the window flags and would turn the dialog into a plain
    // child inside the window. Passing its own flags back keeps it a window.
    details->setParent(dialogParent()->window(), details->windowFlags());
    // Accepted: the doctor was edited there (which said so); the cards
    // show the change.
    DialogRunner::open(
        details, this,
        [this](int result) {
            if (result == QDialog::Accepted)
                m_controller->load();
        },
        true);
}

void MedicosSectionRefactored::openCardMenu(const Medico &medico, QPoint globalPos)
{
    // The right is asked for again when the menu opens, since it may have changed after the card
    // was drawn.
    if (!m_controller->canEdit())
        return;
    // The actions copy the doctor because they run after this call has returned, when the
    // reference, often to a temporary read from the model, is no longer valid.
    EditDeleteMenu::openAt(
        this, globalPos, [this, medico] { showEditMedicoDialog(medico); },
        [this, medico] { showDeleteConfirmationDialog(medico); }, EditDeleteMenu::Look::IconsRedDelete);
}

void MedicosSectionRefactored::showEditMedicoDialog(const Medico &medico)
{
    // Passing this section as the context makes the captured `this` usable: the callback runs only
    // while the section is still mounted.
    editMedicoInForm(medico, m_controller->references(), dialogParent(), this, [this] {
        m_controller->load();
        SnackBar::show(dialogParent(), QStringLiteral("Médico atualizado com sucesso!"), SnackBar::Kind::Success);
    });
}

void MedicosSectionRefactored::showDeleteConfirmationDialog(const Medico &medico)
{
    auto *question = AppAlertDialog::confirmation(
        QStringLiteral("Confirmar Exclusão"),
        QStringLiteral("Tem certeza que deseja excluir o médico \"%1\"? Esta ação não pode ser desfeita.").arg(medico.name),
        QStringLiteral("EXCLUIR"), Theme::failure, dialogParent(), QStringLiteral("CANCELAR"));
    question->setObjectName(QStringLiteral("deleteMedicoDialog"));
    // The doctor is copied for the answer, which comes later. A result other than Accepted changes
    // nothing.
    DialogRunner::open(question, this, [this, medico](int result) {
        if (result == QDialog::Accepted)
            m_controller->deleteMedico(medico);
    });
}

QList<SectionAction> MedicosSectionRefactored::addActions()
{
    // Both entries share one gate. The lambdas drop the task they get back, and the coroutine runs
    // on without it.
    return {
        {Glyphs::personAdd, QStringLiteral("Adicionar Médico"), SectionAction::Gate::canPostNotice,
         [this] { showAddMedicoDialog(); }},
        {Glyphs::calendarMonth, QStringLiteral("Gerenciar Escala"), SectionAction::Gate::canPostNotice,
         [this] { showEscalaAdminScreen(); }},
    };
}

QCoro::Task<> MedicosSectionRefactored::showAddMedicoDialog()
{
    QPointer<MedicosSectionRefactored> self(this);
    QPointer<ReferenceData> units = m_controller->references();
    const bool ready = co_await unitsForMedicoForm(units, dialogParent());
    // The section may have been destroyed or taken off the screen while the units loaded. No
    // member may be used before this test.
    if (!self || !Navigator::isMounted(self))
        co_return;
    // The order of the tests matters: `ready` is true only if the pointer was set, so units() is
    // reached with an object behind it. An empty list is refused as well, because the form cannot
    // pass its checks without a chosen unit.
    if (!ready || units->units().isEmpty()) {
        SnackBar::show(dialogParent(), QStringLiteral("Erro ao carregar unidades para o formulário."));
        co_return;
    }
    auto *form = new AddMedicoDialog(std::nullopt, units->units(), dialogParent());
    // The form is built without a doctor, so it opens as a new entry. The reload and the message
    // depend on its being accepted.
    co_await reloadOnAccept(form, QStringLiteral("Médico adicionado com sucesso!"));
}

QCoro::Task<> MedicosSectionRefactored::showEscalaAdminScreen()
{
    // Both pointers are taken before the wait, as the section and the dashboard can each go while
    // the schedule screen is open. Afterwards they are tested before reloadAndConfirm() touches
    // the section.
    QPointer<QWidget> self(this);
    QPointer<QWidget> dashboard(dialogParent());
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        co_return;
    // However it is closed, the directory's schedule view loads again.
    co_await navigator->pushNamedForResult(Routes::escalaAdmin);
    if (!self || !Navigator::isMounted(dashboard))
        co_return;
    reloadAndConfirm();
}
