#pragma once

#include <QIdentityProxyModel>

class QFileDialog;

// Qt's own file dialog (used where the platform has no native one) writes
// the dates and sizes of its file list in the system's locale, whatever the
// application's is. Readied with localize(), it writes them in pt-BR like
// the rest of the application; its other texts come from Qt's translations.
// A native dialog speaks the system's language by itself.
//
//     QFileDialog dialog(this, QStringLiteral("Salvar PDF"));
//     FileDialogs::localize(dialog);
namespace FileDialogs {
void localize(QFileDialog &dialog);
} // namespace FileDialogs

// The file list's model as the dialog shows it: sizes and modification
// dates in the application's locale (QLocale()), everything else unchanged.
class LocalizedFileModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};
