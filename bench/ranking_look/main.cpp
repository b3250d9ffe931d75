// The staff ranking fed by the development backend: the tile in a narrow
// (500 px) and a wide (1000 px) window, as a manager and as a colaborador;
// the score dialog with a fixed and with a custom reason; the score history;
// and the PDF of 60 users (written as ranking60.pdf beside the pictures, to
// be rendered with pdftoppm). Each picture is saved as a PNG in the folder
// given as the first argument (default /tmp/ranking_look). Run under a
// display:
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" build/test/bench/ranking_look/look_ranking /tmp/ranking_look

#include "look_support.h"

#include "app/app_setup.h"
#include "controllers/ranking/ranking_controller.h"
#include "controllers/ranking/score_assignment_controller.h"
#include "providers/user_profile_provider.h"
#include "widgets/ranking/ranking_history_screen.h"
#include "utils/ranking_pdf_exporter.h"
#include "widgets/common/choice_field.h"
#include "widgets/common/text_field.h"
#include "widgets/ranking/add_score_dialog.h"
#include "widgets/ranking/ranking_section.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using Look::expect;

namespace {

void shootTile(Look::Session &look, UserProfileProvider &profiles, int width, const QString &name)
{
    QWidget window;
    window.setObjectName(QStringLiteral("lookWindow"));
    window.setStyleSheet(QStringLiteral("QWidget#lookWindow { background: #F5F5F5; }"));
    window.resize(width, 620);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(20, 20, 20, 20);
    auto *tile = new RankingSection(&profiles);
    const int side = std::min(width - 40, 560);
    tile->setFixedSize(side, side);
    layout->addWidget(tile, 0, Qt::AlignLeft | Qt::AlignTop);
    window.show();
    expect(QTest::qWaitFor([&] { return tile->controller()->state() != RankingController::State::Loading; }, 20000),
           "ranking loaded");
    look.shoot(&window, name);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(varena_assets);
    AppSetup::initialize(app);
    Look::Session look(argc, argv, QStringLiteral("/tmp/ranking_look"));
    if (!look.start())
        return 1;

    // The tile as a colaborador: no history button.
    {
        const auto login = look.signIn(QStringLiteral("ana.santos@varena.com.br"), QStringLiteral("colab123"));
        UserProfileProvider profiles;
        expect(awaitTask(profiles.fetchUserProfile(login.userId)), "profile");
        shootTile(look, profiles, 500, QStringLiteral("tile_colaborador_narrow"));
        shootTile(look, profiles, 1000, QStringLiteral("tile_colaborador_wide"));
    }

    const auto login = look.signIn(QStringLiteral("fernanda.ribeiro@varena.com.br"), QStringLiteral("gerente123"));
    UserProfileProvider profiles;
    expect(awaitTask(profiles.fetchUserProfile(login.userId)), "profile");
    shootTile(look, profiles, 500, QStringLiteral("tile_gerente_narrow"));
    shootTile(look, profiles, 1000, QStringLiteral("tile_gerente_wide"));

    // The score dialog: a fixed reason, then the custom one.
    {
        QWidget host;
        host.resize(900, 800);
        host.show();
        auto *dialog = new AddScoreDialog(login.userId, [] {}, &host);
        dialog->show();
        expect(QTest::qWaitFor([&] { return dialog->employeeField()->comboBox()->count() > 0; }, 20000), "employees");
        dialog->employeeField()->comboBox()->setCurrentIndex(2);
        dialog->reasonField()->comboBox()->setCurrentIndex(0);
        dialog->justificationField()->setPlainText(QStringLiteral("Paciente elogiou o atendimento na recepção."));
        look.shoot(dialog, QStringLiteral("score_fixed"));
        dialog->reasonField()->comboBox()->setCurrentIndex(6);
        QTest::keyClicks(dialog->customPointsField()->lineEdit(), QStringLiteral("35"));
        look.shoot(dialog, QStringLiteral("score_custom"));
        delete dialog;
    }

    // The history.
    {
        RankingHistoryScreen screen;
        screen.resize(900, 800);
        screen.show();
        expect(QTest::qWaitFor([&] { return screen.listView()->model()->rowCount() > 0; }, 20000), "history");
        look.shoot(&screen, QStringLiteral("history"));
    }

    // The PDF of 60 users.
    QList<RankedUser> users;
    for (int i = 1; i <= 60; ++i) {
        RankedUser user;
        user.id = i;
        user.name = QStringLiteral("Colaborador de Exemplo %1").arg(i);
        if (i % 7)
            user.funcao = QStringLiteral("Recepção");
        user.score = 600 - 10 * (i / 2);
        users.append(user);
    }
    QFile pdf(look.folder() + QStringLiteral("/ranking60.pdf"));
    if (pdf.open(QIODevice::WriteOnly))
        pdf.write(RankingPdfExporter::compose(users, QStringLiteral("Ranking de Março de 2025")));
    std::printf("%s\n", qPrintable(pdf.fileName()));
    look.stop();
    return 0;
}
