/*
 * Lists swap requests as cards and lets the user approve or refuse those the controller offers for
 * decision. The constructor connects the controller and then loads; a state change leads through
 * showState to showRequests, which rebuilds the cards, while a decision change goes to
 * showDecisions, which updates the buttons in place. A click opens a dialog first, and its
 * confirmation calls approve or refuse on the controller with the request's id. m_decisionButtons
 * ties ids to the button pairs on screen and must be refilled with every rebuild of the list.
 */
#include "widgets/swaps/rh_shift_change_screen.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "providers/rh_badge_provider.h"
#include "providers/user_profile_provider.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/app_bar.h"
#include "widgets/common/clear_layout.h"
#include "widgets/common/load_state_view.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/navigator.h"
#include "widgets/common/snack_bar.h"
#include "widgets/swaps/shift_change_request_card.h"
#include "widgets/swaps/shift_change_screen_parts.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"
#include "widgets/common/glyph_label.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

using IconFont::Glyph;
using IconFont::Style;


// "Aprovar" and "Recusar" of one card: side by side at the right ("Recusar"
// first) when the card gives them at least 400 logical pixels, else stacked
// at full width with "Aprovar" on top. While the card's decision is sent
// the pressed button shows a ring and both are disabled.
class DecisionButtons : public QWidget {
public:
    // The button pair only shows state: it connects no clicks itself, which is left to
    // showRequests, where the request's id is known.
    DecisionButtons()
        : m_approve(new LoadingButton(QStringLiteral("Aprovar"), nullptr, Qt::white)),
          m_refuse(new LoadingButton(QStringLiteral("Recusar"), nullptr, Theme::red700)),
          m_box(new QBoxLayout(QBoxLayout::RightToLeft, this))
    {
        setObjectName(QStringLiteral("decisionButtons"));
        m_approve->setObjectName(QStringLiteral("approveButton"));
        IconFont::setIcon(m_approve, Glyphs::checkCircle, Qt::white, 18);
        m_approve->setAutoDefault(false);
        m_approve->setCursor(Qt::PointingHandCursor);
        // The disabled colour is a lighter green, so the button keeps its identity while a
        // decision is being sent.
        m_approve->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: white; padding: 8px 16px; }"
                                                " QPushButton:hover { background-color: %2; }"
                                                " QPushButton:disabled { background-color: %3; }")
                                     .arg(Theme::green600.name(), Theme::green600.darker(112).name(),
                                          Theme::green600.lighter(140).name()));
        m_refuse->setObjectName(QStringLiteral("refuseButton"));
        IconFont::setIcon(m_refuse, Glyphs::cancel, Theme::red700, 18);
        m_refuse->setAutoDefault(false);
        m_refuse->setCursor(Qt::PointingHandCursor);
        m_refuse->setStyleSheet(QStringLiteral("QPushButton { background-color: transparent; color: %1;"
                                               " border: 1px solid %1; padding: 8px 16px; }"
                                               " QPushButton:hover { background-color: rgba(211,47,47,20); }"
                                               " QPushButton:disabled { color: rgba(211,47,47,110);"
                                               " border-color: rgba(211,47,47,110); background-color: transparent; }")
                                    .arg(Theme::red700.name()));
        m_box->setContentsMargins(0, 0, 0, 0);
        m_box->setSpacing(8);
        // Right to left: "Aprovar" at the right edge, "Recusar" before it.
        m_box->addWidget(m_approve);
        m_box->addWidget(m_refuse);
        // Takes up the spare width in a row, which holds the buttons at the right at their natural
        // size.
        m_box->addStretch(1);
    }

    LoadingButton *approve() const { return m_approve; }
    LoadingButton *refuse() const { return m_refuse; }

    // Busy with the status on its way ("approved" or "denied"), or not.
    void setBusy(const std::optional<QString> &status)
    {
        LoadingButton *pressed = nullptr;
        // A status other than Approved counts as a refusal. With "denied", the refuse button gets
        // the ring and both are disabled; with no status, both lose the ring and are enabled.
        if (status)
            pressed = *status == ShiftChangeStatus::Approved ? m_approve : m_refuse;
        for (LoadingButton *button : {m_approve, m_refuse}) {
            if (!pressed)
                button->setBusy(false);
            else if (button == pressed)
                button->setBusy(true);
            // Applied to both buttons, so that the opposite decision cannot be clicked while one
            // is on its way.
            button->setEnabled(!pressed);
        }
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // Uses the new width of this widget, not of the window: 400 gives the row, 399 the stack.
        // Turning the direction is enough, since the first button added is at the right in a row
        // and on top in a column.
        const QBoxLayout::Direction wanted = event->size().width() >= RhShiftChangeScreen::wideActionsWidth
                                                 ? QBoxLayout::RightToLeft
                                                 : QBoxLayout::TopToBottom;
        if (m_box->direction() != wanted)
            m_box->setDirection(wanted);
    }

private:
    LoadingButton *m_approve;
    LoadingButton *m_refuse;
    QBoxLayout *m_box;
};

} // namespace

RhShiftChangeScreen::RhShiftChangeScreen(UserProfileProvider *profiles, RhBadgeProvider *rhBadge, QWidget *parent)
    : QWidget(parent),
      m_controller(new RhShiftChangeController(profiles, rhBadge, this)),
      m_body(nullptr), m_list(nullptr)
{
    setObjectName(QStringLiteral("rhShiftChangeScreen"));
    // A plain QWidget subclass does not paint a style sheet background without this attribute. The
    // selector by object name below keeps the colour from spreading to the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#rhShiftChangeScreen { background-color: #F5F5F5; }"));
    auto *layout = Layouts::column(this, {0, 0, 0, 0}, 0);
    AppBar::Look look = AppBar::brand();
    look.shadow = true;
    auto *bar = new AppBar(QStringLiteral("shiftChangeAppBar"), QStringLiteral("Aprovação de Trocas de Plantão"), look);
    bar->addBackButton(this);
    layout->addWidget(bar);

    const ShiftChangeScreenParts::CardColumn list = ShiftChangeScreenParts::cardColumn();
    // Kept apart from the scroll area because the cards are added and removed here, while m_body
    // handles which page is shown.
    m_list = list.column;
    m_body = ShiftChangeScreenParts::body(list.scroll);
    layout->addWidget(m_body, 1);

    connect(m_controller, &ShiftChangeListController::stateChanged, this, &RhShiftChangeScreen::showState);
    connect(m_controller, &ShiftChangeListController::decisionsChanged, this, &RhShiftChangeScreen::showDecisions);
    connect(m_controller, &ShiftChangeListController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });
    // Loading comes last, so that no signal it emits can be missed.
    m_controller->load();
}

QString RhShiftChangeScreen::bodyMessage() const
{
    return m_body->messageText();
}

QList<ShiftChangeRequestCard *> RhShiftChangeScreen::cards() const
{
    QList<ShiftChangeRequestCard *> found;
    // While a message or the loading page is in front, the list may still hold earlier cards; they
    // are not reported.
    if (!m_body->showsContent())
        return found;
    for (int i = 0; i < m_list->count(); ++i) {
        // The trailing stretch is a layout item without a widget; the cast turns it into null and
        // it is skipped.
        if (auto *card = qobject_cast<ShiftChangeRequestCard *>(m_list->itemAt(i)->widget()))
            found.append(card);
    }
    return found;
}

void RhShiftChangeScreen::showState()
{
    // The shared helper gets the list-building step as a callback, so this screen supplies just
    // its own cards.
    ShiftChangeScreenParts::showState(*m_controller, m_body, [this] { showRequests(); });
}

void RhShiftChangeScreen::showRequests()
{
    // Old cards and their entries in m_decisionButtons go together; otherwise the map would keep
    // ids that are no longer listed.
    clearLayout(m_list);
    m_decisionButtons.clear();
    for (const ShiftChangeRequest &request : m_controller->requests()) {
        auto *card = new ShiftChangeRequestCard(request, QStringLiteral("Solicitação de ") + request.requesterUserName,
                                                ShiftChangeStatusTable::HrApproval);
        // Requests that are not open to a decision get a card without buttons and no entry in the
        // map.
        if (RhShiftChangeController::offersDecision(request)) {
            auto *buttons = new DecisionButtons;
            // The id is copied for the click handlers, because the request reference is valid just
            // for this turn of the loop.
            const int id = request.id;
            connect(buttons->approve(), &QPushButton::clicked, this, [this, id] { confirmApproval(id); });
            connect(buttons->refuse(), &QPushButton::clicked, this, [this, id] { askJustification(id); });
            // A rebuild can happen while a decision is being sent; the new buttons then start with
            // the ring and disabled, as the old ones were.
            buttons->setBusy(m_controller->decisionUnderWay(id));
            m_decisionButtons.insert(id, buttons);
            card->setActions(buttons);
        }
        m_list->addWidget(card);
    }
    // Absorbs the spare height, so a few cards stay at the top instead of spreading over the page.
    m_list->addStretch(1);
}

// Touches the existing buttons and leaves the cards alone, so the list is not rebuilt for each
// decision.
void RhShiftChangeScreen::showDecisions()
{
    for (auto it = m_decisionButtons.cbegin(); it != m_decisionButtons.cend(); ++it) {
        // The pointer can be null once its buttons are gone, hence the test. A static cast fits
        // because showRequests inserts nothing but DecisionButtons, and that class has no Q_OBJECT
        // for qobject_cast.
        if (auto *buttons = static_cast<DecisionButtons *>(it.value().data()))
            buttons->setBusy(m_controller->decisionUnderWay(it.key()));
    }
}

// Sends nothing by itself: the approval starts with the click on Confirmar, and Cancelar or
// closing the dialog leaves the request as it is.
void RhShiftChangeScreen::confirmApproval(int id)
{
    auto *cancel = AppAlertDialog::textButton(QStringLiteral("Cancelar"));
    auto *confirm = new QPushButton(QStringLiteral("Confirmar"));
    confirm->setObjectName(QStringLiteral("confirmButton"));
    confirm->setAutoDefault(false);
    confirm->setCursor(Qt::PointingHandCursor);
    auto *dialog = new AppAlertDialog(QStringLiteral("Aprovar Solicitação"),
                                      QStringLiteral("Tem certeza que deseja aprovar esta troca?"), nullptr,
                                      {cancel, confirm}, this);
    dialog->setObjectName(QStringLiteral("approveDialog"));
    // The dialog is a child of the screen, so without this each closed one would stay in memory as
    // long as the screen does.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, dialog, [this, dialog, id] {
        // Closed first, so that busy buttons and snack bars appear on a screen no longer covered
        // by the dialog.
        dialog->accept();
        m_controller->approve(id);
    });
    // Returns at once without waiting for an answer, which is why the outcome is handled in the
    // connected lambdas.
    dialog->open();
}

// Works like confirmApproval, with a text field that must be filled before the refusal is sent.
void RhShiftChangeScreen::askJustification(int id)
{
    auto *content = new QWidget;
    auto *column = Layouts::column(content, {0, 0, 0, 0}, 4);
    column->addWidget(Theme::label(QStringLiteral("Justificativa (obrigatório)"), 12, QFont::Medium, Theme::textSecondary));
    auto *field = new QPlainTextEdit;
    field->setObjectName(QStringLiteral("justificationField"));
    field->setPlaceholderText(QStringLiteral("Descreva o motivo da recusa..."));
    // Tab moves on to the buttons; by default the editor would insert a tab character into the
    // text.
    field->setTabChangesFocus(true);
    field->setStyleSheet(QStringLiteral("QPlainTextEdit { background-color: white; border: 1px solid #9E9E9E; }"
                                        " QPlainTextEdit:focus { border: 2px solid %1; }")
                             .arg(Theme::brandRed.name()));
    // Three lines of text.
    field->setFixedHeight(field->fontMetrics().lineSpacing() * 3 + 2 * 13 + 8);
    column->addWidget(field);
    auto *error = Theme::label(QString(), 12, QFont::Normal, Theme::errorText);
    error->setObjectName(QStringLiteral("justificationError"));
    error->setContentsMargins(12, 0, 0, 0);
    // Hidden, the label takes no room in the column until there is something to report.
    error->hide();
    column->addWidget(error);

    auto *cancel = AppAlertDialog::textButton(QStringLiteral("Cancelar"));
    auto *confirm = new QPushButton(QStringLiteral("Confirmar Recusa"));
    confirm->setObjectName(QStringLiteral("confirmRefusalButton"));
    confirm->setAutoDefault(false);
    confirm->setCursor(Qt::PointingHandCursor);
    confirm->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: white; }"
                                          " QPushButton:hover { background-color: %2; }")
                               .arg(Theme::red700.name(), Theme::red700.darker(112).name()));
    auto *dialog = new AppAlertDialog(QStringLiteral("Recusar Solicitação"), QString(), content, {cancel, confirm}, this);
    dialog->setObjectName(QStringLiteral("refuseDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // The dialog is the connection's context, so the handler is dropped along with it and cannot
    // run afterwards.
    connect(confirm, &QPushButton::clicked, dialog, [this, dialog, field, error, id] {
        const QString justification = field->toPlainText();
        // Text of spaces or line breaks alone counts as missing: the error appears and the dialog
        // stays open with the text untouched. Trimming is for this test alone, so " Sem cobertura
        // " is passed on with its outer spaces.
        if (justification.trimmed().isEmpty()) {
            error->setText(QStringLiteral("Por favor, informe o motivo da recusa."));
            error->show();
            return;
        }
        dialog->accept();
        // The text was copied out of the field before the dialog closed, so this call does not
        // depend on the field any more.
        m_controller->refuse(id, justification);
    });
    dialog->open();
}
