#pragma once

#include <QIdentityProxyModel>
#include <QSize>

class QFileDialog;

// Qt's own file dialog (used where the platform has no native one) writes
// the dates and sizes of its file list in the system's locale, whatever the
// application's is. Readied with localize(), it writes them in pt-BR like
// the rest of the application; its other texts come from Qt's translations.
// A native dialog speaks the system's language by itself.
//
// Readied with ready(), it is localized and also opens large enough to read
// its path and the columns of its list: most of the application's window
// (of the screen without one), at most `roomySize`. The size, type and date
// columns are as wide as their heading and their texts, the name takes the
// rest of the list's width, and the side panel shows its entries whole.
// Like every dialog, it stays inside the window (DialogPlace). Readying a
// dialog again does nothing.
//
//     QFileDialog dialog(this, QStringLiteral("Salvar PDF"));
//     FileDialogs::ready(dialog);
//
// install() makes it a rule for every file dialog of the process, also
// those the application does not make itself (the one the toolkit's print
// dialog opens for its output file): each is readied as it is shown. The
// composition root installs it once, with the behaviours.
namespace FileDialogs {
inline constexpr QSize roomySize{960, 640};
void localize(QFileDialog &dialog);
void ready(QFileDialog &dialog);
void install();
} // namespace FileDialogs

// The file list's model as the dialog shows it: sizes and modification
// dates in the application's locale (QLocale()), everything else unchanged.
class LocalizedFileModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};
