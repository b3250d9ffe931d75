#pragma once

#include <QLayout>
#include <QList>

#include <functional>

// A grid whose cells keep a width-to-height ratio: the number of columns and
// the ratio follow the width the layout is given, the cells share that width
// (minus the gaps) and every row is as tall as its cells. The grid is as tall
// as its rows need (heightForWidth), so a scrolling page around it scrolls it
// as a whole; its items fill their cells. A grid told
// setFitsContentInOneColumn(true) gives each card in a single column the
// height of its content instead (its heightForWidth, or its size hint), so
// a short card keeps no blank band under its content; an empty stand-in
// keeps the cell.
//
//     auto *grid = new RatioGridLayout([](int width) {
//         return width > 700 ? RatioGridLayout::Arrangement{2, 1.6} : RatioGridLayout::Arrangement{1, 1.3};
//     }, 16);
//     host->setLayout(grid);
//     grid->addWidget(card);
class RatioGridLayout : public QLayout {
    Q_OBJECT
public:
    struct Arrangement {
        int columns = 1;
        qreal ratio = 1.0;   // width / height
    };
    using Rule = std::function<Arrangement(int width)>;

    explicit RatioGridLayout(Rule rule, int gap = 16, QWidget *parent = nullptr);
    ~RatioGridLayout() override;

    // The arrangement for a width (of the layout's contents).
    Arrangement arrangementFor(int width) const;
    // The arrangement of the last geometry given.
    Arrangement arrangement() const { return arrangementFor(m_lastWidth); }
    // Replaces the item at `index` by `widget` (the old widget is deleted).
    void replaceAt(int index, QWidget *widget);
    // In one column, every item as tall as its content (off by default).
    void setFitsContentInOneColumn(bool fits);

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;

private:
    struct Cells {
        int columns;
        int cellWidth;
        int cellHeight;
    };
    Cells cellsFor(int width) const;
    // The height of the row (one column) or cell that `item` is in.
    int itemHeight(QLayoutItem *item, const Cells &cells) const;

    Rule m_rule;
    int m_gap;
    int m_lastWidth = 0;
    bool m_fitsContent = false;
    QList<QLayoutItem *> m_items;
};
