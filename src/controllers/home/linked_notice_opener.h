#pragma once

#include "controllers/feedback.h"
#include "models/notices/noticias_model.h"

#include <QCoroTask>
#include <QObject>

// Fetches the notice an alert links to, for the alerts card: started(), then
// opened(notice), or feedback "Erro ao carregar notícia: <erro>" in the plain
// colour. A second request while one is on its way is ignored.
class LinkedNoticeOpener : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void open(int noticeId);
    bool isBusy() const { return m_busy; }

Q_SIGNALS:
    void started();
    void opened(const Notice &notice);
    void feedback(const Feedback &feedback);

private:
    QCoro::Task<> fetch(int noticeId);

    bool m_busy = false;
};
