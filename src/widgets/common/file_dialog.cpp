#include "widgets/common/file_dialog.h"

#include "widgets/behaviour/app_filter.h"
#include "widgets/behaviour/dialog_place.h"

#include <QFileDialog>
#include <QEvent>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace {
// The columns of QFileSystemModel.
constexpr int kSizeColumn = 1;
constexpr int kDateColumn = 3;

// Set on a dialog once it is readied.
constexpr const char *kReady = "fileDialogReady";

// The file list's columns: the size, the type and the date as wide as
// their heading and their texts, the name the rest of the list's width (no
// less than its heading; a longer name is shortened in the middle). Fitted
// again as the rows come (the folder is read in the background), when their
// texts arrive and when the list changes its width, until the person sizes
// a column.
class ColumnWidths : public QObject {
public:
    explicit ColumnWidths(QTreeView *list)
        : QObject(list), m_list(list), m_header(list->header()), m_viewport(list->viewport())
    {
        QHeaderView *header = list->header();
        header->setStretchLastSection(false);
        header->installEventFilter(this);
        list->viewport()->installEventFilter(this);
        connect(header, &QHeaderView::sectionResized, this, [this] {
            if (!m_fitting)
                m_personSized = true;
        });
        connect(list->model(), &QAbstractItemModel::rowsInserted, this, &ColumnWidths::fitSoon);
        connect(list->model(), &QAbstractItemModel::dataChanged, this, &ColumnWidths::fitSoon);
        connect(list->model(), &QAbstractItemModel::layoutChanged, this, &ColumnWidths::fitSoon);
        connect(list->model(), &QAbstractItemModel::modelReset, this, &ColumnWidths::fitSoon);
        // Readied while already shown (as it shows): its header's Show has gone by.
        if (list->isVisible())
            fitSoon();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Shown (its style and font are the theme's only then), or another width.
        if ((event->type() == QEvent::Show && watched == m_header)
            || (event->type() == QEvent::Resize && watched == m_viewport))
            fit();
        return false;
    }

private:
    void fitSoon()
    {
        if (m_due)
            return;
        m_due = true;
        QTimer::singleShot(0, this, [this] {
            m_due = false;
            fit();
        });
    }

    void fit()
    {
        QHeaderView *header = m_list->header();
        if (m_personSized || !m_list->isVisible())
            return;
        m_fitting = true;
        int others = 0;
        for (int column = 1; column < header->count(); ++column) {
            if (header->isSectionHidden(column))
                continue;
            // sizeHintForColumn is public in the view's base only.
            const int texts = static_cast<const QAbstractItemView *>(m_list)->sizeHintForColumn(column);
            const int width = std::max(header->sectionSizeHint(column), texts);
            header->resizeSection(column, width);
            others += width;
        }
        header->resizeSection(0, std::max(header->sectionSizeHint(0), m_list->viewport()->width() - others));
        m_fitting = false;
    }

    QTreeView *m_list;
    QWidget *m_header;
    QWidget *m_viewport;
    bool m_fitting = false;
    bool m_personSized = false;
    bool m_due = false;
};

// The side panel (the computer, the home folder) as wide as its entries,
// taken from the list beside it, once it shows.
class SideWidth : public QObject {
public:
    SideWidth(QAbstractItemView *side, QSplitter *splitter) : QObject(side), m_side(side), m_splitter(splitter)
    {
        side->installEventFilter(this);
        // Readied while already shown: once the dialog has its size.
        if (side->isVisible())
            QTimer::singleShot(0, this, &SideWidth::fit);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == m_side)
            fit();
        return false;
    }

private:
    void fit()
    {
        // Its entries, its frame and a bar it shows.
        const int wanted = m_side->sizeHintForColumn(0) + m_side->width() - m_side->viewport()->width() + kEntryRoom;
        QList<int> sizes = m_splitter->sizes();
        const int at = m_splitter->indexOf(m_side);
        if (at >= 0 && at + 1 < sizes.size() && sizes.at(at) < wanted) {
            sizes[at + 1] -= wanted - sizes.at(at);
            sizes[at] = wanted;
            m_splitter->setSizes(sizes);
        }
    }

    // Beside the widest entry, so its last letter is not at the edge.
    static constexpr int kEntryRoom = 8;
    QAbstractItemView *m_side;
    QSplitter *m_splitter;
};

// Readies every file dialog of the toolkit's own kind as it is shown. Its
// children are shown before it: the dialog gets its size here, before the
// window system maps it and before the dialog placement fits it (this
// filter, installed after the behaviours', sees the event first).
class ReadyOnShow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto *dialog = qobject_cast<QFileDialog *>(watched);
        // A native dialog has no list of its own to ready.
        if (dialog && dialog->isWindow() && dialog->findChild<QTreeView *>(QStringLiteral("treeView")))
            FileDialogs::ready(*dialog);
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
    if (dialog.property(kReady).toBool())
        return;
    dialog.setProperty(kReady, true);
    localize(dialog);
    const QWidget *window = DialogPlace::applicationWindow(dialog.parentWidget());
    const QSize room = window ? window->size() : dialog.screen()->availableGeometry().size();
    // Qt's own dialog opens at its size hint, too small for the application's
    // roomy fields: its path and its list's columns would be cut. The
    // application's dialog rule keeps it inside the window.
    const QSize size = roomySize.boundedTo(room * 0.9).expandedTo(dialog.minimumSizeHint());
    dialog.resize(size);
    // The list's columns as wide as their texts, the name's the rest; the
    // side panel's entries whole.
    if (auto *list = dialog.findChild<QTreeView *>(QStringLiteral("treeView")))
        new ColumnWidths(list);
    auto *side = dialog.findChild<QAbstractItemView *>(QStringLiteral("sidebar"));
    auto *splitter = dialog.findChild<QSplitter *>(QStringLiteral("splitter"));
    if (side && splitter)
        new SideWidth(side, splitter);
}

void install() { AppFilter::install<ReadyOnShow>(); }

} // namespace FileDialogs
