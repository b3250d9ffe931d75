#pragma once

#include "platform/icon_font.h"
#include "widgets/swaps/shift_change_status_style.h"

#include <QFrame>

class QLabel;
class QVBoxLayout;

// One shift-swap request as both swap screens show it: a white rounded card
// with the title the screen gives and the status chip, a divider, the detail
// rows ("De:", "Para:", "Motivo:", the refusal's "Justificativa da Recusa:"
// and "Observações:" when present, "Criada em:") and, below a wider gap, the
// screen's actions for this request, if it has any.
//
//     auto *card = new ShiftChangeRequestCard(request, QStringLiteral("Sua Solicitação"));
//     card->setActions(buttons);   // optional; the card takes ownership
class ShiftChangeRequestCard : public QFrame {
    Q_OBJECT
public:
    ShiftChangeRequestCard(const ShiftChangeRequest &request, const QString &title,
                           ShiftChangeStatusTable table = ShiftChangeStatusTable::OwnRequests,
                           QWidget *parent = nullptr);

    const ShiftChangeRequest &request() const { return m_request; }
    QString title() const;
    // The text of the status chip.
    QString statusLabel() const;
    // The value of the detail row with that label ("De:", "Motivo:" ...), or
    // no value when the card has no such row.
    std::optional<QString> detail(const QString &label) const;
    // The actions row at the bottom; replaces any earlier one.
    void setActions(QWidget *actions);
    QWidget *actions() const { return m_actions; }

    // "<name> - <date> (<start> às <end>)"; a time the backend left out is
    // written "--:--", and the brackets are left out when both are missing.
    static QString shiftText(const QString &name, const QString &date, const std::optional<QString> &start,
                             const std::optional<QString> &end);

private:
    void addDetail(const QString &label, const QString &value, const IconFont::Glyph &icon, const QColor &valueColor);

    ShiftChangeRequest m_request;
    QLabel *m_title;
    QLabel *m_chipText;
    QVBoxLayout *m_layout;
    QWidget *m_actions = nullptr;
};
