/*
 * Builds unparented widgets for the screens to place in their own layouts, and looks up the
 * signed-in profile through the application object.
 */
#include "widgets/shift_change_screen_parts.h"

#include "app/my_app.h"
#include "app/theme.h"
#include "providers/user_profile_provider.h"
#include "widgets/common/progress_ring.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ShiftChangeScreenParts {

// Each missing link, be it application, provider or profile, gives an empty result, so callers
// must test it.
std::optional<UserProfile> currentProfile()
{
    MyApp *app = MyApp::instance();
    UserProfileProvider *provider = app ? app->provider<UserProfileProvider>() : nullptr;
    return provider ? provider->userProfile() : std::nullopt;
}

QWidget *loadingPage()
{
    auto *loading = new QWidget;
    auto *ringBox = new QVBoxLayout(loading);
    ringBox->addWidget(new ProgressRing(Theme::brandRed, 40, 4), 0, Qt::AlignCenter);
    return loading;
}

void setUpMessagePage(QLabel *message)
{
    message->setObjectName(QStringLiteral("bodyMessage"));
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    // Plain text keeps markup characters in a message visible as typed.
    message->setTextFormat(Qt::PlainText);
    message->setContentsMargins(24, 24, 24, 24);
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
    // The layout must be on the widget before this call, or Qt would not show the content. The
    // scroll area now owns the widget and with it the returned column.
    scroll->setWidget(list);
    return {scroll, column};
}

} // namespace ShiftChangeScreenParts
