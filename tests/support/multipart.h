#pragma once

#include "support/fake_backend.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One part of a multipart/form-data body the fake backend received.
struct MultipartPart {
    QString name;
    QString fileName;         // empty for a text field
    QByteArray contentType;   // empty when the part names none
    QByteArray body;
};

// The parts of a recorded multipart request, in the order sent; none when
// the request is not multipart/form-data.
//
//     for (const MultipartPart &part : parseMultipart(backend.lastRequest())) ...
QList<MultipartPart> parseMultipart(const RecordedRequest &request);
