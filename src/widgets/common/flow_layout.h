#pragma once

#include <QLayout>
#include <QList>

// Lays its items out in rows that wrap when the width runs out, like words
// in a line of text; rows can be aligned to the left, right or centre. An
// item wider than the whole width is given that width (no less than its
// minimum size), so it is not cut at the layout's edge: a widget that can
// give way (a chip that elides its name) shows itself whole, shortened.
//
//     auto *actions = new FlowLayout(8, 8, Qt::AlignRight);
//     actions->addWidget(cancel);
//     actions->addWidget(save);
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(int horizontalSpacing = 8, int verticalSpacing = 8, Qt::Alignment rowAlignment = Qt::AlignLeft,
                        QWidget *parent = nullptr);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

    // A corner at the top right that something else covers (a button over
    // the items): where the first row would reach into it, the rows begin
    // below it.
    void setClearCorner(const QSize &corner);

private:
    int arrange(const QRect &rect, bool apply) const;
    QSize itemSize(QLayoutItem *item, int width) const;

    QList<QLayoutItem *> m_items;
    int m_hSpacing;
    int m_vSpacing;
    Qt::Alignment m_rowAlignment;
    QSize m_clearCorner;
};
