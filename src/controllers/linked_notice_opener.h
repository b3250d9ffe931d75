#pragma once

#include "models/noticias_model.h"

#include <QCoroTask>
#include <QObject>

// Fetches the notice an alert links to, for the alerts card: started(), then
// opened(notice) or failed("Erro ao carregar notícia: <erro>"). A second
// request while one is on its way is ignored.
class LinkedNoticeOpener : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void open(int noticeId);
    bool isBusy() const { return m_busy; }

Q_SIGNALS:
    void started();
    void opened(const Notice &notice);
    void failed(const QString &text);

private:
    QCoro::Task<> fetch(int noticeId);

    bool m_busy = false;
};
