/*
 * Shows the units of a UnidadesController as expandable tiles and sends what is pressed on them
 * back to the controller. Its changed signal leads to redraw(), which discards the tiles and has
 * unitTile() build new ones, with infoRow() and phoneRow() filling the body. Copying, maps, calls
 * and chats go straight to the controller, while editing and deleting pass through a dialog first.
 * After a save the editor's callback asks for a reload; a deletion is reported by the removed
 * signal, which closes the question. As in the link list, a controller handed in is drawn in its
 * present state and one made here is loaded.
 */
#include "widgets/information/units_list.h"

#include "platform/glyphs.h"
#include "providers/user_profile_provider.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/clear_layout.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/digit_mask.h"
#include "widgets/common/edit_delete_menu.h"
#include "widgets/common/glyph_label.h"
#include "widgets/common/load_state_view.h"
#include "widgets/common/snack_bar.h"
#include "widgets/information/add_edit_unidade_dialog.h"
#include "widgets/common/info_widgets.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using InfoWidgets::ExpandTile;
using InfoWidgets::TapRow;

UnitsList::UnitsList(UserProfileProvider *profiles, QWidget *parent) : UnitsList(profiles, nullptr, parent) {}

// Quiet deletions are chosen only for a controller made here; one handed in keeps the mode it was
// built with. m_controller and m_tiles are declared before m_place and m_tilesLayout, so m_tiles
// exists by the time those two use it.
UnitsList::UnitsList(UserProfileProvider *profiles, UnidadesController *started, QWidget *parent)
    : QWidget(parent), m_profiles(profiles), m_controller(started ? started : new UnidadesController(UnidadesController::Deletions::Quiet, this)),
      m_tiles(new QWidget),
      m_place(new LoadStateView(new SectionState(Theme::brandRed, {QStringLiteral("Erro: "), Theme::textPrimary,
                                                                   QStringLiteral("Nenhuma unidade encontrada.")},
                                                 QMargins(16, 16, 16, 16)),
                                m_tiles, LoadStateView::Sharing::InTurn)),
      m_tilesLayout(new QVBoxLayout(m_tiles))
{
    setObjectName(QStringLiteral("unitsList"));
    m_controller->setParent(this);
    auto *layout = Layouts::column(this, {0, 0, 0, 0}, 0);
    m_tilesLayout->setContentsMargins(0, 0, 0, 0);
    m_tilesLayout->setSpacing(0);
    layout->addWidget(m_place);

    connect(m_controller, &UnidadesController::changed, this, &UnitsList::redraw);
    connect(m_controller, &UnidadesController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });
    // The connections come first so that nothing the reload emits is missed. A load already
    // started may have emitted changed earlier, hence the direct redraw.
    if (started)
        redraw();
    else
        m_controller->reload();
}

QList<ExpandTile *> UnitsList::tiles() const
{
    QList<ExpandTile *> out;
    // Tiles hidden inside the list, as opposed to a list not yet on screen, are reported as none.
    if (!m_tiles->isVisibleTo(this))
        return out;
    for (int i = 0; i < m_tilesLayout->count(); ++i) {
        if (auto *tile = qobject_cast<ExpandTile *>(m_tilesLayout->itemAt(i)->widget()))
            out.append(tile);
    }
    return out;
}

SectionState *UnitsList::stateView() const { return m_place->state(); }

// Rebuilds everything on each change, so a tile the user had opened is closed again after a
// reload. When showLoad() returns false the old tiles are already gone and no new ones are made.
void UnitsList::redraw()
{
    clearLayout(m_tilesLayout);
    if (!m_place->showLoad(m_controller->state(), m_controller->error(), m_controller->units().isEmpty()))
        return;
    // The tiles take the permission of the moment they are built.
    const bool canPost = m_profiles && m_profiles->canPostNotice();
    for (const Unidade &unidade : m_controller->units())
        m_tilesLayout->addWidget(unitTile(unidade, canPost));
}

// The address is worked out once and shared by the copy button, the visible line and the map
// search, so all three use the same text. The menu handlers hold a copy of the unit as it was when
// the tile was built.
ExpandTile *UnitsList::unitTile(const Unidade &unidade, bool canPost)
{
    const QString address = UnitContact::addressOf(unidade);
    QToolButton *control = nullptr;
    if (canPost) {
        control = IconFont::glyphButton(Glyphs::moreVert, Theme::greyDark, 22, QStringLiteral("Mostrar menu"),
                              QStringLiteral("unitMenuButton"));
        connect(control, &QToolButton::clicked, this, [this, control, unidade] {
            EditDeleteMenu::open(control, [this, unidade] { showAddEditDialog(unidade); },
                                 [this, unidade] { showDeleteConfirmation(unidade); });
        });
    } else {
        control = IconFont::glyphButton(Glyphs::contentCopy, Theme::greyDark, 20, QStringLiteral("Copiar Endereço"),
                              QStringLiteral("copyAddress"));
        connect(control, &QToolButton::clicked, m_controller,
                [this, address] { m_controller->copyAddress(address); });
    }
    auto *title = Theme::label(unidade.nome, 15, QFont::Medium, Theme::textPrimary);
    title->setObjectName(QStringLiteral("unitName"));
    auto *tile = new ExpandTile(title, control, false);
    tile->setObjectName(QStringLiteral("unitTile"));
    tile->setProperty("unitId", unidade.id);

    // The cast is unchecked and holds only because infoRow() creates a TapRow for every line;
    // returning another widget from there would break it.
    auto *addressRow = static_cast<TapRow *>(infoRow(Glyphs::place, address, QStringLiteral("unitAddress")));
    // A map the system cannot open says nothing (mapError() keeps why).
    connect(addressRow, &TapRow::tapped, m_controller, [this, address] { m_controller->openMap(address); });
    tile->bodyLayout()->addWidget(addressRow);
    tile->bodyLayout()->addWidget(infoRow(Glyphs::accessTime, UnitContact::hoursOf(unidade), QStringLiteral("unitHours")));
    for (const QString &phone : UnitContact::phonesOf(unidade))
        tile->bodyLayout()->addWidget(phoneRow(phone));
    return tile;
}

QWidget *UnitsList::infoRow(const IconFont::Glyph &glyph, const QString &text, const QString &objectName)
{
    auto *row = new TapRow;
    row->setObjectName(objectName);
    auto *layout = Layouts::row(row, {4, 4, 4, 4}, 8);
    auto *sign = IconFont::glyphLabel(glyph, Theme::brandRed, 14);
    layout->addWidget(sign, 0, Qt::AlignTop);
    auto *label = Theme::label(text, 14, QFont::Normal, Theme::grey800);
    label->setObjectName(QStringLiteral("lineText"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    layout->addWidget(label, 1);
    // The object name also decides the cursor: only the address line does something when pressed,
    // so any other line gets the plain arrow. Renaming the address line means changing this test
    // too.
    if (objectName != QLatin1String("unitAddress"))
        row->setCursor(Qt::ArrowCursor);
    return row;
}

// Only the label is masked; the property and the three actions get the phone as it was passed in.
// The mask has 2 + 5 + 4 = 11 places, so 11900001234 is shown as (11) 90000-1234.
QWidget *UnitsList::phoneRow(const QString &phone)
{
    auto *row = new TapRow;
    row->setObjectName(QStringLiteral("unitPhone"));
    row->setProperty("phone", phone);
    auto *layout = Layouts::row(row, {4, 2, 4, 2}, 8);
    auto *sign = IconFont::glyphLabel(Glyphs::phone, Theme::brandRed, 14);
    layout->addWidget(sign, 0, Qt::AlignVCenter);
    auto *number = Theme::label(DigitMask::apply(QStringLiteral("(##) #####-####"), phone), 14, QFont::Normal,
                                Theme::grey800);
    number->setObjectName(QStringLiteral("lineText"));
    layout->addWidget(number, 1, Qt::AlignVCenter);
    auto *chat = IconFont::glyphButton(Glyphs::brands::whatsapp, Theme::brandRed, 16, QStringLiteral("Abrir no WhatsApp"),
                             QStringLiteral("openChat"));
    auto *copy = IconFont::glyphButton(Glyphs::contentCopy, Theme::brandRed, 14, QStringLiteral("Copiar Telefone"),
                             QStringLiteral("copyPhone"));
    // Without padding and border the buttons take little more room than their small icons, which
    // keeps the line low.
    for (QToolButton *button : {chat, copy})
        button->setStyleSheet(QStringLiteral("QToolButton { padding: 0px; margin: 0px; border: none; }"));
    layout->addWidget(chat, 0, Qt::AlignVCenter);
    layout->addWidget(copy, 0, Qt::AlignVCenter);
    // The row itself places the call. A tool button accepts the mouse press it receives, so chat
    // and copy do not set off a call as well.
    connect(row, &TapRow::tapped, m_controller, [this, phone] { m_controller->callPhone(phone); });
    connect(chat, &QToolButton::clicked, m_controller, [this, phone] { m_controller->openChat(phone); });
    connect(copy, &QToolButton::clicked, m_controller, [this, phone] { m_controller->copyPhone(phone); });
    return row;
}

void UnitsList::showAddEditDialog(const std::optional<Unidade> &unidade)
{
    // The callback holds a guarded pointer and not `this`, so a save that finishes after the
    // controller is gone skips the reload instead of using a deleted object. An empty `unidade`
    // opens the editor for a new unit.
    QPointer<UnidadesController> controller(m_controller);
    auto *editor = new InfoSectionUnits::AddEditUnidadeDialog(unidade, m_controller, [controller] {
        if (controller)
            controller->reload();
    }, this);
    DialogRunner::open(editor, this, [](int) {}, true);
}

void UnitsList::showDeleteConfirmation(const Unidade &unidade)
{
    auto *dialog = AppAlertDialog::confirmation(
        QStringLiteral("Confirmar Exclusão"),
        QStringLiteral("Tem certeza que deseja excluir a unidade \"") + unidade.nome + QStringLiteral("\"?"),
        QStringLiteral("Excluir"), Theme::red700, this);
    dialog->setObjectName(QStringLiteral("deleteUnitDialog"));
    // The button is found by its object name, so confirmation() has to keep naming it "confirm".
    // The disconnect below works only against a direct connection to QDialog::accept; a lambda
    // connected there would still close the dialog on the press.
    auto *confirm = dialog->findChild<QPushButton *>(QStringLiteral("confirm"));
    // Closed only once the unit is gone: a refused deletion leaves the
    // question open and says nothing.
    disconnect(confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    connect(confirm, &QPushButton::clicked, m_controller, [this, id = unidade.id] { m_controller->remove(id); });
    // The signal carries the id of the deleted unit, and the dialog answers only to its own: with
    // the question open for unit 7, removed(9) leaves it open and removed(7) closes it. With the
    // dialog as context, the connection ends when the dialog is destroyed.
    connect(m_controller, &UnidadesController::removed, dialog, [dialog, id = unidade.id](int removed) {
        if (removed == id)
            dialog->accept();
    });
    DialogRunner::open(dialog, this, [](int) {}, true);
}
