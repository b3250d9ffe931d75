#pragma once

#include <QLayout>
#include <QPushButton>

// A push button drawn by the row of widgets it holds and as tall as that row
// (a push button's own size ignores its layout).
class RowButton : public QPushButton {
public:
    RowButton() { setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed); }
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QPushButton::sizeHint(); }
    QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QPushButton::minimumSizeHint(); }
};
