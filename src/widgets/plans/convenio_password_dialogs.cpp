#include "widgets/plans/convenio_password_dialogs.h"

#include "platform/clipboard.h"
#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/behaviour/tap_target.h"
#include "widgets/common/glyph_label.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/snack_bar.h"
#include "widgets/plans/switch_button.h"
#include "widgets/common/text_field.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kDialogWidth = 400;

QString required(const QString &text) { return text.isEmpty() ? QStringLiteral("Campo obrigatório") : QString(); }

QPushButton *makeCancelButton()
{
    auto *cancel = new QPushButton(QStringLiteral("Cancelar"));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setProperty("variant", QStringLiteral("text"));
    cancel->setAutoDefault(false);
    return cancel;
}

} // namespace

// ------------------------------------------------------------ copyable row

CopyableInfoRow::CopyableInfoRow(const QString &label, const QString &value, bool secret, bool revealed,
                                 QWidget *parent)
    : QFrame(parent), m_label(label), m_value(value), m_shown(nullptr)
{
    setObjectName(QStringLiteral("copyableRow"));
    setAttribute(Qt::WA_Hover);
    setAttribute(Qt::WA_StyledBackground);
    // A click, Enter or space copies the value.
    TapTarget::attach(this, [this] {
        Clipboard::copyText(m_value);
        Q_EMIT copied(m_label + QStringLiteral(" copiado para a área de transferência!"));
    }, 4);
    setToolTip(Theme::plainToolTip(QStringLiteral("Copiar ") + label));
    setStyleSheet(QStringLiteral("#copyableRow { border-radius: 4px; background: transparent; }"
                                 " #copyableRow:hover { background: rgba(0,0,0,10); }"));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto *row = Layouts::row(this, {2, 2, 2, 2}, 0);
    QLabel *caption = Theme::label(label + QStringLiteral(": "), 14, QFont::Normal, Theme::darkGrey);
    caption->setTextFormat(Qt::PlainText);
    row->addWidget(caption);
    m_shown = Theme::label(shownValue(value, secret, revealed), 14, QFont::Medium, Theme::darkGrey);
    m_shown->setObjectName(QStringLiteral("copyableValue"));
    m_shown->setTextFormat(Qt::PlainText);
    // Allowed to shrink when room is short.
    m_shown->setMinimumWidth(24);
    row->addWidget(m_shown, 1);
    row->addSpacing(8);
    auto *icon = IconFont::glyphLabel(Glyphs::contentCopy, Theme::greyDark, 16);
    row->addWidget(icon);
}

QString CopyableInfoRow::shownValue(const QString &value, bool secret, bool revealed)
{
    return secret && !revealed ? mask : value;
}


// ------------------------------------------------------------ the fields

PortalLoginFields::PortalLoginFields(QWidget *parent)
    : QWidget(parent), m_login(new TextField(QStringLiteral("Login/Usuário"))),
      m_password(new TextField(QStringLiteral("Senha"))),
      m_description(new TextField(QStringLiteral("Descrição (Opcional)"))),
      m_link(new TextField(QStringLiteral("Link do Autorizador (Opcional)"))),
      m_operatorCode(new TextField(QStringLiteral("Código da Operadora (Opcional)")))
{
    auto *column = Layouts::column(this, {0, 0, 0, 0}, 16);
    m_login->setObjectName(QStringLiteral("loginField"));
    m_login->setValidator(&required);
    m_password->setObjectName(QStringLiteral("passwordField"));
    m_password->setValidator(&required);
    // Hidden while typed, with an eye to check it.
    m_password->setObscured(true, true);
    m_description->setObjectName(QStringLiteral("descriptionField"));
    m_link->setObjectName(QStringLiteral("linkField"));
    m_operatorCode->setObjectName(QStringLiteral("operatorCodeField"));
    for (TextField *field : {m_login, m_password, m_description, m_link, m_operatorCode})
        column->addWidget(field);
}

void PortalLoginFields::fill(const ConvenioPassword &login)
{
    m_login->setText(login.login);
    m_password->setText(login.password);
    m_description->setText(login.description.value_or(QString()));
    m_link->setText(login.link.value_or(QString()));
    m_operatorCode->setText(login.operatorCode.value_or(QString()));
}

SwitchButton *PortalLoginFields::addPrivacyRow(QVBoxLayout *column, const QString &line, bool on)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("privacyRow"));
    auto *layout = Layouts::row(row, {0, 0, 0, 0}, 12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(Theme::label(QStringLiteral("Senha Privada"), 14, QFont::Medium, Theme::darkGrey));
    QLabel *sub = Theme::label(line, 12, QFont::Normal, Theme::greyDark);
    sub->setWordWrap(true);
    texts->addWidget(sub);
    layout->addLayout(texts, 1);
    auto *toggle = new SwitchButton;
    toggle->setObjectName(QStringLiteral("privateSwitch"));
    toggle->setAccessibleName(QStringLiteral("Senha Privada"));
    toggle->setChecked(on);
    layout->addWidget(toggle, 0, Qt::AlignVCenter);
    column->addWidget(row);
    return toggle;
}

bool PortalLoginFields::validate() { return TextField::validateAll({m_login, m_password}); }

ConvenioPasswordDraft PortalLoginFields::draft() const
{
    ConvenioPasswordDraft draft;
    draft.login = m_login->text();
    draft.password = m_password->text();
    draft.description = m_description->text();
    draft.link = m_link->text();
    draft.operatorCode = m_operatorCode->text();
    return draft;
}

void closeOnFinish(QDialog *dialog, PortalLoginFormController *controller)
{
    // The message floats above the dialog and stays in the window once the
    // dialog has closed.
    QObject::connect(controller, &PortalLoginFormController::feedback, dialog,
                     [dialog](const Feedback &message) { SnackBar::show(dialog, message); });
    QObject::connect(controller, &PortalLoginFormController::finished, dialog,
                     [dialog](bool saved) { dialog->done(saved ? QDialog::Accepted : QDialog::Rejected); });
}

// ------------------------------------------------------------ plan details: add

struct AddConvenioPasswordDialog::Frame {
    QWidget *content;
    QPushButton *cancel;
    LoadingButton *save;
};

AddConvenioPasswordDialog::AddConvenioPasswordDialog(QString convenioId, const QString &convenioName,
                                                     UserProfileProvider *profiles, QWidget *parent)
    : AddConvenioPasswordDialog(Frame{new QWidget, makeCancelButton(), new LoadingButton(QStringLiteral("Adicionar"))},
                                std::move(convenioId), convenioName, profiles, parent)
{
}

AddConvenioPasswordDialog::AddConvenioPasswordDialog(Frame frame, QString convenioId, const QString &convenioName,
                                                     UserProfileProvider *profiles, QWidget *parent)
    : StandardDialog(QStringLiteral("Nova Senha - ") + convenioName, frame.content, {frame.cancel, frame.save},
                     kDialogWidth, true, parent),
      m_convenioId(std::move(convenioId)),
      m_controller(new PortalLoginFormController(PortalLoginRules::Form::PlanDetailsAdd, profiles, std::nullopt, this)),
      m_fields(new PortalLoginFields), m_cancel(frame.cancel), m_save(frame.save)
{
    setObjectName(QStringLiteral("AddConvenioPasswordDialog"));
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_save->setAutoDefault(false);
    auto *column = Layouts::column(frame.content, {0, 0, 0, 0}, 16);
    if (m_controller->offersPrivacySwitch()) {
        m_switch = PortalLoginFields::addPrivacyRow(column, QStringLiteral("Se desmarcado, será visível a todos."),
                                 m_controller->isPrivate());
        connect(m_switch, &SwitchButton::toggled, m_controller, &PortalLoginFormController::setPrivate);
    }
    column->addWidget(m_fields);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &AddConvenioPasswordDialog::submit);
    connect(m_controller, &PortalLoginFormController::changed, this,
            [this] { m_save->setBusy(m_controller->isSaving()); });
    closeOnFinish(this, m_controller);
}

void AddConvenioPasswordDialog::submit()
{
    if (m_controller->isSaving() || !m_fields->validate())
        return;
    ConvenioPasswordDraft draft = m_fields->draft();
    draft.convenioId = m_convenioId;
    m_controller->save(std::move(draft));
}

// ------------------------------------------------------------ plan details: edit

struct EditPasswordDialog::Frame {
    QWidget *content;
    QPushButton *cancel;
    QPushButton *save;
};

EditPasswordDialog::EditPasswordDialog(ConvenioPassword login, UserProfileProvider *profiles, QWidget *parent)
    : EditPasswordDialog(Frame{new QWidget, makeCancelButton(), new QPushButton(QStringLiteral("Salvar"))},
                         std::move(login), profiles, parent)
{
}

EditPasswordDialog::EditPasswordDialog(Frame frame, ConvenioPassword login, UserProfileProvider *profiles,
                                       QWidget *parent)
    : StandardDialog(QStringLiteral("Editar Senha - ") + login.convenioName, frame.content, {frame.cancel, frame.save},
                     kDialogWidth, true, parent),
      m_controller(new PortalLoginFormController(PortalLoginRules::Form::PlanDetailsEdit, profiles, login, this)),
      m_fields(new PortalLoginFields), m_cancel(frame.cancel), m_save(frame.save)
{
    setObjectName(QStringLiteral("EditPasswordDialog"));
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_save->setAutoDefault(false);
    auto *column = new QVBoxLayout(frame.content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_fields);
    m_fields->fill(login);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &EditPasswordDialog::submit);
    connect(m_controller, &PortalLoginFormController::changed, this, [this] {
        const bool saving = m_controller->isSaving();
        m_save->setText(saving ? QStringLiteral("Salvando...") : QStringLiteral("Salvar"));
        m_save->setEnabled(!saving);
    });
    closeOnFinish(this, m_controller);
}

void EditPasswordDialog::submit()
{
    if (m_controller->isSaving() || !m_fields->validate())
        return;
    m_controller->save(m_fields->draft());
}
