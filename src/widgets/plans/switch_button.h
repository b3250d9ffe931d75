#pragma once

#include <QAbstractButton>
#include <QColor>

// An on/off switch: a rounded track with a round thumb that sits at the end
// while on. On, the track is the accent at half strength and the thumb the
// accent (brand red unless told otherwise); off, both are grey.
//
//     auto *privateSwitch = new SwitchButton;
//     privateSwitch->setChecked(true);
//     connect(privateSwitch, &SwitchButton::toggled, form, &Form::setPrivate);
class SwitchButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit SwitchButton(QWidget *parent = nullptr);

    void setAccent(const QColor &accent);
    QSize sizeHint() const override { return {46, 28}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_accent;
};
