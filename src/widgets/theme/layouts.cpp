/*
 * Row, column and grid share one template and differ only in the Qt class they name.
 */
#include "widgets/theme/layouts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Layouts {
namespace {

// Given a widget, Qt installs the layout on it and the widget owns it; with nullptr it has no
// owner until nested.
template <typename Layout>
Layout *made(QWidget *on, const QMargins &margins, int spacing)
{
    auto *layout = new Layout(on);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

QHBoxLayout *row(QWidget *on, const QMargins &margins, int spacing)
{
    return made<QHBoxLayout>(on, margins, spacing);
}

QVBoxLayout *column(QWidget *on, const QMargins &margins, int spacing)
{
    return made<QVBoxLayout>(on, margins, spacing);
}

QGridLayout *grid(QWidget *on, const QMargins &margins, int spacing)
{
    return made<QGridLayout>(on, margins, spacing);
}

} // namespace Layouts
