#pragma once

#include <QToolButton>

// The round floating add button (56 px, a white plus on the brand red) at
// the bottom-right corner of a host widget, 16 px from its edges; it
// follows the host's size and stays above the host's other children, also
// when one of them is raised later (a stacked widget showing another page),
// so it is always drawn and always takes the press. The host's lists under
// it end with room for it (FloatingRoom): scrolled to their end, their last
// row stands clear of it.
//
//     auto *add = new FloatingAddButton(body, QStringLiteral("Adicionar Cargo"));
//     connect(add, &QToolButton::clicked, this, [this] { showRoleDialog(); });
class FloatingAddButton : public QToolButton {
    Q_OBJECT
public:
    FloatingAddButton(QWidget *host, const QString &tooltip);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void place();
    // Follows the z-order of `child`, a child of the host.
    void watchSibling(QObject *child);
};
