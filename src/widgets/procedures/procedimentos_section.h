#pragma once

#include "models/procedures/procedimentos.h"
#include "widgets/common/dashboard_section.h"
#include "widgets/procedures/inline_procedure_details.h"
#include "widgets/procedures/procedure_list.h"

#include <QComboBox>
#include <QPointer>
#include <QWidget>

class SharedReads;
class BaseCard;

class ProcedimentosController;
class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class LoadStateView;
class UserProfileProvider;

// The general procedures tab ("Procedimentos"): the five categories (a card
// beside the list from 600 px of window width, a strip of chips above it
// below that), the search by name, and one entry per procedure with its
// description, its details and the matched prices of the chosen price-table
// origin, "Ver Detalhes" opening its detail items. Editors add procedures
// from the dashboard's add menu and edit or delete them from a collapsed
// entry.
class ProcedimentosSection : public QWidget, public DashboardSection {
    Q_OBJECT
public:
    explicit ProcedimentosSection(UserProfileProvider *profiles = nullptr, QWidget *parent = nullptr);
    // The price rows' first load shares `reads` (the dashboard's).
    ProcedimentosSection(UserProfileProvider *profiles, SharedReads *reads, QWidget *parent = nullptr);

    QList<SectionAction> addActions() override;

    // Opens the procedure editor for `procedimento` (none: a new one); the
    // section reloads and confirms by itself when it saved.
    void showAddEditDialog(const Procedimento *procedimento = nullptr);

    ProcedimentosController *controller() const { return m_controller; }
    bool showsNarrow() const { return m_narrow; }
    QLineEdit *searchField() const { return m_search; }
    // The entries shown, drawn by a view over the listed procedures.
    ProcedureList::View *entryList() const { return m_list; }
    int entryCount() const { return m_model->rowCount(); }
    // The origin drop-down opened over an entry (none while closed).
    QComboBox *originPicker() const { return m_originPicker; }
    InlineProcedureDetails *expandedDetails() const { return m_details; }
    QWidget *categoriesCard() const { return m_categoriesCard; }
    QScrollArea *chipStrip() const { return m_chips; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void draw();
    void drawCategories();
    void drawEntries();
    void entryClicked(int procedimentoId, ProcedureList::Part part);
    void pickOrigin(int procedimentoId);
    void arrange();
    QCoro::Task<> openEditor(std::optional<Procedimento> procedimento);
    void confirmDelete(const Procedimento &procedimento);

    UserProfileProvider *m_profiles;
    ProcedimentosController *m_controller;
    QWidget *m_body;
    LoadStateView *m_place;
    QBoxLayout *m_arrangement;
    QWidget *m_categoriesCard;
    QList<QPushButton *> m_categoryItems;
    QScrollArea *m_chips;
    QList<QPushButton *> m_chipItems;
    QWidget *m_proceduresCard;
    QLabel *m_heading;
    QLineEdit *m_search;
    ProcedureList::Model *m_model;
    ProcedureList::View *m_list;
    QLabel *m_none;
    QPointer<InlineProcedureDetails> m_details;
    QPointer<QComboBox> m_originPicker;
    bool m_narrow = false;
    bool m_arranged = false;
};

// The section's public state, as other parts of the application reach it.
using ProcedimentosSectionState = ProcedimentosSection;
