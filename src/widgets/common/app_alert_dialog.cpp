/*
 * Stacks a title, a text, a widget and a row of actions on the dialog's surface, leaving out the
 * parts that are not given. The two confirmation builders make their buttons first, pass them to
 * the constructor and then connect them to reject and accept, since the dialog has to exist for
 * that. Both return the dialog without showing it.
 */
#include "widgets/common/app_alert_dialog.h"

#include "widgets/theme/theme.h"
#include "widgets/common/flow_layout.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AppAlertDialog::AppAlertDialog(const QString &title, const QString &text, QWidget *content,
                               const QList<QWidget *> &actions, QWidget *parent)
    : RoundedDialog(parent), m_title(Theme::label(title, 20, QFont::DemiBold, Theme::textPrimary))
{
    setMaximumDialogWidth(440);
    setWindowTitle(Theme::plainWindowTitle(title));
    auto *layout = new QVBoxLayout(surface());
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(16);
    m_title->setWordWrap(true);
    layout->addWidget(m_title);
    // An empty text gets no label, as even an empty one would take a line and another 16 px of
    // spacing.
    if (!text.isEmpty()) {
        auto *body = Theme::label(text, 16, QFont::Normal, Theme::textSecondary);
        body->setWordWrap(true);
        layout->addWidget(body);
    }
    if (content)
        layout->addWidget(content);
    if (!actions.isEmpty()) {
        auto *row = new FlowLayout(8, 8, Qt::AlignRight);
        row->setContentsMargins(0, 8, 0, 0);
        for (QWidget *action : actions)
            row->addWidget(action);
        // The row has no parent widget until here; adding it moves the buttons onto the surface,
        // which then owns them.
        layout->addLayout(row);
    }
}

QString AppAlertDialog::title() const { return m_title->text(); }

QPushButton *AppAlertDialog::textButton(const QString &text)
{
    auto *button = new QPushButton(text);
    // Set before the button is first shown, because a style sheet that selects on a property does
    // not follow later changes by itself.
    button->setProperty("variant", QStringLiteral("text"));
    // Push buttons in a QDialog are auto-default, so Enter pressed elsewhere in the dialog could
    // click one; this prevents it.
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

AppAlertDialog *AppAlertDialog::confirmation(const QString &title, const QString &question, const QString &confirmText,
                                             const QColor &confirmColor, QWidget *parent, const QString &cancelText)
{
    QPushButton *cancel = textButton(cancelText);
    cancel->setObjectName(QStringLiteral("cancel"));
    QPushButton *confirm = textButton(confirmText);
    confirm->setObjectName(QStringLiteral("confirm"));
    // name() gives the colour as #rrggbb, so any alpha in confirmColor is dropped.
    confirm->setStyleSheet(QStringLiteral("color: %1;").arg(confirmColor.name()));
    auto *dialog = new AppAlertDialog(title, question, nullptr, {cancel, confirm}, parent);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    return dialog;
}

AppAlertDialog *AppAlertDialog::destructiveConfirmation(const QString &title, const QString &question,
                                                        const QString &confirmText, QWidget *parent,
                                                        const QString &cancelText)
{
    QPushButton *cancel = textButton(cancelText);
    cancel->setObjectName(QStringLiteral("cancel"));
    // The theme's raised button: white on the brand red.
    auto *confirm = new QPushButton(confirmText);
    confirm->setObjectName(QStringLiteral("confirm"));
    // This button does not come from textButton, which would give it the text variant, so the
    // auto-default setting and the cursor are repeated here.
    confirm->setAutoDefault(false);
    confirm->setCursor(Qt::PointingHandCursor);
    auto *dialog = new AppAlertDialog(title, question, nullptr, {cancel, confirm}, parent);
    // Results and object names match those of confirmation, so a caller can switch between the two
    // without other changes.
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    return dialog;
}
