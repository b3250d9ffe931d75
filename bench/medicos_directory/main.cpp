// The doctor directory with 1000 doctors (the most the doctors' load asks
// for). Measures, over several runs (min / median / max):
//   decode         the reply's bytes to the 1000 doctors
//   reply→painted  from the decoded reply handed over to the directory
//                  until the strip with every card is painted
//   load→painted   the same from the section's creation (request over
//                  loopback and decoding included)
//   keystroke      one more letter in the search field: the filter over all
//                  doctors and the strip painted again
//   scroll stall   the longest wheel step while scrolling the strip from its
//                  first card to its last
//   memory         the resident memory the section adds once painted, at
//                  1000 doctors and at 100
// Run by hand (QT_QPA_PLATFORM=offscreen works); never part of CTest.

#include "list_bench.h"
#include "support/fake_backend.h"
#include "support/medico_records.h"
#include "support/test_env.h"

#include "controllers/doctors/medico_directory_controller.h"
#include "controllers/reference_data.h"
#include "services/http_client.h"
#include "providers/user_profile_provider.h"
#include "widgets/doctors/doctor_directory_section.h"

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

QList<Medico> doctors(int count)
{
    QList<Medico> list;
    for (int i = 1; i <= count; ++i) {
        const QString name = kFirst.at(i % kFirst.size()) + QLatin1Char(' ') + kLast.at(i % kLast.size()) +
                             QStringLiteral(" %1").arg(i);
        list.append(MedicoRecords::doctor(i, name, kSpecialties.at(i % kSpecialties.size()),
                                          kUnits.at(i % kUnits.size()),
                                          {QStringLiteral("Ecocardiografia"), QStringLiteral("Medicina Esportiva")},
                                          i % 3 ? QStringLiteral("%1").arg(5000 + i) : QString()));
    }
    return list;
}

using ListBench::ms;

using ListBench::settle;

} // namespace

struct Figures {
    std::vector<double> fromReply, fromLoad, keystroke, stall, memoryKiB;
};

// The directory loaded with `count` doctors; the figures of that run go to
// `out`.
bool measure(UserProfileProvider &profiles, int count, Figures &out, bool full)
{
    settle();
    const double floorKiB = ListBench::residentKiB();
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
    if (!ListBench::waitFor([&] { return painted >= 0; }, 30000) || section->shownCards() != count)
        return false;
    out.memoryKiB.push_back(ListBench::residentKiB() - floorKiB);
    if (!full)
        return true;
    out.fromReply.push_back(painted);
    out.fromLoad.push_back(ms(total));

    const double stall = ListBench::wheelScrollStall(section->carousel(), nullptr, Qt::Horizontal);
    if (stall < 0)
        return false;
    out.stall.push_back(stall);

    QElapsedTimer key;
    key.start();
    section->searchField()->setText(QStringLiteral("lim"));
    section->carousel()->viewport()->repaint();
    out.keystroke.push_back(ms(key));
    return section->shownCards() != 0 && section->shownCards() != count;
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(varena_assets);
    TestStores::install();
    constexpr int count = 1000;
    const QByteArray reply = MedicoRecords::reply(doctors(count));
    const QByteArray tenth = MedicoRecords::reply(doctors(count / 10));

    FakeBackend backend;
    if (!backend.start())
        return 1;
    backend.on("GET", "/api/unidades", FakeReply::json(200, "[]"));

    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    Figures large, small;
    std::vector<double> decode;
    UserProfileProvider profiles;
    // A first directory warms the caches (fonts, styles) that every later one finds.
    backend.on("GET", "/api/medicos", FakeReply::json(200, tenth));
    Figures warm;
    if (!measure(profiles, count / 10, warm, false))
        std::abort();
    for (int i = 0; i < runs; ++i) {
        backend.on("GET", "/api/medicos", FakeReply::json(200, tenth));
        if (!measure(profiles, count / 10, small, false))
            std::abort();
        backend.on("GET", "/api/medicos", FakeReply::json(200, reply));
        if (!measure(profiles, count, large, true))
            std::abort();

        QElapsedTimer decodeTimer;
        decodeTimer.start();
        int decoded = 0;
        const Json parsed = parseJsonUtf8(reply);
        for (const Json &m : parsed.at("medicos"))
            decoded += Medico::fromJson(m).id > 0;
        decode.push_back(ms(decodeTimer));
        if (decoded != count)
            std::abort();
    }
    std::printf("%d doctors (%lld bytes of reply); %d runs\n", count, static_cast<long long>(reply.size()), runs);
    ListBench::printHeading();
    ListBench::print("decode", decode);
    ListBench::print("reply→painted", large.fromReply);
    ListBench::print("load→painted", large.fromLoad);
    ListBench::print("keystroke", large.keystroke);
    ListBench::print("scroll stall", large.stall);
    ListBench::print("memory, 1000 doctors", large.memoryKiB, "KiB");
    ListBench::print("memory, 100 doctors", small.memoryKiB, "KiB");
    return 0;
}
