#include "widgets/dashboard_sections/updates_section.h"

#include "widgets/add_notice_dialog.h"

#include <QPointer>

UpdatesSection::UpdatesSection(QWidget *parent)
    : UnderConstructionPanel(QStringLiteral("UpdatesSection"), parent), DashboardSection(this)
{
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
