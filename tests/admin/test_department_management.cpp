// Departments and job functions against the fake backend's request log: the
// functions read once per department as the list shows (none when a tile
// opens), a rename that sends the typed text and reloads with every tile
// closed, a name of spaces sent unchanged, a refused deletion, the empty
// department, one creation for a double "Salvar", and a name of one long
// word that widens neither the list nor its deletion question.

#include "support/signed_in.h"

#include "widgets/admin/department_management_screen.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/floating_add_button.h"
#include "widgets/common/text_field.h"
#include "widgets/common/info_widgets.h"
#include "widgets/theme/plain_label.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

const QString kDepartamentos = QStringLiteral("/api/departamentos");
const QString kFuncoes = QStringLiteral("/api/funcoes");

struct Fixture {
    SignedInWindow w;
    DepartmentManagementScreen *screen = nullptr;

    // `name`, when given, names department 1 and its first function.
    bool open(const QByteArray &name = {}, QSize size = QSize(1000, 900))
    {
        const QByteArray department = name.isEmpty() ? QByteArray("Atendimento") : name;
        const QByteArray function = name.isEmpty() ? QByteArray("Recepção") : name;
        w.backend.on("GET", kDepartamentos,
                     FakeReply::json(200, R"([{"id":1,"nome":")" + department +
                                              R"("},{"id":2,"nome":"Financeiro"},{"id":7,"nome":"Qualidade"}])"));
        w.backend.on("GET", kFuncoes, [function](const RecordedRequest &r) {
            const QString id = r.query.queryItemValue(QStringLiteral("departamento_id"));
            if (id == QLatin1String("1"))
                return FakeReply::json(200, R"([{"id":3,"nome":")" + function + R"("},{"id":4,"nome":"Telefonista"}])");
            if (id == QLatin1String("2"))
                return FakeReply::json(200, R"([{"id":5,"nome":"Faturamento"}])");
            return FakeReply::json(200, "[]");
        });
        if (!w.start(SignedIn::profile(QStringLiteral("admin")), size))
            return false;
        screen = w.build<DepartmentManagementScreen>(Routes::departmentManagement);
        if (!screen)
            return false;
        w.app->navigator()->push(screen);
        return QTest::qWaitFor([&] { return screen->tiles().size() == 3 && w.network.idle(); }, TestWait::boundMs);
    }
    int functionReads() const { return w.requestsTo("GET", kFuncoes); }
    QWidget *tile(int index) const { return screen->tiles().at(index); }
    QDialog *nameDialog() const { return w.dialog(QStringLiteral("nameDialog")); }
    QByteArray lastBody(const QByteArray &method, const QString &path) const
    {
        QByteArray body;
        for (const RecordedRequest &r : w.backend.requests())
            if (r.method == method && r.path == path)
                body = r.body;
        return body;
    }
};

QStringList functionNames(QWidget *tile)
{
    QStringList out;
    for (QLabel *label : tile->findChildren<QLabel *>(QStringLiteral("functionName")))
        out << label->text();
    return out;
}

} // namespace

class DepartmentManagementTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Three functions reads as the list shows, none when a tile opens; the
    // empty department shows only "Adicionar Nova Função".
    void functionsReadOncePerDepartment()
    {
        Fixture f;
        QVERIFY(f.open());
        QCOMPARE(f.functionReads(), 3);
        for (QWidget *tile : f.screen->tiles())
            QVERIFY(!f.screen->isOpen(tile));
        QTest::mouseClick(f.tile(0)->findChild<InfoWidgets::TapRow *>(u"departmentHeader"_qs), Qt::LeftButton);
        QVERIFY(f.screen->isOpen(f.tile(0)));
        QCOMPARE(functionNames(f.tile(0)), (QStringList{u"Recepção"_qs, u"Telefonista"_qs}));
        QVERIFY(functionNames(f.tile(2)).isEmpty());
        QVERIFY(f.tile(2)->findChild<InfoWidgets::TapRow *>(u"addFunction"_qs));
        QTest::qWait(50);   // nothing to wait for: nothing is asked
        QCOMPARE(f.functionReads(), 3);
    }

    // A rename sends the typed text, closes and reloads with every tile
    // closed; a name of three spaces is sent unchanged; an empty one is
    // refused under the field.
    void renames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("a name") << "Atendimento ao Cliente";
        QTest::newRow("three spaces") << "   ";
    }
    void renames()
    {
        QFETCH(QString, typed);
        Fixture f;
        f.w.backend.on("PUT", u"/api/departamentos/1"_qs, FakeReply::json(200, R"({"id":1,"nome":"x"})"));
        QVERIFY(f.open());
        f.screen->setOpen(f.tile(1), true);
        QTest::mouseClick(f.tile(0)->findChild<QToolButton *>(u"editDepartment"_qs), Qt::LeftButton);
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = f.nameDialog()));
        QCOMPARE(static_cast<AppAlertDialog *>(dialog)->title(), u"Editar Departamento"_qs);
        auto *field = dialog->findChild<TextField *>(u"nameField"_qs);
        QCOMPARE(field->text(), u"Atendimento"_qs);
        field->setText(QString());
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"save"_qs), Qt::LeftButton);
        QCOMPARE(field->errorText(), u"Este campo é obrigatório."_qs);

        field->setText(typed);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"save"_qs), Qt::LeftButton);
        QTRY_VERIFY(!f.nameDialog());
        QCOMPARE(f.w.requestsTo("PUT", u"/api/departamentos/1"_qs), 1);
        QCOMPARE(f.lastBody("PUT", u"/api/departamentos/1"_qs),
                 QByteArray::fromStdString(Json{{"nome", typed.toStdString()}}.dump()));
        QTRY_COMPARE(f.w.requestsTo("GET", kDepartamentos), 2);
        QTRY_COMPARE(f.functionReads(), 6);
        QTRY_COMPARE(f.screen->tiles().size(), 3);
        for (QWidget *tile : f.screen->tiles())
            QVERIFY(!f.screen->isOpen(tile));
    }

    // A refused deletion closes the question and shows the backend's
    // message in the error's text form; nothing reloads.
    void refusedDeletion()
    {
        Fixture f;
        f.w.backend.on("DELETE", u"/api/departamentos/1"_qs,
                       FakeReply::json(409, R"({"message":"O departamento ainda tem funções."})"));
        QVERIFY(f.open());
        QTest::mouseClick(f.tile(0)->findChild<QToolButton *>(u"deleteDepartment"_qs), Qt::LeftButton);
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = f.w.dialog(u"deleteDialog"_qs)));
        QCOMPARE(static_cast<AppAlertDialog *>(dialog)->title(), u"Excluir Departamento?"_qs);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"confirm"_qs), Qt::LeftButton);
        QTRY_VERIFY(!f.w.dialog(u"deleteDialog"_qs));
        QTRY_VERIFY(f.w.snackText().contains(u"O departamento ainda tem funções."_qs));
        QCOMPARE(f.w.snack()->kind(), SnackBar::Kind::Error);
        QCOMPARE(f.w.requestsTo("GET", kDepartamentos), 1);
    }

    // A double "Salvar" on a new function sends one POST, with the
    // department's id.
    void oneCreation()
    {
        Fixture f;
        f.w.backend.on("POST", kFuncoes, FakeReply::json(201, R"({"id":9,"nome":"x"})"));
        QVERIFY(f.open());
        f.screen->setOpen(f.tile(2), true);
        QTest::mouseClick(f.tile(2)->findChild<InfoWidgets::TapRow *>(u"addFunction"_qs), Qt::LeftButton);
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = f.nameDialog()));
        QCOMPARE(static_cast<AppAlertDialog *>(dialog)->title(), u"Nova Função"_qs);
        dialog->findChild<TextField *>(u"nameField"_qs)->setText(u"Auditor"_qs);
        f.w.backend.hold("POST", kFuncoes);
        auto *save = dialog->findChild<QPushButton *>(u"save"_qs);
        QTest::mouseClick(save, Qt::LeftButton);
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_COMPARE(f.w.backend.heldCount(), 1);
        f.w.backend.release();
        QTRY_VERIFY(!f.nameDialog());
        QTRY_VERIFY(f.w.network.idle());
        QCOMPARE(f.w.requestsTo("POST", kFuncoes), 1);
        QCOMPARE(f.lastBody("POST", kFuncoes), QByteArray(R"({"nome":"Auditor","departamento_id":7})"));
    }

    // A name of one 300-letter word widens nothing in an 800 px window: the
    // department's card keeps its pencil, bin and arrow in the window and
    // breaks the name over lines, a function so named ends in "…", and the
    // deletion question stays inside the window with "Cancelar" and
    // "Excluir" in reach.
    void aLongNameStaysInTheWindow()
    {
        Fixture f;
        QVERIFY(f.open(QByteArray(300, 'a'), QSize(800, 700)));
        QWidget *window = f.w.app.get();
        const auto rightEdge = [window](QWidget *w) { return w->mapTo(window, QPoint(w->width(), 0)).x(); };
        f.screen->setOpen(f.tile(0), true);
        QTRY_COMPARE(functionNames(f.tile(0)).size(), 2);
        for (const QString &button : {u"editDepartment"_qs, u"deleteDepartment"_qs, u"editFunction"_qs}) {
            auto *b = f.tile(0)->findChild<QToolButton *>(button);
            QTRY_VERIFY2(b->isVisible() && rightEdge(b) <= window->width(), qPrintable(button));
        }
        QVERIFY(rightEdge(f.tile(0)) <= window->width());
        auto *name = f.tile(0)->findChild<QLabel *>(u"departmentName"_qs);
        QVERIFY(name->height() > 3 * name->fontMetrics().height());
        auto *function = qobject_cast<PlainLabel *>(f.tile(0)->findChild<QLabel *>(u"functionName"_qs));
        QVERIFY(function && function->isElided());

        QTest::mouseClick(f.tile(0)->findChild<QToolButton *>(u"deleteDepartment"_qs), Qt::LeftButton);
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = f.w.dialog(u"deleteDialog"_qs)));
        QTRY_VERIFY(dialog->geometry().left() >= window->geometry().left()
                    && dialog->geometry().right() <= window->geometry().right());
        for (const QString &button : {u"cancel"_qs, u"confirm"_qs}) {
            auto *b = dialog->findChild<QPushButton *>(button);
            QVERIFY(b->isVisible() && dialog->rect().contains(QRect(b->mapTo(dialog, QPoint()), b->size())));
        }
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"cancel"_qs), Qt::LeftButton);
        QTRY_VERIFY(!f.w.dialog(u"deleteDialog"_qs));
    }
};

QTEST_MAIN(DepartmentManagementTest)
#include "test_department_management.moc"
