/*
 * Checks how JSON replies become schedule values and how some are written back, with no network or
 * window involved. Most tests feed a literal reply to a `fromJson` and compare the fields of the
 * result. Data-driven ones pair a `_data` slot, which adds the rows, with a slot of the same name
 * that Qt Test runs once per row. The rules pinned here are a mix of lenient and strict: many
 * members may be missing, but a member of the wrong type mostly throws DecodingError. Order is
 * checked too, both for schedule cells and for the map type under them.
 */
#include "models/schedule/escala_medica_model.h"

#include <QTest>

namespace {

Json parse(const char *text) { return Json::parse(text); }

// Gives the JSON as compact text, so a comparison through this helper also checks key order and
// spacing, not just the values.
QString dump(const Json &json) { return QString::fromStdString(json.dump()); }

} // namespace

class EscalaMedicaModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void unitWithOnlyTitle()
    {
        // Title is the one member a unit must have. Without the others the id falls back to 0, the
        // lists and the schedule are empty, and the weekend part is an unset optional rather than
        // an empty table.
        const UnitSchedule u = UnitSchedule::fromJson(parse(R"({"title":"Unidade Centro"})"));
        QCOMPARE(u.id, 0);
        QCOMPARE(u.title, QString("Unidade Centro"));
        QVERIFY(u.weekdays.isEmpty());
        QVERIFY(u.timeSlots.isEmpty());
        QVERIFY(u.schedule.isEmpty());
        QVERIFY(!u.weekendSchedule);
    }

    void fullUnit()
    {
        // The cell for day 3 comes before the one for day 1 on purpose: a map that sorts its keys
        // would swap them and fail the check on `keys()` below.
        const UnitSchedule u = UnitSchedule::fromJson(parse(R"({
            "id": 4, "title": "Unidade Barra",
            "weekdays": ["Segunda","Terça","Quarta","Quinta","Sexta"],
            "timeSlots": ["08h00-13h00","13h00-18h00"],
            "schedule": {
                "3-13h00-18h00": [{"name":"Dra. Ana Ribeiro","HorarioInicioFim":"13:00-16:00","notes":"Só retornos","horarioId":12}],
                "1-08h00-13h00": [{"name":"Dr. Paulo Lima"},{"name":"Dra. Carla Mendes","HorarioInicioFim":null}]
            },
            "weekendSchedule": {"title":"Plantões de Fim de Semana","headers":["Semana","Sábado","Domingo"],
                                "rows":[["1º",[{"name":"Dr. Paulo Lima"}],[]]]}
        })"));
        QCOMPARE(u.id, 4);
        QCOMPARE(u.weekdays.size(), 5);
        QCOMPARE(u.timeSlots, (QStringList{"08h00-13h00", "13h00-18h00"}));
        // Cells keep the reply's order.
        QCOMPARE(u.schedule.keys(), (QStringList{"3-13h00-18h00", "1-08h00-13h00"}));
        // Day and slot together name the cell: 3 and "13h00-18h00" lead to the entry stored under
        // "3-13h00-18h00".
        const QList<DoctorEntry> wednesday = u.doctorsAt(3, "13h00-18h00");
        QCOMPARE(wednesday.size(), 1);
        QCOMPARE(wednesday[0].HorarioInicioFim, std::optional<QString>("13:00-16:00"));
        QCOMPARE(wednesday[0].notes, std::optional<QString>("Só retornos"));
        QCOMPARE(wednesday[0].horarioId, std::optional<int>(12));
        // The second doctor of this cell has an explicit null for the hours. Null counts as no
        // value there, so the entry is read and both doctors are present.
        QCOMPARE(u.doctorsAt(1, "08h00-13h00").size(), 2);
        // Day 2 has no key in the reply. Looking up such a cell gives an empty list, not an error,
        // so callers can ask for any day and slot of the grid.
        QVERIFY(u.doctorsAt(2, "08h00-13h00").isEmpty());
        QVERIFY(u.weekendSchedule);
        QCOMPARE(u.weekendSchedule->headers, (QStringList{"Semana", "Sábado", "Domingo"}));
        QCOMPARE(u.weekendSchedule->rows.size(), 1);
    }

    // Only an object is read as the schedule; anything else is an empty one.
    void scheduleMemberForms_data()
    {
        QTest::addColumn<QString>("schedule");
        QTest::addColumn<int>("cells");
        // A null QString marks the row where the member is left out altogether. It differs from
        // the next row, whose text "null" puts a JSON null into the reply.
        QTest::newRow("absent") << QString() << 0;
        QTest::newRow("null") << "null" << 0;
        QTest::newRow("empty array") << "[]" << 0;
        QTest::newRow("text") << "\"nenhum\"" << 0;
        QTest::newRow("empty object") << "{}" << 0;
        // The key counts even though nobody is on duty, so this is one cell holding an empty list,
        // not zero cells.
        QTest::newRow("empty cell list") << R"({"2-08h00-13h00":[]})" << 1;
    }
    void scheduleMemberForms()
    {
        QFETCH(QString, schedule);
        QFETCH(int, cells);
        // `isNull()` is true for a default QString but not for one holding text, so only the
        // "absent" row takes the reply without a schedule member. The other rows are pasted in as
        // raw JSON, quotes included.
        const QString text = schedule.isNull() ? QStringLiteral(R"({"title":"U"})")
                                               : QStringLiteral(R"({"title":"U","schedule":%1})").arg(schedule);
        QCOMPARE(UnitSchedule::fromJson(Json::parse(text.toStdString())).schedule.size(), cells);
    }

    void strictReadingFails_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::newRow("title missing") << R"({"id":1})";
        QTest::newRow("title null") << R"({"title":null})";
        QTest::newRow("title a number") << R"({"title":7})";
        QTest::newRow("id a text") << R"({"title":"U","id":"1"})";
        // 1.0 is a whole number but is written as a JSON float, and the id has to be an integer,
        // so no rounding or conversion takes place.
        QTest::newRow("id with a fraction") << R"({"title":"U","id":1.0})";
        QTest::newRow("weekday not a text") << R"({"title":"U","weekdays":["Segunda",2]})";
        QTest::newRow("weekdays an object") << R"({"title":"U","weekdays":{}})";
        QTest::newRow("time slots a text") << R"({"title":"U","timeSlots":"08h00-13h00"})";
        // Leniency stops at the schedule member itself. A schedule of null is read as empty, yet a
        // null or an object as the value of a cell inside it is an error.
        QTest::newRow("cell not an array") << R"({"title":"U","schedule":{"1-08h00-13h00":{"name":"A"}}})";
        QTest::newRow("cell null") << R"({"title":"U","schedule":{"1-08h00-13h00":null}})";
        QTest::newRow("doctor not an object") << R"({"title":"U","schedule":{"1-08h00-13h00":["Ana"]}})";
        QTest::newRow("doctor without name") << R"({"title":"U","schedule":{"1-08h00-13h00":[{"notes":"x"}]}})";
        QTest::newRow("hours a number") << R"({"title":"U","schedule":{"1-x":[{"name":"A","HorarioInicioFim":8}]}})";
        QTest::newRow("horarioId a text") << R"({"title":"U","schedule":{"1-x":[{"name":"A","horarioId":"3"}]}})";
        // An array is fine for an empty "schedule" but not for the weekend part, which must be an
        // object with title, headers and rows once it is given. The rows below remove or spoil
        // those members one at a time.
        QTest::newRow("weekend an array") << R"({"title":"U","weekendSchedule":[]})";
        QTest::newRow("weekend without title") << R"({"title":"U","weekendSchedule":{"headers":[],"rows":[]}})";
        QTest::newRow("weekend without headers") << R"({"title":"U","weekendSchedule":{"title":"F","rows":[]}})";
        QTest::newRow("weekend header a number")
            << R"({"title":"U","weekendSchedule":{"title":"F","headers":[1],"rows":[]}})";
        QTest::newRow("weekend without rows") << R"({"title":"U","weekendSchedule":{"title":"F","headers":[]}})";
        QTest::newRow("weekend rows an object")
            << R"({"title":"U","weekendSchedule":{"title":"F","headers":[],"rows":{}}})";
        QTest::newRow("weekend row not a list")
            << R"({"title":"U","weekendSchedule":{"title":"F","headers":[],"rows":["1º"]}})";
        QTest::newRow("weekend doctor not an object")
            << R"({"title":"U","weekendSchedule":{"title":"F","headers":[],"rows":[["1º",["Ana"]]]}})";
    }
    void strictReadingFails()
    {
        QFETCH(QString, unit);
        // The exception type matters as well: an error of another class escaping from the decoder
        // would fail the row.
        QVERIFY_THROWS_EXCEPTION(DecodingError, UnitSchedule::fromJson(Json::parse(unit.toStdString())));
    }

    void cellKeySplitsAtFirstHyphen_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("slot");
        // The slot has a hyphen of its own, so the place of the split matters. Cutting at the
        // first one gives 3 and "13h00-18h00"; cutting at the last would leave "3-13h00" as the
        // day.
        QTest::newRow("weekday slot") << "3-13h00-18h00" << true << 3 << "13h00-18h00";
        QTest::newRow("colon slot") << "1-08:00-13:00" << true << 1 << "08:00-13:00";
        QTest::newRow("two-digit day") << "12-x" << true << 12 << "x";
        // For invalid keys the day and slot columns are fillers. The test compares them only when
        // `valid` is true.
        QTest::newRow("no hyphen") << "13h00" << false << 0 << "";
        QTest::newRow("day not a number") << "seg-08h00-13h00" << false << 0 << "";
    }
    void cellKeySplitsAtFirstHyphen()
    {
        QFETCH(QString, key);
        QFETCH(bool, valid);
        QFETCH(int, day);
        QFETCH(QString, slot);
        const std::optional<CellKey> split = UnitSchedule::splitCellKey(key);
        QCOMPARE(split.has_value(), valid);
        if (valid) {
            QCOMPARE(split->day, day);
            QCOMPARE(split->slot, slot);
            // Joining the parts must give back the key that was split, so `cellKey` and
            // `splitCellKey` have to change together.
            QCOMPARE(UnitSchedule::cellKey(day, slot), key);
        }
    }

    void weekendCellsAreConverted()
    {
        // A weekend cell is either text or a list of doctors. An array becomes the list, a string
        // is kept without quotes, and other values become their JSON text: 5 gives "5" and null
        // gives "null".
        const WeekendSchedule w = WeekendSchedule::fromJson(parse(R"({
            "title":"Fim de Semana","headers":["Semana","Sábado","Domingo"],
            "rows":[["2º",[{"name":"Dra. Beatriz Costa","notes":"Sobreaviso"}],5],[null,2.5,true]]})"));
        QCOMPARE(w.rows.size(), 2);
        const QList<WeekendCell> &row = w.rows[0];
        // `std::get` throws if the cell holds the other alternative, so these lines check the kind
        // of cell as well as its content.
        QCOMPARE(std::get<QString>(row[0]), QString("2º"));
        const auto &doctors = std::get<QList<DoctorEntry>>(row[1]);
        QCOMPARE(doctors.size(), 1);
        QCOMPARE(doctors[0].name, QString("Dra. Beatriz Costa"));
        QCOMPARE(std::get<QString>(row[2]), QString("5"));
        QCOMPARE(std::get<QString>(w.rows[1][0]), QString("null"));
        QCOMPARE(std::get<QString>(w.rows[1][1]), QString("2.5"));
        QCOMPARE(std::get<QString>(w.rows[1][2]), QString("true"));
    }

    void doctorEntryWritesAllFourKeys()
    {
        // The fields are filled by position: name, hours, notes, horarioId. Unset ones must still
        // be written, as null, and in that same order.
        DoctorEntry bare{QStringLiteral("Dr. Paulo Lima"), std::nullopt, std::nullopt, std::nullopt};
        QCOMPARE(dump(bare.toJson()), QString(R"({"name":"Dr. Paulo Lima","HorarioInicioFim":null,"notes":null,"horarioId":null})"));

        const Json full = parse(R"({"name":"Dra. Ana","HorarioInicioFim":"08:00-12:00","notes":"Atende convênio","horarioId":3})");
        // Reading and writing a full entry has to reproduce the input text, which covers the
        // member names and their order in both directions.
        QCOMPARE(dump(DoctorEntry::fromJson(full).toJson()), dump(full));
    }

    void doctorHours_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("stored");   // "<none>" for no value
        QTest::addColumn<bool>("hasHours");
        QTest::newRow("hours") << R"({"name":"A","HorarioInicioFim":"08:00-12:00"})" << "08:00-12:00" << true;
        // What is stored and what counts as hours differ: the text "null" and the empty text stay
        // in the field, while `hours()` treats both as no hours.
        QTest::newRow("text null kept") << R"({"name":"A","HorarioInicioFim":"null"})" << "null" << false;
        QTest::newRow("empty text kept") << R"({"name":"A","HorarioInicioFim":""})" << "" << false;
        QTest::newRow("json null") << R"({"name":"A","HorarioInicioFim":null})" << "<none>" << false;
        QTest::newRow("absent") << R"({"name":"A"})" << "<none>" << false;
    }
    void doctorHours()
    {
        QFETCH(QString, entry);
        QFETCH(QString, stored);
        QFETCH(bool, hasHours);
        const DoctorEntry d = DoctorEntry::fromJson(Json::parse(entry.toStdString()));
        QCOMPARE(d.HorarioInicioFim.value_or("<none>"), stored);
        QCOMPARE(d.hours().has_value(), hasHours);
    }

    void swapRecord()
    {
        // A swap record needs no member at all. An empty object and one with explicit nulls both
        // equal a default-built record.
        const TrocaPlantao empty = TrocaPlantao::fromJson(parse("{}"));
        QCOMPARE(empty, TrocaPlantao{});
        QCOMPARE(TrocaPlantao::fromJson(parse(R"({"id":null,"date":null,"to":null})")), TrocaPlantao{});

        const TrocaPlantao t = TrocaPlantao::fromJson(parse(
            R"({"id":7,"date":"14/03/2025","unit":"Unidade Centro","time":"08h00-13h00","from":"Dr. Paulo Lima","to":"Dra. Ana Ribeiro"})"));
        QCOMPARE(t, (TrocaPlantao{7, "14/03/2025", "Unidade Centro", "08h00-13h00", "Dr. Paulo Lima", "Dra. Ana Ribeiro"}));

        // Missing is accepted but a wrong type is not: a text id, a numeric name and a reply that
        // is no object each throw.
        QVERIFY_THROWS_EXCEPTION(DecodingError, TrocaPlantao::fromJson(parse(R"({"id":"7"})")));
        QVERIFY_THROWS_EXCEPTION(DecodingError, TrocaPlantao::fromJson(parse(R"({"from":3})")));
        QVERIFY_THROWS_EXCEPTION(DecodingError, TrocaPlantao::fromJson(parse("[]")));
    }

    void orderedMapKeepsInsertionOrder()
    {
        OrderedMap<int> map;
        map.insert("z", 1);
        map.insert("a", 2);
        // Assigning through the index operator adds a missing key at the end, just as `insert`
        // does.
        map["m"] = 3;
        map.insert("z", 9);   // replaced in place
        QCOMPARE(map.keys(), (QStringList{"z", "a", "m"}));
        QCOMPARE(*map.find("z"), 9);
        // The result tells whether the key was there, so the second call gives false. The keys
        // that stay keep their relative order.
        QVERIFY(map.remove("a"));
        QVERIFY(!map.remove("a"));
        QCOMPARE(map.keys(), (QStringList{"z", "m"}));
        QVERIFY(!map.find("a"));
    }
};

QTEST_GUILESS_MAIN(EscalaMedicaModelTest)
#include "test_escala_medica_model.moc"
