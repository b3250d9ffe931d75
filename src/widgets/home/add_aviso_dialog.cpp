/*
 * Collects the fields of a new alert and leaves the loading of notices and the saving to an
 * AddAvisoController. The controller answers by signals: noticesChanged refills the notice field,
 * savingChanged switches the buttons, saved accepts the dialog and feedback goes to a snack bar.
 * submit() therefore only passes the values on, and the dialog stays open until saved arrives.
 */
#include "widgets/home/add_aviso_dialog.h"

#include "widgets/theme/theme.h"
#include "controllers/home/add_aviso_controller.h"
#include "widgets/common/snack_bar.h"
#include "providers/user_profile_provider.h"
#include "widgets/common/choice_field.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/text_field.h"
#include "widgets/common/thin_progress_bar.h"
#include "widgets/theme/layouts.h"
#include "widgets/common/form_dialog_frame.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// An empty result means the text is valid. The message is copied into the lambda, because the
// validator is used long after this call has returned.
TextField::Validator required(const QString &message)
{
    // Blanks pass: only an empty text is refused.
    return [message](const QString &text) { return text.isEmpty() ? message : QString(); };
}

} // namespace

// The base class needs the content and the buttons before any member of this class exists. The
// public constructor creates them in this bundle, and the private one passes them to the base and
// then keeps the button pointers as members.
struct AddAvisoDialog::Frame {
    QWidget *content;
    QPushButton *cancel;
    LoadingButton *add;
};

AddAvisoDialog::AddAvisoDialog(UserProfileProvider *profiles, QWidget *parent)
    : AddAvisoDialog(Frame{new QWidget, new QPushButton(QStringLiteral("Cancelar")),
                           new LoadingButton(QStringLiteral("Adicionar"))},
                     profiles, parent)
{
}

AddAvisoDialog::AddAvisoDialog(Frame frame, UserProfileProvider *profiles, QWidget *parent)
    : StandardDialog(QStringLiteral("Adicionar Novo Aviso"), frame.content, {frame.cancel, frame.add}, 500, true,
                     parent),
      m_controller(new AddAvisoController(profiles, this)),
      m_title(new TextField(QStringLiteral("Título"))), m_subtitle(new TextField(QStringLiteral("Subtítulo"))),
      m_type(new ChoiceField(QStringLiteral("Tipo de Aviso"))), m_noticesProgress(new ThinProgressBar),
      m_notice(new ChoiceField(QStringLiteral("Selecione uma notícia para vincular"))), m_cancel(frame.cancel),
      m_add(frame.add)
{
    setObjectName(QStringLiteral("AddAvisoDialog"));
    auto *layout = Layouts::column(frame.content, {0, 0, 0, 0}, 12);

    m_title->setObjectName(QStringLiteral("titleField"));
    m_title->setValidator(required(QStringLiteral("Título é obrigatório")));
    layout->addWidget(m_title);
    m_subtitle->setObjectName(QStringLiteral("subtitleField"));
    m_subtitle->setValidator(required(QStringLiteral("Subtítulo é obrigatório")));
    layout->addWidget(m_subtitle);

    m_type->setObjectName(QStringLiteral("typeField"));
    // Each choice pairs the caption shown with the value sent; select() and value() work with the
    // second.
    m_type->setChoices({{QStringLiteral("Informativo"), QStringLiteral("info")},
                        {QStringLiteral("Alerta"), QStringLiteral("warning")}});
    m_type->select(QStringLiteral("info"));
    layout->addWidget(m_type);

    layout->addSpacing(4);
    auto *caption = Theme::label(QStringLiteral("Anexar Notícia (Opcional)"), 14, QFont::Medium, Theme::textPrimary);
    caption->setObjectName(QStringLiteral("noticeCaption"));
    layout->addWidget(caption);
    m_noticesProgress->setObjectName(QStringLiteral("noticesProgress"));
    layout->addWidget(m_noticesProgress);
    m_notice->setObjectName(QStringLiteral("noticeField"));
    m_notice->setHint(QStringLiteral("Nenhuma notícia selecionada"));
    m_notice->comboBox()->view()->setTextElideMode(Qt::ElideRight);
    // Sizes the box by its minimum contents length, so a long notice title cannot widen the form;
    // the list cuts such titles with an ellipsis at the end.
    m_notice->comboBox()->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Outlined, unlike the filled fields above it.
    m_notice->comboBox()->setStyleSheet(QStringLiteral("QComboBox { background-color: white; border: 1px solid #9E9E9E; }"
                                                       " QComboBox:focus { border: 2px solid %1; }")
                                            .arg(Theme::brandRed.name()));
    layout->addWidget(m_notice);

    FormDialogFrame::styleButtons(m_cancel, QStringLiteral("cancelButton"), m_add, QStringLiteral("addButton"));
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_add, &QPushButton::clicked, this, &AddAvisoDialog::submit);

    connect(m_controller, &AddAvisoController::noticesChanged, this, &AddAvisoDialog::showNotices);
    connect(m_controller, &AddAvisoController::savingChanged, this, &AddAvisoDialog::showSaving);
    connect(m_controller, &AddAvisoController::saved, this, &QDialog::accept);
    connect(m_controller, &AddAvisoController::feedback, this,
            [this](const Feedback &feedback) { SnackBar::show(this, feedback); });
    // Called once by hand so that the progress bar and the field start out matching the
    // controller's state. The connections above come before loadNotices(), so a signal sent from
    // within that call is not missed.
    showNotices();
    m_controller->loadNotices();
}

void AddAvisoDialog::submit()
{
    // The saving test comes first, so a second click during a save neither sends the alert again
    // nor validates the fields anew.
    if (m_controller->isSaving() || !TextField::validateAll({m_title, m_subtitle}))
        return;
    // Stays empty when no notice is chosen, which keeps "none" apart from every id. A chosen value
    // is the text showNotices() made from the id, so "42" turns back into 42.
    std::optional<int> noticeId;
    if (const auto chosen = m_notice->value())
        noticeId = chosen->toInt();
    m_controller->submit(m_title->text(), m_subtitle->text(), m_type->value().value_or(QStringLiteral("info")),
                         noticeId);
}

void AddAvisoDialog::showNotices()
{
    const bool loading = m_controller->noticesLoading();
    m_noticesProgress->setVisible(loading);
    m_notice->setVisible(!loading);
    // The choices are left alone during loading, while the field is hidden, and are replaced as a
    // whole once loading has ended.
    if (loading)
        return;
    QList<ChoiceField::Choice> choices;
    for (const Notice &notice : m_controller->notices())
        choices.append({notice.title, QString::number(notice.id)});
    m_notice->setChoices(choices);
}

void AddAvisoDialog::showSaving(bool saving)
{
    m_add->setBusy(saving);
    // A click on "Cancelar" must not close the form while the outcome of the save is still open;
    // after a failure the button works again.
    m_cancel->setEnabled(!saving);
}
