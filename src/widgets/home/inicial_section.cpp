#include "widgets/home/inicial_section.h"

#include "controllers/home/birthdays_controller.h"
#include "controllers/home/duty_card_controller.h"
#include "controllers/home/home_controller.h"
#include "platform/glyphs.h"
#include "providers/avisos_provider.h"
#include "providers/calendar_provider.h"
#include "providers/pensamentos_provider.h"
#include "providers/user_profile_provider.h"
#include "widgets/common/build_turns.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/navigator.h"
#include "widgets/common/progress_ring.h"
#include "widgets/common/ratio_grid_layout.h"
#include "widgets/home/add_aviso_dialog.h"
#include "widgets/home/add_edit_event_dialog.h"
#include "widgets/home/anonymous_suggestion_card.h"
#include "widgets/home/assistant_card.h"
#include "widgets/home/avisos_card.h"
#include "widgets/home/birthdays_card.h"
#include "widgets/home/calendar_card.h"
#include "widgets/home/did_you_know_card.h"
#include "widgets/home/quick_access_card.h"
#include "widgets/home/stats_card.h"
#include "widgets/home/thought_card.h"
#include "widgets/home/today_duty_card.h"
#include "widgets/notices/pinned_notices_carousel_dialog.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

using IconFont::Style;

namespace {

// The host owns the grid from here on, and the column that receives the host owns both.
QWidget *gridHost(RatioGridLayout *grid)
{
    auto *host = new QWidget;
    host->setLayout(grid);
    return host;
}

} // namespace

InitialSection::InitialSection(Holders holders, QWidget *parent)
    : QWidget(parent), DashboardSection(this), m_profiles(holders.profiles), m_avisos(holders.avisos),
      m_calendar(holders.calendar),
      m_duty(new DutyCardController(m_profiles, {}, this)), m_home(new HomeController(m_duty, this)),
      m_welcomeRing(new ProgressRing(Theme::brandRed, 28, 3)),
      m_welcome(Theme::label(QString(), 24, QFont::Bold, Theme::darkGrey)),
      m_topGrid(new RatioGridLayout([](int width) {
          // The limit is exclusive: at 700 px the two cards are stacked, at 701 px they stand side
          // by side.
          return width > 700 ? RatioGridLayout::Arrangement{2, 1.6} : RatioGridLayout::Arrangement{1, 1.3};
      })),
      m_cardGrid(new RatioGridLayout([](int width) {
          // The eight cards fill whole rows in each arrangement: two rows of four above 1200 px,
          // four rows of two from 901 to 1200 px, and a single column up to 900 px.
          if (width > 1200)
              return RatioGridLayout::Arrangement{4, 1.1};
          if (width > 900)
              return RatioGridLayout::Arrangement{2, 1.3};
          return RatioGridLayout::Arrangement{1, 1.5};
      })),
      m_birthdays(new BirthdaysController(m_profiles, this))
{
    setObjectName(QStringLiteral("InitialSection"));

    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("homeColumn"));
    column->setMaximumWidth(maxContentWidth);
    auto *layout = Layouts::column(column, {0, 0, 0, 0}, 0);
    m_welcome->setObjectName(QStringLiteral("welcomeLine"));
    m_welcome->setWordWrap(true);
    layout->addWidget(m_welcomeRing, 0, Qt::AlignLeft);
    layout->addWidget(m_welcome);
    layout->addSpacing(24);

    // In one column each card is as tall as its content, not as the
    // column's ratio would make it: none keeps a blank band under it.
    m_topGrid->setFitsContentInOneColumn(true);
    m_cardGrid->setFitsContentInOneColumn(true);
    // Each card's cell holds an empty stand-in until the card's turn.
    for (int i = 0; i < 2; ++i)
        m_topGrid->addWidget(new QWidget);
    layout->addWidget(gridHost(m_topGrid));
    layout->addSpacing(16);
    for (int i = 0; i < 8; ++i)
        m_cardGrid->addWidget(new QWidget);
    layout->addWidget(gridHost(m_cardGrid));
    layout->addStretch(1);

    // The column takes all the width until it reaches maxContentWidth. Beyond that the two
    // zero-stretch spacers share the rest, which keeps the column centred.
    auto *outer = Layouts::row(this, {0, 0, 0, 0}, 0);
    outer->addStretch(0);
    outer->addWidget(column, 1);
    outer->addStretch(0);

    if (m_profiles)
        connect(m_profiles, &UserProfileProvider::changed, this, &InitialSection::updateWelcome);
    // The provider may already have its profile or error by now, so the line is set once without
    // waiting for a change signal.
    updateWelcome();

    // A failed fetch of the pinned notices says nothing: the tab is whole
    // without them, and the controller has logged it.
    // The dialog is made on one turn and shown on the next, each a frame's
    // work of its own, not in the turn of the reply.
    connect(m_home, &HomeController::pinnedNoticesArrived, this, [this](const QList<Notice> &notices) {
        // The notices are captured by value, because the signal's argument may be gone when the
        // turn runs. The section may also have left the screen by then, so that is checked first.
        BuildTurns::queue(this, "home: pinned notices dialog", [this, notices] {
            if (!Navigator::isMounted(this))
                return;
            QPointer<PinnedNoticesCarouselDialog> dialog = new PinnedNoticesCarouselDialog(notices, dialogParent());
            // It goes with the tab: a sign-out under it (a session ended)
            // takes it away instead of leaving it over the next screen.
            connect(this, &QObject::destroyed, dialog, &QObject::deleteLater);
            BuildTurns::queue(this, "home: pinned notices dialog shown", [this, dialog] {
                // The dialog can be deleted between the two turns, for example along with the
                // window it belongs to. The QPointer then reads null and there is nothing to show.
                if (!dialog)
                    return;
                if (!Navigator::isMounted(this)) {
                    // This dialog has not been handed to DialogRunner, so it is deleted here
                    // instead of lingering until its parent goes.
                    delete dialog.data();
                    return;
                }
                DialogRunner::open(dialog, this, [](int) {}, true);
            });
        });
    });

    // The cards with loads of their own come first.
    QPointer<PensamentoProvider> pensamentos = holders.pensamentos;
    // The card receives the controller whose load the end of this constructor starts, so it shows
    // that load instead of beginning another.
    BuildTurns::queue(this, "home: birthdays card",
                      [this] { m_cardGrid->replaceAt(2, new BirthdaysCard(m_profiles, m_birthdays)); });
    // The number is the cell, not the turn: this card is built second but stands first in the
    // grid. Reordering the turns leaves the layout as it is.
    BuildTurns::queue(this, "home: alerts card",
                      [this] { m_cardGrid->replaceAt(0, new AvisosCard(m_avisos, m_profiles)); });
    // m_dutyCard is assigned when this turn runs, not in the constructor, and the same goes for
    // m_calendarCard below.
    BuildTurns::queue(this, "home: duty card",
                      [this] { m_cardGrid->replaceAt(1, m_dutyCard = new TodayDutyCard(m_duty)); });
    BuildTurns::queue(this, "home: calendar card", [this] {
        m_cardGrid->replaceAt(3, m_calendarCard = new CalendarCard(m_calendar, m_profiles));
    });
    // The provider is captured as a QPointer, so if it is destroyed before this turn the card
    // receives null and not a dangling pointer.
    BuildTurns::queue(this, "home: thought card",
                      [this, pensamentos] { m_cardGrid->replaceAt(4, new ThoughtCard(pensamentos)); });
    BuildTurns::queue(this, "home: statistics card", [this] { m_topGrid->replaceAt(0, new StatsCard); });
    BuildTurns::queue(this, "home: assistant card", [this] { m_topGrid->replaceAt(1, new AssistantCard); });
    BuildTurns::queue(this, "home: tips card", [this] { m_cardGrid->replaceAt(5, new DidYouKnowCard); });
    BuildTurns::queue(this, "home: quick access card",
                      [this] { m_cardGrid->replaceAt(6, new QuickAccessCard(m_profiles)); });
    BuildTurns::queue(this, "home: suggestions card",
                      [this] { m_cardGrid->replaceAt(7, new AnonymousSuggestionCard); });

    // The shared read has to be handed over before load(), which starts the first load.
    m_birthdays->shareFirstLoad(holders.reads);
    m_birthdays->load();
    m_duty->refreshDutyData();
    m_home->openChannel();
    // After the first frame: the pinned notices come up over the drawn tab.
    QTimer::singleShot(0, m_home, &HomeController::fetchPinnedNotices);
}

// The turns for the pinned notices dialog are queued under the same owner as the cards, so they
// count as pending too.
bool InitialSection::cardsBuilt() const { return !BuildTurns::pending(this); }

// Shows one of three states. While loading, the ring replaces the text. After a failure the reason
// appears in smaller type and the failure colour. Otherwise comes the greeting, with "Usuário"
// standing in when there is no provider, no profile or an empty name.
void InitialSection::updateWelcome()
{
    const bool loading = m_profiles && m_profiles->isLoading();
    m_welcomeRing->setVisible(loading);
    m_welcome->setVisible(!loading);
    if (loading)
        return;
    const bool failed = m_profiles && m_profiles->errorText();
    // Style and colour are set on both paths, so a greeting that follows a failed load does not
    // keep the error's look.
    Theme::setTextStyle(m_welcome, failed ? 18 : 24, failed ? QFont::Normal : QFont::Bold);
    Theme::setTextColor(m_welcome, failed ? Theme::failure : Theme::darkGrey);
    if (failed) {
        m_welcome->setText(QStringLiteral("Erro: ") + *m_profiles->errorText());
        return;
    }
    const std::optional<UserProfile> profile = m_profiles ? m_profiles->userProfile() : std::nullopt;
    const QString nome = profile && !profile->nome.isEmpty() ? profile->nome : QStringLiteral("Usuário");
    m_welcome->setText(QStringLiteral("Bem-vindo(a), ") + nome + QStringLiteral(" à Intranet Varena!"));
}

// Visibility is asked relative to the section, so the answer holds even while the section itself
// is hidden. During loading the label is hidden and the result is empty, although its old text is
// still set.
QString InitialSection::welcomeText() const { return m_welcome->isVisibleTo(this) ? m_welcome->text() : QString(); }

bool InitialSection::welcomeIsLoading() const { return m_welcomeRing->isVisibleTo(this); }

QList<SectionAction> InitialSection::addActions()
{
    return {
        {Glyphs::addAlert, QStringLiteral("Adicionar Aviso"), SectionAction::Gate::canPostNotice,
         [this] {
             reloadOnAccept(new AddAvisoDialog(m_profiles, dialogParent()), QStringLiteral("Aviso adicionado com sucesso!"));
         }},
        {Glyphs::event, QStringLiteral("Adicionar Evento"), SectionAction::Gate::canPostNotice,
         [this] { showAddEventDialog(); }},
    };
}

// Only the notices are fetched again here. A new event needs no such step, because its dialog
// reloads the calendar.
void InitialSection::reload()
{
    if (AvisosProvider *avisos = m_avisos)
        avisos->fetchAvisos();
}

// Passing no event makes the form start a new one, dated now, unlike the calendar card's form,
// which is given an existing event and the selected day.
QCoro::Task<> InitialSection::showAddEventDialog()
{
    auto *dialog = new AddEditEventDialog(m_calendar, std::nullopt, QDateTime::currentDateTime(), dialogParent());
    const std::optional<int> result = co_await runDialog(dialog);
    // An empty optional also compares unequal to Accepted, so a dialog that ends without a result
    // leaves here just like a cancelled one, with no success message.
    if (result != QDialog::Accepted)
        co_return;
    // The dialog has already reloaded the calendar.
    confirm(QStringLiteral("Evento adicionado com sucesso!"));
}
