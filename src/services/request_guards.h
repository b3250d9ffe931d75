#pragma once

#include "services/api_exception.h"
#include "services/http_client.h"

#include <QCoroTask>

// The connection-failure forms of the backend clients. Each wraps a started
// operation and re-words its failures.
namespace Guard {

// Guarded: the operation's own ApiException passes unchanged; any other
// failure (transport, decoding, a missing member) becomes ApiException with
// the prefix followed by the failure's text form, without status.
template<typename T>
QCoro::Task<T> all(QCoro::Task<T> task, QString prefix, QString operation = {})
{
    try {
        co_return co_await std::move(task);
    } catch (const ApiException &) {
        throw;
    } catch (const ClientException &e) {
        if (!operation.isEmpty())
            logClientFailure(operation, e);
        throw ApiException(prefix + e.toString());
    } catch (const std::exception &e) {
        if (!operation.isEmpty())
            logUnexpectedFailure(operation, e);
        throw ApiException(prefix + errorText(e));
    }
}

// Guarded for the transport only: the HTTP client's connection error becomes
// ApiException with a fixed text; everything else passes unchanged.
template<typename T>
QCoro::Task<T> transport(QCoro::Task<T> task, QString fixedText, QString operation = {})
{
    try {
        co_return co_await std::move(task);
    } catch (const ClientException &e) {
        if (!operation.isEmpty())
            logClientFailure(operation, e);
        throw ApiException(fixedText);
    }
}

} // namespace Guard
