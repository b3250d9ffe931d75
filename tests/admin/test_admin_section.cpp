// The administration panel: its six cards and the screens they open by
// route, and "Gerenciar Horários" (a fresh read of the units on every tap,
// the ring meanwhile, the time-slot editor only with at least one unit).

#include "support/signed_in.h"

#include "controllers/admin/admin_panel_controller.h"
#include "widgets/admin/admin_section.h"
#include "widgets/admin/horarios/horarios_admin_screen.h"
#include "widgets/admin/role_management_screen.h"
#include "widgets/admin/unidades/unidades_admin_screen.h"
#include "widgets/admin/user_management_screen.h"
#include "widgets/common/backdrop_dialog.h"
#include "widgets/common/progress_ring.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

const QString kUnits = QStringLiteral("/api/unidades");

struct Fixture {
    SignedInWindow w;
    AdminSection *section = nullptr;
    QWidget *page = nullptr;

    bool open()
    {
        w.backend.on("GET", u"/api/users"_qs, FakeReply::json(200, R"({"users":[],"total_count":0})"));
        w.backend.on("GET", u"/api/roles"_qs, FakeReply::json(200, "[]"));
        if (!w.start(SignedIn::profile(QStringLiteral("admin")), QSize(1500, 900)))
            return false;
        page = new QWidget;
        auto *layout = new QVBoxLayout(page);
        section = new AdminSection;
        layout->addWidget(section);
        w.app->navigator()->push(page);
        return QTest::qWaitForWindowExposed(w.app.get());
    }
    QAbstractButton *card(const QString &label) const
    {
        for (QAbstractButton *c : section->cards())
            if (c->text() == label)
                return c;
        return nullptr;
    }
    QWidget *top() const { return w.app->navigator()->top(); }
};

} // namespace

class AdminSectionTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The cards in their order, each 250 × 150, and the screens three of
    // them open.
    void cardsOpenTheirScreens()
    {
        Fixture f;
        QVERIFY(f.open());
        QStringList labels;
        for (QAbstractButton *c : f.section->cards()) {
            labels << c->text();
            QCOMPARE(c->size(), QSize(250, 150));
        }
        QCOMPARE(labels, (QStringList{u"Departamentos e Funções"_qs, u"Gerenciar Cargos"_qs, u"Gerenciar Usuários"_qs,
                                      u"Gerenciar Unidades"_qs, u"Gerenciar Horários"_qs, u"Sugestões Anônimas"_qs}));
        const QList<std::pair<QString, const char *>> opened{{u"Gerenciar Usuários"_qs, "UserManagementScreen"},
                                                             {u"Gerenciar Cargos"_qs, "RoleManagementScreen"},
                                                             {u"Gerenciar Unidades"_qs, "UnidadesAdminScreen"}};
        for (const auto &[label, screen] : opened) {
            QTest::mouseClick(f.card(label), Qt::LeftButton);
            QTRY_VERIFY(f.top()->inherits(screen));
            f.w.app->navigator()->pop();
            QTRY_COMPARE(f.top(), f.page);
        }
    }

    // Each tap reads the units again; the editor opens only with at least
    // one unit, with the backend's units in its order; an empty list or a
    // failure closes the ring and shows nothing.
    void horarios_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("units");
        QTest::addColumn<QStringList>("offered");   // empty: no editor
        QTest::newRow("three units") << 200
                                     << QByteArray(R"([{"id":3,"nome":"Tijuca"},{"id":1,"nome":"Centro"},{"id":2,"nome":"Barra"}])")
                                     << QStringList{u"Tijuca"_qs, u"Centro"_qs, u"Barra"_qs};
        QTest::newRow("no units") << 200 << QByteArray("[]") << QStringList();
        QTest::newRow("refused") << 500 << QByteArray(R"({"message":"x"})") << QStringList();
    }
    void horarios()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, units);
        QFETCH(QStringList, offered);
        Fixture f;
        QVERIFY(f.open());
        f.w.backend.on("GET", kUnits, FakeReply::json(status, units));
        const int before = f.w.requestsTo("GET", kUnits);
        for (int tap = 1; tap <= 2; ++tap) {
            f.w.backend.hold("GET", kUnits);
            QTest::mouseClick(f.card(u"Gerenciar Horários"_qs), Qt::LeftButton);
            QTRY_VERIFY(f.w.dialog(u"horariosWaitingDialog"_qs));
            QTRY_COMPARE(f.w.backend.heldCount(), 1);
            f.w.backend.hold("GET", kUnits, false);
            f.w.backend.release();
            QTRY_VERIFY(!f.w.dialog(u"horariosWaitingDialog"_qs));
            QTRY_VERIFY(f.w.network.idle());
            QCOMPARE(f.w.requestsTo("GET", kUnits), before + tap);
            if (offered.isEmpty()) {
                QTest::qWait(50);   // nothing to wait for: nothing opens
                QCOMPARE(f.top(), f.page);
                QVERIFY(f.w.snackText().isEmpty());
                continue;
            }
            HorariosAdminScreen *editor = nullptr;
            QTRY_VERIFY((editor = qobject_cast<HorariosAdminScreen *>(f.top())));
            QStringList names;
            for (const Unidade &u : editor->unidades())
                names << u.nome;
            QCOMPARE(names, offered);
            f.w.app->navigator()->pop();
            QTRY_COMPARE(f.top(), f.page);
        }
    }

    // The ring alone on the dimmed window; Escape gives the wait up: the
    // units that arrive later open nothing.
    void escapeGivesTheWaitUp()
    {
        Fixture f;
        QVERIFY(f.open());
        f.w.backend.on("GET", kUnits, FakeReply::json(200, R"([{"id":1,"nome":"Centro"}])"));
        f.w.backend.hold("GET", kUnits);
        QTest::mouseClick(f.card(u"Gerenciar Horários"_qs), Qt::LeftButton);
        QDialog *ring = nullptr;
        QTRY_VERIFY((ring = f.w.dialog(u"horariosWaitingDialog"_qs)));
        // The ring alone on the dimmed window: no dialog box around it.
        auto *backdrop = qobject_cast<BackdropDialog *>(ring);
        QVERIFY(backdrop);
        QCOMPARE(backdrop->geometry(), f.w.app->geometry());
        QCOMPARE(backdrop->barrier().alpha(), 138);
        QVERIFY(!ring->findChild<QWidget *>(u"dialogSurface"_qs));
        auto *turning = ring->findChild<ProgressRing *>();
        QVERIFY(turning && turning->isVisible());
        QCOMPARE(turning->geometry().center(), ring->rect().center());
        QTRY_COMPARE(f.w.backend.heldCount(), 1);
        QTest::keyClick(ring, Qt::Key_Escape);
        QTRY_VERIFY(!f.w.dialog(u"horariosWaitingDialog"_qs));
        QTRY_VERIFY(!f.section->controller()->isWaiting());
        f.w.backend.release();
        QTRY_VERIFY(f.w.network.idle());
        QTest::qWait(50);   // nothing to wait for: nothing opens
        QCOMPARE(f.top(), f.page);
    }
};

QTEST_MAIN(AdminSectionTest)
#include "test_admin_section.moc"
