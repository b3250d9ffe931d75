#include "widgets/behaviour/title_bar.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>

#include <algorithm>

namespace {
// The bar's window icon and three buttons with their margins.
constexpr int kBarControls = 112;
} // namespace

namespace TitleBar {

int widthFor(const QString &title)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + kBarControls;
}

void widen(QMessageBox *box, int room)
{
    auto *text = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    QLayout *layout = box->layout();
    if (!text || !layout || box->windowTitle().isEmpty())
        return;
    // What the box takes without this text's own least width.
    text->setMinimumWidth(0);
    layout->activate();
    const int wanted = std::min(widthFor(box->windowTitle()), room);
    const int now = layout->totalMinimumSize().width();
    if (now < wanted)
        text->setMinimumWidth(text->minimumSizeHint().width() + wanted - now);
}

} // namespace TitleBar
