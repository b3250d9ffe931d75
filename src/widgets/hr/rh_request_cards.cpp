/*
 * Holds the fixed tables behind the HR page's two cards and builds their tiles. The requests card
 * walks its table by index and emits that index when a tile is tapped, so the receiver must look
 * the row up in the same table; the documents card emits the title itself. Both use RhTile, which
 * differs between them just by icon path and colours. The approval tile is created hidden together
 * with its badge, and the page reveals it later through setApprovalShown().
 */
#include "widgets/hr/rh_request_cards.h"

#include "widgets/common/count_badge.h"
#include "widgets/common/icons.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace RhRequests {

// The order is a contract: a row's position is what rowTapped() carries and what
// RhSection::openRequest() looks up. Tapping "Solicitar Troca de Plantão", for example, emits 3.
// Being static, the list outlives the references the callers take.
const QList<Row> &requestRows()
{
    static const QList<Row> rows{
        {QStringLiteral("Solicitar Contracheque"),
         QStringLiteral("M9 12h6m-6 4h6m2 5H7a2 2 0 01-2-2V5a2 2 0 012-2h5.586a1 1 0 01.707.293l5.414 5.414a1 1 0 "
                        "01.293.707V19a2 2 0 01-2 2z"),
         Form::contracheque},
        {QStringLiteral("Enviar Atestado"),
         QStringLiteral("M8 7V3m8 4V3m-9 8h10M5 21h14a2 2 0 002-2V7a2 2 0 00-2-2H5a2 2 0 00-2 2v12a2 2 0 002 2z"),
         Form::placeholder},
        {QStringLiteral("Formulário de Justificativa"),
         QStringLiteral("M9 5H7a2 2 0 00-2 2v12a2 2 0 002 2h10a2 2 0 002-2V7a2 2 0 00-2-2h-2M9 5a2 2 0 002 2h2a2 2 0 "
                        "002-2M9 5a2 2 0 012-2h2a2 2 0 012 2"),
         Form::placeholder},
        {QStringLiteral("Solicitar Troca de Plantão"), QStringLiteral("M8 7h12m0 0l-4-4m4 4l-4 4m0 6H4m0 0l4 4m-4-4l4-4"),
         Form::trocaPlantao},
        {QStringLiteral("Aprovar Trocas (RH)"), QStringLiteral("M9 12l2 2 4-4m6 2a9 9 0 11-18 0 9 9 0 0118 0z"),
         Form::hrApproval, true},
    };
    return rows;
}

const QStringList &documentTitles()
{
    static const QStringList titles{QStringLiteral("Manual do Colaborador"), QStringLiteral("Código de Conduta"),
                                    QStringLiteral("Política de Férias"), QStringLiteral("Formulário de Reembolso")};
    return titles;
}

} // namespace RhRequests

namespace {

// The document tiles share this one outline, while the request rows bring their own.
const QString kDocumentPath =
    QStringLiteral("M7 21h10a2 2 0 002-2V9.414a1 1 0 00-.293-.707l-5.414-5.414A1 1 0 0012.586 3H7a2 2 0 00-2 2v14a2 2 "
                   "0 002 2z");

// A 24 px icon centred in a 44 px box leaves 10 px around it.
constexpr int kBox = 44;
constexpr int kIcon = 24;

// The outline icon: one stroked path, round caps and joins, width 2.
QIcon outlineIcon(const QString &path, const QColor &color)
{
    // SVG fills a path unless told not to, so fill="none" is what keeps these closed shapes as
    // outlines.
    return Icons::fromSvg(QStringLiteral("<path fill=\"none\" stroke=\"currentColor\" stroke-linecap=\"round\" "
                                         "stroke-linejoin=\"round\" stroke-width=\"2\" d=\"%1\"/>")
                              .arg(path),
                          color);
}

} // namespace

RhTile::Look RhTile::requestLook() { return {QColor(0xFD, 0xE3, 0xE3), QColor(0xFD, 0x16, 0x16)}; }

// The fourth value of the box colour is its alpha: 0x78 is 120 of 255, about 47 % opaque.
RhTile::Look RhTile::documentLook() { return {QColor(0x4E, 0xA6, 0xFF, 0x78), QColor(0x00, 0x8C, 0xFF)}; }

RhTile::RhTile(const QString &text, const QString &svgPath, const Look &look, QWidget *parent)
    : CardButton(parent), m_text(text)
{
    setObjectName(QStringLiteral("rhTile"));
    // The visible text sits in a child label, not in the button, so assistive tools need the name
    // set here.
    setAccessibleName(text);
    // The #rhTile selector keeps these rules from reaching the child labels, as an unqualified
    // style sheet would. It matches by object name, so renaming the tile means changing it here as
    // well.
    setStyleSheet(QStringLiteral("QPushButton#rhTile { background: transparent; border: none; border-radius: 8px;"
                                 " padding: 0; min-height: 0; }"
                                 "QPushButton#rhTile:hover { background: #F5F5F5; }"));
    auto *row = Layouts::row(this, {4, 4, 4, 4}, 12);

    auto *box = new QLabel;
    box->setObjectName(QStringLiteral("rhTileIcon"));
    box->setFixedSize(kBox, kBox);
    box->setAlignment(Qt::AlignCenter);
    box->setPixmap(outlineIcon(svgPath, look.icon).pixmap(kIcon, kIcon));
    box->setStyleSheet(QStringLiteral("QLabel#rhTileIcon { background: %1; border-radius: 8px; }")
                           .arg(Theme::cssColor(look.box)));
    row->addWidget(box, 0, Qt::AlignVCenter);

    auto *label = Theme::label(text, 15, QFont::Medium, Theme::darkGrey);
    label->setObjectName(QStringLiteral("rhTileText"));
    label->setWordWrap(true);
    row->addWidget(label, 1);
    // The labels cover most of the button. Letting mouse events pass through them makes a press or
    // hover there count for the tile beneath.
    for (QLabel *part : {box, label})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
}

RhRequestsCard::RhRequestsCard(QWidget *parent) : HomeCard(QStringLiteral("Solicitações"), parent)
{
    setObjectName(QStringLiteral("rhRequestsCard"));
    auto *list = new QVBoxLayout;
    const QList<RhRequests::Row> &rows = RhRequests::requestRows();
    for (int i = 0; i < rows.size(); ++i) {
        const RhRequests::Row &row = rows.at(i);
        auto *tile = new RhTile(row.text, row.svgPath, RhTile::requestLook());
        // The index is captured by value, so a tile keeps its own position after the loop has
        // moved on.
        connect(tile, &QPushButton::clicked, this, [this, i] { Q_EMIT rowTapped(i); });
        m_tiles.append(tile);
        list->addWidget(tile);
        // The tile is recognised by its form, not by its place in the table. Hiding it explicitly
        // before the card appears matters: Qt would otherwise show it along with its parent.
        if (row.form == RhRequests::Form::hrApproval) {
            m_approval = tile;
            m_badge = CountBadge::attach(tile);
            tile->hide();
        }
    }
    // Takes up spare height below the tiles, so they stay together at the top of a tall card.
    list->addStretch(1);
    body()->addWidget(scrollingList(list), 1);
}

// m_approval stays null if the table has no hrApproval row, hence the test.
void RhRequestsCard::setApprovalShown(bool shown)
{
    // Hidden, it takes no space: the list closes up.
    if (m_approval)
        m_approval->setVisible(shown);
}

RhDocumentsCard::RhDocumentsCard(QWidget *parent) : HomeCard(QStringLiteral("Documentos e Formulários"), parent)
{
    setObjectName(QStringLiteral("rhDocumentsCard"));
    // These tiles go straight into the card's body, without the scrolling list that the requests
    // card uses.
    for (const QString &title : RhRequests::documentTitles()) {
        auto *tile = new RhTile(title, kDocumentPath, RhTile::documentLook());
        connect(tile, &QPushButton::clicked, this, [this, title] { Q_EMIT documentTapped(title); });
        m_tiles.append(tile);
        body()->addWidget(tile);
    }
    body()->addStretch(1);
}
