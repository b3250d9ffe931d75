/*
 * Shows the headset timer's panel as a full screen and turns the provider's showAlertDialog signal
 * into a prompt to change sides. The constructor only builds the bar and the scrolled panel; the
 * first paintEvent() makes the connection. From then on each signal runs showSwitchSideDialog(),
 * and accepting its dialog calls setupNextRound() on the provider.
 */
#include "widgets/headset/headset_control_screen.h"

#include "platform/glyphs.h"
#include "providers/headset_timer_provider.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/app_bar.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/navigator.h"
#include "widgets/headset/headset_control_content.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

HeadsetControlScreen::HeadsetControlScreen(HeadsetTimerProvider *timer, QWidget *parent)
    : QWidget(parent), m_timer(timer), m_content(new HeadsetControlContent(timer))
{
    setObjectName(QStringLiteral("headsetControlScreen"));
    setAutoFillBackground(true);
    auto *layout = Layouts::column(this, {0, 0, 0, 0}, 0);
    auto *bar = new AppBar(QStringLiteral("headsetControlBar"), QStringLiteral("Controle de Fone de Ouvido"),
                           AppBar::brand());
    bar->addBackButton(this);
    // The title in the middle of the bar: an unseen twin of the arrow
    // balances it on the right.
    bar->titleLabel()->setAlignment(Qt::AlignCenter);
    QToolButton *balance = bar->addAction(Glyphs::arrowBack, QString());
    QSizePolicy keep = balance->sizePolicy();
    // A hidden widget normally gives up its place in the layout; keeping the size lets the twin go
    // on balancing the arrow after hide().
    keep.setRetainSizeWhenHidden(true);
    balance->setSizePolicy(keep);
    balance->hide();
    layout->addWidget(bar);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("headsetControlBody"));
    // The body grows with the viewport, which gives the two stretches room to centre the panel; in
    // a low window the panel scrolls instead.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    Theme::makeTransparent(scroll);
    auto *body = new QWidget;
    auto *centred = new QVBoxLayout(body);
    centred->setContentsMargins(16, 16, 16, 16);
    centred->addStretch(1);
    centred->addWidget(m_content, 0, Qt::AlignHCenter);
    centred->addStretch(1);
    scroll->setWidget(body);
    layout->addWidget(scroll, 1);
}

void HeadsetControlScreen::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // Painting happens many times, so the flag lets the connection be made once; a second one
    // would open two prompts for one signal.
    if (m_listening || !m_timer)
        return;
    // The prompts are heard from the first frame on.
    m_listening = true;
    connect(m_timer, &HeadsetTimerProvider::showAlertDialog, this, &HeadsetControlScreen::showSwitchSideDialog);
}

void HeadsetControlScreen::showSwitchSideDialog(const QString &side)
{
    // A screen already taken off the stack asks nothing.
    if (!Navigator::isMounted(this))
        return;
    auto *ok = AppAlertDialog::textButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("confirm"));
    auto *dialog = new AppAlertDialog(QStringLiteral("Hora de Trocar!"),
                                      QStringLiteral("Por favor, mude o fone para o lado %1.").arg(side), nullptr,
                                      {ok}, this);
    dialog->setObjectName(QStringLiteral("switchSideDialog"));
    connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    // The callback runs when the dialog ends, and the timer may be gone by then, so it holds a
    // guarded pointer of its own instead of reaching through the screen.
    QPointer<HeadsetTimerProvider> timer = m_timer;
    DialogRunner::open(
        dialog, this,
        [timer](int result) {
            if (result == QDialog::Accepted && timer)
                timer->setupNextRound();
        },
        /*pressOutsideCloses=*/true);
}
