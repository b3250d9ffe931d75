/*
 * Shows one calendar event and offers to close it or, with the right to edit, to change or delete
 * it. The constructor builds the whole dialog from its own copy of the event, and nothing is
 * redrawn later. The dialog doesn't edit or delete by itself: both buttons go through closeThen(),
 * which closes first and then runs the caller's callback. The text getters read the labels, so
 * they return what is shown.
 */
#include "widgets/home/view_event_details_dialog.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/behaviour/opening_focus.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/glyph_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The labels are made from m_event, not from the parameter, which has been moved from by then;
// m_event must therefore stay declared before them. Missing and empty details are treated alike
// and give the fallback sentence, so the optional is read just when it holds text.
ViewEventDetailsDialog::ViewEventDetailsDialog(CalendarEvent event, std::function<void()> onEdit,
                                               std::function<void()> onDelete, bool canEdit, QWidget *parent)
    : RoundedDialog(parent), m_event(std::move(event)), m_onEdit(std::move(onEdit)), m_onDelete(std::move(onDelete)),
      m_title(Theme::label(m_event.title, 20, QFont::DemiBold, Theme::textPrimary)),
      m_date(Theme::label(QStringLiteral("Data: ") + m_event.eventDate.toString(QStringLiteral("dd/MM/yyyy")), 14,
                          QFont::Normal, Theme::textSecondary)),
      m_details(Theme::label(m_event.details.value_or(QString()).isEmpty()
                                 ? QStringLiteral("Nenhuma observação fornecida.")
                                 : *m_event.details,
                             14, QFont::Normal, Theme::textPrimary)),
      m_close(new QPushButton(QStringLiteral("Fechar")))
{
    setObjectName(QStringLiteral("viewEventDetailsDialog"));
    setWindowTitle(Theme::plainWindowTitle(m_event.title));
    setMaximumDialogWidth(460);
    setCornerRadius(16);

    auto *layout = new QVBoxLayout(surface());
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(0);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto *icon = new QLabel;
    icon->setObjectName(QStringLiteral("eventIcon"));
    IconFont::setGlyph(icon, Glyphs::event, m_event.color, 24);
    titleRow->addWidget(icon, 0, Qt::AlignTop);
    m_title->setObjectName(QStringLiteral("eventTitle"));
    // The title is typed by people: markup in it is shown as written, and so it is in the details
    // below.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    titleRow->addWidget(m_title, 1);
    layout->addLayout(titleRow);
    layout->addSpacing(20);

    m_date->setObjectName(QStringLiteral("eventDate"));
    layout->addWidget(m_date);
    layout->addSpacing(16);
    layout->addWidget(Theme::label(QStringLiteral("Detalhes:"), 14, QFont::Bold, Theme::textPrimary));
    layout->addSpacing(8);
    m_details->setObjectName(QStringLiteral("eventDetails"));
    m_details->setTextFormat(Qt::PlainText);
    m_details->setWordWrap(true);
    m_details->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_details);
    layout->addSpacing(24);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    // Without the right to edit the two buttons aren't made at all: their pointers stay null and
    // neither callback can run.
    if (canEdit) {
        m_delete = AppAlertDialog::textButton(QStringLiteral("Excluir"));
        m_delete->setObjectName(QStringLiteral("deleteButton"));
        m_delete->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::brandRed.name()));
        // It deletes at once: the dialog never opens with a space away from it.
        OpeningFocus::setNeverFirst(m_delete);
        m_edit = AppAlertDialog::textButton(QStringLiteral("Editar"));
        m_edit->setObjectName(QStringLiteral("editButton"));
        actions->addWidget(m_delete);
        actions->addWidget(m_edit);
        connect(m_delete, &QPushButton::clicked, this, [this] { closeThen(m_onDelete); });
        connect(m_edit, &QPushButton::clicked, this, [this] { closeThen(m_onEdit); });
    }
    m_close->setObjectName(QStringLiteral("closeButton"));
    // Push buttons in a dialog are auto-default unless told otherwise; this keeps the dialog from
    // picking "Fechar" as its default button.
    m_close->setAutoDefault(false);
    actions->addWidget(m_close);
    layout->addLayout(actions);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
}

QString ViewEventDetailsDialog::title() const { return m_title->text(); }
QString ViewEventDetailsDialog::dateText() const { return m_date->text(); }
QString ViewEventDetailsDialog::detailsText() const { return m_details->text(); }

// Closes the dialog with accept() and then runs the action, so a dialog opened by the action
// doesn't stand on top of this one.
void ViewEventDetailsDialog::closeThen(const std::function<void()> &action)
{
    // The action may outlive the dialog (it opens another one or deletes):
    // a copy runs once the dialog has closed.
    const std::function<void()> run = action;
    accept();
    // Calling an empty std::function throws; without a callback the button just closes the dialog.
    if (run)
        run();
}
