// The initials a person's avatar shows while it has no photo.

#include "widgets/common/avatar.h"

#include <QTest>

class AvatarTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initials_data()
    {
        QTest::addColumn<QString>("nome");   // null: no name
        QTest::addColumn<QString>("initials");
        QTest::newRow("three words") << "ana carolina santos" << "AS";
        QTest::newRow("one lower-case word") << "ana" << "A";
        QTest::newRow("spaces only") << "   " << "??";
        QTest::newRow("two spaces between") << "Ana  Souza" << "AS";
        QTest::newRow("one word and a space") << "Ana " << "A";
        QTest::newRow("accented") << "érico veríssimo" << "ÉV";
        // A flag is two code points, four UTF-16 units, yet must come out whole as one initial.
        QTest::newRow("emoji-led words") << "😀ana 🇧🇷santos" << "😀🇧🇷";
        QTest::newRow("empty") << "" << "??";
        QTest::newRow("none") << QString() << "??";
    }
    void initials()
    {
        QFETCH(QString, nome);
        QFETCH(QString, initials);
        // A null string in the table becomes std::nullopt, while "" is passed on as an empty name.
        QCOMPARE(Avatar::initials(nome.isNull() ? std::nullopt : std::optional(nome)), initials);
    }
};

QTEST_GUILESS_MAIN(AvatarTest)
#include "test_avatar.moc"
