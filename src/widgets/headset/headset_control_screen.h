#pragma once

#include <QPointer>
#include <QWidget>

class HeadsetControlContent;
class HeadsetTimerProvider;

// "Controle de Fone de Ouvido": the headset timer's panel in the middle of
// a full screen. Once it has been drawn, it answers each end of a round with
// the side prompt ("Hora de Trocar!"): "OK" starts the next round on the
// other side; a press outside the prompt leaves the timer stopped at zero.
// Every headset screen on the stack asks on its own. Pushed without a value.
class HeadsetControlScreen : public QWidget {
    Q_OBJECT
public:
    explicit HeadsetControlScreen(HeadsetTimerProvider *timer, QWidget *parent = nullptr);

    HeadsetControlContent *content() const { return m_content; }
    // Whether it answers the ends of rounds yet (from its first frame on).
    bool listens() const { return m_listening; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showSwitchSideDialog(const QString &side);

    QPointer<HeadsetTimerProvider> m_timer;
    HeadsetControlContent *m_content;
    bool m_listening = false;
};
