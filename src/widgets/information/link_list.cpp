/*
 * Shows the records of a LinkListController as rows and turns presses into calls on that
 * controller. The controller holds the data: its changed signal leads to redraw(), which drops the
 * rows and builds new ones from the current entries, so a row is not updated in place. Rows and
 * the add dialog only ask the controller to open, remove or create, and the result comes back
 * through its signals. A controller handed in is drawn at once in whatever state it has reached;
 * one made here is told to load after its signals are connected.
 */
#include "widgets/information/link_list.h"

#include "platform/glyphs.h"
#include "providers/user_profile_provider.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/clear_layout.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/glyph_label.h"
#include "widgets/common/load_state_view.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/text_field.h"
#include "widgets/common/info_widgets.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using InfoWidgets::TapRow;

LinkList::LinkList(const LinkListKind &kind, UserProfileProvider *profiles, QWidget *parent)
    : LinkList(kind, profiles, nullptr, parent)
{
}

// Reads the kind from `started`, which therefore must not be null here; in the private constructor
// null means that the list makes its own controller.
LinkList::LinkList(UserProfileProvider *profiles, LinkListController *started, QWidget *parent)
    : LinkList(started->kind(), profiles, started, parent)
{
}

// Members are initialised in the order the header declares them, and that order matters: m_place
// takes its empty text from m_controller's kind, and both m_place and m_rowsLayout need m_rows.
LinkList::LinkList(const LinkListKind &kind, UserProfileProvider *profiles, LinkListController *started,
                   QWidget *parent)
    : QWidget(parent), m_profiles(profiles), m_controller(started ? started : new LinkListController(kind, this)),
      m_rows(new QWidget),
      m_place(new LoadStateView(new SectionState(Theme::brandRed, {QStringLiteral("Erro: "), Theme::textPrimary,
                                                                   m_controller->kind().emptyText},
                                                 QMargins(16, 16, 16, 16)),
                                m_rows, LoadStateView::Sharing::InTurn)),
      m_rowsLayout(new QVBoxLayout(m_rows))
{
    setObjectName(kind.which == LinkListKind::Manuals ? QStringLiteral("manualsList")
                                                      : QStringLiteral("usefulLinksList"));
    // A controller handed in may have another parent. Taking it over ties its life to the list,
    // which the row handlers reach through `this`.
    m_controller->setParent(this);
    auto *layout = Layouts::column(this, {0, 0, 0, 0}, 0);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    layout->addWidget(m_place);

    connect(m_controller, &LinkListController::changed, this, &LinkList::redraw);
    connect(m_controller, &LinkListController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });
    // A load started elsewhere may have emitted changed before the connection above existed, so
    // its present state is drawn by hand. Reloading instead would fetch the list a second time.
    if (started)
        redraw();
    else
        m_controller->reload();
}

QList<TapRow *> LinkList::rows() const
{
    QList<TapRow *> out;
    // isVisibleTo() ignores whether the list itself is on screen: it is false only when the rows
    // are hidden inside the list, and then none are reported.
    if (!m_rows->isVisibleTo(this))
        return out;
    for (int i = 0; i < m_rowsLayout->count(); ++i) {
        if (auto *row = qobject_cast<TapRow *>(m_rowsLayout->itemAt(i)->widget()))
            out.append(row);
    }
    return out;
}

SectionState *LinkList::stateView() const { return m_place->state(); }

void LinkList::redraw()
{
    // The old rows go before the state is looked at, so none are left over when showLoad() returns
    // false and no new ones are built. A provider that is null or already deleted counts as no
    // permission to post.
    clearLayout(m_rowsLayout);
    if (!m_place->showLoad(m_controller->state(), m_controller->error(), m_controller->entries().isEmpty()))
        return;
    // The rows take the permission of the moment they are built.
    const bool canPost = m_profiles && m_profiles->canPostNotice();
    for (const LinkEntry &entry : m_controller->entries())
        m_rowsLayout->addWidget(row(entry, canPost));
}

// The handlers keep their own copy of the id or the entry, so a row does not depend on the
// controller's list staying unchanged after it was built.
TapRow *LinkList::row(const LinkEntry &entry, bool canPost)
{
    const bool manuals = m_controller->kind().which == LinkListKind::Manuals;
    auto *row = new TapRow;
    row->setObjectName(QStringLiteral("linkRow"));
    row->setProperty("entryId", entry.id);
    auto *layout = Layouts::row(row, {4, 4, 0, 4}, 16);
    auto *icon = IconFont::glyphLabel(manuals ? Glyphs::article : Glyphs::link, manuals ? Theme::brandRed : Theme::blue500,
                       24);
    layout->addWidget(icon, 0, Qt::AlignVCenter);
    auto *title = Theme::label(entry.title, 15, QFont::Normal, Theme::textPrimary);
    title->setObjectName(QStringLiteral("linkTitle"));
    title->setWordWrap(true);
    // QLabel would otherwise guess the format and could render a title containing tags as rich
    // text.
    title->setTextFormat(Qt::PlainText);
    layout->addWidget(title, 1, Qt::AlignVCenter);
    if (canPost) {
        auto *bin = new QToolButton;
        bin->setObjectName(QStringLiteral("deleteEntry"));
        IconFont::setIcon(bin, Glyphs::deleteIcon, Theme::red700, 22);
        bin->setAutoRaise(true);
        bin->setCursor(Qt::PointingHandCursor);
        bin->setToolTip(m_controller->kind().deleteTooltip);
        connect(bin, &QToolButton::clicked, m_controller, [this, id = entry.id] { m_controller->remove(id); });
        layout->addWidget(bin, 0, Qt::AlignVCenter);
    } else {
        auto *outside = new QLabel;
        outside->setObjectName(QStringLiteral("opensOutside"));
        IconFont::setGlyph(outside, Glyphs::openInNew, Theme::grey, 20);
        layout->addWidget(outside, 0, Qt::AlignVCenter);
        // The row has no right margin, so the bare sign gets its distance from the edge here.
        layout->addSpacing(8);
    }
    connect(row, &TapRow::tapped, m_controller, [this, entry] { m_controller->open(entry); });
    return row;
}

void LinkList::showAddDialog()
{
    const LinkListKind &kind = m_controller->kind();
    auto *content = new QWidget;
    auto *column = Layouts::column(content, {0, 0, 0, 0}, 12);
    auto *title = new TextField(kind.titleLabel);
    title->setObjectName(QStringLiteral("titleField"));
    auto *address = new TextField(kind.addressLabel);
    address->setObjectName(QStringLiteral("addressField"));
    column->addWidget(title);
    column->addWidget(address);
    content->setMinimumWidth(320);

    QPushButton *cancel = AppAlertDialog::textButton(QStringLiteral("Cancelar"));
    cancel->setObjectName(QStringLiteral("cancel"));
    auto *add = new QPushButton(QStringLiteral("Adicionar"));
    add->setObjectName(QStringLiteral("add"));
    add->setAutoDefault(false);
    add->setCursor(Qt::PointingHandCursor);
    // A dialog can be opened while an earlier creation is still running; the button then starts
    // disabled and creatingChanged enables it later.
    add->setEnabled(!m_controller->isCreating());
    auto *dialog = new AppAlertDialog(kind.dialogTitle, QString(), content, {cancel, add}, this);
    dialog->setObjectName(QStringLiteral("addLinkDialog"));
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(add, &QPushButton::clicked, m_controller,
            [this, title, address] { m_controller->create(title->text(), address->text()); });
    // One creation at a time: a second press would add the record twice.
    connect(m_controller, &LinkListController::creatingChanged, add, [add](bool creating) { add->setEnabled(!creating); });
    // A refused creation keeps the dialog open with what was typed and says
    // nothing, as the list's creations always did.
    connect(m_controller, &LinkListController::created, dialog, &QDialog::accept);
    // The result callback is empty because the controller's signals, not the dialog's result,
    // carry the outcome.
    DialogRunner::open(dialog, this, [](int) {}, true);
}
