#pragma once

#include "widgets/dashboard_sections/dashboard_section.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class NoticeListView;
class QLabel;

// The news board ("Atualizações"), for now read-only: the first page of
// notices through the notice list, a card shown whole at a time. It reloads
// by being built anew (after a new notice from its add menu).
class UpdatesSection : public QWidget, public DashboardSection {
    Q_OBJECT
public:
    explicit UpdatesSection(QWidget *parent = nullptr);

    QList<SectionAction> addActions() override;

    NoticeListView *list() const { return m_list; }
    // "Carregando notícias...", the error or "Nenhuma notícia encontrada.";
    // hidden while the list shows.
    QLabel *statusLabel() const { return m_status; }

private:
    QCoro::Task<> load();
    QCoro::Task<> showAddNoticeDialog();
    void toggle(int index);

    QLabel *m_status;
    NoticeListView *m_list = nullptr;
    std::optional<int> m_expanded;
};
