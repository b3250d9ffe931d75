/*
 * Builds the form for one info item and keeps it in step with an InfoItemEditorController. The
 * constructor makes and wires the widgets, then calls refresh(), which runs again on each changed
 * signal and sets visibility, labels and enabled states from the controller. The type, the file
 * and the saving state live in the controller, while title and content live in their fields until
 * submit() checks them and hands them to save(). The result comes back as a signal: saved closes
 * the dialog, feedback shows a message. Toolbar buttons rewrite the content field through
 * formatText().
 */
#include "widgets/info_items/add_edit_info_dialog.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/common/color_picker.h"
#include "widgets/common/color_picker_dialog.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/file_picker.h"
#include "widgets/common/formatting_toolbar.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/text_field.h"
#include "widgets/common/thin_progress_bar.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"
#include "widgets/common/form_dialog_frame.h"
#include "widgets/common/glyph_label.h"
#include "widgets/info_items/item_markup.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using IconFont::Glyph;
using IconFont::Style;



constexpr int kContentMinLines = 3;
constexpr int kContentMaxLines = 8;

QString typeLabel(const QString &type)
{
    if (type == InfoItems::typeText)
        return QStringLiteral("Texto");
    if (type == InfoItems::typeImage)
        return QStringLiteral("Imagem");
    if (type == InfoItems::typePdf)
        return QStringLiteral("PDF");
    // A type outside the three shows its raw name, so the extra entry the constructor adds for it
    // is not blank.
    return type;
}

QLabel *caption(const QString &text)
{
    auto *label = Theme::label(text, 12, QFont::Medium, Theme::textSecondary);
    return label;
}

// A plain-text field that grows with its text from three to eight lines.
class ContentEdit : public QPlainTextEdit {
public:
    ContentEdit()
    {
        // Tab moves on to the next control instead of typing a tab character into the text.
        setTabChangesFocus(true);
        // Makes the layout ask for sizeHint() again after each edit; without it the field would
        // keep its first height while the text grows.
        connect(document(), &QTextDocument::contentsChanged, this, [this] { updateGeometry(); });
    }
    QSize sizeHint() const override
    {
        // The document of a QPlainTextEdit measures its height in lines, not pixels, hence the
        // multiplication by the line spacing below. One line is raised to 3, five stay 5, twelve
        // are cut to 8 and the field scrolls.
        const int lines = qBound(kContentMinLines, int(document()->size().height()), kContentMaxLines);
        const int lineHeight = fontMetrics().lineSpacing();
        // Everything around the lines; the document margin and the frame count twice, for top and
        // bottom. With no contents margins, a document margin of 4 and a frame of 1 this is 8 + 2
        // + 24 = 34, so three lines of 20 px ask for 94 px.
        const int frame = contentsMargins().top() + contentsMargins().bottom()
            + int(document()->documentMargin() * 2) + 2 * frameWidth() + 24;
        return {QPlainTextEdit::sizeHint().width(), lines * lineHeight + frame};
    }
    // The minimum height equals the preferred one, so a layout short of room cannot squeeze the
    // field below its lines.
    QSize minimumSizeHint() const override { return {100, sizeHint().height()}; }
};

} // namespace

// Carries the widgets that the base class needs as constructor arguments and this class needs as
// members. The base is built before any member, so they have to exist before both.
struct AddEditInfoDialog::Frame {
    QWidget *content;
    QPushButton *cancel;
    QPushButton *save;
};

// Creates the shared widgets once and delegates, so the same pointers reach StandardDialog and
// m_cancel and m_save.
AddEditInfoDialog::AddEditInfoDialog(InfoItemOwner owner, std::optional<InfoItem> item, QWidget *parent)
    : AddEditInfoDialog(Frame{new QWidget, new QPushButton(QStringLiteral("Cancelar")),
                              new QPushButton(QStringLiteral("Salvar"))},
                        std::move(owner), std::move(item), parent)
{
}

// The title tests item in the base initializer, which runs before m_controller moves item away.
// Reading item after that point would see a moved-from value.
AddEditInfoDialog::AddEditInfoDialog(Frame frame, InfoItemOwner owner, std::optional<InfoItem> item,
                                     QWidget *parent)
    : StandardDialog(item ? QStringLiteral("Editar Informação") : QStringLiteral("Adicionar Informação"),
                     frame.content, {frame.cancel, frame.save}, 600, true, parent),
      m_controller(new InfoItemEditorController(std::move(owner), std::move(item), this)),
      m_progress(new ThinProgressBar), m_type(new QComboBox), m_title(new TextField(QStringLiteral("Título / Descrição"))),
      m_pick(new QPushButton), m_chip(new QFrame), m_chipLabel(Theme::label(QString(), 13, QFont::Normal, Theme::darkGrey)),
      m_chipRemove(new QToolButton), m_replaceNote(Theme::label(QStringLiteral("Selecione um novo arquivo para substituí-lo."),
                                                            12, QFont::Normal, Theme::greyDark)),
      m_contentLabel(caption(QString())), m_content(new ContentEdit),
      m_contentError(Theme::label(QString(), 12, QFont::Normal, Theme::errorText)), m_cancel(frame.cancel),
      m_save(frame.save)
{
    setObjectName(QStringLiteral("addEditInfoDialog"));
    FormDialogFrame::styleButtons(m_cancel, QStringLiteral("cancelButton"), m_save, QStringLiteral("saveButton"));

    auto *layout = Layouts::column(frame.content, {0, 0, 0, 0}, 12);

    // A thin bar that runs while the item is sent.
    m_progress->setObjectName(QStringLiteral("saveProgress"));
    layout->addWidget(m_progress);

    layout->addWidget(caption(QStringLiteral("Tipo de Informação")));
    m_type->setObjectName(QStringLiteral("typeField"));
    m_type->setAccessibleName(QStringLiteral("Tipo de Informação"));
    // Fixed while saving: greyed so the choice reads as fixed.
    m_type->setStyleSheet(QStringLiteral("QComboBox:disabled { color: #9E9E9E; }"));
    // The type is stored as item data, so entries are looked up by type and the visible label can
    // change freely.
    for (const QString &type : {InfoItems::typeText, InfoItems::typeImage, InfoItems::typePdf})
        m_type->addItem(typeLabel(type), type);
    // Gives a type outside the three its own entry at index 3. Otherwise findData() would return
    // -1 here and in refresh(), and the box would show nothing.
    if (m_type->findData(m_controller->type()) < 0)
        m_type->addItem(typeLabel(m_controller->type()), m_controller->type());
    m_type->setCurrentIndex(m_type->findData(m_controller->type()));
    // activated fires for a choice by the user, not for setCurrentIndex(), so refresh() can set
    // the index without calling setType() again.
    connect(m_type, &QComboBox::activated, this,
            [this](int index) { m_controller->setType(m_type->itemData(index).toString()); });
    layout->addWidget(m_type);

    m_title->setObjectName(QStringLiteral("titleField"));
    // Set once here and not in refresh(), so a later changed signal does not overwrite what was
    // typed. The content field below follows the same rule.
    m_title->setText(m_controller->initialTitle());
    layout->addWidget(m_title);

    // The file button, the chosen file's chip and the note on replacing it.
    auto *fileBox = new QWidget;
    fileBox->setObjectName(QStringLiteral("fileBox"));
    auto *fileColumn = Layouts::column(fileBox, {0, 0, 0, 0}, 8);
    m_pick->setObjectName(QStringLiteral("pickFileButton"));
    m_pick->setProperty("variant", QStringLiteral("outlined"));
    // Keeps Enter in a text field from pressing this button, which a dialog may otherwise do with
    // its push buttons.
    m_pick->setAutoDefault(false);
    m_pick->setCursor(Qt::PointingHandCursor);
    m_pick->setIcon(IconFont::icon(Glyphs::attachFile, Theme::brandRed, 20));
    connect(m_pick, &QPushButton::clicked, this, &AddEditInfoDialog::pickFile);
    // This makes fileBox the button's parent, which refresh() relies on to hide the whole file
    // area.
    fileColumn->addWidget(m_pick, 0, Qt::AlignLeft);

    m_chip->setObjectName(QStringLiteral("fileChip"));
    m_chip->setAttribute(Qt::WA_StyledBackground);
    m_chip->setStyleSheet(QStringLiteral("#fileChip { background-color: #EEEEEE; border-radius: 16px; }"));
    auto *chipRow = Layouts::row(m_chip, {12, 4, 4, 4}, 4);
    m_chipLabel->setObjectName(QStringLiteral("fileChipLabel"));
    // A file name with characters such as < or & is shown as written instead of being taken for
    // rich text.
    m_chipLabel->setTextFormat(Qt::PlainText);
    chipRow->addWidget(m_chipLabel);
    m_chipRemove->setObjectName(QStringLiteral("fileChipRemove"));
    m_chipRemove->setToolTip(QStringLiteral("Remover"));
    m_chipRemove->setAutoRaise(true);
    m_chipRemove->setCursor(Qt::PointingHandCursor);
    m_chipRemove->setIcon(IconFont::icon(Glyphs::close, Theme::greyDark, 16));
    // Only the controller is told; whether the chip shows is decided in refresh() from
    // fileLabel().
    connect(m_chipRemove, &QToolButton::clicked, m_controller, &InfoItemEditorController::clearFile);
    chipRow->addWidget(m_chipRemove);
    fileColumn->addWidget(m_chip, 0, Qt::AlignLeft);

    m_replaceNote->setObjectName(QStringLiteral("replaceNote"));
    fileColumn->addWidget(m_replaceNote);
    layout->addWidget(fileBox);

    // The toolbar works on m_content, which the initializer list has already created although it
    // joins the layout further down.
    layout->addWidget(buildToolbar());

    m_contentLabel->setObjectName(QStringLiteral("contentLabel"));
    layout->addWidget(m_contentLabel);
    m_content->setObjectName(QStringLiteral("contentField"));
    m_content->setPlainText(m_controller->initialContent());
    layout->addWidget(m_content);
    m_contentError->setObjectName(QStringLiteral("contentError"));
    m_contentError->hide();
    layout->addWidget(m_contentError);
    layout->addStretch(1);

    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (!m_controller->isSaving())
            QDialog::reject();
    });
    connect(m_save, &QPushButton::clicked, this, &AddEditInfoDialog::submit);
    connect(m_controller, &InfoItemEditorController::changed, this, &AddEditInfoDialog::refresh);
    // Closes with the Accepted result, which callers waiting on the dialog test for.
    connect(m_controller, &InfoItemEditorController::saved, this, &QDialog::accept);
    // This dialog's failures show in the toolkit's plain grey, not red.
    connect(m_controller, &InfoItemEditorController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message.text); });
    // No signal has come yet, so this first call fills the texts left empty above and hides what
    // the type does not use.
    refresh();
}

// Fills m_heading and m_tools. Each button ends in formatText(), the colour button by way of
// showColorPicker().
QWidget *AddEditInfoDialog::buildToolbar()
{
    auto *bar = new FormattingToolbar(m_content, Theme::grey800, 2, QMargins(4, 4, 4, 4));
    bar->setObjectName(QStringLiteral("formattingToolbar"));
    bar->setStyleSheet(QStringLiteral("#formattingToolbar { background-color: %1; border-radius: 8px; }")
                           .arg(Theme::fieldFill.name()));

    auto *menu = new QMenu;
    const std::pair<QString, QString> headings[] = {{QStringLiteral("Título 1"), QStringLiteral("# ")},
                                                    {QStringLiteral("Título 2"), QStringLiteral("## ")},
                                                    {QStringLiteral("Título 3"), QStringLiteral("### ")}};
    for (const auto &[label, marker] : headings) {
        QAction *action = menu->addAction(label);
        action->setData(marker);
        // The marker is captured by value because the headings array is gone by the time the
        // action fires. Headings pass isList as the two list buttons do.
        connect(action, &QAction::triggered, this, [this, marker] { formatText(marker, std::nullopt, true); });
    }
    m_heading = bar->addMenuButton(Glyphs::title, QStringLiteral("Títulos"), menu);
    m_heading->setObjectName(QStringLiteral("headingButton"));

    // Each button made here is also kept in m_tools, where toolbarButton() looks. An omitted key
    // leaves the button without a shortcut.
    const auto add = [this, bar](const IconFont::Glyph &glyph, const QString &tooltip, std::function<void()> run,
                                 const QKeySequence &key = {}) { m_tools.append(bar->addButton(glyph, tooltip, std::move(run), key)); };
    add(Glyphs::formatBold, QStringLiteral("Negrito"), [this] { formatText(QStringLiteral("**")); }, QKeySequence::Bold);
    add(Glyphs::formatItalic, QStringLiteral("Itálico"), [this] { formatText(QStringLiteral("*")); }, QKeySequence::Italic);
    add(Glyphs::formatUnderlined, QStringLiteral("Sublinhado"), [this] { formatText(QStringLiteral("__")); },
        QKeySequence::Underline);
    add(Glyphs::strikethroughS, QStringLiteral("Tachado"), [this] { formatText(QStringLiteral("~~")); });
    add(Glyphs::formatListBulleted, QStringLiteral("Lista"), [this] { formatText(QStringLiteral("- "), std::nullopt, true); });
    add(Glyphs::formatListNumbered, QStringLiteral("Lista Numerada"), [this] { formatText(QStringLiteral("1. "), std::nullopt, true); });
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    add(Glyphs::formatColorText, QStringLiteral("Cor do Texto"), [this] { showColorPicker(); });
    return bar;
}

// Returns the first button whose tooltip matches in full, or null. The headings button is not in
// m_tools, so it has to be reached through headingButton().
QToolButton *AddEditInfoDialog::toolbarButton(const QString &tooltip) const
{
    for (QToolButton *button : m_tools)
        if (button->toolTip() == tooltip)
            return button;
    return nullptr;
}

// Hands the whole text and the selection's bounds to ItemMarkup, which returns the new text, or
// nothing when there is nothing to change. With no selection both bounds are the caret position.
void AddEditInfoDialog::formatText(const QString &marker, const std::optional<QString> &closing, bool isList)
{
    const QTextCursor selection = m_content->textCursor();
    const QString text = m_content->toPlainText();
    // Cursor positions serve as string indexes because a paragraph break counts as one character
    // in both. Selecting "cd" in "ab\ncd" gives 3 and 5.
    const std::optional<QString> changed =
        ItemMarkup::formatText(text, selection.selectionStart(), selection.selectionEnd(), marker, closing, isList);
    if (!changed)
        return;
    // One edit that undo takes back; the caret goes to the end.
    QTextCursor all(m_content->document());
    all.select(QTextCursor::Document);
    // Replaces the selected document through a cursor, since setPlainText() would clear the undo
    // history.
    all.insertText(*changed);
    m_content->moveCursor(QTextCursor::End);
}

// Runs up to co_await and returns to the event loop; the rest follows once the picker has
// finished.
QCoro::Task<void> AddEditInfoDialog::showColorPicker()
{
    // This dialog may be destroyed while the picker is open, so the code after co_await has to
    // check it before touching a member.
    QPointer<AddEditInfoDialog> self(this);
    auto *dialog = new ColorPickerDialog(QColor(Qt::black), QStringLiteral("Selecionar"), this);
    QPointer<ColorPicker> picker = dialog->picker();
    const int result = co_await DialogRunner::run(dialog, true);
    if (!self || result != QDialog::Accepted)
        co_return;
    // The colour read before the dialog went: DialogRunner deletes it later.
    const QColor chosen = picker ? picker->currentColor() : QColor(Qt::black);
    // The selection is read inside formatText(), so the tag goes around what is selected now, not
    // when the picker opened.
    formatText(ItemMarkup::colorTag(chosen), QStringLiteral(")"));
}

// Types other than image and PDF return before a picker opens, so kind is set wherever it is read.
// An empty result leaves the earlier file in place.
void AddEditInfoDialog::pickFile()
{
    const QString type = m_controller->type();
    FilePicker::Kind kind;
    if (type == InfoItems::typeImage)
        kind = FilePicker::Kind::Images;
    else if (type == InfoItems::typePdf)
        kind = FilePicker::Kind::Pdf;
    else
        return;
    if (const std::optional<PickedFile> file = Platform::filePicker().pickFile(this, kind))
        m_controller->setPickedFile(*file);
}

void AddEditInfoDialog::submit()
{
    // A second trigger while an item is being sent must not send it twice.
    if (m_controller->isSaving())
        return;
    const QString error = InfoItemEditorController::contentError(m_controller->type(), m_content->toPlainText());
    // Runs for valid input too: an empty error clears and hides the message left by an earlier
    // attempt.
    m_contentError->setText(error);
    m_contentError->setVisible(!error.isEmpty());
    if (!error.isEmpty())
        return;
    // Only starts the saving; the dialog stays open until the controller emits saved.
    m_controller->save(m_title->text(), m_content->toPlainText());
}

void AddEditInfoDialog::reject()
{
    // Escape, or the header's close: as "Cancelar", never while sending.
    if (!m_controller->isSaving())
        QDialog::reject();
}

// Can run any number of times, because it derives everything from the controller and leaves the
// typed title and content alone.
void AddEditInfoDialog::refresh()
{
    const QString type = m_controller->type();
    const bool isText = type == InfoItems::typeText;
    const bool saving = m_controller->isSaving();

    m_progress->setVisible(saving);
    m_type->setCurrentIndex(m_type->findData(type));
    m_type->setEnabled(m_controller->canChangeType());
    m_title->setHint(isText ? QString() : QStringLiteral("Opcional, se vazio usa o nome do arquivo"));

    // Hides fileBox, and with it the button, the chip and the note, so no empty gap stays for text
    // items.
    m_pick->parentWidget()->setVisible(!isText);
    m_pick->setText(type == InfoItems::typeImage ? QStringLiteral("Selecionar Imagem") : QStringLiteral("Selecionar PDF"));
    const std::optional<QString> &label = m_controller->fileLabel();
    m_chip->setVisible(!isText && label.has_value());
    m_chipLabel->setText(label.value_or(QString()));
    // True for an existing image or PDF until a new file is picked. A new item never shows it.
    m_replaceNote->setVisible(!isText && m_controller->isEditing() && !m_controller->pickedFile());

    m_contentLabel->setText(isText ? QStringLiteral("Conteúdo do Texto") : QStringLiteral("Conteúdo (Opcional)"));
    // Cancel, save and the header's close button are locked together, matching the isSaving()
    // checks in submit() and reject().
    m_cancel->setEnabled(!saving);
    m_save->setEnabled(!saving);
    m_save->setText(saving ? QStringLiteral("Salvando...") : QStringLiteral("Salvar"));
    closeButton()->setEnabled(!saving);
}
