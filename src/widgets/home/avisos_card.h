#pragma once

#include "widgets/common/base_card.h"

#include <QPointer>

#include <optional>

class AvisosProvider;
class LinkedNoticeOpener;
class QDialog;
class QHBoxLayout;
class QToolButton;
class QVBoxLayout;
class LoadStateView;
class SectionState;
class UserProfileProvider;

// The home tab's card "Avisos Importantes": the first three short alerts of
// AvisosProvider (redrawn whenever it changes), or its loading ring, its
// error in red, or "Nenhum aviso no momento.". Users who may post get an add
// button ("Adicionar Aviso") that opens AddAvisoDialog; after a saved alert
// the provider loads again and "Aviso adicionado com sucesso!" is shown.
// An alert that links to a notice opens it in NoticeDetailDialog (a waiting
// dialog while it is fetched); other alerts do not react to a press.
//
//     grid->addWidget(new AvisosCard(avisos, profiles), 0, 0);
class AvisosCard : public BaseCard {
    Q_OBJECT
public:
    AvisosCard(AvisosProvider *avisos, UserProfileProvider *profiles, QWidget *parent = nullptr);

    // The add button (hidden for users who may not post).
    QToolButton *addButton() const { return m_add; }
    // The alert rows shown, in order.
    QList<QWidget *> items() const { return m_items; }
    SectionState *state() const;

    // The height its content needs at `width`: the title and the alerts (or
    // the state) whole, without a band under them. The home grid gives it
    // that height in a single column.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    void rebuild();
    void fill();
    void updateAddButton();
    void addAviso();
    void showNoticeDetailsDialog(int noticeId);
    QWidget *buildNoticeItem(const QString &title, const QString &subtitle, bool warning, std::optional<int> noticeId);

    QPointer<AvisosProvider> m_avisos;
    QPointer<UserProfileProvider> m_profiles;
    LinkedNoticeOpener *m_opener;
    QPointer<QDialog> m_waiting;
    QToolButton *m_add;
    QHBoxLayout *m_header;
    LoadStateView *m_body;
    QWidget *m_list;
    QVBoxLayout *m_listLayout;
    QList<QWidget *> m_items;
};
