// Lists without a benchmark of their own, at the sizes a large clinic
// reaches: the chat's contact list (1000), the staff ranking (1000, with its
// PDF) and the score history (pages of 20 up to 1000 records). For each: reply→painted (the reply handed to the list until its
// visible part is painted), the longest wheel step while scrolling it from
// top to bottom, and the resident memory it adds at its full size and at a
// tenth of it (a list that keeps only what is seen grows far less than
// tenfold). Over several runs (min / median / max).
//
//     bench_lists [runs]
//
// Run by hand (QT_QPA_PLATFORM=offscreen works); never part of CTest.

#include "list_cases.h"

#include "support/fake_backend.h"
#include "support/signed_in.h"
#include "support/test_env.h"

#include "providers/user_profile_provider.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(varena_assets);
    TestStores::install();
    FakeBackend backend;
    if (!backend.start())
        return 1;
    UserProfileProvider profiles;
    if (!SignedIn::signIn(backend, profiles))
        return 1;
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    struct Case {
        const char *name;
        bool (*run)(FakeBackend &, UserProfileProvider &, int);
    };
    const Case cases[] = {
        {"chat contacts", &ListCases::chatContacts},
        {"ranking", &ListCases::ranking},
        {"score history", &ListCases::scoreHistory},
    };
    bool ok = true;
    for (const Case &c : cases) {
        if (!c.run(backend, profiles, runs)) {
            std::fprintf(stderr, "%s: the list did not load or scroll as it should\n", c.name);
            ok = false;
        }
        std::printf("\n");
    }
    return ok ? 0 : 1;
}
