/*
 * Shows a page with two tabs: a checklist with one card per day, and the patient anticipation
 * list. A click in a card runs a DayActions callback, which goes to the controller for item
 * changes or to the screen for dialogs and folding. The controller answers with listChanged or
 * dayChanged, and the cards are then drawn afresh from its data, so they hold no items of their
 * own. Which cards are open lives in m_expanded and so outlasts the cards. The constructor
 * connects these signals before the first load is queued.
 */
#include "widgets/schedule/schedule_confirmation_screen.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "providers/user_profile_provider.h"
#include "widgets/behaviour/tap_target.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/app_bar.h"
#include "widgets/common/brand_check_box.h"
#include "widgets/common/clear_layout.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/glyph_label.h"
#include "widgets/common/navigator.h"
#include "widgets/common/progress_ring.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/speed_dial.h"
#include "widgets/common/text_field.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

using IconFont::Glyph;
using IconFont::Style;



const QString kItemDialogObject = QStringLiteral("checklistItemDialog");

// Removes a widget at once from what is shown and from the widget tree; it
// may be the sender of the signal being handled, so it is deleted later.
void discardRow(QWidget *widget)
{
    if (!widget)
        return;
    widget->hide();
    // Without a parent the widget drops out of its layout and no longer turns up in findChildren,
    // although the object lives until the event loop runs the deferred delete.
    widget->setParent(nullptr);
    widget->deleteLater();
}

// The button comes back without a parent; adding it to a layout that belongs to a widget gives it
// one, and with it an owner.
QToolButton *iconButton(const Glyph &glyph, const QColor &color, const QString &tooltip, int size = 24)
{
    auto *button = new QToolButton;
    IconFont::setIcon(button, glyph, color, size);
    button->setToolTip(tooltip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    // A 24 px icon with 6 px of padding on each side makes 36 px, and a radius of half that, 18
    // px, turns the hover background into a circle.
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 18px; padding: 6px; }"
                                         " QToolButton:hover { background: rgba(0,0,0,18); }"
                                         " QToolButton:pressed { background: rgba(0,0,0,36); }"));
    return button;
}

QPushButton *dayActionButton(const QString &text, const Glyph &glyph, const QColor &iconColor)
{
    auto *button = new QPushButton(IconFont::icon(glyph, iconColor, 20), text);
    button->setIconSize(QSize(20, 20));
    button->setProperty("variant", QStringLiteral("text"));
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// What a day card asks of the screen.
struct DayActions {
    // `index` is the item's place in the day's list as the card last drew it; `confirmed` is the
    // state wanted, not the present one.
    std::function<void(int index, bool confirmed)> toggle;
    std::function<void()> markAll;
    std::function<void()> unmarkAll;
    std::function<void()> add;
    // For `edit` and `remove` the index may be out of date by the time of the click, so the screen
    // checks it against the current list.
    std::function<void(int index)> edit;
    std::function<void(int index)> remove;
    // `open` is the state wanted, not the present one.
    std::function<void(bool open)> setOpen;
};

// The whole row of an item, which a click anywhere ticks as its check box
// does; the keyboard ticks it at the check box.
class ClickArea : public QWidget {
public:
    explicit ClickArea(std::function<void()> onClick) : m_onClick(std::move(onClick))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // The check box and the tool buttons inside the row take their own left clicks, so a click on
    // one of them does not also run m_onClick.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The widget that took the press also gets the release, even when the pointer has left it.
        // The rect test lets the user call off a click by dragging away.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onClick();
        // m_onClick may have led to DayCard::populate, which replaces this row. discardRow only
        // defers the delete, so the object still exists for this call.
        QWidget::mouseReleaseEvent(event);
    }

private:
    std::function<void()> m_onClick;
};

// The card of one weekday: an expandable panel with the day's name, the
// count of confirmed items, "Marcar Todos" / "Desmarcar Todos" and the items.
class DayCard : public QFrame {
public:
    // A new card is empty; populate has to run once before there is anything to see, and again
    // after every change to the day.
    DayCard(QString day, DayActions actions) : m_day(std::move(day)), m_actions(std::move(actions))
    {
        setObjectName(QStringLiteral("dayCard"));
        setProperty("day", m_day);
        setAttribute(Qt::WA_StyledBackground);
        auto *layout = new QVBoxLayout(this);
        // The 2 px margin leaves room for the 2 px border that populate sets in the style sheet.
        layout->setContentsMargins(2, 2, 2, 2);
        Theme::addShadow(this, 6, QColor(0, 0, 0, 60), QPointF(0, 2), 12);
    }

    const QString &day() const { return m_day; }

    // Builds the whole content anew instead of updating rows. The body is only built for an open
    // card, so a closed one costs just its header.
    void populate(const QList<ScheduleConfirmationItem> &items, bool canEdit, bool open)
    {
        // Null on the first call, which both keepFocus and discardRow accept.
        QWidget *old = m_content;
        const int total = int(items.size());
        const int confirmed = int(std::count_if(items.cbegin(), items.cend(),
                                                [](const ScheduleConfirmationItem &i) { return i.isConfirmed; }));
        // With 2 of 3 confirmed this is false, with 3 of 3 true. An empty day compares 0 with 0
        // and so counts as all confirmed.
        const bool allConfirmed = confirmed == total;
        setProperty("allConfirmed", allConfirmed);
        // The #dayCard selector keeps the background and border off the child widgets. The border
        // is 2 px wide in both states and only changes colour, so the content does not move when
        // the last item is ticked.
        setStyleSheet(QStringLiteral("#dayCard { background: white; border-radius: 12px; border: 2px solid %1; }")
                          .arg(allConfirmed ? Theme::success.name() : QStringLiteral("transparent")));

        m_content = new QWidget;
        auto *content = Layouts::column(m_content, {0, 0, 0, 0}, 0);
        content->addWidget(header(confirmed, total, allConfirmed, canEdit, open));
        if (open)
            content->addWidget(body(items, confirmed, total, canEdit));
        layout()->addWidget(m_content);
        // The new content must already be in the card, since keepFocus may need its window, and
        // the old one must still be whole, since the focused control is looked up in it. Hence the
        // discard comes last.
        keepFocus(old, m_content);
        discardRow(old);
    }

private:
    // The control that had the focus in the old content passes it to its
    // counterpart in the new one (same name, same place), so that the focus
    // does not wander off and scroll the list.
    static void keepFocus(QWidget *from, QWidget *to)
    {
        // Nothing is done unless the focus lies inside the old content, so redrawing one card
        // never takes the focus from another card or a text field.
        QWidget *focused = QApplication::focusWidget();
        if (!from || !focused || !from->isAncestorOf(focused))
            return;
        // findChildren walks both trees in the same order, so equal names pair up by position:
        // focus on the third "itemCheck" has index 2 and moves to the third one in the new
        // content.
        const QList<QWidget *> before = from->findChildren<QWidget *>(focused->objectName());
        const QList<QWidget *> after = to->findChildren<QWidget *>(focused->objectName());
        const qsizetype index = before.indexOf(focused);
        if (index >= 0 && index < after.size())
            after.at(index)->setFocus(Qt::OtherFocusReason);
        else
            to->window()->setFocus(Qt::OtherFocusReason);
    }

    QWidget *header(int confirmed, int total, bool allConfirmed, bool canEdit, bool open)
    {
        // The header opens or closes the card, by a click, Enter or space.
        auto *area = new QWidget;
        // `open` is captured as it was when this header was built. That stays right because every
        // change of state goes through populate, which makes a new header.
        TapTarget::attach(area, [this, open] { m_actions.setOpen(!open); });
        area->setObjectName(QStringLiteral("dayHeader"));
        auto *row = Layouts::row(area, {16, 8, 8, 8}, 16);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *titleRow = new QHBoxLayout;
        titleRow->setSpacing(8);
        auto *name = Theme::label(m_day, 18, QFont::Bold, Theme::textPrimary);
        name->setObjectName(QStringLiteral("dayName"));
        titleRow->addWidget(name);
        if (allConfirmed) {
            auto *check = new QLabel;
            check->setObjectName(QStringLiteral("dayDone"));
            IconFont::setGlyph(check, Glyphs::solid::circleCheck, Theme::success, 18);
            titleRow->addWidget(check);
        }
        if (canEdit) {
            auto *add = iconButton(Glyphs::addCircle, Theme::brandRed, QStringLiteral("Adicionar novo item"));
            add->setObjectName(QStringLiteral("addItem"));
            // With `area` as the context object the connection ends with this header, while
            // `this`, the card, outlives each of its headers.
            QObject::connect(add, &QToolButton::clicked, area, [this] { m_actions.add(); });
            titleRow->addWidget(add);
        }
        titleRow->addStretch(1);
        texts->addLayout(titleRow);
        auto *count = Theme::label(QStringLiteral("%1 de %2 confirmado(s)").arg(confirmed).arg(total), 14,
                                   QFont::Normal, Theme::textSecondary);
        count->setObjectName(QStringLiteral("dayCount"));
        texts->addWidget(count);
        row->addLayout(texts, 1);
        auto *chevron = IconFont::glyphLabel(open ? Glyphs::expandLess : Glyphs::expandMore, Theme::greyDark, 24);
        row->addWidget(chevron);
        return area;
    }

    QWidget *body(const QList<ScheduleConfirmationItem> &items, int confirmed, int total, bool canEdit)
    {
        auto *body = new QWidget;
        body->setObjectName(QStringLiteral("dayBody"));
        auto *layout = Layouts::column(body, {0, 0, 0, 8}, 0);
        auto *divider = new QFrame;
        divider->setFixedHeight(1);
        divider->setStyleSheet(QStringLiteral("background-color: #E0E0E0;"));
        layout->addWidget(divider);

        auto *actions = new QHBoxLayout;
        actions->setContentsMargins(16, 4, 16, 4);
        actions->addStretch(1);
        if (confirmed > 0) {
            auto *unmark = dayActionButton(QStringLiteral("Desmarcar Todos"), Glyphs::checkBoxOutlineBlank, Theme::greyDark);
            unmark->setObjectName(QStringLiteral("unmarkAll"));
            QObject::connect(unmark, &QPushButton::clicked, body, [this] { m_actions.unmarkAll(); });
            actions->addWidget(unmark);
        }
        if (confirmed < total) {
            auto *mark = dayActionButton(QStringLiteral("Marcar Todos"), Glyphs::checkBox, Theme::brandRed);
            mark->setObjectName(QStringLiteral("markAll"));
            QObject::connect(mark, &QPushButton::clicked, body, [this] { m_actions.markAll(); });
            actions->addWidget(mark);
        }
        layout->addLayout(actions);

        // The loop position becomes the index that the row's callbacks hand back, so rows have to
        // be drawn in the order of the controller's list.
        for (int i = 0; i < items.size(); ++i)
            layout->addWidget(itemRow(items.at(i), i, canEdit));
        return body;
    }

    QWidget *itemRow(const ScheduleConfirmationItem &item, int index, bool canEdit)
    {
        const bool confirmed = item.isConfirmed;
        // A click on the row asks for the opposite of the state drawn. The value is captured here,
        // and a change redraws the row with a new one.
        auto *row = new ClickArea([this, index, confirmed] { m_actions.toggle(index, !confirmed); });
        row->setObjectName(QStringLiteral("itemRow"));
        auto *layout = Layouts::row(row, {16, 6, 8, 6}, 12);

        auto *check = new BrandCheckBox(QString());
        check->setObjectName(QStringLiteral("itemCheck"));
        check->setChecked(confirmed);
        row->setFocusProxy(check);
        // clicked comes only from the user, not from setChecked, so filling in the box sends no
        // request. `checked` is already the state after the click.
        QObject::connect(check, &QCheckBox::clicked, row, [this, index](bool checked) { m_actions.toggle(index, checked); });
        layout->addWidget(check, 0, Qt::AlignVCenter);

        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *title = Theme::label(item.title, 16, QFont::Normal, confirmed ? Theme::grey : QColor(Qt::black));
        title->setObjectName(QStringLiteral("itemTitle"));
        title->setWordWrap(true);
        if (confirmed)
            title->setStyleSheet(QStringLiteral("text-decoration: line-through;"));
        texts->addWidget(title);
        // An empty line gets no label at all, so such a row stays lower and its title is centred
        // against the check box.
        const QString line = ScheduleConfirmationController::confirmationLine(item);
        if (!line.isEmpty()) {
            auto *by = Theme::label(line, 12, QFont::Normal, Theme::grey);
            by->setObjectName(QStringLiteral("itemConfirmedBy"));
            by->setWordWrap(true);
            texts->addWidget(by);
        }
        layout->addLayout(texts, 1);

        // Without the right to edit, the row still has its check box and its click; only the two
        // buttons are left out.
        if (canEdit) {
            auto *edit = iconButton(Glyphs::edit, Theme::blueGrey500, QStringLiteral("Editar item"), 20);
            edit->setObjectName(QStringLiteral("editItem"));
            QObject::connect(edit, &QToolButton::clicked, row, [this, index] { m_actions.edit(index); });
            layout->addWidget(edit);
            auto *remove = iconButton(Glyphs::deleteIcon, Theme::failure, QStringLiteral("Excluir item"), 20);
            remove->setObjectName(QStringLiteral("deleteItem"));
            QObject::connect(remove, &QToolButton::clicked, row, [this, index] { m_actions.remove(index); });
            layout->addWidget(remove);
        }
        return row;
    }

    // The key by which refreshDay finds this card.
    QString m_day;
    DayActions m_actions;
    // Owned by the card and replaced as a whole by populate; null until its first call.
    QWidget *m_content = nullptr;
};

// The two tabs under the title: icon above text, the selected one in brand
// red with a bar under it.
class ScreenTabBar : public QTabBar {
public:
    ScreenTabBar()
    {
        setExpanding(true);
        // paintEvent draws its own line along the bottom, so the style's base line is turned off.
        setDrawBase(false);
        setCursor(Qt::PointingHandCursor);
        Theme::setTextStyle(this, 14, QFont::Medium);
    }

    void addIconTab(const Glyph &glyph, const QString &text)
    {
        // The glyph goes in before the tab, so entry i is there as soon as tab i exists. Tabs must
        // be added through this method, at the end, or glyphs and tabs fall out of step.
        m_glyphs.append(glyph);
        addTab(text);
    }

protected:
    QSize tabSizeHint(int index) const override
    {
        const QSize hint = QTabBar::tabSizeHint(index);
        // The 26 px are the gaps that paintEvent uses: 10 above the icon, 4 between icon and text,
        // and 12 below the text, where the selection bar sits. With a font height of 17 the tab is
        // 22 + 17 + 26 = 65 px high.
        return {std::max(hint.width(), 160), kIcon + fontMetrics().height() + 26};
    }
    // Tabs may shrink to 120 px in width but keep their full height, since icon and text are
    // stacked.
    QSize minimumTabSizeHint(int index) const override { return {120, tabSizeHint(index).height()}; }

    // Paints the whole bar without calling QTabBar's own painting. The background and grey line
    // come first, so that the red bar of the selected tab covers the line.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), Qt::white);
        p.fillRect(QRect(0, height() - 1, width(), 1), QColor(0xE0, 0xE0, 0xE0));
        for (int i = 0; i < count(); ++i) {
            const QRect tab = tabRect(i);
            const bool selected = i == currentIndex();
            const QColor color = selected ? Theme::brandRed : Theme::textSecondary;
            // A tab without an entry in m_glyphs falls back to a glyph with code 0 instead of
            // reading past the end. The pixel ratio is passed on so the icon can be drawn for the
            // screen's real resolution.
            const QPixmap icon = IconFont::pixmap(m_glyphs.value(i, Glyph{Style::MaterialOutlined, 0}), color, kIcon,
                                                  devicePixelRatioF());
            const int top = tab.top() + 10;
            p.drawPixmap(QPoint(tab.center().x() - kIcon / 2, top), icon);
            p.setPen(color);
            p.setFont(font());
            p.drawText(QRect(tab.left(), top + kIcon + 4, tab.width(), fontMetrics().height()), Qt::AlignCenter,
                       tabText(i));
            if (selected)
                p.fillRect(QRect(tab.left(), tab.bottom() - 2, tab.width(), 3), Theme::brandRed);
        }
    }

private:
    // Shared by tabSizeHint and paintEvent, which have to agree on the icon's size.
    static constexpr int kIcon = 22;
    QList<Glyph> m_glyphs;
};

// A question with "Cancelar" and a red `confirmText` button.
AppAlertDialog *redConfirmation(const QString &title, const QString &question, const QString &confirmText,
                                const QString &objectName, QWidget *parent)
{
    // The dialog is only built here; the caller opens it through DialogRunner and gets the answer
    // in a callback.
    AppAlertDialog *dialog = AppAlertDialog::confirmation(title, question, confirmText, Theme::failure, parent);
    dialog->setObjectName(objectName);
    return dialog;
}

} // namespace

// ------------------------------------------------------------------ layout

ScheduleConfirmationScreen::ScheduleConfirmationScreen(UserProfileProvider *profiles, QWidget *parent)
    : QWidget(parent), m_controller(new ScheduleConfirmationController(profiles, this)),
      m_tabBar(new ScreenTabBar), m_pages(new QStackedWidget), m_checklistPages(new QStackedWidget),
      m_cardsLayout(nullptr), m_anticipationPage(new QWidget)
{
    // A child widget does not paint its background by default, so whatever lies behind the screen
    // would show through.
    setAutoFillBackground(true);
    auto *layout = Layouts::column(this, {0, 0, 0, 0}, 0);
    layout->addWidget(buildAppBar());
    // The header knows the member only as a QTabBar. The cast holds because the initialiser list
    // has just created a ScreenTabBar.
    auto *tabs = static_cast<ScreenTabBar *>(m_tabBar);

    m_tabBar->setObjectName(QStringLiteral("scheduleConfirmationTabs"));
    tabs->addIconTab(Glyphs::checklist, QStringLiteral("Checklist Diário"));
    tabs->addIconTab(Glyphs::personAdd, QStringLiteral("Antecipação"));
    layout->addWidget(m_tabBar);

    auto *contentArea = new QWidget;
    contentArea->setObjectName(QStringLiteral("scheduleConfirmationContent"));
    contentArea->setAttribute(Qt::WA_StyledBackground);
    contentArea->setStyleSheet(QStringLiteral("#scheduleConfirmationContent { background: #F5F5F5; }"));
    auto *contentLayout = new QVBoxLayout(contentArea);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(m_pages);
    layout->addWidget(contentArea, 1);

    // The checklist tab: a ring while the first load runs, then the cards.
    auto *loading = new QWidget;
    auto *loadingLayout = new QVBoxLayout(loading);
    auto *ring = new ProgressRing(Theme::brandRed, 36, 3.5);
    ring->setObjectName(QStringLiteral("checklistLoading"));
    loadingLayout->addWidget(ring, 0, Qt::AlignCenter);
    // Page 0 is the ring and page 1, added below, the cards; rebuildChecklist picks between them
    // by these numbers.
    m_checklistPages->addWidget(loading);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("checklistScroll"));
    // The card column follows the width of the viewport, so long titles wrap, which is why no
    // horizontal scroll bar is needed.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Theme::makeTransparent(scroll);
    auto *cards = new QWidget;
    m_cardsLayout = new QVBoxLayout(cards);
    m_cardsLayout->setContentsMargins(16, 16, 16, 16);
    m_cardsLayout->setSpacing(16);
    // The stretch takes up the spare height below the cards and keeps them at the top.
    m_cardsLayout->addStretch(1);
    scroll->setWidget(cards);
    m_checklistPages->addWidget(scroll);
    m_pages->addWidget(m_checklistPages);

    auto *anticipationLayout = new QVBoxLayout(m_anticipationPage);
    anticipationLayout->setContentsMargins(0, 0, 0, 0);
    // The pages go in in the order of the tabs, checklist 0 and anticipation 1, because showTab
    // uses the tab index as the page index.
    m_pages->addWidget(m_anticipationPage);

    m_speedDial = new SpeedDial(contentArea);
    m_speedDial->setObjectName(QStringLiteral("anticipationSpeedDial"));
    // Adding the first tab makes it current and emits currentChanged. The connection is made only
    // now, with the tabs in place and m_speedDial assigned, because showTab uses that pointer and
    // it has no value before.
    connect(m_tabBar, &QTabBar::currentChanged, this, &ScheduleConfirmationScreen::showTab);

    connect(m_controller, &ScheduleConfirmationController::listChanged, this,
            &ScheduleConfirmationScreen::rebuildChecklist);
    // A change within one day redraws only that day's card, which keeps the other cards and the
    // focus as they are.
    connect(m_controller, &ScheduleConfirmationController::dayChanged, this, &ScheduleConfirmationScreen::refreshDay);
    connect(m_controller, &ScheduleConfirmationController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });

    // The first load runs once the screen has been shown.
    QTimer::singleShot(0, m_controller, &ScheduleConfirmationController::load);
}

// Called from the constructor; it also sets m_resetButton, which is null until then.
QWidget *ScheduleConfirmationScreen::buildAppBar()
{
    AppBar::Look look = AppBar::light();
    look.titleColor = Theme::textPrimary;
    auto *bar = new AppBar(QStringLiteral("scheduleConfirmationAppBar"), QStringLiteral("Confirmação de Agenda"), look);
    bar->addBackButton(this);
    m_resetButton = bar->addAction(Glyphs::refresh, QStringLiteral("Resetar Todas as Confirmações"));
    m_resetButton->setObjectName(QStringLiteral("resetAll"));
    connect(m_resetButton, &QToolButton::clicked, this, &ScheduleConfirmationScreen::confirmReset);
    return bar;
}

void ScheduleConfirmationScreen::showTab(int index)
{
    m_pages->setCurrentIndex(index);
    // The speed dial belongs to the second tab only, so any other tab takes its actions away.
    if (index != 1) {
        m_speedDial->setActions({});
        return;
    }
    // m_anticipationKey is a QPointer and turns null if the list is destroyed, in which case the
    // next visit makes a new one. Otherwise the same list, with its state, is shown again.
    if (!m_anticipationKey) {
        // Made when its tab is first shown; it loads its patients itself.
        m_anticipationKey = new PatientAnticipationList;
        m_anticipationPage->layout()->addWidget(m_anticipationKey);
    }
    // Set on each visit, since leaving the tab cleared the actions.
    m_speedDial->setActions({
        {IconFont::icon(Glyphs::personAdd, Qt::white), QStringLiteral("Adicionar Paciente para Antecipação"),
         [this] {
             // Looked up at the time of the click, so a list that has since been destroyed is
             // simply skipped.
             if (PatientAnticipationListState *list = m_anticipationKey)
                 list->showAddPatientDialog();
         },
         Theme::darkGrey, QColor(Qt::white)},
    });
}

// Runs on listChanged and makes all the cards anew. Unlike refreshDay it does not hand the focus
// over from the old cards.
void ScheduleConfirmationScreen::rebuildChecklist()
{
    m_checklistPages->setCurrentIndex(m_controller->isLoading() ? 0 : 1);
    clearLayout(m_cardsLayout);
    const ChecklistSet &list = m_controller->confirmationList();
    const bool editor = m_controller->canEdit();
    const QStringList days = m_controller->days();
    for (int i = 0; i < days.size(); ++i) {
        // The callbacks below run long after this loop, so each captures its own copy of the day
        // name, not a reference.
        const QString day = days.at(i);
        DayActions actions;
        actions.toggle = [this, day](int index, bool confirmed) {
            m_controller->setItemConfirmed(day, index, confirmed);
        };
        actions.markAll = [this, day] { m_controller->markAllAsConfirmed(day); };
        actions.unmarkAll = [this, day] { m_controller->unmarkAllAsConfirmed(day); };
        actions.add = [this, day] { showEditItemDialog(day, std::nullopt); };
        actions.edit = [this, day](int index) {
            // The list is read again at the click because it may have changed since the card was
            // drawn. An index past the end does nothing: index 4 in a list cut down to 4 items
            // fails the test.
            const QList<ScheduleConfirmationItem> items = m_controller->confirmationList().items(day);
            if (index < items.size())
                showEditItemDialog(day, items.at(index));
        };
        actions.remove = [this, day](int index) {
            const QList<ScheduleConfirmationItem> items = m_controller->confirmationList().items(day);
            if (index < items.size())
                confirmDelete(items.at(index));
        };
        actions.setOpen = [this, day](bool open) {
            // The state is stored first, because refreshDay reads it back from m_expanded to draw
            // the card.
            m_expanded.insert(day, open);
            refreshDay(day);
        };
        auto *card = new DayCard(day, std::move(actions));
        // A day without an entry in m_expanded, one the user has not yet folded or unfolded, is
        // drawn open.
        card->populate(list.items(day), editor, m_expanded.value(day, true));
        m_cardsLayout->addWidget(card);
    }
    // Goes in after the last card, so that the spare height is again below them all.
    m_cardsLayout->addStretch(1);
}

// Redraws the card of `day` in place; a day without a card is passed over.
void ScheduleConfirmationScreen::refreshDay(const QString &day)
{
    for (int i = 0; i < m_cardsLayout->count(); ++i) {
        // The stretch has no widget, and dynamic_cast turns that null into null. DayCard has no
        // Q_OBJECT macro, so qobject_cast is no option here.
        auto *card = dynamic_cast<DayCard *>(m_cardsLayout->itemAt(i)->widget());
        if (card && card->day() == day) {
            card->populate(m_controller->confirmationList().items(day), m_controller->canEdit(),
                           m_expanded.value(day, true));
            return;
        }
    }
}

// ------------------------------------------------------------------ reset

void ScheduleConfirmationScreen::confirmReset()
{
    // Checked before asking, so that nobody is shown the question when the reset would not be
    // carried out.
    if (!m_controller->canWrite())
        return;
    // It wipes every confirmation of every day for everyone: ask first.
    auto *dialog = redConfirmation(
        QStringLiteral("Resetar Todas as Confirmações"),
        QStringLiteral("Todas as confirmações de todos os dias serão desmarcadas, para todos os usuários. Deseja continuar?"),
        QStringLiteral("Resetar"), QStringLiteral("resetDialog"), this);
    // Only Accepted resets; cancelling or closing the dialog leaves everything as it is.
    DialogRunner::open(dialog, this, [this](int answer) {
        if (answer == QDialog::Accepted)
            m_controller->resetAllConfirmations();
    });
}

// ------------------------------------------------------------------- items

void ScheduleConfirmationScreen::showEditItemDialog(const QString &day, const std::optional<ScheduleConfirmationItem> &item)
{
    // Serves both uses: with an item the field starts with its title and saving edits it, with
    // nullopt the field starts empty and saving adds an item to `day`.
    auto *field = new TextField(QStringLiteral("Título do item"));
    field->setObjectName(QStringLiteral("itemTitleField"));
    field->setText(item ? item->title : QString());
    // Blanks pass; only an empty text is refused.
    field->setValidator([](const QString &text) {
        return text.isEmpty() ? QStringLiteral("O título não pode ser vazio") : QString();
    });
    auto *cancel = AppAlertDialog::textButton(QStringLiteral("Cancelar"));
    cancel->setObjectName(QStringLiteral("cancel"));
    auto *save = new QPushButton(QStringLiteral("Salvar"));
    save->setObjectName(QStringLiteral("save"));
    save->setCursor(Qt::PointingHandCursor);
    auto *dialog = new AppAlertDialog(item ? QStringLiteral("Editar Item") : QStringLiteral("Adicionar Novo Item"),
                                      QString(), field, {cancel, save}, this);
    dialog->setObjectName(kItemDialogObject);
    // Nothing else keeps or deletes the dialog, so it goes away by itself when it closes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // open() returns at once and the user presses "Salvar" later, so `day` and `item` are captured
    // by value. The raw pointers hold because the click connection below ends with the dialog.
    auto submit = [this, dialog, field, day, item] {
        // A refused text leaves the dialog open for correction and sends nothing to the
        // controller.
        if (!field->validate())
            return;
        // The dialog closes once this save is taken.
        connect(m_controller, &ScheduleConfirmationController::itemSaved, dialog, &QDialog::accept,
                Qt::SingleShotConnection);
        // Called after the connect, since itemSaved could be emitted before saveItem returns.
        // Without that signal the dialog stays open and the typed text is kept.
        m_controller->saveItem(day, item, field->text());
    };
    // Enter in the field presses "Salvar", the dialog's default button.
    connect(save, &QPushButton::clicked, dialog, submit);
    dialog->open();
}

void ScheduleConfirmationScreen::confirmDelete(const ScheduleConfirmationItem &item)
{
    auto *dialog = redConfirmation(QStringLiteral("Confirmar Exclusão"),
                                   QStringLiteral("Tem certeza que deseja excluir o item \"%1\"?").arg(item.title),
                                   QStringLiteral("Excluir"), QStringLiteral("deleteItemDialog"), this);
    // The lambda keeps its own copy of the item, not its index, so changes to the list while the
    // question is open cannot shift the deletion to another row.
    DialogRunner::open(dialog, this, [this, item](int answer) {
        if (answer == QDialog::Accepted)
            m_controller->deleteItem(item);
    });
}
