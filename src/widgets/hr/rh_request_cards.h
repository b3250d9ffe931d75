#pragma once

#include "widgets/home/home_card.h"

#include <QColor>
#include <QList>
#include <QString>

class CountBadge;
class QVBoxLayout;

// The HR page's two cards of tiles: "Solicitações" (the requests an
// employee makes to HR) and "Documentos e Formulários".
namespace RhRequests {

// What a request tile opens.
enum class Form {
    contracheque,   // the payslip form
    placeholder,    // a form that says it is not built yet
    trocaPlantao,   // the shift-swap request form
    hrApproval,     // the HR approval screen (HR managers only)
};

struct Row {
    QString text;
    QString svgPath;   // the outline icon's path data (24 × 24)
    Form form;
    bool adminOnly = false;
};

// The five requests, in their order; the last one is for HR managers.
const QList<Row> &requestRows();
// The four documents, in their order.
const QStringList &documentTitles();

} // namespace RhRequests

// One tile of the cards: a rounded coloured box with the row's outline icon
// (a stroked path, tinted), 12 px, and the label. The whole row is the
// button.
class RhTile : public CardButton {
    Q_OBJECT
public:
    struct Look {
        QColor box;
        QColor icon;
    };
    static Look requestLook();    // light red box, red icon
    static Look documentLook();   // translucent blue box, blue icon

    RhTile(const QString &text, const QString &svgPath, const Look &look, QWidget *parent = nullptr);

    QString text() const { return m_text; }

private:
    QString m_text;
};

// "Solicitações": the request tiles, 12 px apart, scrolling inside the card
// when they do not fit. The approval tile takes no space unless shown
// (setApprovalShown), and carries the pending count's badge.
class RhRequestsCard : public HomeCard {
    Q_OBJECT
public:
    explicit RhRequestsCard(QWidget *parent = nullptr);

    // The tile of each row of RhRequests::requestRows(), in order.
    const QList<RhTile *> &tiles() const { return m_tiles; }
    RhTile *approvalTile() const { return m_approval; }
    CountBadge *approvalBadge() const { return m_badge; }
    void setApprovalShown(bool shown);

Q_SIGNALS:
    // The position of the tapped row in RhRequests::requestRows().
    void rowTapped(int row);

private:
    QList<RhTile *> m_tiles;
    RhTile *m_approval = nullptr;
    CountBadge *m_badge = nullptr;
};

// "Documentos e Formulários": the four document tiles, 12 px apart.
class RhDocumentsCard : public HomeCard {
    Q_OBJECT
public:
    explicit RhDocumentsCard(QWidget *parent = nullptr);

    const QList<RhTile *> &tiles() const { return m_tiles; }

Q_SIGNALS:
    void documentTapped(const QString &title);

private:
    QList<RhTile *> m_tiles;
};
