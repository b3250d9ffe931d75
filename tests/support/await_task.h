#pragma once

#include "support/wait_bound.h"

#include <QCoroTask>
#include <QTest>

#include <exception>
#include <optional>
#include <stdexcept>

// Runs a coroutine to completion inside a test and gives its result or
// rethrows its exception. (QCoro::waitFor hangs when the task throws, so the
// task is awaited inside a wrapper that catches.)
namespace TestAwait {

template<typename T>
QCoro::Task<void> capture(QCoro::Task<T> task, std::optional<T> *value, std::exception_ptr *error, bool *done)
{
    try {
        value->emplace(co_await std::move(task));
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
}

inline QCoro::Task<void> captureVoid(QCoro::Task<void> task, std::exception_ptr *error, bool *done)
{
    try {
        co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
}

} // namespace TestAwait

template<typename T>
T awaitTask(QCoro::Task<T> task, int timeoutMs = TestWait::boundMs)
{
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    auto runner = TestAwait::capture(std::move(task), &value, &error, &done);
    if (!QTest::qWaitFor([&] { return done; }, timeoutMs))
        throw std::runtime_error("awaitTask: timed out");
    if (error)
        std::rethrow_exception(error);
    return std::move(*value);
}

inline void awaitTask(QCoro::Task<void> task, int timeoutMs = TestWait::boundMs)
{
    std::exception_ptr error;
    bool done = false;
    auto runner = TestAwait::captureVoid(std::move(task), &error, &done);
    if (!QTest::qWaitFor([&] { return done; }, timeoutMs))
        throw std::runtime_error("awaitTask: timed out");
    if (error)
        std::rethrow_exception(error);
}

// Awaits a task that must fail with E and gives the exception.
template<typename E, typename T>
E awaitFailure(QCoro::Task<T> task, int timeoutMs = TestWait::boundMs)
{
    try {
        awaitTask(std::move(task), timeoutMs);
    } catch (const E &e) {
        return e;
    }
    throw std::runtime_error("awaitFailure: the task did not fail with the expected type");
}
