#pragma once

#include <QString>

#include <exception>
#include <optional>

// Base of every error that the backend layer throws. Each kind has a "text
// form" (toString) which screens show and which connection guards embed in
// their own messages; it is Portuguese and names no type, apart from the
// plain error's "Exception: " that some screens strip.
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

// An error carrying the HTTP status of the reply it came from, when there
// was one: the base of the REST clients' own errors.
class StatusError : public AppError {
public:
    explicit StatusError(QString message, std::optional<int> statusCode = std::nullopt)
        : AppError(std::move(message)), m_statusCode(statusCode) {}

    std::optional<int> statusCode() const noexcept { return m_statusCode; }

private:
    std::optional<int> m_statusCode;
};

// The HTTP client could not get a reply: host not found, connection refused
// or reset, TLS failure. Text form: the network layer's message (in pt-BR
// once Qt's translations are loaded).
class ClientException : public AppError {
public:
    using AppError::AppError;
    QString toString() const override;
};

// A body that should be JSON is not, or its bytes do not decode. The text
// form is the message alone, a Portuguese text a person can read ("resposta
// inválida do servidor"); the decoder's own words, when there are any, are
// kept apart as the detail, for the debug log only.
class FormatException : public AppError {
public:
    explicit FormatException(QString message, QString detail = {})
        : AppError(std::move(message)), m_detail(std::move(detail)) {}
    const QString &detail() const noexcept { return m_detail; }
    QString toString() const override;

private:
    QString m_detail;
};

// The words every reply that cannot be read starts with.
inline constexpr char16_t kInvalidReply[] = u"resposta inválida do servidor";

// A JSON value does not have the shape a record requires (missing member,
// wrong type). The message names the offending key; the text form is
// "resposta inválida do servidor: <message>".
class DecodingError : public AppError {
public:
    using AppError::AppError;
    QString toString() const override;
};

// A local file could not be read. Text form: the message.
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
// An error of the JSON library itself reads as an invalid reply.
QString errorText(const std::exception &e);
// The text form plus whatever detail the error keeps for the debug log,
// leaving out any input the JSON parser quotes (it may be a token).
QString errorDetail(const std::exception &e);
