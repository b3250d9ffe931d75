#pragma once

#include "models/notices/noticias_model.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// One page of notices as the backend gives it: the notices and its
// `total_pages`, passed on unchanged.
struct NoticePage {
    QList<Notice> notices;
    Json total_pages;
};

// The client of every notice endpoint. It holds nothing: each call reads the
// backend address from ApiConstants and the headers from ApiHelper.
//
// Replies are decoded by the character set they declare (UTF-8 for JSON
// without one), except the pinned notices and the notice by id, which are
// always read as UTF-8. Unless said otherwise a refused status is an
// ApiException with the operation's fixed text and the status, and transport
// failures, bodies that are not JSON and records of the wrong shape reach the
// caller unchanged.
class NoticeService {
public:
    // GET /api/notices?page=…&limit=…[&search=…][&tag=…], 200. Search and
    // tag are sent when given and not empty (a search of blanks is sent).
    // A reply without both `notices` and `total_pages`: ApiException
    // "Formato de resposta inesperado da API de notícias." without status.
    // Refused: "Falha ao carregar notícias".
    static QCoro::Task<NoticePage> fetchNotices(int page = 1, int limit = 10, std::optional<QString> search = {},
                                                std::optional<QString> tag = {});

    // GET /api/notices/archived?page=…&limit=10[&search=…], 200: a JSON list
    // or an object holding it under `notices`. Refused: "Falha ao carregar
    // notícias arquivadas".
    static QCoro::Task<QList<Notice>> fetchArchivedNotices(int page, QString search);

    // GET /api/notices/pinned, 200. Refused: PlainException
    // "Falha ao carregar notícias fixadas: <corpo da resposta>".
    static QCoro::Task<QList<Notice>> fetchPinnedNotices();

    // GET /api/notices/tags, 200: one text-to-text map per tag (its name
    // under "tag"); a value that is not a text fails the call. Refused:
    // "Falha ao carregar as tags".
    static QCoro::Task<QList<QMap<QString, QString>>> fetchNoticeTags();

    // GET /api/notices/<id>, 200. Every failure, its own refusal ("Falha ao
    // carregar a notícia.", with the status) included, becomes ApiException
    // "Erro de conexão ao buscar notícia: <erro>" without status.
    static QCoro::Task<Notice> fetchNoticeById(int id);

    // POST /api/notices with notice.toJson() and `author_id`, 201 only: the
    // saved notice. Refused: "Falha ao criar notícia".
    static QCoro::Task<Notice> createNotice(Notice notice, int authorId);

    // PUT /api/notices/<id> with notice.toJson() and `last_modified_by_id`,
    // 200: the saved notice. Refused: "Falha ao atualizar notícia".
    static QCoro::Task<Notice> updateNotice(int id, Notice notice, int editorId);

    // POST /api/notices/<id>/pin {"is_pinned": …}, 200. Refused: a plain
    // error with the reply's `message` or "Falha ao fixar a notícia.". Every
    // failure, that one included, becomes PlainException
    // "Erro de conexão ao fixar notícia: <erro>".
    static QCoro::Task<void> pinNotice(int id, bool pinned);

    // POST /api/notices/<id>/archive, 200. Refused: "Falha ao arquivar notícia".
    static QCoro::Task<void> archiveNotice(int id);
    // POST /api/notices/<id>/unarchive, 200. Refused: "Falha ao desarquivar notícia".
    static QCoro::Task<void> unarchiveNotice(int id);
    // DELETE /api/notices/<id>, 200 or 204. Refused: "Falha ao deletar notícia".
    static QCoro::Task<void> deleteNotice(int id);
};
