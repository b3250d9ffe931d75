#pragma once

#include "models/info_items/info_item.h"
#include "models/medico_model.h"
#include "widgets/common/expandable_details_dialog.h"

#include <QHash>
#include <QPointer>

namespace InfoItemsView {
class Area;
}

class UserProfileProvider;

class MedicoDetailsController;
class QBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class ReorderableList;

// One doctor's details as a large dialog over the window: registrations,
// weekly hours, unit and sub-specialties (copyable where it matters) beside
// the doctor's info items, searchable, pictures and PDFs in a strip and the
// texts in a list that admins, managers and coordinators reorder by
// dragging. Those users also add, edit and delete items and edit the doctor;
// the dialog then closes accepted. It closes without a result by "Fechar",
// Escape or a press outside (DialogRunner's pressOutsideCloses).
//
//     auto *details = Navigator::of(this)->buildNamed(Routes::medicoDetails, QVariant::fromValue(medico));
//     DialogRunner::open(details, this, [this](int result) { if (result == QDialog::Accepted) reload(); }, true);
class MedicoDetailsScreen : public ExpandableDetailsDialog {
    Q_OBJECT
public:
    // Two columns from this width of the page's content.
    static constexpr int twoColumnWidth = 900;

    MedicoDetailsScreen(Medico medico, UserProfileProvider *profiles, QWidget *parent = nullptr);

    const Medico &medico() const;
    MedicoDetailsController *controller() const { return m_controller; }

    bool showsTwoColumns() const;
    QLineEdit *searchField() const { return m_search; }
    // Null for users who may not edit.
    QToolButton *editMedicoButton() const { return m_editMedico; }
    QPushButton *addItemButton() const;
    // Null while the texts are not offered for dragging.
    ReorderableList *reorderableList() const;

    // Opens an item's address outside the application (a backend path gets
    // the backend's address in front).
    void launchUrl(const QString &address);
    void showEditMedicoDialog();

private:
    QWidget *buildDetailsCard();
    QWidget *buildInfoCard();
    void arrangeColumns(int bodyWidth);

    MedicoDetailsController *m_controller;
    QBoxLayout *m_columns = nullptr;
    QToolButton *m_editMedico = nullptr;
    QLineEdit *m_search = nullptr;
    InfoItemsView::Area *m_itemsArea = nullptr;
};
