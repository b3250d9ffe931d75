#pragma once

#include "models/plans/convenio.h"
#include "widgets/common/dashboard_section.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class ConvenioCard;
class ConvenioCatalogueController;
class QLabel;
class QLineEdit;
class QScrollArea;
class SectionState;
class SharedReads;
class TabelaPrecosDesconto;
class TabelaPrecosDescontoController;
class UserProfileProvider;

// The insurance-plan tab ("Convênios"): a search field over a sideways strip
// of plan cards and, 48 px below it while a plan is shown, the discounted
// price table. Its state is ConvenioCatalogueController; the add menu offers
// a new plan (the section then reloads through refreshData) and a new
// discounted procedure in its price table.
//
// The strip is built anew (its cards enter one after another) after each
// load and whenever it returns after "Nenhum convênio encontrado"; the price
// table is a new one each time it returns, so it starts from its own first
// state. A card opens the plan's details through the route
// "/convenio-details"; its menu edits the plan or asks before deleting it.
class ConveniosSection : public QWidget, public DashboardSection {
    Q_OBJECT
public:
    explicit ConveniosSection(UserProfileProvider *profiles, QWidget *parent = nullptr);
    // The price rows' first load shares `reads` (the dashboard's).
    ConveniosSection(UserProfileProvider *profiles, SharedReads *reads, QWidget *parent = nullptr);

    QList<SectionAction> addActions() override;
    // refreshData().
    void reload() override;

    // Starts a new load of the plans in place of the pending one; the strip
    // then shows every plan until the search text changes.
    void refreshData();
    // Makes the embedded price table open its dialog for a new discounted
    // procedure; the table reloads and confirms by itself. Does nothing
    // while no plan (and so no table) is shown.
    void showAddProcedimentoDialog();

    ConvenioCatalogueController *controller() const { return m_controller; }
    // The price table, while it is shown.
    TabelaPrecosDesconto *priceTable() const;
    QLineEdit *searchField() const { return m_search; }
    SectionState *areaState() const { return m_state; }
    QWidget *emptyState() const { return m_empty; }
    QScrollArea *strip() const { return m_strip; }
    // The cards of the strip, in order.
    QList<ConvenioCard *> cards() const;

    // The card's actions, as its menu runs them.
    void showAddEditDialog(const Convenio &convenio);
    void showDeleteConfirmationDialog(const Convenio &convenio);
    void openDetails(const Convenio &convenio);

private:
    QWidget *buildEmptyState();
    void draw();
    void buildCards(bool animate);
    void setTableShown(bool shown);

    QPointer<UserProfileProvider> m_profiles;
    ConvenioCatalogueController *m_controller;
    QLineEdit *m_search = nullptr;
    SectionState *m_state = nullptr;
    QWidget *m_empty = nullptr;
    QScrollArea *m_strip = nullptr;
    QWidget *m_cards = nullptr;
    QWidget *m_tableSlot = nullptr;
    QPointer<TabelaPrecosDesconto> m_table;
    // The price rows load beside the plans; the first table shown takes
    // this controller over.
    QPointer<TabelaPrecosDescontoController> m_firstRows;
    // The strip stood with cards at the last drawing: a change of the
    // search then shows its cards at once, without the entrance.
    bool m_stripStands = false;
};

// The section's public state, as other parts of the application reach it.
using ConveniosSectionState = ConveniosSection;
