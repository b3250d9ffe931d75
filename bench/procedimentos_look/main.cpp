// The procedures tab as a person sees it, fed by the development backend:
// the tab, an expanded entry with its media and texts, the origin
// drop-down open, the procedure editor and the detail item editor. Each
// state is saved as <folder>/<who>_<width>_<state>.png. Run under a display:
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" look_procedimentos /tmp/look admin@varena.com.br varena123 1300

#include "look_support.h"

#include "app/app_setup.h"
#include "controllers/procedures/procedimentos_controller.h"
#include "providers/user_profile_provider.h"
#include "widgets/procedures/add_edit_item_dialog.h"
#include "widgets/procedures/procedimentos_section.h"
#include "widgets/procedures/add_edit_procedimento_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using Look::expect;

// Each picture builds on the state the steps before it left behind (category, expanded entry,
// scroll position), so the steps can't be reordered freely. A procedure, toggle or picker that
// isn't found skips its pictures without ending the run.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(varena_assets);
    AppSetup::initialize(app);
    // argv[2] to argv[4] are read below with no further check, so all four arguments are required.
    // Exit code 2 marks wrong usage, 1 a session that did not start.
    if (argc < 5) {
        std::fprintf(stderr, "usage: look_procedimentos <folder> <e-mail> <password> <width>\n");
        return 2;
    }
    Look::Session look(argc, argv, QStringLiteral("/tmp/procedimentos_look"));
    if (!look.start())
        return 1;
    NetworkWatch network;
    const Look::Session::Login login = look.signIn(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    const int width = QString::fromLocal8Bit(argv[4]).toInt();
    const QString who = QString::fromLocal8Bit(argv[2]).section(QLatin1Char('@'), 0, 0).section(QLatin1Char('.'), 0, 0)
        + QStringLiteral("_%1").arg(width);

    // Declared before the window, so it is destroyed after it and outlives the section that holds
    // its address.
    UserProfileProvider profiles;
    expect(awaitTask(profiles.fetchUserProfile(login.userId)), "profile loaded");

    QScrollArea window;
    window.setWidgetResizable(true);
    window.setStyleSheet(QStringLiteral("QScrollArea { background: #F2F2F2; }"));
    auto *page = new QWidget;
    // The name lets the style sheet select this one widget; a rule without a selector would also
    // reach its children.
    page->setObjectName(QStringLiteral("lookPage"));
    page->setStyleSheet(QStringLiteral("#lookPage { background: #F2F2F2; }"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    auto *section = new ProcedimentosSection(&profiles);
    column->addWidget(section);
    window.setWidget(page);
    window.resize(width, 900);
    window.move(0, 0);
    window.show();
    expect(QTest::qWaitForWindowExposed(&window), "window shown");
    expect(QTest::qWaitFor([&] { return section->entryCount() > 0; }, 20000), "entries shown");
    look.shootWindow(&window, who + QStringLiteral("_tab"), network);

    // The audiometry entry, expanded: media and texts.
    section->controller()->selectCategory(QStringLiteral("Exames"));
    section->controller()->toggleExpansion(4);
    QTest::qWait(100);
    // A null rectangle means there is no toggle to show for procedure 4, and both expanded
    // pictures are left out.
    if (const QRect toggle = section->entryList()->partRect(4, ProcedureList::Part::Toggle); !toggle.isNull()) {
        expect(QTest::qWaitFor([&] { return network.idle(); }, 20000), "items loaded");
        QTest::qWait(300);
        // The position is looked up only after the items have loaded, because their arrival can
        // change the row's place. The cell is in viewport coordinates and is mapped to the page,
        // which is what the outer scroll area moves.
        const int row = section->entryList()->entryModel()->rowOf(4);
        const QRect cell = section->entryList()->visualRect(section->entryList()->entryModel()->index(row));
        Look::wheelTo(&window, section->entryList()->viewport()->mapTo(page, cell.topLeft()).y());
        look.shootWindow(&window, who + QStringLiteral("_expanded"), network);
        Look::wheelTo(&window, window.verticalScrollBar()->value() + 500);
        look.shootWindow(&window, who + QStringLiteral("_expanded_items"), network);
    }

    // The origin drop-down of the first entry that offers one, open.
    section->controller()->toggleExpansion(4);
    section->controller()->selectCategory(QStringLiteral("Consultas"));
    QTest::qWait(300);
    for (const ProcedureList::Entry &entry : section->entryList()->entryModel()->entries()) {
        if (!entry.prices.offersOriginChoice())
            continue;
        ProcedureList::View *list = section->entryList();
        const QRect place = list->partRect(entry.procedimento.id, ProcedureList::Part::Origin);
        // Leaves 200 px above the origin: one at 900 on the page scrolls to 700, if the scroll
        // range allows.
        Look::wheelTo(&window, list->viewport()->mapTo(page, place.topLeft()).y() - 200);
        // The click goes straight to the list's viewport in its own coordinates, so scrolling the
        // page leaves the point valid.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
        if (QComboBox *origin = section->originPicker()) {
            look.shootWindow(&window, who + QStringLiteral("_origins"), network);
            // An open popup would hold the mouse and keyboard and cover the pictures that follow.
            origin->hidePopup();
        }
        break;
    }

    // Both editors, as the tab opens them.
    const QList<Procedimento> all = section->controller()->procedures();
    for (const Procedimento &p : all) {
        if (p.id != 4)
            continue;
        auto *editor = new AddEditProcedimentoDialog(p, ProcedimentosController::categories(), &window);
        // Unlike exec(), open() returns at once, so the picture can be taken while the editor is
        // showing.
        editor->open();
        look.shootWindow(&window, who + QStringLiteral("_procedure_editor"), network);
        editor->reject();
    }
    auto *itemEditor = new AddEditItemDialog(std::nullopt, QStringLiteral("4"), QStringLiteral("procedimentos-gerais"),
                                             {}, &window);
    itemEditor->open();
    look.shootWindow(&window, who + QStringLiteral("_item_editor"), network);
    itemEditor->reject();

    look.stop();
    return 0;
}
