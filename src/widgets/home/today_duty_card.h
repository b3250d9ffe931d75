#pragma once

#include "controllers/home/duty_card_logic.h"
#include "widgets/common/base_card.h"

#include <QPointer>

class DutyCardController;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class QHBoxLayout;
class LoadStateView;

// "Escala de Plantão - Hoje": the home tab's card of today's duty. It draws
// its controller: the ring while loading, the error, or the header with the
// confirmed counter, the unit chips and one line per duty, each with its
// status dot, the "AGORA" / "AGUARDANDO" chip while its shift runs and, for
// users who may act, "Confirmar Presença", "Registrar Troca" and "Encerrar
// Plantão". The list scrolls inside the card.
class TodayDutyCard : public BaseCard {
    Q_OBJECT
public:
    explicit TodayDutyCard(DutyCardController *controller, QWidget *parent = nullptr);

    DutyCardController *controller() const { return m_controller; }
    // Builds the card again from the controller (also at each of its changes).
    void redraw();

    // What is on screen, for tests.
    QString counterText() const;   // "2 / 5", empty when hidden
    QStringList chipTexts() const;
    QString errorText() const;     // empty unless the error is shown
    bool showsProgress() const;

private:
    void showSwapDialog(const DutyCard::DutyViewModel &model);
    QWidget *buildHeader();
    QWidget *buildChips();
    QWidget *buildList();
    QWidget *buildRow(const DutyCard::DutyViewModel &model, bool mayAct);

    DutyCardController *m_controller;
    LoadStateView *m_stack;
    QWidget *m_content;
    QVBoxLayout *m_contentLayout;
    QLabel *m_counter = nullptr;
    int m_listScroll = 0;
    QPointer<QScrollArea> m_listArea;
};
