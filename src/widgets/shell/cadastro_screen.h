#pragma once

#include <QWidget>

class CadastroFormCard;
class QSpacerItem;
class QVBoxLayout;

// Registration: the form's card centred in a scrolling area on the grey
// gradient, with no title bar; it lies on top of the login screen and
// returns to it when it closes. Below a window width of 1100 the card is
// followed by a small gap; the form keeps what was typed across that line.
class CadastroScreen : public QWidget {
    Q_OBJECT
public:
    explicit CadastroScreen(QWidget *parent = nullptr);
    CadastroFormCard *form() const { return m_form; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    CadastroFormCard *m_form;
    QVBoxLayout *m_column;
    QSpacerItem *m_gap;
};
