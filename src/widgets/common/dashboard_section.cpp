/*
 * Connects a section with the dashboard around it, which is looked up among the widget's parents
 * at each use rather than stored. Dialog results come back through runDialog(), which withholds
 * them when the section or its dialog owner has gone, so that callers know whether they may still
 * touch the section.
 */
#include "widgets/common/dashboard_section.h"

#include "widgets/common/dialog_runner.h"
#include "widgets/common/navigator.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

DashboardSectionHost *DashboardSectionHost::of(const QWidget *widget)
{
    // Begins at the parent, so a widget that is itself a host does not find itself.
    for (QWidget *w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *host = dynamic_cast<DashboardSectionHost *>(w))
            return host;
    }
    return nullptr;
}

void DashboardSection::reload()
{
    if (DashboardSectionHost *h = host())
        h->rebuildSection(this);
}

QWidget *DashboardSection::dialogParent() const
{
    DashboardSectionHost *h = host();
    return h ? h->hostWidget() : m_widget;
}

QCoro::Task<std::optional<int>> DashboardSection::runDialog(QDialog *dialog, bool pressOutsideCloses)
{
    // Both are guarded before the wait: afterwards `this` may be deleted, and m_widget could not
    // be read to find out.
    QPointer<QWidget> section(m_widget);
    QPointer<QWidget> owner(dialogParent());
    const int result = co_await DialogRunner::run(dialog, pressOutsideCloses);
    if (!section || !Navigator::isMounted(owner))
        co_return std::nullopt;
    co_return result;
}

void DashboardSection::reloadAndConfirm(const QString &text)
{
    // Taken first: a reload by identity deletes this section.
    DashboardSectionHost *h = host();
    reload();
    if (h && !text.isEmpty())
        h->showConfirmation(text);
}

QCoro::Task<> DashboardSection::reloadOnAccept(QDialog *dialog, QString confirmation, bool pressOutsideCloses)
{
    const std::optional<int> result = co_await runDialog(dialog, pressOutsideCloses);
    // An empty optional differs from Accepted too, so a section that has gone returns here without
    // using its members.
    if (result != QDialog::Accepted)
        co_return;
    reloadAndConfirm(confirmation);
}

void DashboardSection::confirm(const QString &text) const
{
    if (DashboardSectionHost *h = host())
        h->showConfirmation(text);
}
