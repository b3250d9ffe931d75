#pragma once

#include "models/education/anki_model.h"

#include <QCoroTask>
#include <QList>

// The flash cards' client. The cards are public: the request carries no
// header of ours at all, neither the token nor a content type.
class AnkiService {
public:
    // GET /api/anki/cards on the base address of the moment, 200: the cards
    // in the order given, the body read by the character set it declares
    // (JSON without one is UTF-8). Another status throws PlainException
    // "Falha ao carregar os cartões de estudo."; a transport failure or a
    // reply that cannot be read reaches the caller as it is.
    static QCoro::Task<QList<AnkiCard>> fetchAnkiCards();
};
