/*
 * Gives a menu a proxy style that answers the small icon metric with the wanted size and passes
 * other metrics on.
 */
#include "widgets/common/menu_icon_style.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QProxyStyle>

namespace {

class IconSizeStyle : public QProxyStyle {
public:
    explicit IconSizeStyle(int size) : m_size(size) {}

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_SmallIconSize)
            return m_size;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    int m_size;
};

} // namespace

void MenuIconStyle::apply(QMenu *menu, int size)
{
    // One style per size for the whole application, released with it.
    static QHash<int, QPointer<IconSizeStyle>> styles;
    QPointer<IconSizeStyle> &style = styles[size];
    // A widget does not own the style set on it, so menus of one size can share it; the pointer
    // turns null once the application deletes it.
    if (!style) {
        style = new IconSizeStyle(size);
        style->setParent(qApp);
    }
    menu->setStyle(style);
}
