/*
 * Builds the two forms of the task board: one takes a task's title and description, the other
 * picks the user a task goes to. In both, a public constructor makes the child widgets and hands
 * them to a private one, because the base dialog wants its content and buttons before the class's
 * own members exist. An accepted answer first closes the dialog and then goes out as a signal,
 * with values copied beforehand. Cancelling runs reject() and emits neither signal.
 */
#include "widgets/tasks/kanban_dialogs.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "utils/string_extensions.h"
#include "widgets/behaviour/row_choice.h"
#include "widgets/common/text_field.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"
#include "platform/clear_pixmap.h"

#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Three lines of text, no more asked for.
class DescriptionEdit : public QPlainTextEdit {
public:
    DescriptionEdit() { setTabChangesFocus(true); }
    QSize sizeHint() const override
    {
        const int frame = int(document()->documentMargin() * 2) + 2 * frameWidth() + 8;
        // The width stays Qt's own. The height follows the font: three line heights, plus the
        // document margin and the frame, both counted for top and bottom.
        return {QPlainTextEdit::sizeHint().width(), 3 * fontMetrics().lineSpacing() + frame};
    }
    QSize minimumSizeHint() const override { return {100, sizeHint().height()}; }
};

} // namespace

// Carries the new widgets into the private constructor. It holds bare pointers and deletes
// nothing, so the temporary may vanish once that constructor returns. Every Parts makes a fresh
// set, so one serves one dialog.
struct KanbanTaskDialog::Parts {
    QWidget *content = new QWidget;
    TextField *title = new TextField(QStringLiteral("Título"));
    QPlainTextEdit *description = new DescriptionEdit;
    QPushButton *cancel = AppAlertDialog::textButton(QStringLiteral("CANCELAR"));
    QPushButton *save = AppAlertDialog::textButton(QStringLiteral("SALVAR"));
};

namespace {

// Runs while the base class's arguments are evaluated, so it uses the passed widgets: m_title and
// m_description are not set yet.
QWidget *formContent(QWidget *content, TextField *title, QPlainTextEdit *description)
{
    auto *layout = Layouts::column(content, {0, 0, 0, 0}, 12);
    title->setObjectName(QStringLiteral("taskTitle"));
    layout->addWidget(title);
    auto *label = Theme::label(QStringLiteral("Descrição (opcional)"), 12, QFont::Medium, Theme::textSecondary);
    layout->addWidget(label);
    // Takes 8 pixels back from the gap, so the label sits closer to its editor than to the title
    // above.
    layout->addSpacing(-8);
    description->setObjectName(QStringLiteral("taskDescription"));
    description->setAccessibleName(QStringLiteral("Descrição (opcional)"));
    layout->addWidget(description);
    content->setMinimumWidth(360);
    return content;
}

// The first letter of a name on a pale brand-red circle.
QIcon letterIcon(const QString &name, qreal dpr)
{
    const QString first = firstCharacter(name);
    const QString letter = first.isEmpty() ? QStringLiteral("?") : first.toUpper();
    const int size = 36;
    QPixmap pixmap = clearPixmap(QSize(size, size), dpr);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QColor pale = Theme::brandRed;
    pale.setAlphaF(0.1f);
    p.setPen(Qt::NoPen);
    p.setBrush(pale);
    p.drawEllipse(QRect(0, 0, size, size));
    QFont f(Theme::fontFamily());
    f.setPixelSize(16);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Theme::brandRed);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, letter);
    return QIcon(pixmap);
}

} // namespace

KanbanTaskDialog::KanbanTaskDialog(const QString &dialogTitle, const QString &title, const QString &description,
                                   QWidget *parent)
    : KanbanTaskDialog(dialogTitle, title, description, parent, Parts())
{
}

KanbanTaskDialog::KanbanTaskDialog(const QString &dialogTitle, const QString &title, const QString &description,
                                   QWidget *parent, const Parts &parts)
    : AppAlertDialog(dialogTitle, QString(), formContent(parts.content, parts.title, parts.description),
                     {parts.cancel, parts.save}, parent),
      m_title(parts.title), m_description(parts.description), m_save(parts.save)
{
    setObjectName(QStringLiteral("kanbanTaskDialog"));
    setMaximumDialogWidth(480);
    parts.cancel->setObjectName(QStringLiteral("cancel"));
    m_save->setObjectName(QStringLiteral("save"));
    m_title->setText(title);
    m_description->setPlainText(description);
    // An empty result means the title is accepted; any other text is the error.
    m_title->setValidator(
        [](const QString &text) { return text.isEmpty() ? QStringLiteral("O título é obrigatório.") : QString(); });
    connect(parts.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &KanbanTaskDialog::submit);
}

void KanbanTaskDialog::submit()
{
    if (!m_title->validate())
        return;
    // The dialog closes first; what follows does not wait for it.
    const QString title = m_title->text();
    const QString description = m_description->toPlainText();
    accept();
    // Emitted from this object after accept(), so whoever runs the dialog must not delete it
    // directly while it closes; deleteLater() is fine.
    Q_EMIT submitted(title, description);
}

AssignTaskDialog::AssignTaskDialog(const QList<AssignableUser> &users, QWidget *parent)
    : AssignTaskDialog(users, parent, new QListWidget, AppAlertDialog::textButton(QStringLiteral("CANCELAR")))
{
}

AssignTaskDialog::AssignTaskDialog(const QList<AssignableUser> &users, QWidget *parent, QListWidget *list,
                                   QPushButton *cancel)
    : AppAlertDialog(QStringLiteral("Atribuir Tarefa"), QString(), list, {cancel}, parent), m_list(list),
      m_users(users)
{
    setObjectName(QStringLiteral("assignTaskDialog"));
    cancel->setObjectName(QStringLiteral("cancel"));
    m_list->setObjectName(QStringLiteral("assignees"));
    m_list->setFrameShape(QFrame::NoFrame);
    // The same 36 as in letterIcon(), the "Desatribuir" icon and the height sum below; change them
    // together.
    m_list->setIconSize(QSize(36, 36));
    m_list->setSpacing(2);
    m_list->setCursor(Qt::PointingHandCursor);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setStyleSheet(QStringLiteral("QListWidget { background: transparent; }"
                                         "QListWidget::item { padding: 6px; border-radius: 8px; color: %1; }"
                                         "QListWidget::item:hover { background: rgba(0,0,0,13); }")
                              .arg(Theme::cssColor(Theme::textPrimary)));
    Theme::setTextStyle(m_list, 16);
    const qreal dpr = devicePixelRatioF();
    auto *none = new QListWidgetItem(IconFont::icon(Glyphs::personOff, Theme::greyDark, 36), QStringLiteral("Desatribuir"));
    m_list->addItem(none);
    // One picture per letter, however many people share it.
    QHash<QString, QIcon> icons;
    for (const AssignableUser &user : users) {
        const QString letter = firstCharacter(user.name).toUpper();
        // The key is the upper-case letter, so "ana" and "Ana" share one icon, which letterIcon()
        // draws for the first of them.
        auto it = icons.find(letter);
        if (it == icons.end())
            it = icons.insert(letter, letterIcon(user.name, dpr));
        m_list->addItem(new QListWidgetItem(*it, user.name));
    }
    // Up to about eight rows show; more scroll.
    const int rows = std::min<int>(int(users.size()) + 1, 8);
    // A row is the 36 px icon, 6 px padding above and below (12) and 2 px spacing on both sides
    // (4), 52 in all. Three users make 4 rows and 4 * 52 + 4 = 212; ten users stop at 8 rows and
    // 420.
    m_list->setFixedHeight(rows * (36 + 12 + 4) + 4);
    m_list->setMinimumWidth(320);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A row is chosen by a click, or by Enter or space on the current one.
    const auto choose = [this](int row) {
        // Row 0 is "Desatribuir", so user i sits in row i + 1: row 1 gives m_users.at(0). A row of
        // -1, Qt's answer for no item, also counts as no user. The copy is taken before the dialog
        // closes.
        const std::optional<AssignableUser> user =
            row <= 0 ? std::nullopt : std::optional<AssignableUser>(m_users.at(row - 1));
        accept();
        Q_EMIT chosen(user);
    };
    connect(m_list, &QListWidget::itemClicked, this, [this, choose](QListWidgetItem *item) { choose(m_list->row(item)); });
    RowChoice::attachKeys(m_list, [choose](const QModelIndex &row) { choose(row.row()); });
}
