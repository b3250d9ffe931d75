#include "support/fake_file_picker.h"
#include "support/fake_url_opener.h"

#include "platform/clipboard.h"
#include "platform/debouncer.h"
#include "widgets/common/file_picker.h"
#include "platform/url_opener.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

class PlatformInterfacesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void urlOpenerOpensOnlyAllowedSchemes_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://www.instagram.com/clinicavarena" << true;
        QTest::newRow("http") << "http://example.com/a?b=1" << true;
        QTest::newRow("scheme in capitals") << "HTTPS://example.com" << true;
        QTest::newRow("mailto") << "mailto:rh@example.com?subject=Oi" << true;
        QTest::newRow("tel") << "tel:+5511999990000" << true;
        QTest::newRow("maps search") << "https://www.google.com/maps/search/?api=1&query=Rua%20A" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("data") << "data:text/html,<b>x</b>" << false;
        QTest::newRow("ftp") << "ftp://example.com/a" << false;
        QTest::newRow("sms") << "sms:+5511999990000" << false;
        QTest::newRow("no scheme") << "www.example.com" << false;
        QTest::newRow("local path") << "/usr/bin/xterm" << false;
        QTest::newRow("empty") << "" << false;
    }
    void urlOpenerOpensOnlyAllowedSchemes()
    {
        QFETCH(QString, address);
        QFETCH(bool, allowed);
        auto fake = std::make_unique<FakeUrlOpener>();
        FakeUrlOpener *opener = fake.get();
        Platform::setUrlOpener(std::move(fake));

        const QUrl url(address);
        const std::optional<QString> error = Platform::urlOpener().open(url);
        if (allowed) {
            QVERIFY2(!error, qPrintable(error.value_or(QString())));
            QCOMPARE(opener->opened, QList<QUrl>{url});
        } else {
            QVERIFY(error);
            QVERIFY(error->startsWith(QStringLiteral("Endereço não permitido: ")));
            QVERIFY(opener->opened.isEmpty());
        }
        Platform::setUrlOpener(nullptr);
    }

    void urlOpenerReportsWhatTheSystemCouldNotOpen()
    {
        FakeUrlOpener opener;
        opener.succeed = false;
        const std::optional<QString> error = opener.open(QUrl(QStringLiteral("tel:123")));
        QCOMPARE(error, std::optional<QString>(QStringLiteral("Não foi possível abrir o endereço: tel:123")));
        QCOMPARE(opener.opened.size(), 1);
    }

    void urlOpenerNeverShowsAPasswordOfTheAddress()
    {
        FakeUrlOpener opener;
        const auto error = opener.open(QUrl(QStringLiteral("ftp://ana:segredo@example.com/x")));
        QVERIFY(error);
        QVERIFY2(!error->contains(QStringLiteral("segredo")), qPrintable(*error));
    }

    void pickedFileFromPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("extension");
        QTest::newRow("image") << "/home/ana/Fotos/Perfil.JPG" << "Perfil.JPG" << "JPG";
        QTest::newRow("two dots") << "/tmp/tabela.2024.pdf" << "tabela.2024.pdf" << "pdf";
        QTest::newRow("no extension") << "/tmp/LEIAME" << "LEIAME" << "";
    }
    void pickedFileFromPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(QString, extension);
        const PickedFile file = PickedFile::fromPath(path);
        QCOMPARE(file.path, path);
        QCOMPARE(file.name, name);
        QCOMPARE(file.extension, extension);
    }

    void fakeFilePickerGivesPresetAnswersInOrder()
    {
        auto fake = std::make_unique<FakeFilePicker>();
        FakeFilePicker *picker = fake.get();
        picker->answers = {PickedFile::fromPath(QStringLiteral("/tmp/a.png")), std::nullopt};
        Platform::setFilePicker(std::move(fake));

        const auto first = Platform::filePicker().pickImage(nullptr);
        QVERIFY(first);
        QCOMPARE(first->name, QStringLiteral("a.png"));
        QVERIFY(!Platform::filePicker().pickFile(nullptr, FilePicker::Kind::Pdf));   // cancelled
        QVERIFY(!Platform::filePicker().pickFile(nullptr));                          // answers ran out
        QCOMPARE(picker->requests,
                 (QList<FilePicker::Kind>{FilePicker::Kind::Images, FilePicker::Kind::Pdf, FilePicker::Kind::Any}));
        Platform::setFilePicker(nullptr);
    }

    void dialogFiltersMatchTheKind_data()
    {
        QTest::addColumn<FilePicker::Kind>("kind");
        QTest::addColumn<QString>("accepted");
        QTest::addColumn<QString>("refused");
        QTest::newRow("images") << FilePicker::Kind::Images << "foto.jpeg" << "tabela.pdf";
        QTest::newRow("pdf") << FilePicker::Kind::Pdf << "tabela.pdf" << "foto.png";
    }
    void dialogFiltersMatchTheKind()
    {
        QFETCH(FilePicker::Kind, kind);
        QFETCH(QString, accepted);
        QFETCH(QString, refused);
        const QString filter = DialogFilePicker::nameFilter(kind);
        const QString patterns = filter.section(QLatin1Char('('), 1).chopped(1);
        auto matches = [&](const QString &name) {
            for (const QString &pattern : patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern)).match(name).hasMatch())
                    return true;
            }
            return false;
        };
        QVERIFY2(matches(accepted), qPrintable(filter));
        QVERIFY2(!matches(refused), qPrintable(filter));
    }

    void clipboardHoldsTheCopiedText()
    {
        Clipboard::copyText(QStringLiteral("CRM: 12345\nRQE: 678"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("CRM: 12345\nRQE: 678"));
    }

    void debouncerEmitsTheLastValueOnceAfterQuiet()
    {
        Debouncer debouncer(300ms);
        QSignalSpy spy(&debouncer, &Debouncer::settled);
        debouncer.push(QStringLiteral("a"));
        // Time passes while the event loop stands still, as between two quick
        // key presses: however long the machine holds this thread, the wait
        // for "a" cannot end before the next push.
        QTest::qSleep(50);
        debouncer.push(QStringLiteral("at"));
        debouncer.push(QStringLiteral("ata final"));
        QElapsedTimer sinceLastPush;
        sinceLastPush.start();
        QVERIFY(spy.isEmpty());

        QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, TestWait::boundMs);
        QVERIFY2(sinceLastPush.elapsed() >= 290, qPrintable(QString::number(sinceLastPush.elapsed())));
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("ata final"));
        QTest::qWait(400);
        QCOMPARE(spy.size(), 1);   // nothing more without new input

        debouncer.push(QStringLiteral("outra"));
        QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 2, TestWait::boundMs);
        QCOMPARE(spy.at(1).at(0).toString(), QStringLiteral("outra"));
    }

    void debouncerDestroyedWhileWaitingEmitsNothing()
    {
        bool emitted = false;
        {
            auto *debouncer = new Debouncer(50ms);
            connect(debouncer, &Debouncer::settled, this, [&emitted] { emitted = true; });
            debouncer->push(1);
            delete debouncer;
        }
        QTest::qWait(150);
        QVERIFY(!emitted);
    }
};

QTEST_MAIN(PlatformInterfacesTest)
#include "test_platform_interfaces.moc"
