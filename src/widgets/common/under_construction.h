#pragma once

#include "widgets/common/standard_dialog.h"

#include <QWidget>

// Stand-ins for sections, screens and dialogs whose own areas are still being
// built. Each shows its class name and "Em construção", and keeps the
// constructor and public operations that its callers already use, so the real
// one can take its place without touching the callers.
namespace UnderConstruction {
inline const QString text = QStringLiteral("Em construção");
} // namespace UnderConstruction

// A card with the name in bold and "Em construção" below it.
class UnderConstructionPanel : public QWidget {
    Q_OBJECT
public:
    explicit UnderConstructionPanel(const QString &name, QWidget *parent = nullptr);
    QString name() const { return m_name; }

private:
    QString m_name;
};

// A full screen: a bar with a back button ("Voltar") and the name, and the
// panel. The back button takes the screen off the navigator.
class UnderConstructionScreen : public QWidget {
    Q_OBJECT
public:
    explicit UnderConstructionScreen(const QString &name, QWidget *parent = nullptr);
    QWidget *backButton() const { return m_back; }

private:
    QWidget *m_back;
};

// A form dialog titled with the name, saying "Em construção"; its only way
// out is the close button, which closes it without a result.
class UnderConstructionDialog : public StandardDialog {
    Q_OBJECT
public:
    explicit UnderConstructionDialog(const QString &name, QWidget *parent = nullptr);
};
