// The own profile's rules without widgets: the birth date's two forms and
// the saving guard that lets one change run at a time.

#include "support/fake_backend.h"
#include "support/test_env.h"

#include "controllers/shell/my_profile_controller.h"

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Drives the profile controller against a fake HTTP backend, with no window. A table of rows
// checks the conversion of received dates into field text. The other test loads user 7, holds the
// reply to a save and makes three more calls meanwhile. It then compares signals, messages and
// recorded requests with those of a single save.
class MyProfileControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void birthDateForms_data()
    {
        QTest::addColumn<QString>("received");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ISO day") << "1990-05-17" << "17/05/1990";
        QTest::newRow("ISO with time") << "1990-05-17T00:00:00.000Z" << "17/05/1990";
        QTest::newRow("already day/month/year") << "17/05/1990" << "17/05/1990";
        // Text that is neither ISO nor day/month/year comes back unchanged, dots included, instead
        // of being emptied.
        QTest::newRow("another form as received") << "17.05.1990" << "17.05.1990";
        QTest::newRow("empty") << "" << "";
    }
    void birthDateForms()
    {
        QFETCH(QString, received);
        QFETCH(QString, shown);
        QCOMPARE(MyProfileController::birthDateForField(received), shown);
        // The way back does not depend on the row: 17/05/1990 becomes 1990-05-17, the form the PUT
        // body carries.
        QCOMPARE(MyProfileController::birthDateForBackend(u"17/05/1990"_qs), u"1990-05-17"_qs);
    }

    // While a save runs, another save, a removal and a new photo are
    // ignored: nothing is sent and the photo stays as it was.
    void oneChangeRunsAtATime()
    {
        TestStores::install();
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on("GET", "/user/7", FakeReply::json(200, R"({"id":7,"nome":"Ana","foto_perfil_url":"ana.png"})"));
        backend.on("PUT", "/user/7", FakeReply::json(200, R"({"message":"Perfil atualizado com sucesso!"})"));
        MyProfileController profile(7);
        QList<Feedback> messages;
        connect(&profile, &MyProfileController::feedback, this, [&](const Feedback &m) { messages.append(m); });
        profile.load();
        QTRY_VERIFY(!profile.isLoading());
        QCOMPARE(profile.storedPhotoName(), std::optional<QString>(u"ana.png"_qs));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("nova.png"));
        // A real PNG on disk, so the picture is refused because a save is running and not because
        // the file can't be read.
        QImage(4, 4, QImage::Format_RGB32).save(path);
        QSignalSpy saving(&profile, &MyProfileController::savingChanged);
        // Holding the reply keeps the first save unfinished until release(), so the three calls
        // below fall inside it.
        backend.hold("PUT", "/user/7");
        profile.save(u"Ana Lima"_qs, u"17/05/1990"_qs, u"ana@varena.com.br"_qs);
        QVERIFY(profile.isSaving());
        profile.save(u"Outra"_qs, u"01/01/2000"_qs, u"outra@varena.com.br"_qs);
        profile.removePhoto();
        profile.changePhoto(PickedFile::fromPath(path));
        QVERIFY(!profile.pickedPhoto());
        QCOMPARE(profile.storedPhotoName(), std::optional<QString>(u"ana.png"_qs));

        // The request has to reach the backend before release() has a reply to let go.
        QTRY_COMPARE(backend.heldCount(), 1);
        backend.release();
        QTRY_VERIFY(!profile.isSaving());
        // One change to saving and one back; a second accepted change would add more.
        QCOMPARE(saving.size(), 2);
        QCOMPARE(messages, (QList<Feedback>{{u"Perfil atualizado com sucesso!"_qs, Feedback::Success}}));
        QStringList sent;
        for (const RecordedRequest &r : backend.requests())
            sent.append(QString::fromLatin1(r.method) + u' ' + r.path);
        QCOMPARE(sent, QStringList({u"GET /user/7"_qs, u"PUT /user/7"_qs}));
        QCOMPARE(backend.lastRequest().body,
                 QByteArray(R"({"nome":"Ana Lima","data_nascimento":"1990-05-17","email":"ana@varena.com.br"})"));
    }
};

QTEST_MAIN(MyProfileControllerTest)
#include "test_my_profile_controller.moc"
