#pragma once

#include "platform/icon_font.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class DashboardSection;
class QDialog;
class QWidget;

// One entry of the dashboard's add menu, as a section offers it. The
// dashboard draws the glyph in white on its red button and shows the entry
// only to users who pass the gate.
struct SectionAction {
    // Who may see the entry.
    enum class Gate {
        canPostNotice,   // UserProfileProvider::canPostNotice()
    };

    IconFont::Glyph icon;
    QString label;
    Gate gate = Gate::canPostNotice;
    // What the entry opens. Runs only while its section still exists.
    std::function<void()> run;
};

// What a section may ask of the dashboard that holds it. The dashboard
// implements it; a section finds it among its parents.
class DashboardSectionHost {
public:
    virtual ~DashboardSectionHost() = default;

    // The host that holds `widget` (walking up its parents), or nullptr.
    static DashboardSectionHost *of(const QWidget *widget);

    // The dashboard's own widget: the parent of the sections' dialogs and
    // snack bars.
    virtual QWidget *hostWidget() = 0;
    // The signed-in user the dashboard was opened for.
    virtual int hostUserId() const = 0;
    // Reload by identity: deletes `section` (later) and builds a new one in
    // its place, which runs its first load again.
    virtual void rebuildSection(DashboardSection *section) = 0;
    // The green confirmation of a finished action, in a snack bar.
    virtual void showConfirmation(const QString &text) = 0;
};

// The part of a dashboard section the dashboard talks to: the add-menu
// entries it offers while it is shown, and its reload. Every section widget
// derives from it beside its widget class and hands itself over:
//
//     class UpdatesSection : public QWidget, public DashboardSection {
//     public:
//         UpdatesSection() : QWidget(...), DashboardSection(this) {}
//         QList<SectionAction> addActions() override
//         {
//             return {{glyph, QStringLiteral("Adicionar Notícia"), SectionAction::Gate::canPostNotice,
//                      [this] { addNotice(); }}};
//         }
//     };
//
// An action opens its dialog over the dashboard with reloadOnAccept(), or,
// when success means more than an accepted dialog, with runDialog() and then
// reloadAndConfirm() (or confirm() alone).
class DashboardSection {
public:
    explicit DashboardSection(QWidget *widget) : m_widget(widget) {}
    virtual ~DashboardSection() = default;
    DashboardSection(const DashboardSection &) = delete;
    DashboardSection &operator=(const DashboardSection &) = delete;

    QWidget *widget() const { return m_widget; }

    // The add-menu entries, in the order they are shown; none by default.
    virtual QList<SectionAction> addActions() { return {}; }
    // Shows the latest data. By default the section asks its dashboard to
    // build it anew (reload by identity); `this` is deleted soon after.
    virtual void reload();
    // The record a navigation points the section at (the chat contact of a
    // chat notification), handed again whenever it changes; ignored by
    // default.
    virtual void setRelatedId(std::optional<int> /*relatedId*/) {}

protected:
    // The dashboard that holds this section, or nullptr outside one.
    DashboardSectionHost *host() const { return DashboardSectionHost::of(m_widget); }
    // Where the section's dialogs belong: the dashboard, else the section.
    QWidget *dialogParent() const;
    // Shows `dialog` (DialogRunner::run) and waits until it closes. Gives
    // its result, or no value when the section or its dashboard has gone
    // meanwhile: with a value, `this` may be used again.
    QCoro::Task<std::optional<int>> runDialog(QDialog *dialog, bool pressOutsideCloses = false);
    // reload(), then the green confirmation `text` on the dashboard (none
    // for an empty text). Safe when the reload deletes this section.
    void reloadAndConfirm(const QString &text = QString());
    // The usual add action: runDialog(), and when the dialog closed accepted
    // reloadAndConfirm(confirmation).
    QCoro::Task<> reloadOnAccept(QDialog *dialog, QString confirmation = QString(), bool pressOutsideCloses = false);
    // The green confirmation alone.
    void confirm(const QString &text) const;

private:
    QWidget *m_widget;
};
