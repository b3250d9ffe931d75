#pragma once

#include "models/plans/convenio.h"
#include "platform/icon_font.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>

class NetworkImageLabel;
class QLabel;
class QToolButton;
class UserProfileProvider;

// A plan in the catalogue's strip: 340 px wide, rounded and raised, with the
// logo (or the plan's initial on its colour at 10 %), the name, the
// "Editar" / "Excluir" menu for users who may post (following the signed-in
// profile), the footnote, one contact row per phone, e-mail and website, and
// the status badge over the top right corner. A click outside the menu and
// the buttons emits `opened`, as Enter and space do while it has the focus.
//
//     auto *card = new ConvenioCard(plan, profiles, [=] { edit(plan); }, [=] { remove(plan); });
//     connect(card, &ConvenioCard::opened, this, [=] { openDetails(plan); });
class ConvenioCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int cardWidth = 340;

    ConvenioCard(Convenio convenio, UserProfileProvider *profiles, std::function<void()> onEdit,
                 std::function<void()> onDelete, QWidget *parent = nullptr);

    const Convenio &convenio() const { return m_convenio; }
    NetworkImageLabel *logo() const { return m_logo; }
    QLabel *initialLabel() const { return m_initial; }
    // Null while the signed-in user may not post.
    QToolButton *menuButton() const { return m_menu; }
    QLabel *statusBadge() const { return m_badge; }

    // The badge's background and text colours for a status (any case).
    static std::pair<QColor, QColor> badgeColors(const QString &status);

Q_SIGNALS:
    void opened();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildInfoRow(const IconFont::Glyph &glyph, const QString &text, bool isPhone);
    void copyPhone(const QString &number);
    void callPhone(const QString &number);
    void drawPermission();
    void placeBadge();

    Convenio m_convenio;
    QPointer<UserProfileProvider> m_profiles;
    std::function<void()> m_onEdit;
    std::function<void()> m_onDelete;
    QWidget *m_header = nullptr;
    NetworkImageLabel *m_logo = nullptr;
    QLabel *m_initial = nullptr;
    QToolButton *m_menu = nullptr;
    QLabel *m_badge = nullptr;
};
