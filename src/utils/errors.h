#pragma once

#include <QString>

#include <exception>
#include <optional>

// Base of every error that the backend layer throws. Each kind has a "text
// form" (toString) which screens show and which connection guards embed in
// their own messages.
class AppError : public std::exception {
public:
    explicit AppError(QString message) : m_message(std::move(message)) {}

    const QString &message() const noexcept { return m_message; }
    virtual QString toString() const = 0;
    const char *what() const noexcept override;

private:
    QString m_message;
    mutable QByteArray m_what;
};

// The HTTP client could not get a reply: host not found, connection refused
// or reset, TLS failure. Text form "ClientException: <message>".
class ClientException : public AppError {
public:
    using AppError::AppError;
    QString toString() const override;
};

// A body that should be JSON is not. Text form "FormatException: <message>".
class FormatException : public AppError {
public:
    using AppError::AppError;
    QString toString() const override;
};

// A JSON value does not have the shape a record requires (missing member,
// wrong type). The message names the offending key.
class DecodingError : public AppError {
public:
    using AppError::AppError;
    QString toString() const override;
};

// A local file could not be read. Text form "FileSystemException: <message>".
class FileSystemException : public AppError {
public:
    using AppError::AppError;
    QString toString() const override;
};

// The plain error some operations throw. Text form "Exception: <message>".
class PlainException : public AppError {
public:
    using AppError::AppError;
    QString toString() const override;
};

// The text form of any exception, for messages that embed another failure.
QString errorText(const std::exception &e);
