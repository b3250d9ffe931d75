#pragma once

#include "models/usuario_perfil_model.h"
#include "platform/icon_font.h"
#include "widgets/home/home_card.h"

#include <QList>
#include <QPointer>

#include <optional>

class UserProfileProvider;

class QPushButton;
class QVBoxLayout;

// "Acessos Rápidos": shortcuts to the work screens of the signed-in user's job
// function (admins and managers get all of them). It follows
// UserProfileProvider; with no shortcut, or no profile, it is hidden and
// takes no space. A shortcut pushes its screen over the current one.
class QuickAccessCard : public HomeCard {
    Q_OBJECT
public:
    struct Shortcut {
        QString title;
        IconFont::Glyph glyph;
        QString route;   // a name of Routes, pushed without a value
    };

    explicit QuickAccessCard(UserProfileProvider *profiles, QWidget *parent = nullptr);

    // The shortcuts of a profile: by exact job-function name, or for admin
    // and gerente every shortcut once, in the order of its first appearance.
    static QList<Shortcut> shortcutsFor(const std::optional<UserProfile> &profile);

    QList<QPushButton *> items() const { return m_items; }

private:
    void rebuild();

    QPointer<UserProfileProvider> m_profiles;
    QVBoxLayout *m_list;
    QList<QPushButton *> m_items;
};
