/*
 * Shows one workplace tip at a time in a home card and steps through a fixed list in a circle. The
 * date picks the first tip, so the card opens on the same one all day, and the button moves on
 * from there. The tips are copied when the card is made, and the index into that copy is kept in
 * range by a modulo at both places that set it.
 */
#include "widgets/home/did_you_know_card.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "utils/api_constants.h"
#include "widgets/common/glyph_label.h"
#include "widgets/theme/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using IconFont::Glyph;
using IconFont::Style;

// This text and the mailbox below are the fallbacks passed to installationValue in tips().
const QString kFoundingTip = QStringLiteral(
    "A Varena foi fundada em 1998 para atender à necessidade da população de Campinas-SP, que até então não contava "
    "com um centro de referência em oftalmologia.");
const QString kSupportMailbox = QStringLiteral("suporte.ti@varena.com.br");

} // namespace

// The list is built anew at each call. Its order matters, since initialTipIndex and m_index refer
// to tips by position.
QStringList DidYouKnowCard::tips()
{
    return {
        QStringLiteral("Para solicitar troca de plantão, acesse a seção de RH e clique em 'Troca de Plantão'."),
        QStringLiteral("Você pode verificar a escala médica completa na seção 'Médicos'."),
        QStringLiteral("O ramal do setor de Faturamento é o 8355."),
        QStringLiteral("Lembre-se de registrar a entrada e saída dos fones de ouvido na seção 'Ferramentas'."),
        ApiConstants::installationValue(QStringLiteral("home/founding_tip"), kFoundingTip),
        QStringLiteral("Para reportar um problema de TI, envie um e-mail para %1.")
            .arg(ApiConstants::installationValue(QStringLiteral("home/it_support_email"), kSupportMailbox)),
    };
}

// On 1 January the distance is 0 and the first tip shows. On 10 February it is 40, and 40 % 6 = 4
// gives the fifth tip. The count comes from tips() itself, so adding a tip needs no change here.
int DidYouKnowCard::initialTipIndex(QDate today)
{
    return int(QDate(today.year(), 1, 1).daysTo(today) % tips().size());
}

DidYouKnowCard::DidYouKnowCard(QWidget *parent) : DidYouKnowCard(QDate::currentDate(), parent) {}

DidYouKnowCard::DidYouKnowCard(QDate today, QWidget *parent)
    : HomeCard(QStringLiteral("Você Sabia?"), parent), m_tips(tips()), m_index(initialTipIndex(today)),
      m_tip(Theme::label(QString(), 15, QFont::Normal, Theme::darkGrey)),
      m_next(new QPushButton(QStringLiteral("Próxima Dica")))
{
    setObjectName(QStringLiteral("didYouKnowCard"));
    m_next->setObjectName(QStringLiteral("nextTipButton"));
    m_next->setProperty("variant", QStringLiteral("text"));
    m_next->setAutoDefault(false);
    m_next->setCursor(Qt::PointingHandCursor);
    m_next->setLayoutDirection(Qt::RightToLeft);   // the arrow after the text
    m_next->setIcon(IconFont::icon(Glyphs::arrowForwardIos, Theme::brandRed, 16));
    header()->addWidget(m_next);

    auto *divider = new QFrame;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #E0E0E0;"));
    body()->addWidget(divider);

    auto *bulb = IconFont::glyphLabel(Glyphs::lightbulb, Theme::brandRed, 60);
    bulb->setAlignment(Qt::AlignCenter);
    body()->addWidget(bulb);

    m_tip->setObjectName(QStringLiteral("tipText"));
    // Rich text for the line height only: the tip goes in escaped.
    m_tip->setTextFormat(Qt::RichText);
    m_tip->setWordWrap(true);
    m_tip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_tip->setContentsMargins(16, 0, 16, 0);
    body()->addWidget(m_tip, 1);

    // The label was created empty, so the first tip has to be set here, before any click.
    showTip();
    connect(m_next, &QPushButton::clicked, this, &DidYouKnowCard::showNextTip);
}

QString DidYouKnowCard::currentTip() const { return m_tips.at(m_index); }

void DidYouKnowCard::showNextTip()
{
    // With six tips, index 5 goes to (5 + 1) % 6 = 0, so the last tip is followed by the first.
    m_index = (m_index + 1) % int(m_tips.size());
    showTip();
}

// Escaping makes characters such as < or & in a configured tip appear as typed instead of being
// read as markup. The percent sign after 140 is left alone by arg(), because no digit follows it.
void DidYouKnowCard::showTip()
{
    // Tips read more easily with their lines 1.4 apart.
    m_tip->setText(QStringLiteral("<div style=\"line-height:140%\">%1</div>").arg(currentTip().toHtmlEscaped()));
}
