/*
 * Shows one form for both adding and editing a detail item and leaves the state to a
 * DetailItemEditorController. User input goes to the controller through setType(), setPickedFile()
 * and save(); its changed signal comes back to refresh(), which derives what is visible and
 * enabled from the controller alone. The typed title and text stay in the widgets until submit()
 * hands them over. The saved signal closes the dialog, while feedback is shown over it and leaves
 * it open.
 */
#include "widgets/procedures/add_edit_item_dialog.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/common/file_picker.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/text_field.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"
#include "widgets/common/form_dialog_frame.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The value stored with the "Texto" entry and compared in refresh() and submit(), so it has to
// equal the type string the controller uses.
const QString kText = QStringLiteral("text");

// Takes 40% of the parent's window but at least 360: a window 1000 wide gives 400, one 800 wide
// gives 360 instead of 320. With no parent the width is 480.
int itemDialogWidth(QWidget *parent)
{
    const QWidget *window = parent ? parent->window() : nullptr;
    return window ? std::max(360, int(window->width() * 0.4)) : 480;
}
} // namespace

// Widgets that have to exist before the base class is constructed, because StandardDialog takes
// the form and the buttons as arguments. Passing them on in one struct lets the private
// constructor give them to the base and still keep its own pointers to them.
struct AddEditItemDialog::Parts {
    QWidget *form;
    QPushButton *cancel;
    LoadingButton *save;
};

// Creates the parts and delegates. Testing `item` beside std::move(item) holds in whatever order
// the arguments are evaluated, as a moved-from optional still reports that it has a value.
AddEditItemDialog::AddEditItemDialog(std::optional<DetailItem> item, QString parentId, QString resource,
                                     DetailItemEditorController::UpdateFunction update, QWidget *parent)
    : AddEditItemDialog(Parts{new QWidget, new QPushButton(QStringLiteral("CANCELAR")),
                              new LoadingButton(item ? QStringLiteral("SALVAR") : QStringLiteral("ADICIONAR"))},
                        std::move(item), std::move(parentId), std::move(resource), std::move(update), parent)
{
}

// The base class is initialized before the members, so the title reads `item` before m_controller
// takes it by move. After that the item is reached through the controller only.
AddEditItemDialog::AddEditItemDialog(Parts parts, std::optional<DetailItem> item, QString parentId, QString resource,
                                     DetailItemEditorController::UpdateFunction update, QWidget *parent)
    : StandardDialog(item ? QStringLiteral("Editar Informação") : QStringLiteral("Adicionar Informação"), parts.form,
                     {parts.cancel, parts.save}, itemDialogWidth(parent), true, parent),
      m_controller(new DetailItemEditorController(std::move(item), std::move(parentId), std::move(resource),
                                                  std::move(update), this)),
      m_type(nullptr), m_title(new TextField(QString())),
      m_contentLabel(Theme::label(QStringLiteral("Conteúdo do Texto"), 12, QFont::Medium, Theme::textSecondary)),
      m_content(new QPlainTextEdit), m_contentError(Theme::label(QString(), 12, QFont::Normal, Theme::errorText)),
      m_pick(new QPushButton(QStringLiteral("Selecionar Arquivo"))),
      m_fileLabel(Theme::label(QString(), 14, QFont::Normal, Theme::darkGrey)), m_cancel(parts.cancel),
      m_save(parts.save)
{
    setObjectName(QStringLiteral("AddEditItemDialog"));
    FormDialogFrame::styleButtons(m_cancel, QStringLiteral("cancelButton"), m_save, QStringLiteral("saveButton"));

    auto *layout = Layouts::column(parts.form, {0, 0, 0, 0}, 0);
    // The type can be chosen only for a new item. While editing, m_type stays null, which is why
    // refresh() tests it before use.
    if (!m_controller->isEditing()) {
        layout->addWidget(Theme::label(QStringLiteral("Tipo de Conteúdo"), 12, QFont::Medium, Theme::textSecondary));
        m_type = new QComboBox;
        m_type->setObjectName(QStringLiteral("typeField"));
        m_type->setAccessibleName(QStringLiteral("Tipo de Conteúdo"));
        m_type->addItem(QStringLiteral("Texto"), kText);
        m_type->addItem(QStringLiteral("Imagem"), QStringLiteral("image"));
        m_type->addItem(QStringLiteral("PDF"), QStringLiteral("pdf"));
        // findData() gives -1 for a type that is not in the list; max() turns that into 0, the
        // "Texto" entry.
        m_type->setCurrentIndex(std::max(0, m_type->findData(m_controller->type())));
        // `activated` fires only when the user picks an entry, not on setCurrentIndex(). So
        // refresh() can set the index without calling setType() again.
        connect(m_type, &QComboBox::activated, this,
                [this](int index) { m_controller->setType(m_type->itemData(index).toString()); });
        layout->addWidget(m_type);
        layout->addSpacing(16);
    }
    m_title->setObjectName(QStringLiteral("titleField"));
    m_title->setText(m_controller->initialTitle());
    layout->addWidget(m_title);
    layout->addSpacing(16);

    m_content->setObjectName(QStringLiteral("contentField"));
    // Tab moves on to the next field instead of typing a tab into the text.
    m_content->setTabChangesFocus(true);
    m_content->setPlainText(m_controller->initialContent());
    // Room for five lines plus 24 pixels for the frame and margins: a line spacing of 16 gives
    // 104.
    m_content->setFixedHeight(m_content->fontMetrics().lineSpacing() * 5 + 24);
    m_contentError->setObjectName(QStringLiteral("contentError"));
    m_contentError->hide();
    layout->addWidget(m_contentLabel);
    layout->addSpacing(4);
    layout->addWidget(m_content);
    layout->addWidget(m_contentError);

    m_pick->setObjectName(QStringLiteral("pickButton"));
    m_pick->setIcon(IconFont::icon(Glyphs::attachFile, Theme::darkGrey, 20));
    // Push buttons in a QDialog are auto-default, so without this Enter in the title field could
    // open the file picker.
    m_pick->setAutoDefault(false);
    connect(m_pick, &QPushButton::clicked, this, &AddEditItemDialog::pickFile);
    layout->addWidget(m_pick, 0, Qt::AlignLeft);
    m_fileLabel->setObjectName(QStringLiteral("fileLabel"));
    m_fileLabel->setWordWrap(true);
    layout->addSpacing(8);
    layout->addWidget(m_fileLabel);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &AddEditItemDialog::submit);
    connect(m_controller, &DetailItemEditorController::changed, this, &AddEditItemDialog::refresh);
    // A save that leaves no result closes the dialog as rejected, so callers who see Accepted can
    // read result().
    connect(m_controller, &DetailItemEditorController::saved, this, [this] {
        if (m_controller->result())
            accept();
        else
            reject();
    });
    connect(m_controller, &DetailItemEditorController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });
    // The first call gives the title field its label, which was constructed empty, and hides
    // whatever does not suit the starting type.
    refresh();
}

// Brings the widgets in line with the controller. It runs once at construction and again on each
// `changed`, so it must not depend on what was shown before.
void AddEditItemDialog::refresh()
{
    const bool text = m_controller->type() == kText;
    const bool saving = m_controller->isSaving();
    m_title->setHint(QString());
    // The title field's label follows the type.
    m_title->setLabel(text ? QStringLiteral("Título (Opcional)") : QStringLiteral("Descrição do Arquivo"));
    m_contentLabel->setVisible(text);
    m_content->setVisible(text);
    // The message belongs to the text field and goes with it. Switching back to text does not
    // bring it back; the next submit() decides again.
    if (!text)
        m_contentError->hide();
    // A file can be chosen only for a new picture or PDF. While such an item is edited, both the
    // content field and the picker are hidden, which leaves the title as the one editable field.
    const bool pickable = !text && !m_controller->isEditing();
    m_pick->setVisible(pickable);
    const auto &file = m_controller->pickedFile();
    m_fileLabel->setVisible(pickable && file.has_value());
    m_fileLabel->setText(file ? QStringLiteral("Arquivo: ") + file->name : QString());
    if (m_type) {
        m_type->setEnabled(!saving);
        // Follows the controller in case the type was changed from elsewhere than this box.
        m_type->setCurrentIndex(std::max(0, m_type->findData(m_controller->type())));
    }
    m_pick->setEnabled(!saving);
    m_save->setBusy(saving);
}

// Reached from the pick button, which is visible only for pictures and PDFs, so every type other
// than "image" can be treated as PDF here.
void AddEditItemDialog::pickFile()
{
    const FilePicker::Kind kind =
        m_controller->type() == QStringLiteral("image") ? FilePicker::Kind::Images : FilePicker::Kind::Pdf;
    // No file means nothing was chosen; the controller is then left alone and an earlier choice
    // stays.
    if (const std::optional<PickedFile> file = Platform::filePicker().pickFile(this, kind))
        m_controller->setPickedFile(*file);
}

// Checks the one rule the dialog itself enforces, a text item needs content, and starts the save.
// Closing is left to the `saved` handler.
void AddEditItemDialog::submit()
{
    // Only an entirely empty text is refused; a single blank or line break passes.
    if (m_controller->type() == kText && m_content->toPlainText().isEmpty()) {
        m_contentError->setText(QStringLiteral("O conteúdo é obrigatório"));
        m_contentError->show();
        return;
    }
    m_contentError->hide();
    // The content is handed over for every type, even when its field is hidden. When a picture or
    // PDF is edited, that is the initial content, unchanged.
    m_controller->save(m_title->text(), m_content->toPlainText());
}
