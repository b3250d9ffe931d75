#pragma once

#include <QCheckBox>

// A check box drawn in the brand's style: a rounded square at the leading
// side, brand red with a white tick when checked.
class BrandCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit BrandCheckBox(const QString &text, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }

private:
    static constexpr int kBox = 18;
    static constexpr int kGap = 10;
};
