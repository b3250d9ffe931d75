#include "widgets/swaps/shift_change_screen_parts.h"

#include "widgets/theme/theme.h"
#include "controllers/shift_change_list_controller.h"
#include "widgets/common/progress_ring.h"
#include "widgets/common/wrapped_label.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace ShiftChangeScreenParts {

QWidget *loadingPage()
{
    auto *loading = new QWidget;
    auto *ringBox = new QVBoxLayout(loading);
    ringBox->addWidget(new ProgressRing(Theme::brandRed, 40, 4), 0, Qt::AlignCenter);
    return loading;
}

QLabel *messagePage()
{
    auto *message = new WrappedLabel;
    Theme::setTextStyle(message, 16);
    Theme::setTextColor(message, Theme::textSecondary);
    message->setObjectName(QStringLiteral("bodyMessage"));
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    message->setTextFormat(Qt::PlainText);
    message->setContentsMargins(24, 24, 24, 24);
    return message;
}

CardColumn cardColumn()
{
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    Theme::makeTransparent(scroll);
    auto *list = new QWidget;
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    scroll->setWidget(list);
    return {scroll, column};
}

void showState(const ShiftChangeListController &list, QStackedWidget *body, QLabel *message,
               const std::function<void()> &showList)
{
    switch (list.state()) {
    case ShiftChangeListController::State::Idle:
    case ShiftChangeListController::State::Loading:
        body->setCurrentIndex(LoadingPage);
        break;
    case ShiftChangeListController::State::Failed:
    case ShiftChangeListController::State::Empty:
        message->setText(list.message());
        body->setCurrentIndex(MessagePage);
        break;
    case ShiftChangeListController::State::Loaded:
        showList();
        body->setCurrentIndex(ListPage);
        break;
    }
}

} // namespace ShiftChangeScreenParts
