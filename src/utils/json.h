#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <string>

// The JSON document type of records and clients: members keep their order.
using Json = nlohmann::ordered_json;

Json parseJson(const QString &text);                // FormatException when not JSON
QByteArray encodeJson(const Json &value);           // UTF-8 bytes
QString qstr(const std::string &utf8);
std::string stdstr(const QString &text);
