// The plan catalogue as a person sees it, fed by the development backend,
// as admin and as colaborador, 500, 1000 and 1600 px wide: the cards over
// the price table, a card's menu, a search that filters the table by its
// origin, a search without plans and the editor in both modes with a logo
// preview (the details are bench/convenio_look's). Each state is saved as a PNG in the folder given as the first argument
// (default /tmp/convenios_look). Run under a display:
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" build/test/bench/convenios_look/look_convenios_section /tmp/look

#include "look_support.h"

#include "app/app_setup.h"
#include "controllers/plans/convenio_catalogue_controller.h"
#include "providers/user_profile_provider.h"
#include "widgets/plans/convenios_section.h"
#include "widgets/plans/add_edit_convenio_dialog.h"
#include "widgets/plans/convenio_card.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using Look::expect;

namespace {

void shootAs(Look::Session &look, const QString &who, const QString &credential, const QString &password)
{
    const Look::Session::Login login = look.signIn(credential, password);
    for (int width : {500, 1000, 1600}) {
        const QString name = QStringLiteral("%1_%2").arg(who).arg(width);
        UserProfileProvider profiles;
        expect(awaitTask(profiles.fetchUserProfile(login.userId)), "profile loaded");
        QWidget window;
        auto *windowLayout = new QVBoxLayout(&window);
        windowLayout->setContentsMargins(0, 0, 0, 0);
        auto *page = new QScrollArea;
        page->setObjectName(QStringLiteral("lookBackground"));
        page->setWidgetResizable(true);
        page->setStyleSheet(QStringLiteral("QScrollArea#lookBackground { background-color: #F2F2F2; }"));
        auto *inner = new QWidget;
        auto *outer = new QVBoxLayout(inner);
        outer->setContentsMargins(24, 24, 24, 24);
        auto *section = new ConveniosSection(&profiles);
        outer->addWidget(section);
        page->setWidget(inner);
        windowLayout->addWidget(page);
        window.resize(width, 1000);
        window.show();
        expect(QTest::qWaitForWindowExposed(&window), "window shown");
        expect(QTest::qWaitFor([section] { return !section->cards().isEmpty(); }, 20000), "plans loaded");
        look.shoot(&window, name + QStringLiteral("_1_catalogue"));

        if (ConvenioCard *card = section->cards().constFirst(); card->menuButton()) {
            card->menuButton()->click();
            QTest::qWait(300);
            look.shoot(&window, name + QStringLiteral("_2_card_menu"));
            if (QWidget *menu = QApplication::activePopupWidget()) {
                look.shoot(menu, name + QStringLiteral("_2b_menu_entries"));
                menu->close();
            }
        }
        section->searchField()->setText(QStringLiteral("unimed"));
        page->ensureWidgetVisible(section->strip());
        look.shoot(&window, name + QStringLiteral("_3_search_unimed"));
        section->searchField()->setText(QStringLiteral("nenhum plano assim"));
        look.shoot(&window, name + QStringLiteral("_4_no_plan"));
        section->searchField()->clear();

        if (width == 1000) {
            for (const Convenio &plan : section->controller()->all()) {
                if (!plan.avatarUrl.startsWith(QLatin1String("uploads")))
                    continue;
                auto *editor = new AddEditConvenioDialog(plan, &window);
                editor->show();
                look.shoot(editor, name + QStringLiteral("_5_editor_edit"));
                editor->deleteLater();
                break;
            }
            auto *adding = new AddEditConvenioDialog(std::nullopt, &window);
            adding->show();
            look.shoot(adding, name + QStringLiteral("_6_editor_add"));
            adding->deleteLater();
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(varena_assets);
    AppSetup::initialize(app);
    Look::Session look(argc, argv, QStringLiteral("/tmp/convenios_look"));
    if (!look.start())
        return 1;
    shootAs(look, QStringLiteral("admin"), QStringLiteral("admin@varena.com.br"), QStringLiteral("varena123"));
    shootAs(look, QStringLiteral("colaborador"), QStringLiteral("ana.santos@varena.com.br"),
            QStringLiteral("colab123"));
    look.stop();
    return 0;
}
