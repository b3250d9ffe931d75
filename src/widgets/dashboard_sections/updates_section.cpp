/*
 * Fetches one page of notices as soon as the section is built and puts the outcome in a single
 * column: the list on success, otherwise a text in the status label. The list reports clicks back
 * by index, and the section keeps at most one card expanded. A notice added from the menu does not
 * touch the list here; it goes through reloadAndConfirm(). Fetch and dialog are coroutines, so the
 * widgets they use can be gone when they resume.
 */
#include "widgets/dashboard_sections/updates_section.h"

#include "app/theme.h"
#include "platform/snack_bar.h"
#include "platform/url_opener.h"
#include "screens/notice_list_view.h"
#include "services/noticias_service.h"
#include "utils/errors.h"
#include "widgets/add_notice_dialog.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

UpdatesSection::UpdatesSection(QWidget *parent) : QWidget(parent), DashboardSection(this)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_status = Theme::label(QStringLiteral("Carregando notícias..."), 14, QFont::Normal, Theme::textSecondary, this);
    m_status->setObjectName(QStringLiteral("updatesStatus"));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setWordWrap(true);
    column->addWidget(m_status);
    column->addStretch(1);
    // Comes last because both the empty and the error outcome write to the label made above. The
    // constructor does not wait for the fetch.
    load();
}

QList<SectionAction> UpdatesSection::addActions()
{
    return {{{IconFont::Style::MaterialOutlined, 0xEF42}, QStringLiteral("Adicionar Notícia"),
             SectionAction::Gate::canPostNotice, [this] { showAddNoticeDialog(); }}};
}

QCoro::Task<> UpdatesSection::showAddNoticeDialog()
{
    auto *dialog = new AddNoticeDialog(std::nullopt, std::nullopt, dialogParent());
    QPointer<AddNoticeDialog> saved(dialog);
    const std::optional<int> closed = co_await runDialog(dialog);
    // The dialog is deleted on the next turn of the event loop: its result
    // is still there.
    if (!closed || !saved || !saved->savedNotice())
        co_return;
    reloadAndConfirm(QStringLiteral("Notícia publicada com sucesso!"));
}

QCoro::Task<> UpdatesSection::load()
{
    QPointer<UpdatesSection> self(this);
    try {
        NoticePage page = co_await NoticeService::fetchNotices();
        // The section may have been destroyed during the fetch. Members are touched after this
        // check, and the catch block repeats it because a failure can arrive just as late.
        if (!self)
            co_return;
        if (page.notices.isEmpty()) {
            m_status->setText(QStringLiteral("Nenhuma notícia encontrada."));
            co_return;
        }
        const auto openPdf = [this](const QPoint &, const QString &address, const QString &) {
            if (const auto error = Platform::urlOpener().open(QUrl(address)))
                SnackBar::show(this, *error, SnackBar::Kind::Error);
        };
        m_list = new NoticeListView(std::move(page.notices), std::nullopt, false, [this](int i) { toggle(i); }, {}, {},
                                    {}, {}, {}, openPdf, false, nullptr, {}, this);
        m_status->hide();
        // The cast holds because the constructor installed a QVBoxLayout. Index 0 places the list
        // ahead of the hidden label and the stretch.
        static_cast<QVBoxLayout *>(layout())->insertWidget(0, m_list);
    } catch (const std::exception &e) {
        if (self)
            m_status->setText(QStringLiteral("Erro ao carregar notícias: ") + errorText(e));
    }
}

void UpdatesSection::toggle(int index)
{
    // With card 2 open, toggle(2) gives nullopt and closes it, while toggle(5) closes 2 and opens
    // 5. The list itself is what calls this, so m_list is set by then.
    m_expanded = m_expanded == index ? std::nullopt : std::optional<int>(index);
    m_list->setExpandedIndex(m_expanded);
}
