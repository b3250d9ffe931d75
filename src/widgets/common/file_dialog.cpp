#include "widgets/common/file_dialog.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QScreen>

namespace {
// The columns of QFileSystemModel.
constexpr int kSizeColumn = 1;
constexpr int kDateColumn = 3;
} // namespace

QVariant LocalizedFileModel::data(const QModelIndex &index, int role) const
{
    const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
    if (!files || role != Qt::DisplayRole || (index.column() != kSizeColumn && index.column() != kDateColumn))
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    if (index.column() == kDateColumn)
        return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
    if (files->isDir(source))
        return QIdentityProxyModel::data(index, role);
    return QLocale().formattedDataSize(files->size(source));
}

namespace FileDialogs {

void localize(QFileDialog &dialog)
{
    if (!dialog.proxyModel())
        dialog.setProxyModel(new LocalizedFileModel(&dialog));
}

void ready(QFileDialog &dialog)
{
    localize(dialog);
    const QWidget *window = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    const QSize room = window ? window->size() : dialog.screen()->availableGeometry().size();
    // Qt's own dialog opens at its size hint, too small for the application's
    // roomy fields: its path and its list's columns would be cut.
    const QSize size = roomySize.boundedTo(room * 0.9).expandedTo(dialog.minimumSizeHint());
    dialog.resize(size);
}

} // namespace FileDialogs
