#include "widgets/common/file_dialog.h"

#include "widgets/behaviour/dialog_place.h"

#include <QFileDialog>
#include <QEvent>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>

#include <algorithm>

namespace {
// The columns of QFileSystemModel.
constexpr int kSizeColumn = 1;
constexpr int kDateColumn = 3;

// Widens each column of the file list to its heading once the list is
// shown: its style and font are the theme's only then.
class HeadingWidths : public QObject {
public:
    explicit HeadingWidths(QHeaderView *header) : QObject(header) { header->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *header = static_cast<QHeaderView *>(watched);
            for (int column = 0; column < header->count(); ++column)
                header->resizeSection(column, std::max(header->sectionSize(column), header->sectionSizeHint(column)));
            header->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};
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
    const QWidget *window = DialogPlace::applicationWindow(dialog.parentWidget());
    const QSize room = window ? window->size() : dialog.screen()->availableGeometry().size();
    // Qt's own dialog opens at its size hint, too small for the application's
    // roomy fields: its path and its list's columns would be cut. The
    // application's dialog rule keeps it inside the window.
    const QSize size = roomySize.boundedTo(room * 0.9).expandedTo(dialog.minimumSizeHint());
    dialog.resize(size);
    // The list's columns start as wide as their headings ("Tamanho" and
    // "Data de modificação" whole).
    if (auto *list = dialog.findChild<QTreeView *>(QStringLiteral("treeView")))
        new HeadingWidths(list->header());
}

} // namespace FileDialogs
