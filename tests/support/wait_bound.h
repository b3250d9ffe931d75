#pragma once

// How long a test waits for an outcome before it calls it missing. The bound
// is there for hangs: on a loaded machine (a parallel build beside the
// suites, every core busy, the sanitizers) a load that takes milliseconds on
// a quiet one can take seconds, and QtTest's five seconds would turn load
// into failures. A test that passes waits no longer for it.
//
// Every test program is compiled with this header first (tests/CMakeLists.txt),
// so QTRY_VERIFY and QTRY_COMPARE wait up to TestWait::boundMs;
// QTest::qWaitFor, whose bound is an argument, is given it where a test has
// no bound of its own.

#include <QtCore/qtestsupport_core.h>
#include <QtTest/qtestcase.h>

namespace TestWait {
inline constexpr int boundMs = 30000;
} // namespace TestWait

#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, ::TestWait::boundMs)
#undef QTRY_VERIFY2
#define QTRY_VERIFY2(expr, messageExpression) QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, ::TestWait::boundMs)
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, ::TestWait::boundMs)
