// The discounted price table as a person sees it, fed by the development
// backend, as admin and as colaborador, 1000 and 1600 px wide: the table,
// three rows ticked ("Ver Total (3)"), a filter without match, and (admin)
// the delete dialog; the totals with the 50 % chip pressed. Each state is saved as a PNG in the folder given as the
// first argument (default /tmp/tabela_precos_look). Run under a display:
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" build/test/bench/tabela_precos_look/look_tabela_precos /tmp/look

#include "look_support.h"

#include "app/app_setup.h"
#include "controllers/prices/tabela_precos_desconto_controller.h"
#include "providers/user_profile_provider.h"
#include "widgets/prices/price_totals_dialog.h"
#include "widgets/prices/tabela_precos_desconto.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QScrollArea>
#include <QTableView>
#include <QPushButton>
#include <QVBoxLayout>

using Look::expect;

namespace {

// Gives the first visible dialog among the top-level widgets, or null when none is open. It can't
// tell two open dialogs apart, so the caller rejects each one before it opens the next.
QDialog *openDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Signs in once, then builds a fresh window and table for each width, so no tick or filter carries
// over from 1000 to 1600. The profile provider is declared outside the loop because each table
// keeps a pointer to it; the window, which owns the table, is destroyed first. Pictures are named
// from person, width and state, such as "admin_1000_1_table".
void shootAs(Look::Session &look, const QString &who, const QString &credential, const QString &password)
{
    const Look::Session::Login login = look.signIn(credential, password);
    UserProfileProvider profiles;
    expect(awaitTask(profiles.fetchUserProfile(login.userId)), "profile loaded");
    for (int width : {1000, 1600}) {
        const QString name = QStringLiteral("%1_%2").arg(who).arg(width);
        QWidget window;
        window.setObjectName(QStringLiteral("lookBackground"));
        // The object name limits the grey to the window itself; a plain QWidget rule would also
        // reach the widgets inside it.
        window.setStyleSheet(QStringLiteral("QWidget#lookBackground { background-color: #F2F2F2; }"));
        auto *outer = new QVBoxLayout(&window);
        outer->setContentsMargins(24, 24, 24, 24);
        auto *scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        Theme::makeTransparent(scroll);
        auto *table = new TabelaPrecosDesconto(&profiles);
        scroll->setWidget(table);
        outer->addWidget(scroll);
        window.resize(width, 1000);
        window.show();
        expect(QTest::qWaitForWindowExposed(&window), "window shown");
        // The rows arrive through the event loop, and the steps below index into them, so nothing
        // goes on until the state is Loaded.
        expect(QTest::qWaitFor([table] {
                   return table->controller()->state() == TabelaPrecosDescontoController::State::Loaded;
               }),
               "rows loaded");
        look.shoot(&window, name + QStringLiteral("_1_table"));

        // Ticks the shown rows 0, 2 and 4, so at least five rows must be there.
        for (int i = 0; i < 3; ++i)
            table->controller()->setSelected(table->controller()->shown().at(i * 2), true);
        look.shoot(&window, name + QStringLiteral("_2_ver_total"));
        table->showTotalsDialog();
        if (QDialog *totals = openDialog()) {
            // Another kind of dialog would still be photographed, just without the chip pressed.
            if (auto *totalsDialog = qobject_cast<PriceTotalsDialog *>(totals))
                totalsDialog->chip(2)->click();
            look.shoot(totals, name + QStringLiteral("_2b_totals_chip"));
            totals->reject();
        }
        // Otherwise the three ticks would still be set in the pictures that follow.
        table->controller()->clearSelection();

        table->filterField(PriceRows::Column::Nome)->setText(QStringLiteral("nada assim"));
        look.shoot(&window, name + QStringLiteral("_3_no_match"));
        // The delete step takes the second shown row, which exists only once the filter is lifted.
        table->filterField(PriceRows::Column::Nome)->clear();

        if (table->showsAcoes()) {
            table->showDeleteConfirmationDialog(table->controller()->shown().at(1));
            QDialog *dialog = nullptr;
            // The lambda stores what it finds, so the dialog is ready to use after the wait and
            // stays null if the time runs out.
            expect(QTest::qWaitFor([&dialog] { return (dialog = openDialog()) != nullptr; }), "delete dialog");
            if (dialog) {
                look.shoot(dialog, name + QStringLiteral("_4_delete_dialog"));
                // Closed here so that the next width's search can't pick up this dialog.
                dialog->reject();
            }
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(varena_assets);
    AppSetup::initialize(app);
    Look::Session look(argc, argv, QStringLiteral("/tmp/tabela_precos_look"));
    if (!look.start())
        return 1;
    shootAs(look, QStringLiteral("admin"), QStringLiteral("admin@varena.com.br"), QStringLiteral("varena123"));
    shootAs(look, QStringLiteral("colaborador"), QStringLiteral("ana.santos@varena.com.br"),
            QStringLiteral("colab123"));
    look.stop();
    return 0;
}
