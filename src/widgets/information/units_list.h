#pragma once

#include "controllers/admin/unidades_controller.h"
#include "models/unidade_model.h"
#include "platform/icon_font.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;
class LoadStateView;
class SectionState;
class UserProfileProvider;

namespace InfoWidgets {
class ExpandTile;
}

// The units of the information section: the ring while they load, the
// error or empty text, or one closed tile per unit in the backend's order.
// A tile opens on its address (a map search), its opening hours and a line
// per telephone (call, chat, copy). Users who may post get a menu
// ("Editar", "Excluir") on each tile, everybody else a button that copies
// the address.
//
//     auto *units = new UnitsList(profiles);
//     connect(addButton, &QToolButton::clicked, units, [units] { units->showAddEditDialog(); });
class UnitsList : public QWidget {
    Q_OBJECT
public:
    explicit UnitsList(UserProfileProvider *profiles, QWidget *parent = nullptr);
    // With a controller whose load has started (its section made it first);
    // the list becomes its owner.
    UnitsList(UserProfileProvider *profiles, UnidadesController *started, QWidget *parent = nullptr);

    UnidadesController *controller() const { return m_controller; }
    SectionState *stateView() const;
    QList<InfoWidgets::ExpandTile *> tiles() const;

    // The unit editor for `unidade`, or for a new unit; the list reloads
    // after every save the backend took.
    void showAddEditDialog(const std::optional<Unidade> &unidade = std::nullopt);
    // "Confirmar Exclusão": closes once the unit was deleted; a refused
    // deletion leaves it open.
    void showDeleteConfirmation(const Unidade &unidade);

private:
    void redraw();
    InfoWidgets::ExpandTile *unitTile(const Unidade &unidade, bool canPost);
    QWidget *infoRow(const IconFont::Glyph &glyph, const QString &text, const QString &objectName);
    QWidget *phoneRow(const QString &phone);

    QPointer<UserProfileProvider> m_profiles;
    UnidadesController *m_controller;
    QWidget *m_tiles;
    LoadStateView *m_place;
    QVBoxLayout *m_tilesLayout;
};
