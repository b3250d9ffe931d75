/*
 * Gives the shift-swap list screens their common body: a loading ring, a centred message or the
 * list. A screen calls body() once with its list widget, then showState() after each change of the
 * controller's state; cardColumn() makes the scrolling columns the cards go into.
 */
#include "widgets/swaps/shift_change_screen_parts.h"

#include "widgets/theme/theme.h"
#include "controllers/swaps/shift_change_list_controller.h"
#include "widgets/common/load_state_view.h"
#include "widgets/common/progress_ring.h"
#include "widgets/common/wrapped_label.h"
#include "widgets/theme/layouts.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ShiftChangeScreenParts {

LoadStateView *body(QWidget *list)
{
    auto *loading = new QWidget;
    auto *ringBox = new QVBoxLayout(loading);
    ringBox->addWidget(new ProgressRing(Theme::brandRed, 40, 4), 0, Qt::AlignCenter);
    auto *message = new WrappedLabel;
    Theme::setTextStyle(message, 16);
    Theme::setTextColor(message, Theme::textSecondary);
    message->setObjectName(QStringLiteral("bodyMessage"));
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    message->setTextFormat(Qt::PlainText);
    message->setContentsMargins(24, 24, 24, 24);
    return new LoadStateView(loading, message, {}, list);
}

CardColumn cardColumn()
{
    auto *scroll = new QScrollArea;
    // The inner widget follows the viewport's size, which lets long card texts wrap and gives a
    // column's stretches height to share out.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    Theme::makeTransparent(scroll);
    auto *list = new QWidget;
    auto *column = Layouts::column(list, {16, 16, 16, 16}, 16);
    scroll->setWidget(list);
    return {scroll, column};
}

void showState(const ShiftChangeListController &list, LoadStateView *body, const std::function<void()> &showList)
{
    // The controller words both a failure and an empty list.
    if (list.state() == ShiftChangeListController::State::Empty) {
        body->showMessage(list.message());
        return;
    }
    if (!body->showLoadState(list.state(), list.message()))
        return;
    // The list is filled before its page is brought forward, so the page does not appear with the
    // previous cards.
    showList();
    body->showContent();
}

} // namespace ShiftChangeScreenParts
