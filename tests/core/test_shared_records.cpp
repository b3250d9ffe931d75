/*
 * Pins down how the shared record types read JSON: which absent or null members receive a default,
 * which wrong types make the whole read fail, and how a doctor is written back. Literal JSON text
 * is handed to each type's static fromJson, and the doctor cases start from one valid record of
 * which a test changes a member. Refusals are observed through a helper that accepts DecodingError
 * alone. The tests share no state, so they can run in any order, and none of them waits on the
 * event loop.
 */
#include "models/schedule/horario_model.h"
#include "models/information/manual_model.h"
#include "models/medico_model.h"
#include "models/paginated_result.h"
#include "models/unidade_model.h"
#include "models/information/useful_link_model.h"
#include "models/usuario_perfil_model.h"

#include <QTest>

namespace {

// A valid doctor that leaves out rqe, schedule, colorTheme and sexo, so that the defaults become
// visible. It is parsed anew on each call, so a test may change its copy without touching
// another's.
Json doctor()
{
    return Json::parse(R"({"id":3,"name":"Ana Souza","initials":"AS","specialty":"Cardiologia",
                          "crm":"CRM-RJ 52.1","unit":"Varena Centro","specialties":["Arritmia"]})");
}

// True if f threw a DecodingError, false if it returned. Any other exception is not caught here,
// so an error of another type does not pass for a proper refusal.
template<typename F>
bool fails(F f)
{
    try {
        f();
        return false;
    } catch (const DecodingError &) {
        return true;
    }
}

} // namespace

class SharedRecordsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void doctorDefaults()
    {
        const Medico m = Medico::fromJson(doctor());
        QCOMPARE(m.rqe, QString());
        QVERIFY(m.schedule.isEmpty());
        QCOMPARE(m.colorTheme, QString("red"));
        // sexo stays empty instead of getting a default, and without it the name below carries no
        // title.
        QVERIFY(!m.sexo);
        QCOMPARE(m.formattedName(), QString("Ana Souza"));
    }

    // The title depends on the exact capital letter: "F" gives "Dra.", "M" gives "Dr.", while "f"
    // is accepted by the reader but gives no title.
    void formattedName_data()
    {
        QTest::addColumn<QVariant>("sexo");
        QTest::addColumn<QString>("expected");
        QTest::newRow("F") << QVariant("F") << "Dra. Ana Souza";
        QTest::newRow("M") << QVariant("M") << "Dr. Ana Souza";
        QTest::newRow("lower f") << QVariant("f") << "Ana Souza";
        QTest::newRow("null") << QVariant() << "Ana Souza";
    }
    void formattedName()
    {
        QFETCH(QVariant, sexo);
        QFETCH(QString, expected);
        Json j = doctor();
        // An invalid QVariant is written as an explicit JSON null, so the "null" row covers a key
        // that is present without a value; doctorDefaults covers the absent key.
        j["sexo"] = sexo.isValid() ? Json(sexo.toString().toStdString()) : Json(nullptr);
        QCOMPARE(Medico::fromJson(j).formattedName(), expected);
    }

    // Each row changes one member of a valid doctor; the read must fail.
    void strictDoctor_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");   // JSON text; empty = remove the key
        QTest::newRow("id as text") << "id" << R"("3")";
        // The value is whole, but JSON text with a decimal point is parsed as a floating number,
        // and that is not taken as an id.
        QTest::newRow("id as float") << "id" << "3.0";
        QTest::newRow("name missing") << "name" << "";
        QTest::newRow("name null") << "name" << "null";
        QTest::newRow("specialties null") << "specialties" << "null";
        QTest::newRow("specialty element not text") << "specialties" << "[1]";
        QTest::newRow("rqe mistyped") << "rqe" << "5";
        // The first slot is complete and the second has its day as text. One bad element must fail
        // the whole doctor; dropping it quietly would show a schedule with a gap.
        QTest::newRow("bad slot fails all")
            << "schedule" << R"([{"dia_semana":1,"horario_inicio":"08:00","horario_fim":"12:00"},{"dia_semana":"2"}])";
        QTest::newRow("colorTheme mistyped") << "colorTheme" << "true";
    }
    void strictDoctor()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        Json j = doctor();
        // Empty text can mean removal because it is not valid JSON and so can never be a value of
        // its own.
        if (value.isEmpty())
            j.erase(key.toStdString());
        else
            j[key.toStdString()] = Json::parse(value.toStdString());
        QVERIFY(fails([&] { Medico::fromJson(j); }));
    }

    // The dumped text is compared, so the order of keys counts. The slot goes in with horario_fim
    // first and comes out with dia_semana first: the order is the writer's, not the input's.
    // Defaults are written out too, rqe as "" and the missing sexo as null.
    void doctorToJsonKeepsKeyOrder()
    {
        Json j = doctor();
        j["schedule"] = Json::parse(R"([{"horario_fim":"12:00","dia_semana":1,"horario_inicio":"08:00"}])");
        const Json out = Medico::fromJson(j).toJson();
        QCOMPARE(QString::fromStdString(out.dump()),
                 QString(R"({"id":3,"name":"Ana Souza","initials":"AS","specialty":"Cardiologia","crm":"CRM-RJ 52.1",)"
                         R"("rqe":"","schedule":[{"dia_semana":1,"horario_inicio":"08:00","horario_fim":"12:00"}],)"
                         R"("unit":"Varena Centro","specialties":["Arritmia"],"colorTheme":"red","sexo":null})"));
    }

    // Tolerance differs by member: a null nome reads as empty text and an absent endereco stays an
    // empty optional, but a Unidade without id is refused. A Manual needs no more than its id
    // here.
    void otherRecords()
    {
        const Unidade u = Unidade::fromJson(Json::parse(R"({"id":1,"nome":null,"telefone1":"(21) 2222-0000"})"));
        QCOMPARE(u.nome, QString());
        QVERIFY(!u.endereco);
        QCOMPARE(u.telefone1, std::optional<QString>("(21) 2222-0000"));
        QVERIFY(fails([] { Unidade::fromJson(Json::parse(R"({"nome":"x"})")); }));

        QVERIFY(fails([] { Horario::fromJson(Json::parse(R"({"id":1,"dia_semana":1,"horario_inicio":"07:00"})")); }));
        const Manual m = Manual::fromJson(Json::parse(R"({"id":2})"));
        QCOMPARE(m.title, QString());
        QCOMPARE(m.fileUrl, QString());
        const UsefulLink l = UsefulLink::fromJson(Json::parse("{\"id\":4,\"title\":\"Portal\",\"url\":\"https://a\"}"));
        QCOMPARE(l.url, QString("https://a"));
        // A top level that is an array must also end in DecodingError, not in an error of the JSON
        // library.
        QVERIFY(fails([] { UsefulLink::fromJson(Json::parse(R"(["id"])")); }));
    }

    // An object under "profile" wins over the members around it, so "Inner" is read and not
    // "Outer". When "profile" is something else, such as text, the outer object itself is read as
    // the profile.
    void profileReading_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("role");
        // The role travels as an int, so the test table needs nothing declared for the enum.
        QTest::addColumn<bool>("active");
        QTest::newRow("inner object") << R"({"profile":{"id":5,"nome":"Inner","cargo":"Gerente"},"nome":"Outer"})"
                                      << "Inner" << int(UserRole::gerente) << true;
        QTest::newRow("profile is text") << R"({"profile":"x","id":5,"nome":"Outer","is_active":false})"
                                         << "Outer" << int(UserRole::desconhecido) << false;
        QTest::newRow("no cargo, absent is_active") << R"({"id":5,"nome":"Plain"})" << "Plain"
                                                    << int(UserRole::desconhecido) << true;
    }
    void profileReading()
    {
        QFETCH(QString, json);
        QFETCH(QString, nome);
        QFETCH(int, role);
        QFETCH(bool, active);
        const UserProfile p = UserProfile::fromJson(Json::parse(json.toStdString()));
        QCOMPARE(p.nome, nome);
        QCOMPARE(int(p.cargo), role);
        QCOMPARE(p.isActive, active);
        QCOMPARE(p.id, 5);
    }

    void profileIsStrictToo()
    {
        // A number given as text is refused, not converted, as with the doctor's id.
        QVERIFY(fails([] { UserProfile::fromJson(Json::parse(R"({"id":"5"})")); }));
        QVERIFY(fails([] { UserProfile::fromJson(Json::parse(R"({"is_active":1})")); }));
    }

    // Upper and lower case are alike ("Gerente", "MASTER"), but the text is not trimmed: " admin"
    // is unknown. No text and an unlisted role both give desconhecido instead of an error.
    void roleFromString_data()
    {
        QTest::addColumn<QVariant>("text");
        QTest::addColumn<int>("role");
        QTest::newRow("none") << QVariant() << int(UserRole::desconhecido);
        QTest::newRow("admin") << QVariant("admin") << int(UserRole::admin);
        QTest::newRow("Gerente") << QVariant("Gerente") << int(UserRole::gerente);
        QTest::newRow("MASTER") << QVariant("MASTER") << int(UserRole::master);
        QTest::newRow("coordenador") << QVariant("coordenador") << int(UserRole::coordenador);
        QTest::newRow("colaborador") << QVariant("colaborador") << int(UserRole::colaborador);
        QTest::newRow("leading space") << QVariant(" admin") << int(UserRole::desconhecido);
        QTest::newRow("other") << QVariant("diretor") << int(UserRole::desconhecido);
    }
    void roleFromString()
    {
        QFETCH(QVariant, text);
        QFETCH(int, role);
        const auto arg = text.isValid() ? std::optional<QString>(text.toString()) : std::nullopt;
        QCOMPARE(int(UserRoles::fromString(arg)), role);
    }

    // Two forms exist: toString puts the type name in front, name gives the bare word that
    // fromString reads above.
    void roleTextForms()
    {
        QCOMPARE(UserRoles::toString(UserRole::gerente), QString("UserRole.gerente"));
        QCOMPARE(UserRoles::name(UserRole::master), QString("master"));
    }

    // The caller names the key that holds the list and passes the reader for one element. An
    // object without either key is an empty page, not a failure.
    void paginatedResult()
    {
        const auto empty = PaginatedResult<UserProfile>::fromJson(Json::object(), "users", &UserProfile::fromJson);
        QVERIFY(empty.items.isEmpty());
        QCOMPARE(empty.totalCount, 0);

        const auto page = PaginatedResult<UserProfile>::fromJson(
            Json::parse(R"({"users":[{"id":1},{"id":2}],"total_count":40})"), "users", &UserProfile::fromJson);
        QCOMPARE(page.items.size(), 2);
        QCOMPARE(page.items.at(1).id, 2);
        // The total is the one the backend tells, not the number of items: 40 records in all, 2 on
        // this page.
        QCOMPARE(page.totalCount, 40);

        // The second element is a number, not an object. It fails the page as a whole, so a page
        // is never shorter than what was sent without notice.
        QVERIFY(fails([] {
            PaginatedResult<UserProfile>::fromJson(Json::parse(R"({"users":[{"id":1},7]})"), "users",
                                                   &UserProfile::fromJson);
        }));
    }
};

QTEST_GUILESS_MAIN(SharedRecordsTest)
#include "test_shared_records.moc"
