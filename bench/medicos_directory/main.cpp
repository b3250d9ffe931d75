// The doctor directory with 1000 doctors (the most the doctors' load asks
// for). Measures, as medians of several runs:
//   decode         the reply's bytes to the 1000 doctors
//   reply→painted  from the decoded reply handed over to the directory
//                  until the strip with every card is painted
//   load→painted   the same from the section's creation (request over
//                  loopback and decoding included)
//   keystroke      one more letter in the search field: the filter over all
//                  doctors and the strip painted again
// Run by hand (QT_QPA_PLATFORM=offscreen works); never part of CTest.

#include "support/fake_backend.h"
#include "support/medico_records.h"
#include "support/test_env.h"

#include "controllers/medico_directory_controller.h"
#include "controllers/reference_data.h"
#include "services/http_client.h"
#include "providers/user_profile_provider.h"
#include "widgets/dashboard_sections/medicos_section_refactored.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QStringList kSpecialties{QStringLiteral("Cardiologia"), QStringLiteral("Pediatria"),
                               QStringLiteral("Ginecologia e Obstetrícia"), QStringLiteral("Ortopedia"),
                               QStringLiteral("Dermatologia"), QStringLiteral("Neurologia")};
const QStringList kUnits{QStringLiteral("Varena Centro"), QStringLiteral("Unidade Jardim Botânico"),
                         QStringLiteral("Unidade Barra")};
const QStringList kFirst{QStringLiteral("Ana"), QStringLiteral("João"), QStringLiteral("Márcia"),
                         QStringLiteral("Luís"), QStringLiteral("Helena"), QStringLiteral("Otávio")};
const QStringList kLast{QStringLiteral("Lima"), QStringLiteral("Sá"), QStringLiteral("Nogueira"),
                        QStringLiteral("Araújo"), QStringLiteral("Vasconcelos")};

QList<Medico> thousandDoctors()
{
    QList<Medico> list;
    for (int i = 1; i <= 1000; ++i) {
        const QString name = kFirst.at(i % kFirst.size()) + QLatin1Char(' ') + kLast.at(i % kLast.size()) +
                             QStringLiteral(" %1").arg(i);
        list.append(MedicoRecords::doctor(i, name, kSpecialties.at(i % kSpecialties.size()),
                                          kUnits.at(i % kUnits.size()),
                                          {QStringLiteral("Ecocardiografia"), QStringLiteral("Medicina Esportiva")},
                                          i % 3 ? QStringLiteral("%1").arg(5000 + i) : QString()));
    }
    return list;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(varena_assets);
    TestStores::install();
    const QByteArray reply = MedicoRecords::reply(thousandDoctors());

    FakeBackend backend;
    if (!backend.start())
        return 1;
    backend.on("GET", "/api/medicos", FakeReply::json(200, reply));
    backend.on("GET", "/api/unidades", FakeReply::json(200, "[]"));

    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<double> decode, fromReply, fromLoad, keystroke;
    UserProfileProvider profiles;
    for (int i = 0; i < runs; ++i) {
        QWidget host;
        host.resize(1600, 1000);
        host.show();
        QElapsedTimer total;
        total.start();
        QElapsedTimer afterReply;
        double painted = -1;
        // Connected before the section's handlers: the reply is decoded.
        ReferenceData references;
        QObject::connect(&references, &ReferenceData::doctorsSettled, &references, [&] { afterReply.start(); });
        auto *section = new MedicosSectionRefactored(&profiles, &references, &host);
        section->resize(1600, 1000);
        section->show();
        // Connected after the section's own handlers: the strip holds the cards.
        QObject::connect(section->controller(), &MedicoDirectoryController::shownChanged, section, [&] {
            if (painted >= 0 || !afterReply.isValid())
                return;
            section->carousel()->viewport()->repaint();
            painted = ms(afterReply);
        });
        if (!QTest::qWaitFor([&] { return painted >= 0; }, 30000) || section->shownCards() != 1000)
            std::abort();
        fromReply.push_back(painted);
        fromLoad.push_back(ms(total));

        QElapsedTimer decodeTimer;
        decodeTimer.start();
        int decoded = 0;
        const Json parsed = parseJsonUtf8(reply);
        for (const Json &m : parsed.at("medicos"))
            decoded += Medico::fromJson(m).id > 0;
        decode.push_back(ms(decodeTimer));
        if (decoded != 1000)
            std::abort();

        QElapsedTimer key;
        key.start();
        section->searchField()->setText(QStringLiteral("lim"));
        section->carousel()->viewport()->repaint();
        keystroke.push_back(ms(key));
        if (section->shownCards() == 0 || section->shownCards() == 1000)
            std::abort();
    }
    std::printf("1000 doctors (%lld bytes of reply); medians of %d runs\n", static_cast<long long>(reply.size()), runs);
    std::printf("%-15s %9.2f ms\n", "decode", median(decode));
    std::printf("%-15s %9.2f ms\n", "reply→painted", median(fromReply));
    std::printf("%-15s %9.2f ms\n", "load→painted", median(fromLoad));
    std::printf("%-15s %9.2f ms\n", "keystroke", median(keystroke));
    return 0;
}
