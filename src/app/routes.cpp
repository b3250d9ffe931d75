#include "app/routes.h"

#include "app/auth_wrapper.h"
#include "screens/cadastro_screen.h"
#include "screens/login_screen.h"
#include "screens/reset_password_screen.h"

#include <QUrl>
#include <QUrlQuery>

namespace Routes {

QWidget *build(const QString &name)
{
    if (name == root)
        return new AuthWrapper;
    if (name == login)
        return new LoginScreen;
    if (name == registration)
        return new CadastroScreen;
    if (name.startsWith(resetPassword)) {
        const qsizetype mark = name.indexOf(QLatin1Char('?'));
        if (mark < 0)
            return nullptr;
        const QUrlQuery query(name.mid(mark + 1));
        if (!query.hasQueryItem(QStringLiteral("token")))
            return nullptr;
        return new ResetPasswordScreen(query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded));
    }
    return nullptr;
}

} // namespace Routes
