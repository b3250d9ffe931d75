#pragma once

#include "controllers/info_items/record_form_controller.h"
#include "models/plans/convenio.h"
#include "platform/picked_file.h"
#include "utils/json.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// What the plan form holds when it is sent: the texts as typed, each
// repeatable group's fields in order, and the chosen status.
struct ConvenioFormFields {
    QString id;   // the slug field (creation only)
    QString name;
    QStringList phones;
    QStringList emails;
    QStringList websites;
    QString footnote;
    QString status;
};

// The plan form's state and its save: whether it edits a plan, the logo
// (a typed address, or a picture picked on this computer, which is uploaded
// to the plans' folder first) and one save at a time.
//
//     auto *form = new ConvenioFormController(convenio, this);
//     connect(form, &ConvenioFormController::saved, this, &QDialog::accept);
//     form->setLogoAddress(field->text());   // on every edit: the typed address wins
//     form->submit(fields);
//
// A failure of the upload or of the save reads "Ocorreu um erro: " and its
// text form ("Erro 400: <message>" for a refusal); the form keeps what it
// holds.
class ConvenioFormController : public RecordFormController {
    Q_OBJECT
public:
    explicit ConvenioFormController(std::optional<Convenio> convenio, QObject *parent = nullptr);

    static inline const QStringList statuses{QStringLiteral("ativo"), QStringLiteral("suspenso"),
                                             QStringLiteral("restrito")};

    // The slug: lower case, every blank " " a "-"; nothing else changes.
    static QString slugFor(const QString &text);
    // The save body in the backend's key order. Lists leave empty texts
    // out (blanks stay); "avatar_url" is `logoAddress` trimmed, null when
    // that is empty. A new plan adds its colours and its slug; an edit
    // sends neither (the address names the plan).
    static Json buildBody(const ConvenioFormFields &fields, const QString &logoAddress, bool creating);
    // The status choices: the three the editors write, and a stored status
    // outside them after them.
    static QStringList statusChoices(const std::optional<QString> &stored);
    // The status the form starts on: the plan's, "ativo" when it has none.
    QString initialStatus() const;

    bool isEditing() const { return m_convenio.has_value(); }
    const std::optional<Convenio> &convenio() const { return m_convenio; }

    const QString &logoAddress() const { return m_logoAddress; }
    const std::optional<PickedFile> &pickedLogo() const { return m_picked; }
    // A typed address: any picked file is dropped.
    void setLogoAddress(const QString &address);
    // A picked picture: the address is emptied.
    void setPickedLogo(const PickedFile &file);

    // Uploads a picked logo, then creates or updates the plan; ignored while
    // a save runs. The caller has validated the fields.
    void submit(const ConvenioFormFields &fields);

Q_SIGNALS:
    // The address or the picked file changed (the preview follows).
    void logoChanged();

private:
    std::optional<Convenio> m_convenio;
    QString m_logoAddress;
    std::optional<PickedFile> m_picked;
};
