/*
 * Converts a failure caught elsewhere into the exception the caller should see. Each public
 * function packs a handler, a text and an operation name into an Http::Connection; the handler
 * later rethrows the stored exception to sort it by type, logs it if the operation name is not
 * empty, and throws the replacement. What no catch clause matches leaves the handler unchanged.
 */
#include "services/request_guards.h"

namespace Guard {

namespace {

// The callers catch by reference, so the cast still sees the failure's real type and can separate
// client errors from the rest.
void logFailure(const QString &operation, const std::exception &e)
{
    if (dynamic_cast<const ClientException *>(&e))
        logClientFailure(operation, e);
    else
        logUnexpectedFailure(operation, e);
}

void allForm(std::exception_ptr failure, const Http::Connection &c)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &) {
        // This clause has to come before the std::exception one, which would otherwise catch
        // refusals too and prefix them, as wrapAllForm does.
        throw;
    } catch (const std::exception &e) {
        if (!c.operation.isEmpty())
            logFailure(c.operation, e);
        throw ApiException(c.text + errorText(e));
    }
}

void wrapAllForm(std::exception_ptr failure, const Http::Connection &c)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        if (!c.operation.isEmpty())
            logFailure(c.operation, e);
        // An ApiException gets no clause of its own here, so a refusal is logged and prefixed like
        // any other failure.
        throw ApiException(c.text + errorText(e));
    }
}

void wrapAllPlainForm(std::exception_ptr failure, const Http::Connection &c)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        if (!c.operation.isEmpty())
            logFailure(c.operation, e);
        throw PlainException(c.text + errorText(e));
    }
}

void transportForm(std::exception_ptr failure, const Http::Connection &c)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ClientException &e) {
        if (!c.operation.isEmpty())
            logClientFailure(c.operation, e);
        // The text is the whole message here, not a prefix; the cause itself goes only to the log.
        throw ApiException(c.text);
    }
}

void transportPrefixedForm(std::exception_ptr failure, const Http::Connection &c)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ClientException &e) {
        if (!c.operation.isEmpty())
            logClientFailure(c.operation, e);
        throw ApiException(c.text + e.message());
    }
}

} // namespace

Http::Connection all(QString prefix, QString operation)
{
    return Http::Connection{&allForm, std::move(prefix), std::move(operation)};
}

Http::Connection wrapAll(QString prefix, QString operation)
{
    return Http::Connection{&wrapAllForm, std::move(prefix), std::move(operation)};
}

Http::Connection wrapAllPlain(QString prefix, QString operation)
{
    return Http::Connection{&wrapAllPlainForm, std::move(prefix), std::move(operation)};
}

Http::Connection transport(QString fixedText, QString operation)
{
    return Http::Connection{&transportForm, std::move(fixedText), std::move(operation)};
}

Http::Connection transportPrefixed(QString prefix, QString operation)
{
    return Http::Connection{&transportPrefixedForm, std::move(prefix), std::move(operation)};
}

} // namespace Guard
