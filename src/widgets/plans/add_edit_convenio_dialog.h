#pragma once

#include "models/plans/convenio.h"
#include "widgets/common/standard_dialog.h"
#include "widgets/common/form_dialog_frame.h"

#include <QList>

#include <optional>

class ChoiceField;
class ContactFieldGroup;
class ConvenioFormController;
class LoadingButton;
class NetworkImageLabel;
class QLabel;
class QPushButton;
class QToolButton;
class TextField;

// The plan form: `convenio` to edit, none for a new one. Closes with a
// positive result once saved; its state and save are
// ConvenioFormController.
//
//     auto *dialog = new AddEditConvenioDialog(convenio, parent);
//     DialogRunner::open(dialog, this, [this](int result) { ... });
//
// The slug field is fixed while editing. Each contact group ("Telefones",
// "Emails", "Websites") starts with one field per entry (one empty field
// for none); "Carregar Logo" picks a picture, which empties the logo
// address; typing an address drops the picked picture. The preview follows
// the picked picture or the address.
class AddEditConvenioDialog : public StandardDialog {
    Q_OBJECT
public:
    explicit AddEditConvenioDialog(std::optional<Convenio> convenio = std::nullopt, QWidget *parent = nullptr);

    const std::optional<Convenio> &convenio() const;
    ConvenioFormController *form() const { return m_form; }

    TextField *slugField() const { return m_slug; }
    TextField *nameField() const { return m_name; }
    TextField *logoField() const { return m_logo; }
    TextField *footnoteField() const { return m_footnote; }
    ChoiceField *statusField() const { return m_status; }
    // 0 phones, 1 e-mails, 2 websites.
    ContactFieldGroup *group(int index) const { return m_groups.value(index); }
    QToolButton *pickLogoButton() const { return m_pickLogo; }
    // The preview of the address (hidden while a picture is picked or the
    // address is blank) and of the picked picture.
    NetworkImageLabel *addressPreview() const { return m_addressPreview; }
    QLabel *pickedPreview() const { return m_pickedPreview; }

private:
    using Frame = FormDialogFrame;
    static Frame makeFrame(bool editing);
    AddEditConvenioDialog(Frame frame, std::optional<Convenio> convenio, QWidget *parent);

    void fill(const Convenio &convenio);
    void pickLogo();
    void drawPreview();
    void submit();

    ConvenioFormController *m_form;
    QPushButton *m_cancel;
    LoadingButton *m_save;
    TextField *m_slug = nullptr;
    TextField *m_name = nullptr;
    QList<ContactFieldGroup *> m_groups;
    TextField *m_logo = nullptr;
    QToolButton *m_pickLogo = nullptr;
    NetworkImageLabel *m_addressPreview = nullptr;
    QLabel *m_pickedPreview = nullptr;
    TextField *m_footnote = nullptr;
    ChoiceField *m_status = nullptr;
};

// A repeatable group of contact fields: a bold title, one field per entry
// labelled with the title less its last letter and the position ("Telefone
// 1"), a red remove button on each while there are two or more, and
// "Adicionar outro <title>" appending an empty field.
class ContactFieldGroup : public QWidget {
    Q_OBJECT
public:
    explicit ContactFieldGroup(const QString &title, QWidget *parent = nullptr);

    // One field per text; one empty field for none.
    void setTexts(const QStringList &texts);
    QStringList texts() const;
    int count() const { return m_fields.size(); }
    TextField *field(int index) const { return m_fields.value(index); }
    // The remove button of a row, null while the group has one field.
    QToolButton *removeButton(int index) const { return m_removes.value(index); }
    QPushButton *addButton() const { return m_add; }

    void addField();
    void removeField(int index);

private:
    void rebuild(const QStringList &texts);

    QString m_title;
    QWidget *m_rows;
    QPushButton *m_add;
    QList<TextField *> m_fields;
    QList<QToolButton *> m_removes;
};
