/*
 * Builds the form that adds or edits a convênio and passes its input to the form controller, which
 * holds the record, the logo and the saving state. The controller answers with signals that lock
 * the buttons, close the dialog, show a message or redraw the logo preview. The three contact
 * groups keep their texts in the fields alone and rebuild all rows from a list of strings whenever
 * one is added or removed. In the dialog's constructor the fields are filled before the signals
 * are connected, and the preview is drawn last.
 */
#include "widgets/plans/add_edit_convenio_dialog.h"

#include "controllers/plans/convenio_form_controller.h"
#include "platform/glyphs.h"
#include "widgets/common/choice_field.h"
#include "widgets/common/clear_layout.h"
#include "widgets/common/file_picker.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/network_image_label.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/text_field.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"
#include "widgets/common/glyph_label.h"

#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kRequired = QStringLiteral("Este campo é obrigatório.");
// Both previews share this height, so the form does not jump when one takes the other's place.
constexpr int kPreviewHeight = 100;

TextField *textFormField(const QString &label, const QString &name, bool required = true)
{
    auto *field = new TextField(label);
    field->setObjectName(name);
    // The validator returns the message to show, or an empty string when the text is accepted.
    if (required)
        field->setValidator([](const QString &text) { return text.isEmpty() ? kRequired : QString(); });
    return field;
}

// Changes the first letter only, so "em análise" becomes "Em análise".
QString capitalised(const QString &text) { return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1); }

// The picked picture, `kPreviewHeight` high, scaled to fit `maxWidth`, with
// rounded corners of 8.
QPixmap roundedPreview(const QString &path, int maxWidth)
{
    QImageReader reader(path);
    // Applies the orientation stored in the file; without it, photos taken with a turned camera
    // would lie on their side.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    // A file that cannot be read as a picture gives a null pixmap, which leaves the preview label
    // blank.
    if (image.isNull())
        return {};
    // The tighter limit decides. With a width of 440, a picture of 1600 x 400 becomes 400 x 100,
    // while one of 1600 x 200 becomes 440 x 55. Small pictures are enlarged: 50 x 50 becomes 100 x
    // 100.
    const QImage scaled = image.scaled(QSize(maxWidth, kPreviewHeight), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap rounded(scaled.size());
    // A new pixmap has undefined content, and the corners outside the clip are not painted later,
    // so they must be cleared here.
    rounded.fill(Qt::transparent);
    QPainter painter(&rounded);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(scaled.size())), 8, 8);
    painter.setClipPath(clip);
    painter.drawImage(0, 0, scaled);
    return rounded;
}

} // namespace

// ---------------------------------------------------------------- contact group

ContactFieldGroup::ContactFieldGroup(const QString &title, QWidget *parent)
    : QWidget(parent), m_title(title), m_rows(new QWidget), m_add(new QPushButton)
{
    auto *column = Layouts::column(this, {0, 0, 0, 0}, 8);
    auto *heading = Theme::plainLabel(title);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    column->addWidget(heading);
    // rebuild() adds its rows to this layout, so it has to exist before the call at the end of the
    // constructor.
    Layouts::column(m_rows, {0, 0, 0, 0}, 8);
    column->addWidget(m_rows);
    m_add->setObjectName(QStringLiteral("addField"));
    m_add->setText(QStringLiteral("Adicionar outro ") + title);
    m_add->setIcon(IconFont::icon(Glyphs::add, Theme::brandRed, 18));
    m_add->setProperty("variant", QStringLiteral("text"));
    // Push buttons in a dialog are auto-default, so Enter in a text field could otherwise press
    // this one and add a row.
    m_add->setAutoDefault(false);
    column->addWidget(m_add, 0, Qt::AlignLeft);
    connect(m_add, &QPushButton::clicked, this, &ContactFieldGroup::addField);
    // The group starts with one empty row, and setTexts() and removeField() see to it that one
    // remains.
    rebuild({QString()});
}

void ContactFieldGroup::setTexts(const QStringList &texts) { rebuild(texts.isEmpty() ? QStringList{QString()} : texts); }

// Gives the texts in row order, empty rows included.
QStringList ContactFieldGroup::texts() const
{
    QStringList texts;
    for (const TextField *field : m_fields)
        texts << field->text();
    return texts;
}

// The typed texts are read out before rebuild() discards the fields that hold them. Afterwards
// m_fields lists the new ones, so its last entry is the empty row just added.
void ContactFieldGroup::addField()
{
    QStringList now = texts();
    now << QString();
    rebuild(now);
    m_fields.constLast()->lineEdit()->setFocus();
}

void ContactFieldGroup::removeField(int index)
{
    QStringList now = texts();
    // The last remaining row cannot be removed, and an index outside the rows is ignored.
    if (now.size() < 2 || index < 0 || index >= now.size())
        return;
    now.removeAt(index);
    rebuild(now);
}

void ContactFieldGroup::rebuild(const QStringList &texts)
{
    // The old rows go, so the pointers to their fields and buttons must leave both lists as well.
    clearLayout(m_rows->layout());
    m_fields.clear();
    m_removes.clear();
    // Cuts the plural ending of the title: "Telefones" gives "Telefone 1", "Telefone 2" and so on.
    const QString label = m_title.left(m_title.size() - 1);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        auto *row = new QWidget;
        auto *line = Layouts::row(row, {0, 0, 0, 0}, 4);
        auto *field = new TextField(QStringLiteral("%1 %2").arg(label).arg(i + 1));
        field->setText(texts.at(i));
        line->addWidget(field, 1);
        m_fields << field;
        // A single row gets no remove button, so m_removes is either empty or matches m_fields
        // index by index.
        if (texts.size() > 1) {
            auto *remove = new QToolButton;
            remove->setObjectName(QStringLiteral("removeField"));
            remove->setToolTip(QStringLiteral("Remover"));
            remove->setIcon(IconFont::icon(Glyphs::removeCircle, Theme::failure, 22));
            remove->setAutoRaise(true);
            remove->setCursor(Qt::PointingHandCursor);
            // The index can be fixed for the button's life because each removal makes all rows
            // anew: after row 1 of 0, 1 and 2 goes, the former row 2 gets a new button with index
            // 1.
            const int index = int(i);
            connect(remove, &QToolButton::clicked, this, [this, index] { removeField(index); });
            line->addWidget(remove, 0, Qt::AlignVCenter);
            m_removes << remove;
        }
        m_rows->layout()->addWidget(row);
    }
}

// ---------------------------------------------------------------- dialog

AddEditConvenioDialog::Frame AddEditConvenioDialog::makeFrame(bool editing)
{
    return FormDialogFrame::make(QStringLiteral("CANCELAR"), editing ? QStringLiteral("SALVAR") : QStringLiteral("ADICIONAR"));
}

// The frame is made first because the base class needs its content and buttons, and the members
// need the same buttons. An optional that was moved from still reports has_value(), so the order
// in which the arguments are evaluated does not matter.
AddEditConvenioDialog::AddEditConvenioDialog(std::optional<Convenio> convenio, QWidget *parent)
    : AddEditConvenioDialog(makeFrame(convenio.has_value()), std::move(convenio), parent)
{
}

// The base class picks the title before the record is moved into the controller. The body
// therefore reads it through m_form->convenio().
AddEditConvenioDialog::AddEditConvenioDialog(Frame frame, std::optional<Convenio> convenio, QWidget *parent)
    : StandardDialog(convenio ? QStringLiteral("Editar Convênio") : QStringLiteral("Adicionar Novo Convênio"),
                     frame.content, {frame.cancel, frame.save}, 500, true, parent),
      m_form(new ConvenioFormController(std::move(convenio), this)), m_cancel(frame.cancel), m_save(frame.save)
{
    setObjectName(QStringLiteral("AddEditConvenioDialog"));
    auto *layout = Layouts::column(frame.content, {0, 0, 0, 0}, 8);

    m_slug = textFormField(QStringLiteral("ID (slug, ex: \"unimed\")"), QStringLiteral("slug"));
    m_name = textFormField(QStringLiteral("Nome do Convênio"), QStringLiteral("name"));
    layout->addWidget(m_slug);
    layout->addWidget(m_name);
    layout->addSpacing(16);
    // fill() and submit() reach the groups by position, 0 for phones, 1 for emails and 2 for
    // websites, so this order must match theirs.
    const QStringList titles{QStringLiteral("Telefones"), QStringLiteral("Emails"), QStringLiteral("Websites")};
    for (const QString &title : titles) {
        auto *group = new ContactFieldGroup(title);
        m_groups << group;
        layout->addWidget(group);
    }

    layout->addSpacing(16);
    auto *logoRow = new QHBoxLayout;
    logoRow->setSpacing(8);
    m_logo = textFormField(QStringLiteral("URL do Logo (Opcional)"), QStringLiteral("logo"), false);
    logoRow->addWidget(m_logo, 1);
    m_pickLogo = IconFont::glyphButton(Glyphs::upload, Theme::greyDark, 24, QStringLiteral("Carregar Logo"),
                                       QStringLiteral("pickLogo"));
    logoRow->addWidget(m_pickLogo, 0, Qt::AlignVCenter);
    layout->addLayout(logoRow);

    m_addressPreview = new NetworkImageLabel;
    m_addressPreview->setObjectName(QStringLiteral("addressPreview"));
    m_addressPreview->setFixedHeight(kPreviewHeight);
    m_addressPreview->setMinimumWidth(kPreviewHeight);
    m_addressPreview->setCornerRadius(8);
    m_addressPreview->setFit(NetworkImageLabel::Fit::Contain);
    m_pickedPreview = new QLabel;
    m_pickedPreview->setObjectName(QStringLiteral("pickedPreview"));
    m_pickedPreview->setAlignment(Qt::AlignCenter);
    m_pickedPreview->setFixedHeight(kPreviewHeight);
    layout->addSpacing(4);
    layout->addWidget(m_addressPreview);
    layout->addWidget(m_pickedPreview);

    layout->addSpacing(16);
    m_footnote = textFormField(QStringLiteral("Nota de Rodapé (Opcional)"), QStringLiteral("footnote"), false);
    layout->addWidget(m_footnote);
    layout->addSpacing(16);
    m_status = new ChoiceField(QStringLiteral("Status"));
    m_status->setObjectName(QStringLiteral("status"));
    QList<ChoiceField::Choice> choices;
    const QStringList statuses =
        ConvenioFormController::statusChoices(m_form->convenio() ? m_form->convenio()->status : std::nullopt);
    // The capitalised word is for display; the status as stored stays the value that submit()
    // sends.
    for (const QString &status : statuses)
        choices.append({capitalised(status), status});
    m_status->setChoices(choices);
    m_status->select(m_form->initialStatus());
    layout->addWidget(m_status);

    // Comes before textChanged is connected, so filling in the stored address does not reach the
    // controller as a typed one.
    if (m_form->convenio())
        fill(*m_form->convenio());

    // Every change of the address drops a picked picture: the typed address
    // wins (picking empties the field before it hands the picture over).
    connect(m_logo->lineEdit(), &QLineEdit::textChanged, m_form, &ConvenioFormController::setLogoAddress);
    connect(m_form, &ConvenioFormController::logoChanged, this, &AddEditConvenioDialog::drawPreview);
    connect(m_pickLogo, &QToolButton::clicked, this, &AddEditConvenioDialog::pickLogo);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &AddEditConvenioDialog::submit);
    // Cancel is off during a save, so that button cannot close the dialog while the result is
    // pending.
    connect(m_form, &ConvenioFormController::savingChanged, this, [this](bool saving) {
        m_save->setBusy(saving);
        m_cancel->setEnabled(!saving);
    });
    connect(m_form, &ConvenioFormController::saved, this, &QDialog::accept);
    connect(m_form, &ConvenioFormController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });
    // No logoChanged has arrived yet, so this first call decides which preview is visible.
    drawPreview();
}

const std::optional<Convenio> &AddEditConvenioDialog::convenio() const { return m_form->convenio(); }

void AddEditConvenioDialog::fill(const Convenio &convenio)
{
    m_slug->setText(convenio.id);
    // The id of an existing record is shown but cannot be changed; only the add form accepts one.
    m_slug->setReadOnly(true);
    m_name->setText(convenio.name);
    m_groups[0]->setTexts(convenio.phones);
    m_groups[1]->setTexts(convenio.emails);
    m_groups[2]->setTexts(convenio.websites);
    m_logo->setText(convenio.avatarUrl);
    m_footnote->setText(convenio.footnote.value_or(QString()));
}

void AddEditConvenioDialog::pickLogo()
{
    const std::optional<PickedFile> file = Platform::filePicker().pickImage(this);
    // Nothing was picked, so the address and the present preview stay.
    if (!file)
        return;
    m_logo->setText(QString());
    m_form->setPickedLogo(*file);
}

// Shows one preview at most, and a picked picture goes before the address. An address that the
// preview already has is not set again, so an unrelated redraw does not load it anew.
void AddEditConvenioDialog::drawPreview()
{
    const auto &picked = m_form->pickedLogo();
    // Trimmed so that blanks around the address do not count as a new one, and a field of blanks
    // counts as empty.
    const QString address = m_form->logoAddress().trimmed();
    if (picked) {
        m_addressPreview->hide();
        m_pickedPreview->setPixmap(roundedPreview(picked->path, 440));
        m_pickedPreview->show();
    } else {
        m_pickedPreview->hide();
        m_pickedPreview->clear();
        // Typed text that is no address is not fetched: the preview shows
        // the broken picture at once.
        if (m_addressPreview->address() != address)
            m_addressPreview->setTypedAddress(address);
        // With neither a picture nor an address, both previews are hidden.
        m_addressPreview->setVisible(!address.isEmpty());
    }
}

void AddEditConvenioDialog::submit()
{
    // Both checks run before either result is tested, so missing texts and a missing status are
    // marked together.
    const bool fieldsValid = TextField::validateAll({m_slug, m_name});
    const bool statusChosen = m_status->validateChosen(QStringLiteral("Selecione um status"));
    if (!fieldsValid || !statusChosen)
        return;
    // The logo is not among these fields, as the controller already has it from setLogoAddress()
    // or setPickedLogo(). Contact rows left empty are passed along.
    ConvenioFormFields fields;
    fields.id = m_slug->text();
    fields.name = m_name->text();
    fields.phones = m_groups[0]->texts();
    fields.emails = m_groups[1]->texts();
    fields.websites = m_groups[2]->texts();
    fields.footnote = m_footnote->text();
    fields.status = m_status->value().value_or(QString());
    // The dialog does not close here but on the saved signal; until that comes, it stays open with
    // its texts.
    m_form->submit(fields);
}
