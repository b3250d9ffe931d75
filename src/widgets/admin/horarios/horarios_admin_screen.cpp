/*
 * Shows one unit's time slots as seven foldable weekday cards and opens the dialogs that add,
 * change or delete a slot. The unit box and the dialogs only hand requests to the controller; what
 * the screen displays is read back from it in redraw(), which runs on every changed signal. Each
 * full redraw throws the old cards away and builds new ones, so a card keeps no state of its own
 * between loads. The signals are connected before the controller is started, and the add or edit
 * dialog opens only while a unit is chosen.
 */
#include "widgets/behaviour/focus_return.h"
#include "widgets/admin/horarios/horarios_admin_screen.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/common/glyph_label.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/app_bar.h"
#include "widgets/common/clear_layout.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/load_state_view.h"
#include "widgets/common/progress_ring.h"
#include "widgets/common/snack_bar.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using IconFont::Glyph;
using IconFont::Style;

// Shared by the message label, the load view's texts and the page shown before the first redraw,
// so that the wording is the same in all of them.
const QString kEmpty = QStringLiteral("Nenhum horário cadastrado para esta unidade.");

QToolButton *iconButton(const Glyph &glyph, const QColor &color, const QString &toolTip)
{
    return IconFont::glyphButton(glyph, color, 22, toolTip);
}

} // namespace

// Members initialise in the order of their declaration, so m_cards has to stay declared before
// m_cardsLayout, which is built on it. The unit box and the cards widget start without a parent
// and get one when they are placed in the column and the scroll area.
HorariosAdminScreen::HorariosAdminScreen(QList<Unidade> unidades, QWidget *parent)
    : QWidget(parent), m_controller(new HorariosAdminController(std::move(unidades), this)), m_unit(new QComboBox),
      m_cards(new QWidget), m_cardsLayout(new QVBoxLayout(m_cards))
{
    setObjectName(QStringLiteral("horariosAdminScreen"));
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = Layouts::column(this, {0, 0, 0, 0}, 0);
    AppBar::Look look = AppBar::brand();
    look.shadow = true;
    auto *bar = new AppBar(QStringLiteral("brandAppBar"), QStringLiteral("Gerenciar Horários da Escala"), look);
    bar->addBackButton(this);
    layout->addWidget(bar);

    auto *body = new QWidget;
    auto *column = Layouts::column(body, {16, 16, 16, 16}, 16);
    column->addWidget(Theme::label(QStringLiteral("Selecione a Unidade"), 12, QFont::Medium, Theme::textSecondary));
    m_unit->setObjectName(QStringLiteral("unitField"));
    m_unit->setPlaceholderText(QStringLiteral("Selecione a Unidade"));
    // Read back from the controller because the constructor's own list has been moved into it. The
    // items keep the order of that list, which lets a box index go straight to chooseUnit() and
    // chosenIndex() come straight back.
    for (const Unidade &unidade : m_controller->unidades())
        m_unit->addItem(unidade.nome, unidade.id);
    // With -1 the placeholder is shown; the real choice arrives when redraw() copies the
    // controller's index.
    m_unit->setCurrentIndex(-1);
    column->addWidget(m_unit);

    auto *loading = new QWidget;
    auto *loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addWidget(new ProgressRing(Theme::brandRed, 36, 3.5), 0, Qt::AlignCenter);
    QLabel *message = Theme::label(kEmpty, 16, QFont::Normal, Theme::textSecondary);
    message->setObjectName(QStringLiteral("slotsMessage"));
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    m_pages = new LoadStateView(loading, message, {QStringLiteral("Erro: "), {}, kEmpty});
    auto *scroll = new QScrollArea;
    // Lets the cards follow the width of the viewport. With the horizontal bar switched off,
    // anything wider could not be scrolled to.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Theme::makeTransparent(scroll);
    m_cardsLayout->setContentsMargins(0, 0, 0, 0);
    m_cardsLayout->setSpacing(12);
    scroll->setWidget(m_cards);
    m_pages->addContent(scroll);
    // Gives the area a defined page until the first changed signal decides what belongs there.
    m_pages->showMessage(kEmpty);
    column->addWidget(m_pages, 1);
    layout->addWidget(body, 1);

    // activated is emitted for a choice made by the user, not for setCurrentIndex(). The index set
    // in redraw() therefore does not come back here as a new choice and start another load.
    connect(m_unit, &QComboBox::activated, m_controller, [this](int index) { m_controller->chooseUnit(index); });
    connect(m_controller, &HorariosAdminController::changed, this, &HorariosAdminScreen::redraw);
    // A failed deletion and, while its dialog is open above this screen, a
    // failed save.
    connect(m_controller, &HorariosAdminController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });
    // Comes after the connections, since a signal emitted during start() would otherwise reach
    // nobody.
    m_controller->start();
}

QString HorariosAdminScreen::messageText() const
{
    return m_pages->messageText();
}

bool HorariosAdminScreen::isLoading() const { return m_pages->isLoading(); }

// Brings the unit box, the message or progress page and the cards in line with the controller. It
// takes no arguments and reads everything afresh, so it can run at any change, however often.
void HorariosAdminScreen::redraw()
{
    m_unit->setCurrentIndex(m_controller->chosenIndex());
    // No unit chosen yet (Idle) says the same as a unit without slots.
    const Load::State state = m_controller->state() == Load::State::Idle ? Load::State::Loaded : m_controller->state();
    // Only a true result goes on to rebuild the cards. On false the method ends here and the
    // earlier cards stay in their layout untouched.
    if (!m_pages->showLoadState(state, m_controller->error(), m_controller->horarios().isEmpty()))
        return;
    // Without this each redraw would append seven more cards and another stretch below the old
    // ones.
    clearLayout(m_cardsLayout);
    // Days are numbered 1 to 7. A day without slots gets a card too, because its "Adicionar
    // Horário" button sits inside.
    for (int day = 1; day <= 7; ++day)
        m_cardsLayout->addWidget(weekdayCard(day, HorariosAdmin::slotsOfDay(m_controller->horarios(), day)));
    // Takes up the spare height, so that the cards stay together at the top instead of spreading
    // over the area.
    m_cardsLayout->addStretch(1);
    m_pages->showContent();
}

// Builds a checkable header above a panel with one row per slot and the add button last. Handlers
// capture the slot or the day by value, so they do not depend on the list passed in, which need
// not outlive the call.
QWidget *HorariosAdminScreen::weekdayCard(int diaSemana, const QList<Horario> &horarios)
{
    auto *card = Theme::whiteCard(QStringLiteral("weekdayCard"), 8);
    card->setProperty("diaSemana", diaSemana);
    FocusReturn::setRecord(card, diaSemana);
    card->setAttribute(Qt::WA_StyledBackground);
    Theme::addShadow(card, 6, QColor(0, 0, 0, 40), QPointF(0, 1), 8);
    auto *column = Layouts::column(card, {16, 8, 8, 8}, 4);

    auto *header = new QPushButton(HorariosAdmin::weekdayName(diaSemana));
    header->setObjectName(QStringLiteral("weekdayHeader"));
    header->setProperty("variant", QStringLiteral("text"));
    header->setCheckable(true);
    // A day with slots starts open and an empty one folded: with slots on days 1 and 3 only, two
    // cards are open and five closed. As every rebuild decides this again, folding done by hand is
    // lost on a reload.
    header->setChecked(!horarios.isEmpty());
    header->setCursor(Qt::PointingHandCursor);
    header->setLayoutDirection(Qt::RightToLeft);   // the chevron at the end
    header->setStyleSheet(QStringLiteral("QPushButton { text-align: left; color: rgba(0,0,0,222); font-size: %1px;"
                                         " font-weight: 700; }")
                              .arg(Theme::scaled(16)));
    column->addWidget(header);

    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("weekdayPanel"));
    auto *rows = Layouts::column(panel, {0, 0, 0, 0}, 0);
    for (const Horario &slot : horarios) {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("slotRow"));
        FocusReturn::setRecord(row, slot.id);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto *text = Theme::label(slot.horarioInicio + QStringLiteral(" - ") + slot.horarioFim, 15, QFont::Normal,
                                  Theme::textPrimary);
        text->setObjectName(QStringLiteral("slotText"));
        line->addWidget(text, 1);
        auto *edit = iconButton(Glyphs::edit, Theme::blue700, QStringLiteral("Editar"));
        edit->setObjectName(QStringLiteral("editSlot"));
        auto *remove = iconButton(Glyphs::deleteIcon, Theme::red700, QStringLiteral("Excluir"));
        remove->setObjectName(QStringLiteral("deleteSlot"));
        line->addWidget(edit);
        line->addWidget(remove);
        // Passes no weekday, since the slot itself is handed over. The copy matters: the loop
        // variable refers to an element of the caller's list.
        connect(edit, &QToolButton::clicked, this, [this, slot] { showAddEditDialog(std::nullopt, slot); });
        connect(remove, &QToolButton::clicked, this, [this, slot] { showDeleteDialog(slot); });
        rows->addWidget(row);
    }
    auto *add = new QPushButton(QStringLiteral("Adicionar Horário"));
    add->setObjectName(QStringLiteral("addSlot"));
    add->setProperty("variant", QStringLiteral("text"));
    add->setIcon(IconFont::icon(Glyphs::add, Theme::brandRed, 20));
    add->setCursor(Qt::PointingHandCursor);
    add->setStyleSheet(QStringLiteral("QPushButton { text-align: left; }"));
    connect(add, &QPushButton::clicked, this, [this, diaSemana] { showAddEditDialog(diaSemana, std::nullopt); });
    rows->addWidget(add);
    column->addWidget(panel);

    // Captures the two pointers by value, as the connection below keeps using this after the
    // function has returned.
    const auto fold = [header, panel](bool open) {
        panel->setVisible(open);
        header->setIcon(IconFont::icon(open ? Glyphs::expandLess : Glyphs::expandMore, Theme::greyDark, 22));
    };
    // The header was checked before toggled was connected, so the first visibility and chevron
    // have to be set by a direct call.
    fold(header->isChecked());
    // With the panel as context the connection ends when the panel is destroyed, and fold is not
    // called on a deleted widget.
    connect(header, &QPushButton::toggled, panel, fold);
    return card;
}

void HorariosAdminScreen::showAddEditDialog(std::optional<int> diaSemana, std::optional<Horario> horario)
{
    // The dialog needs a unit id, so without a chosen unit the request is dropped silently.
    const std::optional<Unidade> unit = m_controller->chosenUnit();
    if (!unit)
        return;
    // If both a slot and a weekday are given, the slot wins and the weekday is discarded.
    auto *dialog = new AddEditHorarioDialog(m_controller, unit->id, horario, horario ? std::nullopt : diaSemana, this);
    if (m_dialogHook)
        m_dialogHook(dialog);
    DialogRunner::open(
        dialog, this,
        [this](int result) {
            if (result == QDialog::Accepted)
                m_controller->fetchHorarios();
        },
        true);
}

void HorariosAdminScreen::showDeleteDialog(const Horario &horario)
{
    auto *dialog = AppAlertDialog::confirmation(QStringLiteral("Confirmar Exclusão"),
                                                QStringLiteral("Tem certeza que deseja excluir o horário %1 - %2?")
                                                    .arg(horario.horarioInicio, horario.horarioFim),
                                                QStringLiteral("Excluir"), Theme::red700, this);
    dialog->setObjectName(QStringLiteral("deleteHorarioDialog"));
    // Here "Excluir" is a raised red button rather than red text.
    auto *confirm = dialog->findChild<QPushButton *>(QStringLiteral("confirm"));
    // An invalid QVariant removes the dynamic property, so style rules that select on it stop
    // matching. The button is found by the name "confirm", which confirmation() has to keep giving
    // it. Setting the style sheet afterwards also makes Qt evaluate the style again, which a
    // changed property alone does not.
    confirm->setProperty("variant", QVariant());
    confirm->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; }").arg(Theme::red700.name()));
    // Only the id is copied, because horario is a reference that may be gone by the time the
    // question is answered.
    DialogRunner::open(dialog, this, [this, id = horario.id](int result) {
        if (result == QDialog::Accepted)
            m_controller->deleteHorario(id);
    });
}
