/*
 * Builds a grid of tool cards from a fixed catalogue and acts on their clicks. The constructor
 * sets up the heading and an empty grid, then calls rebuild, which adds a card for each catalogue
 * entry the profile may view; the profile provider's changed signal runs rebuild again. A clicked
 * card hands its Action to run, which pushes a named route, toggles the floating headset control,
 * opens a dialog or does nothing. The grid layout is the one record of what is shown: cards and
 * shownTitles read from it and no separate list is kept.
 */
#include "widgets/tools/tools_section.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/centred_column.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/navigator.h"
#include "widgets/common/ratio_grid_layout.h"
#include "widgets/common/route_names.h"
#include "widgets/common/section_head.h"
#include "widgets/common/top_layer.h"
#include "widgets/headset/floating_headset_control.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kMaxWidth = 1600;
constexpr int kGap = 20;

// A tool's card: raised (elevation 2), corners of 12, a light grey border;
// the icon, the title and the description one above the other.
class ToolCard : public QPushButton {
public:
    explicit ToolCard(const ToolsSection::Tool &tool)
    {
        setObjectName(QStringLiteral("toolCard"));
        // The title is painted by a child label, so the button's own text stays empty. The
        // accessible name carries the title for screen readers, and shownTitles reads it back from
        // here.
        setAccessibleName(tool.title);
        setCursor(Qt::PointingHandCursor);
        setAutoDefault(false);
        setFlat(true);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        auto *column = Layouts::column(this, {24, 24, 24, 24}, 12);
        auto *icon = new QLabel;
        // Rendered once, for the pixel ratio the card reports while it is being built; a rebuild
        // makes new cards and with them new pixmaps.
        icon->setPixmap(IconFont::pixmap(tool.icon, Theme::brandRed, 40, devicePixelRatioF()));
        column->addWidget(icon);
        auto *title = Theme::label(tool.title, 18, QFont::DemiBold, Theme::darkGrey);
        title->setObjectName(QStringLiteral("toolTitle"));
        title->setWordWrap(true);
        column->addWidget(title);
        auto *description = Theme::label(tool.description, 14, QFont::Normal, Theme::greyDark);
        description->setObjectName(QStringLiteral("toolDescription"));
        description->setWordWrap(true);
        description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Ignoring the height hint keeps a long description from asking for more room than the
        // grid gives the card. With its stretch of 1 the label takes whatever height the icon and
        // the title leave.
        description->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
        column->addWidget(description, 1);
        // Mouse events over the labels go to the card beneath, so its whole face hovers, presses
        // and clicks as one button.
        for (QLabel *label : {icon, title, description})
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // Both hints are constants, so the length of a title or description does not change the size a
    // card asks for.
    QSize sizeHint() const override { return {280, 200}; }
    QSize minimumSizeHint() const override { return {120, 86}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The card is drawn smaller than the widget to leave room for its shadow. In a widget of
        // 280 by 200 it starts at (2, 1) and measures 276 by 195, so it ends at 196; the larger
        // shadow below reaches 199 and is still inside the widget, where painting would otherwise
        // be clipped.
        const QRectF card = QRectF(rect()).adjusted(2, 1, -2, -4);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 14));
        // The wide, faint shadow comes first and the tight one over it. Where they overlap their
        // darkness adds up, so the shadow fades outwards from the card's edge.
        p.drawRoundedRect(card.adjusted(-1, 0, 1, 3), 13, 13);
        p.setBrush(QColor(0, 0, 0, 20));
        p.drawRoundedRect(card.adjusted(0, 0, 0, 1.5), 12, 12);
        QColor fill = Qt::white;
        // A pressed card is normally under the mouse as well, so the pressed state has to be
        // tested first. The fill is opaque in all three cases and hides the shadow lying beneath
        // the card.
        if (isDown())
            fill = QColor(0xF0, 0xF0, 0xF0);
        else if (underMouse())
            fill = QColor(0xF8, 0xF8, 0xF8);
        p.setBrush(fill);
        p.setPen(QPen(Theme::grey200, 1));
        // A pen is centred on its path. Inset by half a pixel, the left edge runs at 2.5 and the 1
        // px line covers 2 to 3, a full pixel column, which keeps the border crisp.
        p.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
};

} // namespace

// Built at the first call and kept until the program ends, so the returned reference stays valid.
// A requirement is empty, or sets either its first part (a text) or its second (a UserRole);
// canViewTool judges it when rebuild asks. A tool with a new Action also needs its case in run.
const QList<ToolsSection::Tool> &ToolsSection::catalogue()
{
    static const QString telefonista = QStringLiteral("Telefonista");
    static const QList<Tool> tools{
        {QStringLiteral("Quadro Kanban"), QStringLiteral("Organize suas tarefas e projetos de forma visual."),
         Glyphs::viewKanban, {}, Action::Kanban},
        {QStringLiteral("Controle de Fone"), QStringLiteral("Gerencie o rodízio de fones para a equipe de telefonia."),
         Glyphs::headsetMic, {telefonista, std::nullopt}, Action::HeadsetControl},
        {QStringLiteral("Confirmação de Agenda"), QStringLiteral("Check list das confirmações dárias de agendas."),
         Glyphs::eventAvailable, {telefonista, std::nullopt}, Action::ScheduleConfirmation},
        {QStringLiteral("Minhas Solicitações de Troca"),
         QStringLiteral("Acompanhe e aprove suas solicitações de troca de plantão."), Glyphs::swapHoriz, {},
         Action::ShiftChangeRequests},
        {QStringLiteral("Lista da Vez"),
         QStringLiteral("Gerencie a ordem de atendimento dos médicos para particulares e retornos."),
         Glyphs::formatListNumbered, {}, Action::ListaDaVez},
        {QStringLiteral("Gerenciador de Senhas dos Convênios"),
         QStringLiteral("Novas senhas dos autorizadores dos convênios são armazenadas aqui."), Glyphs::keyOff, {},
         Action::ConvenioPasswords},
        {QStringLiteral("Repetição Espaçada (Anki)"),
         QStringLiteral("Reforce seu conhecimento sobre informações da clínica, autorizações e processos."),
         Glyphs::style, {}, Action::Anki},
        {QStringLiteral("Relatórios Gerenciais"), QStringLiteral("Acesse relatórios e dashboards de gestão."),
         Glyphs::barChart, {std::nullopt, UserRole::gerente}, Action::Reports},
        {QStringLiteral("Controle de Férias"), QStringLiteral("Visualize e gerencie os períodos de férias da equipe."),
         Glyphs::beachAccess, {std::nullopt, UserRole::gerente}, Action::VacationControl},
        {QStringLiteral("Em Breve"), QStringLiteral("Novas ferramentas serão adicionadas aqui no futuro."),
         Glyphs::addCircle, {}, Action::Nothing},
    };
    return tools;
}

// The first comparison that holds decides, so a limit belongs to the wider arrangement: 599 gives
// 1, 600 gives 2, 899 gives 2 and 900 gives 3.
int ToolsSection::columnsFor(int width) { return width < 600 ? 1 : width < 900 ? 2 : 3; }

// Without a profile provider the grid stays empty under its heading, and without a timer function
// toggleHeadsetControl can take a control away but not show one.
ToolsSection::ToolsSection(QWidget *parent) : ToolsSection(nullptr, HeadsetTimer(), parent) {}

ToolsSection::ToolsSection(UserProfileProvider *profiles, HeadsetTimer headsetTimer, QWidget *parent)
    : QWidget(parent), DashboardSection(this), m_profiles(profiles), m_headsetTimer(std::move(headsetTimer)),
      m_gridHost(new QWidget),
      m_grid(new RatioGridLayout([](int width) { return RatioGridLayout::Arrangement{columnsFor(width), 1.4}; },
                                 kGap))
{
    setObjectName(QStringLiteral("toolsSection"));
    QVBoxLayout *column = centredColumn(this, kMaxWidth);
    addSectionHead(column, QStringLiteral("Ferramentas e Utilitários"),
                   QStringLiteral("Acesse ferramentas que auxiliam no seu dia a dia de trabalho."), Theme::darkGrey,
                   Theme::grey);
    m_gridHost->setObjectName(QStringLiteral("toolsGrid"));
    m_grid->setContentsMargins(0, 0, 0, 0);
    // The grid was made without a parent; the host takes it over here, and adding the host to the
    // column puts both into the section's widget tree, which deletes them.
    m_gridHost->setLayout(m_grid);
    column->addWidget(m_gridHost);
    column->addStretch(1);

    if (m_profiles)
        connect(m_profiles, &UserProfileProvider::changed, this, &ToolsSection::rebuild);
    // The signal tells only of changes from now on, so the cards for the profile as it stands are
    // built here.
    rebuild();
}

void ToolsSection::rebuild()
{
    // Taking an item out of a layout deletes neither the item nor its widget, so both are disposed
    // of by hand. Index 0 is right each time because the remaining items move up, and takeAt
    // returns null once the grid is empty.
    while (QLayoutItem *item = m_grid->takeAt(0)) {
        // Deferred, because a rebuild could be set off from within a card's own click, while that
        // button is still emitting. Until the event loop deletes them, old cards are out of the
        // layout and so no longer counted by cards.
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    // Tested after the clearing: m_profiles is a QPointer and turns null when the provider is
    // destroyed, and a rebuild then leaves no cards of the old profile behind.
    if (!m_profiles)
        return;
    for (const Tool &tool : catalogue()) {
        // Cards are added one after another without positions, so a tool left out leaves no hole
        // in the grid.
        if (!m_profiles->canViewTool(tool.requirement))
            continue;
        auto *card = new ToolCard(tool);
        const Action action = tool.action;
        connect(card, &QPushButton::clicked, this, [this, action] { run(action); });
        m_grid->addWidget(card);
    }
}

QList<QAbstractButton *> ToolsSection::cards() const
{
    QList<QAbstractButton *> shown;
    for (int i = 0; i < m_grid->count(); ++i) {
        if (auto *card = qobject_cast<QAbstractButton *>(m_grid->itemAt(i)->widget()))
            shown.append(card);
    }
    return shown;
}

QStringList ToolsSection::shownTitles() const
{
    QStringList titles;
    for (QAbstractButton *card : cards())
        titles.append(card->accessibleName());
    return titles;
}

// The switch has no default, which lets the compiler warn when an Action is added without a case.
void ToolsSection::run(Action action)
{
    // The navigator is looked up at each click, from where the section then sits; when there is
    // none the click has no effect.
    const auto push = [this](const QString &route) {
        if (Navigator *navigator = Navigator::of(this))
            navigator->pushNamed(route);
    };
    switch (action) {
    case Action::Kanban:
        return push(Routes::kanban);
    case Action::HeadsetControl:
        return toggleHeadsetControl();
    case Action::ScheduleConfirmation:
        return push(Routes::scheduleConfirmation);
    case Action::ShiftChangeRequests:
        return push(Routes::shiftChangeRequests);
    case Action::ListaDaVez:
        return push(Routes::listaDaVez);
    case Action::ConvenioPasswords:
        return push(Routes::convenioPasswords);
    case Action::Anki:
        return push(Routes::anki);
    case Action::Reports:
        return showToolDialog();
    case Action::VacationControl:
        return push(Routes::vacationControl);
    case Action::Nothing:
        return;
    }
}

void ToolsSection::toggleHeadsetControl()
{
    TopLayer *layer = TopLayer::of(this);
    // The top layer is asked each time instead of a flag in this section, since the control may
    // have been opened by an earlier section or closed elsewhere.
    if (FloatingHeadsetControl::current(layer)) {
        hideHeadsetControl();
        return;
    }
    // Calling an empty std::function throws, hence the test before the call. The timer is
    // requested only when a control is about to be shown, so hiding one does not create it, and a
    // null timer shows nothing.
    if (HeadsetTimerProvider *timer = m_headsetTimer ? m_headsetTimer() : nullptr)
        FloatingHeadsetControl::showIn(layer, timer);
}

void ToolsSection::hideHeadsetControl() { FloatingHeadsetControl::hideIn(TopLayer::of(this)); }

void ToolsSection::showToolDialog()
{
    auto *close = AppAlertDialog::textButton(QStringLiteral("FECHAR"));
    close->setObjectName(QStringLiteral("close"));
    auto *dialog = new AppAlertDialog(QStringLiteral("Relatórios Gerenciais"),
                                      QStringLiteral("Esta ferramenta ainda não foi implementada."), nullptr, {close},
                                      this);
    dialog->setObjectName(QStringLiteral("toolDialog"));
    connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    DialogRunner::open(dialog, this, {});
}
