/*
 * Builds the frame the catalogue screens share: an app bar over a scrolling column, with an add
 * button on top of the scroll area. The column holds one LoadStateView, which switches between the
 * state view and the list widget that carries the cards. A redraw passes through showEntries,
 * which empties the list, asks showsList whether cards are wanted and then adds them in order. The
 * name dialog is only built here; opening and closing it is left to the subclass.
 */
#include "widgets/admin/catalogue_screen.h"

#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/glyph_label.h"
#include "widgets/common/app_bar.h"
#include "widgets/common/clear_layout.h"
#include "widgets/common/floating_add_button.h"
#include "widgets/common/load_state_view.h"
#include "widgets/common/text_field.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QFrame>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

// m_list is declared first in the class and so exists when m_place wraps it and m_listLayout is
// installed on it.
CatalogueScreen::CatalogueScreen(const Frame &frame, QWidget *parent)
    : QWidget(parent), m_list(new QWidget),
      m_place(new LoadStateView(
          new SectionState(Theme::brandRed, {frame.failurePrefix, Theme::textPrimary, frame.emptyText}), m_list,
          LoadStateView::Sharing::InTurn)),
      m_listLayout(new QVBoxLayout(m_list))
{
    setObjectName(frame.objectName);
    // A subclass of QWidget paints a style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = Layouts::column(this, {0, 0, 0, 0}, 0);
    auto *bar = new AppBar(frame.barName, frame.title, AppBar::brand());
    bar->addBackButton(this);
    layout->addWidget(bar);

    auto *body = new QWidget;
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    // The content follows the width of the viewport. With the horizontal bar off, anything wider
    // than that would be out of reach, so cards have to wrap or shrink.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Theme::makeTransparent(scroll);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(frame.margin, frame.margin, frame.margin, frame.margin);
    // The gap between cards comes from m_listLayout below; this column holds just the load view
    // and the stretch.
    column->setSpacing(0);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(frame.spacing);
    column->addWidget(m_place);
    // Takes up the spare height, so that a short list stays at the top instead of spreading out.
    column->addStretch(1);
    scroll->setWidget(content);
    bodyLayout->addWidget(scroll);
    layout->addWidget(body, 1);
    // Given body rather than the scrolled content, so that it does not move with the list. It is
    // made after the scroll area is in place, as Qt stacks later children above earlier ones.
    m_add = new FloatingAddButton(body, frame.addLabel);
}

QList<QWidget *> CatalogueScreen::listedCards() const
{
    QList<QWidget *> out;
    // isVisibleTo asks whether the list would show if this screen did, so the answer is also right
    // before the screen itself is on show.
    if (!m_list->isVisibleTo(this))
        return out;
    for (int i = 0; i < m_listLayout->count(); ++i) {
        // A layout item that is a spacer or a nested layout has no widget and is passed over.
        if (QWidget *card = m_listLayout->itemAt(i)->widget())
            out.append(card);
    }
    return out;
}

void CatalogueScreen::clearList() { clearLayout(m_listLayout); }

SectionState *CatalogueScreen::stateView() const { return m_place->state(); }

QFrame *CatalogueScreen::card(const QString &objectName)
{
    QFrame *card = Theme::whiteCard(objectName, 12);
    card->setAttribute(Qt::WA_StyledBackground);
    Theme::addShadow(card, 4, QColor(0, 0, 0, 40), QPointF(0, 1), 12);
    return card;
}

void CatalogueScreen::addCard(QWidget *card) { m_listLayout->addWidget(card); }

bool CatalogueScreen::showsList(Load::State state, const QString &error, bool empty)
{
    return m_place->showLoad(state, error, empty);
}

QToolButton *CatalogueScreen::iconButton(const IconFont::Glyph &glyph, const QColor &color, const QString &tooltip,
                                         const QString &objectName, int size)
{
    return IconFont::glyphButton(glyph, color, size, tooltip, objectName);
}

CatalogueScreen::NameDialog CatalogueScreen::nameDialog(const QString &title, const QString &label,
                                                        std::function<QString(const QString &)> check,
                                                        const QString &initial,
                                                        std::function<void(const QString &)> save)
{
    auto *field = new TextField(label);
    field->setValidator(std::move(check));
    field->setText(initial);
    field->setMinimumWidth(320);
    QPushButton *cancel = AppAlertDialog::textButton(QStringLiteral("Cancelar"));
    cancel->setObjectName(QStringLiteral("cancel"));
    QPushButton *saveButton = AppAlertDialog::textButton(QStringLiteral("Salvar"));
    saveButton->setObjectName(QStringLiteral("save"));
    auto *dialog = new AppAlertDialog(title, QString(), field, {cancel, saveButton}, this);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // A click does not close the dialog: an invalid name stops at validate, and a valid one goes
    // to save while the dialog stays open. With the dialog as context, the connection ends
    // together with it, so the captured field is not used after the dialog is gone.
    connect(saveButton, &QPushButton::clicked, dialog, [field, save = std::move(save)] {
        if (field->validate())
            save(field->text());
    });
    return {dialog, field, saveButton};
}
