#include "widgets/common/standard_dialog.h"

#include "widgets/behaviour/opening_focus.h"
#include "widgets/theme/theme.h"
#include "widgets/common/flow_layout.h"
#include "widgets/common/icons.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

StandardDialog::StandardDialog(const QString &title, QWidget *content, const QList<QWidget *> &actions, int maxWidth,
                               bool framed, QWidget *parent)
    : RoundedDialog(parent), m_title(Theme::label(title, 18, QFont::DemiBold, Theme::darkGrey)), m_content(content),
      m_body(new QScrollArea), m_close(new QToolButton)
{
    Q_UNUSED(framed);
    setMaximumDialogWidth(maxWidth);
    setWindowTitle(Theme::plainWindowTitle(title));

    auto *layout = new QVBoxLayout(surface());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Header: 0xF5F5F5 with a bottom line, the title and the close button.
    m_header = new QFrame;
    m_header->setObjectName(QStringLiteral("standardDialogHeader"));
    m_header->setAttribute(Qt::WA_StyledBackground);
    m_header->setStyleSheet(QStringLiteral("#standardDialogHeader { background-color: #F5F5F5;"
                                           " border-bottom: 1px solid #E0E0E0;"
                                           " border-top-left-radius: 12px; border-top-right-radius: 12px; }"));
    auto *headerRow = new QHBoxLayout(m_header);
    headerRow->setContentsMargins(24, 16, 16, 16);
    m_title->setWordWrap(true);
    // A symbol in the title (the score dialog's) is drawn in colour, whatever
    // other face (an icon font) holds it too.
    QFont titleFont = m_title->font();
    titleFont.setFamilies({titleFont.family(), QStringLiteral("Noto Color Emoji")});
    m_title->setFont(titleFont);
    headerRow->addWidget(m_title, 1);
    m_close->setIcon(Icons::close(Theme::greyDark));
    m_close->setIconSize(QSize(20, 20));
    m_close->setToolTip(QStringLiteral("Fechar"));
    m_close->setAutoRaise(true);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 20px; padding: 10px; }"
                                          " QToolButton:hover { background: rgba(0,0,0,18); }"
                                          " QToolButton:pressed { background: rgba(0,0,0,36); }"));
    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);
    // A space there would close the form and lose what was typed.
    OpeningFocus::setNeverFirst(m_close);
    headerRow->addWidget(m_close, 0, Qt::AlignVCenter);
    layout->addWidget(m_header);

    // Body: the content with 24/20/24/24 inner spacing, scrolling when long.
    auto *bodyContent = new QWidget;
    auto *bodyLayout = new QVBoxLayout(bodyContent);
    bodyLayout->setContentsMargins(24, 20, 24, 24);
    bodyLayout->addWidget(content);
    m_body->setWidget(bodyContent);
    // The scroll area keeps the content's changes to itself: the dialog
    // follows them to stay as tall as the content.
    followContent(bodyContent);
    m_body->setWidgetResizable(true);
    m_body->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes from the header straight to the fields; the body still
    // scrolls to the field Tab reaches, and by the keys its fields ignore.
    m_body->setFocusPolicy(Qt::NoFocus);
    Theme::makeTransparent(m_body);
    layout->addWidget(m_body, 1);

    if (!actions.isEmpty()) {
        auto *divider = new QFrame;
        divider->setFixedHeight(1);
        divider->setStyleSheet(QStringLiteral("background-color: #E0E0E0;"));
        m_divider = divider;
        layout->addWidget(divider);
        m_actionBar = new QWidget;
        auto *flow = new FlowLayout(8, 8, Qt::AlignRight, m_actionBar);
        flow->setContentsMargins(16, 16, 16, 16);
        for (QWidget *action : actions)
            flow->addWidget(action);
        layout->addWidget(m_actionBar);
    }
}

QString StandardDialog::title() const { return m_title->text(); }

void StandardDialog::setVisible(bool visible)
{
    // Shown without a default button, QDialog makes the first auto-default
    // button in the Tab order the default one, which Enter in any field then
    // presses (a date field's picker, "Cancelar"). The buttons keep Enter
    // while they have the focus.
    QList<QPushButton *> autoDefaults;
    if (visible) {
        for (QPushButton *button : findChildren<QPushButton *>()) {
            if (button->autoDefault()) {
                autoDefaults.append(button);
                button->setAutoDefault(false);
            }
        }
    }
    RoundedDialog::setVisible(visible);
    for (QPushButton *button : std::as_const(autoDefaults))
        button->setAutoDefault(true);
}

int StandardDialog::preferredHeight(int width) const
{
    int height = m_header->sizeHint().height();
    QWidget *bodyContent = m_body->widget();
    QLayout *bodyLayout = bodyContent->layout();
    height += bodyLayout->hasHeightForWidth() ? bodyLayout->totalHeightForWidth(width)
                                              : bodyLayout->totalSizeHint().height();
    if (m_actionBar) {
        height += 1;
        height += m_actionBar->layout()->totalHeightForWidth(width);
    }
    return height + 2;
}
