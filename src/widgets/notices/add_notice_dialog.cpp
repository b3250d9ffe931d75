/*
 * Builds the form that creates or edits a notice and passes what it holds to a
 * NoticeEditorController, which keeps the picked files, the chosen colour, the known tags and the
 * saving state. Field edits go to the controller or to the selected tag and previewed address kept
 * here, and the controller's signals call the refresh functions, which redraw from that state. The
 * constructor builds the sections, fills the fields, connects the controller and then draws, so
 * that the refresh functions find the widgets they touch. On submit the fields are checked and
 * handed over; the saved notice comes back by signal and closes the dialog if it is still open.
 */
#include "widgets/notices/add_notice_dialog.h"

#include "controllers/notices/notice_editor_controller.h"
#include "platform/debouncer.h"
#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "providers/user_profile_provider.h"
#include "utils/notice_markup.h"
#include "widgets/common/file_picker.h"
#include "widgets/common/glyph_label.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/network_image_label.h"
#include "widgets/common/progress_ring.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/text_field.h"
#include "widgets/notices/notice_content_editor.h"
#include "widgets/common/suggestion_popup.h"
#include "widgets/behaviour/focus_mark.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"
#include "widgets/common/form_dialog_frame.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCompleter>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStringListModel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using IconFont::Glyph;
using IconFont::Style;


// In logical pixels. The local picture, the network picture and the error box share this height,
// so changing from one to another does not move the fields below.
constexpr int kPictureSide = 150;
// The pause in typing after which a picture address is loaded.
constexpr std::chrono::milliseconds kAddressQuiet{500};

// One of the five tag colours: a filled circle, ringed in black while it is
// the chosen one.
class ColorCircle : public QAbstractButton {
public:
    ColorCircle(const QColor &color, QWidget *parent = nullptr) : QAbstractButton(parent), m_color(color)
    {
        setFixedSize(32, 32);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        // Reached by Tab but not focused by a click, so choosing a colour with the mouse leaves
        // the cursor in the text field being typed in.
        setFocusPolicy(Qt::TabFocus);
        FocusMark::setShape(this, FocusMark::round);
        // A painted circle has no text, so the hex form of the colour serves as its name for
        // screen readers and as the tooltip.
        setAccessibleName(NoticeMarkup::hexFromColor(color));
        setToolTip(accessibleName());
    }
    // Checked is ringed; a click toggles it, so the owner sets it again.
    void setRinged(bool ringed)
    {
        setChecked(ringed);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        // The half-pixel inset keeps the smoothed edge inside the widget, where it is not cut
        // flat.
        p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        if (isChecked()) {
            p.setPen(QPen(Qt::black, 2.5));
            p.setBrush(Qt::NoBrush);
            // A 2.5 px pen reaches 1.25 px to each side of its path, so this inset puts the outer
            // edge of the ring exactly on the widget's bounds: 29.5 + 2.5 = 32.
            p.drawEllipse(QRectF(rect()).adjusted(1.25, 1.25, -1.25, -1.25));
        }
    }

private:
    QColor m_color;
};

// Makes a flat round button without a parent; the layout it is added to gives it one. A 24 px icon
// with 8 px of padding on both sides is 40 px wide, so the 20 px radius turns the hover background
// into a circle.
QToolButton *iconButton(const Glyph &glyph, const QColor &color, const QString &tooltip, const QString &name)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    IconFont::setIcon(button, glyph, color, 24);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 20px; padding: 8px; }"
                                         " QToolButton:hover { background: rgba(0,0,0,18); }"));
    return button;
}

// The local picture cut to fill a square, corners rounded; a null pixmap when
// the file is no picture.
QPixmap localPicture(const QString &path, int side, qreal dpr)
{
    // A reader, rather than loading the image directly, lets the size be asked before any pixels
    // are decoded.
    QImageReader reader(path);
    // Applies the orientation stored in the file, so a photo taken with the camera turned stands
    // upright.
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    // Device pixels: a side of 150 at a ratio of 1.5 gives 225. Everything below works in these
    // until the ratio is set on the result.
    const int pixels = int(side * dpr);
    // Large pictures are decoded at a reduced size to save memory and time. At ratio 1 the limit
    // is 600, so a 4000x3000 photo is read as 400x300, which still covers twice the square and
    // leaves detail for the smooth scaling below. A format that cannot tell its size beforehand is
    // decoded in full.
    if (full.isValid() && (full.width() > 4 * pixels || full.height() > 4 * pixels))
        reader.setScaledSize(full.scaled(2 * pixels, 2 * pixels, Qt::KeepAspectRatioByExpanding));
    const QImage image = reader.read();
    // refreshImagePreview() takes the null pixmap as its sign to show the error box.
    if (image.isNull())
        return {};
    // Expanding makes the shorter side fit the square and lets the longer one stick out: 400x300
    // becomes 200x150 for a side of 150.
    const QImage filled = image.scaled(pixels, pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QPixmap out(pixels, pixels);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, pixels, pixels), 8 * dpr, 8 * dpr);
    // The clip has to be in place before the picture is drawn, or the corners would stay square.
    // Its radius is multiplied by the ratio because the pixmap is still measured in device pixels.
    p.setClipPath(clip);
    // Centres the picture so that the overhang is cut equally on both sides: for 200x150 the x
    // offset is (150 - 200) / 2 = -25.
    p.drawImage(QPointF((pixels - filled.width()) / 2.0, (pixels - filled.height()) / 2.0), filled);
    p.end();
    // Set only after painting, so the coordinates above are not scaled a second time; 225 pixels
    // at a ratio of 1.5 then show as 150.
    out.setDevicePixelRatio(dpr);
    return out;
}

// One line cut with "…" at the width it gets; the whole text as tooltip.
class ElidedLabel : public QLabel {
public:
    // The text comes from file names and typed addresses, so anything in it that looks like markup
    // must be shown as it is.
    ElidedLabel() { setTextFormat(Qt::PlainText); }
    void setFullText(const QString &text)
    {
        m_full = text;
        setToolTip(Theme::plainToolTip(text));
        elide();
    }
    QString fullText() const { return m_full; }
    // No minimum width: otherwise the text now shown would set the minimum, and the layout could
    // not make the label any narrower.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        elide();
    }

private:
    // Cuts from m_full each time, not from the text on show, so a label that grows gets back what
    // it had lost.
    void elide() { setText(fontMetrics().elidedText(m_full, Qt::ElideRight, qMax(width(), 1))); }

    QString m_full;
};

// The rule is bound to the box by its object name, so the widgets placed inside do not take the
// grey background or the rounding too.
QFrame *greyBox(const QString &name)
{
    auto *box = new QFrame;
    box->setObjectName(name);
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#%1 { background-color: #EEEEEE; border-radius: 8px; }").arg(name));
    return box;
}

} // namespace

// Carries the widgets that must exist before the base class is built: StandardDialog takes the
// content and the buttons in its constructor, while this class still has to keep pointers to them.
struct AddNoticeDialog::Frame {
    QWidget *content;
    QPushButton *cancel;
    LoadingButton *submit;
};

// Creates the frame widgets and delegates to the private constructor. A moved-from std::optional
// still says that it holds a value, so the submit caption comes out right whichever argument is
// evaluated first.
AddNoticeDialog::AddNoticeDialog(UserProfileProvider *profiles, std::optional<Notice> notice,
                                 std::optional<QString> presetTag, QWidget *parent)
    : AddNoticeDialog(Frame{new QWidget, new QPushButton(QStringLiteral("CANCELAR")),
                            new LoadingButton(notice ? QStringLiteral("SALVAR") : QStringLiteral("CRIAR NOTÍCIA"))},
                      profiles, std::move(notice), std::move(presetTag), parent)
{
}

// Members are initialised in the order the header declares them, so m_notice and m_presetTag take
// their copies before the originals are moved into the controller. Keep both declared ahead of
// m_controller.
AddNoticeDialog::AddNoticeDialog(Frame frame, UserProfileProvider *profiles, std::optional<Notice> notice,
                                 std::optional<QString> presetTag, QWidget *parent)
    : StandardDialog(notice ? QStringLiteral("Editar Notícia") : QStringLiteral("Adicionar Nova Notícia"),
                     frame.content, {frame.cancel, frame.submit}, 640, true, parent),
      m_notice(notice), m_presetTag(presetTag),
      m_controller(new NoticeEditorController(std::move(notice), std::move(presetTag), profiles, this)),
      m_title(new TextField(QStringLiteral("Título"))), m_content(new NoticeContentEdit),
      m_contentError(Theme::label(QStringLiteral("Por favor, insira o conteúdo da notícia."), 12, QFont::Normal,
                                  Theme::errorText)),
      m_previewBox(new QFrame), m_preview(new NoticePreview), m_cancel(frame.cancel), m_submit(frame.submit)
{
    setObjectName(QStringLiteral("AddNoticeDialog"));
    // From here on m_selectedTag, not the text of the tag field, is what the validator tests and
    // submit() sends. Whatever changes one has to change the other.
    m_selectedTag = m_controller->initialTag();

    FormDialogFrame::styleButtons(m_cancel, QStringLiteral("cancelButton"), m_submit, QStringLiteral("submitButton"));
    m_submit->setStyleSheet(QStringLiteral("QPushButton { font-weight: bold; color: white; }"
                                           " QPushButton:disabled { background-color: rgba(227,6,19,179); color: white; }"));

    auto *form = Layouts::column(frame.content, {0, 0, 0, 0}, 12);

    m_title->setObjectName(QStringLiteral("titleField"));
    // A validator returns the message to show, and an empty string when the text passes.
    m_title->setValidator([](const QString &text) {
        return text.isEmpty() ? QStringLiteral("Por favor, insira um título.") : QString();
    });
    form->addWidget(m_title);
    form->addWidget(buildTagRow());

    m_content->setObjectName(QStringLiteral("contentField"));
    form->addWidget(buildNoticeFormattingToolbar(m_content));
    form->addWidget(Theme::label(QStringLiteral("Conteúdo"), 12, QFont::Medium, Theme::textSecondary));
    form->addWidget(m_content);
    m_contentError->setObjectName(QStringLiteral("contentError"));
    m_contentError->hide();
    form->addWidget(m_contentError);

    // The live preview, only while there is content.
    m_previewBox->setObjectName(QStringLiteral("noticePreviewBox"));
    m_previewBox->setAttribute(Qt::WA_StyledBackground);
    m_previewBox->setStyleSheet(QStringLiteral("#noticePreviewBox { background-color: #F5F5F5;"
                                               " border: 1px solid #E0E0E0; border-radius: 8px; }"));
    auto *previewLayout = new QVBoxLayout(m_previewBox);
    previewLayout->setContentsMargins(12, 12, 12, 12);
    previewLayout->addWidget(m_preview);
    m_previewBox->hide();
    form->addWidget(m_previewBox);
    // Connected before the fields are filled below, so an existing notice opens with its preview
    // already on the way.
    connect(m_content, &QPlainTextEdit::textChanged, this, [this] {
        m_previewBox->setVisible(!m_content->document()->isEmpty());
        // Keystrokes that arrive together are previewed once.
        if (m_previewPending)
            return;
        // The zero timer fires once control is back in the event loop and reads the text at that
        // moment, so changes made in between are included. The flag is cleared first, so the next
        // change can ask for a new preview.
        m_previewPending = true;
        QTimer::singleShot(0, this, [this] {
            m_previewPending = false;
            m_preview->setContent(m_content->toPlainText());
        });
    });

    form->addWidget(buildImageSection());
    form->addWidget(buildPdfSection());
    form->addStretch(1);

    // Filling the fields emits textChanged but not textEdited, so it updates the previews without
    // being taken for typing.
    if (m_notice) {
        m_title->setText(m_notice->title);
        m_content->setPlainText(m_notice->content);
        // This also starts the typing pause. When it settles with the same address,
        // refreshImagePreview() finds nothing changed and does not load the picture again.
        m_imageUrl->setText(m_notice->image_url.value_or(QString()));
        // The stored picture is shown at once.
        showImageAddress(m_imageUrl->text().trimmed());
        m_pdfUrl->setText(m_notice->pdf_url.value_or(QString()));
    }
    // Setting the text by code does not emit textEdited, so no suggestions pop up while the dialog
    // is being built.
    m_tag->setText(m_selectedTag.value_or(QString()));

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_submit, &QPushButton::clicked, this, &AddNoticeDialog::submit);
    connect(m_controller, &NoticeEditorController::tagsChanged, this, &AddNoticeDialog::refreshTags);
    connect(m_controller, &NoticeEditorController::colorChanged, this, &AddNoticeDialog::refreshColors);
    // The signal does not say which file changed, so both previews are redrawn; the image side
    // skips decoding when its path is the same.
    connect(m_controller, &NoticeEditorController::filesChanged, this, [this] {
        refreshImagePreview();
        refreshPdfPreview();
    });
    connect(m_controller, &NoticeEditorController::savingChanged, this, &AddNoticeDialog::onSaving);
    // A save that ends after the dialog was closed must not give it a result, so savedNotice()
    // stays empty in that case.
    connect(m_controller, &NoticeEditorController::saved, this, [this](const Notice &saved) {
        if (isVisible())
            closeWithNotice(saved);
    });
    connect(m_controller, &NoticeEditorController::feedback, this, [this](const Feedback &message) {
        // Closed while a save was under way: its late answer says nothing.
        if (!isVisible())
            return;
        // An expired sign-in closes the form without a result, then says so.
        if (m_controller->sessionExpired())
            reject();
        SnackBar::show(this, message);
    });

    // Nothing has signalled the controller's starting state yet, so it is drawn by hand here.
    refreshColors();
    refreshImagePreview();
    refreshPdfPreview();
    // Comes last, so that the signals it leads to find their slots connected and the widgets
    // complete.
    m_controller->loadTags();
}

void AddNoticeDialog::closeWithNotice(const Notice &saved)
{
    // Stored before accept(), because accept() emits the finished signals and whoever listens may
    // read savedNotice() right then.
    m_saved = saved;
    accept();
}

QWidget *AddNoticeDialog::buildTagRow()
{
    auto *row = new QWidget;
    auto *layout = Layouts::row(row, {0, 0, 0, 0}, 16);

    // The tag field, with a ring in its place while the known tags load.
    m_tag = new TextField(QStringLiteral("Tag"));
    m_tag->setObjectName(QStringLiteral("tagField"));
    // The text passed in is ignored in favour of m_selectedTag, the value that is really sent.
    m_tag->setValidator([this](const QString &) {
        return m_selectedTag.value_or(QString()).isEmpty() ? QStringLiteral("Insira uma tag.") : QString();
    });
    m_tagRing = new ProgressRing(Theme::brandRed, 24, 2.5);
    m_tagRing->setObjectName(QStringLiteral("tagLoadingRing"));
    layout->addWidget(m_tag, 1);
    layout->addWidget(m_tagRing, 1, Qt::AlignCenter);

    m_suggestions = new QStringListModel(this);
    m_completer = new QCompleter(m_suggestions, this);
    m_completer->setObjectName(QStringLiteral("tagCompleter"));
    // The matching is done by tagSuggestions(), so the completer must list its model as it stands
    // instead of filtering it a second time.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setMaxVisibleItems(6);
    // Attached with setWidget() rather than given to the line edit, which would then open the
    // popup by its own rules. Here showSuggestions() decides when it opens, and a choice has to be
    // written back by the slot below.
    m_completer->setWidget(m_tag->lineEdit());
    SuggestionPopup::passOutsidePresses(m_completer);
    // textEdited fires for the user's typing only, so filling in a chosen suggestion does not open
    // the list again.
    connect(m_tag->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        m_selectedTag = text;
        showSuggestions();
    });
    connect(m_completer, qOverload<const QString &>(&QCompleter::activated), this, [this](const QString &tag) {
        m_tag->setText(tag);
        // setText() does not emit textEdited, so the selected tag has to be updated here as well.
        m_selectedTag = tag;
        m_completer->popup()->hide();
    });

    // "Cor" over the five circles.
    auto *colors = new QWidget;
    auto *column = Layouts::column(colors, {0, 0, 0, 0}, 4);
    column->addWidget(Theme::label(QStringLiteral("Cor"), 12, QFont::Normal, Theme::textSecondary));
    auto *circles = new QHBoxLayout;
    circles->setSpacing(8);
    for (const QColor &color : NoticeEditorController::presetColors()) {
        auto *circle = new ColorCircle(color);
        // The colour is captured by value, since the loop's reference does not outlive the loop.
        connect(circle, &QAbstractButton::clicked, this, [this, color] { m_controller->selectColor(color); });
        circles->addWidget(circle);
        // Kept in the order of presetColors(): refreshColors() compares these positions with the
        // index from selectedPreset().
        m_circles.append(circle);
    }
    column->addLayout(circles);
    layout->addWidget(colors, 0, Qt::AlignVCenter);

    // Has to follow the addWidget() calls: showing a widget that has no parent yet would open it
    // as a window of its own.
    refreshTags();
    return row;
}

QStringList AddNoticeDialog::tagSuggestions() const
{
    return NoticeEditorController::tagSuggestions(m_controller->tags(), m_tag->text());
}

// Refills the model before opening the popup, so it never opens on the offers for earlier text.
// With nothing to offer, or while the field is hidden behind the loading ring, the popup is closed
// instead.
void AddNoticeDialog::showSuggestions()
{
    const QStringList offered = tagSuggestions();
    m_suggestions->setStringList(offered);
    if (offered.isEmpty() || !m_tag->isVisible()) {
        m_completer->popup()->hide();
        return;
    }
    m_completer->complete();
}

void AddNoticeDialog::refreshTags()
{
    const bool loading = m_controller->tagsLoading();
    m_tagRing->setVisible(loading);
    m_tag->setVisible(!loading);
}

// Goes through all the circles, because a click has already toggled the one clicked and the former
// choice must lose its ring. An index outside the list, such as -1, leaves them all without one.
// The cast holds because buildTagRow() adds nothing but ColorCircle objects.
void AddNoticeDialog::refreshColors()
{
    const int ringed = m_controller->selectedPreset();
    for (int i = 0; i < m_circles.size(); ++i)
        static_cast<ColorCircle *>(m_circles.at(i))->setRinged(i == ringed);
}

// Creates the widgets for every state of the preview at once; refreshImagePreview() later only
// shows and hides them.
QWidget *AddNoticeDialog::buildImageSection()
{
    auto *section = new QWidget;
    auto *column = Layouts::column(section, {0, 0, 0, 0}, 8);

    auto *row = new QHBoxLayout;
    m_imageUrl = new TextField(QStringLiteral("URL da Imagem (Opcional)"));
    m_imageUrl->setObjectName(QStringLiteral("imageUrlField"));
    m_imageUpload = iconButton(Glyphs::addPhotoAlternate, Theme::brandRed, QStringLiteral("Carregar Imagem do Dispositivo"),
                               QStringLiteral("imageUploadButton"));
    row->addWidget(m_imageUrl, 1);
    row->addWidget(m_imageUpload, 0, Qt::AlignVCenter);
    column->addLayout(row);
    // Typing an address drops a picked file; a picked file empties the field
    // without counting as typing.
    connect(m_imageUrl->lineEdit(), &QLineEdit::textEdited, this, [this] {
        if (m_controller->pickedImage())
            m_controller->setPickedImage(std::nullopt);
    });
    // An address is loaded once typing pauses, not at every keystroke (each
    // partial address would be a request and, mostly, an error box); an
    // emptied field drops the preview at once.
    m_imageTyping = new Debouncer(kAddressQuiet, this);
    connect(m_imageUrl->lineEdit(), &QLineEdit::textChanged, this, [this](const QString &text) {
        // Empty text is pushed as well, to replace an address still waiting, which could otherwise
        // return to the preview after the field was cleared.
        m_imageTyping->push(text.trimmed());
        if (text.trimmed().isEmpty())
            showImageAddress(QString());
    });
    connect(m_imageTyping, &Debouncer::settled, this,
            [this](const QVariant &address) { showImageAddress(address.toString()); });
    connect(m_imageUpload, &QToolButton::clicked, this, &AddNoticeDialog::pickImage);

    // The preview: the local file, or the picture at the address (a grey box
    // with a ring while it loads), or the error box; with its bin button.
    m_imagePreview = new QWidget;
    m_imagePreview->setObjectName(QStringLiteral("imagePreview"));
    auto *previewRow = Layouts::row(m_imagePreview, {0, 0, 0, 0}, 8);

    m_localImage = new QLabel;
    m_localImage->setObjectName(QStringLiteral("localImage"));
    m_localImage->setFixedSize(kPictureSide, kPictureSide);
    previewRow->addWidget(m_localImage, 0, Qt::AlignTop);

    m_networkImage = new NetworkImageLabel;
    m_networkImage->setObjectName(QStringLiteral("networkImage"));
    m_networkImage->setFixedSize(kPictureSide, kPictureSide);
    m_networkImage->setFit(NetworkImageLabel::Fit::Cover);
    m_networkImage->setCornerRadius(8);
    // A child of the picture label, so it disappears along with it. No layout places it, hence the
    // centring by hand: (150 - 32) / 2 = 59.
    m_imageRing = new ProgressRing(Theme::brandRed, 32, 3, m_networkImage);
    m_imageRing->setObjectName(QStringLiteral("imageProgress"));
    m_imageRing->move((kPictureSide - 32) / 2, (kPictureSide - 32) / 2);
    previewRow->addWidget(m_networkImage, 0, Qt::AlignTop);
    connect(m_networkImage, &NetworkImageLabel::stateChanged, this, &AddNoticeDialog::refreshImagePreview);
    connect(m_networkImage, &NetworkImageLabel::progressChanged, this,
            [this] { m_imageRing->setProgress(m_networkImage->loadedFraction()); });

    auto *error = greyBox(QStringLiteral("imageError"));
    error->setFixedHeight(kPictureSide);
    auto *errorColumn = new QVBoxLayout(error);
    errorColumn->setContentsMargins(12, 12, 12, 12);
    errorColumn->addStretch(1);
    auto *errorIcon = IconFont::glyphLabel(Glyphs::error, Theme::failure, 32);
    errorIcon->setAlignment(Qt::AlignCenter);
    errorColumn->addWidget(errorIcon);
    m_imageErrorText = Theme::label(QString(), 13, QFont::Normal, Theme::failure);
    m_imageErrorText->setObjectName(QStringLiteral("imageErrorText"));
    m_imageErrorText->setAlignment(Qt::AlignCenter);
    m_imageErrorText->setWordWrap(true);
    errorColumn->addWidget(m_imageErrorText);
    errorColumn->addStretch(1);
    m_imageError = error;
    previewRow->addWidget(error, 1, Qt::AlignTop);

    auto *remove = iconButton(Glyphs::deleteIcon, Theme::brandRed, QStringLiteral("Remover Imagem"), QStringLiteral("removeImageButton"));
    // Clears both sources, since either may be the one on show. Emptying the field drops the
    // previewed address at once, without waiting for the typing pause.
    connect(remove, &QToolButton::clicked, this, [this] {
        m_controller->setPickedImage(std::nullopt);
        m_imageUrl->setText(QString());
    });
    previewRow->addWidget(remove, 0, Qt::AlignTop);
    previewRow->addStretch(1);
    column->addWidget(m_imagePreview);
    return section;
}

// Works like the image section, but without a typing pause: the preview only shows a name and
// fetches nothing, so each change of the address can redraw it immediately.
QWidget *AddNoticeDialog::buildPdfSection()
{
    auto *section = new QWidget;
    auto *column = Layouts::column(section, {0, 0, 0, 0}, 8);

    auto *row = new QHBoxLayout;
    m_pdfUrl = new TextField(QStringLiteral("URL do PDF (Opcional)"));
    m_pdfUrl->setObjectName(QStringLiteral("pdfUrlField"));
    m_pdfUpload = iconButton(Glyphs::uploadFile, Theme::brandRed, QStringLiteral("Carregar PDF do Dispositivo"),
                             QStringLiteral("pdfUploadButton"));
    row->addWidget(m_pdfUrl, 1);
    row->addWidget(m_pdfUpload, 0, Qt::AlignVCenter);
    column->addLayout(row);
    connect(m_pdfUrl->lineEdit(), &QLineEdit::textEdited, this, [this] {
        if (m_controller->pickedPdf())
            m_controller->setPickedPdf(std::nullopt);
    });
    connect(m_pdfUrl->lineEdit(), &QLineEdit::textChanged, this, &AddNoticeDialog::refreshPdfPreview);
    connect(m_pdfUpload, &QToolButton::clicked, this, &AddNoticeDialog::pickPdf);

    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("pdfPreview"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#pdfPreview { background-color: #F5F5F5; border: 1px solid #E0E0E0;"
                                      " border-radius: 8px; }"));
    auto *boxRow = Layouts::row(box, {12, 8, 4, 8}, 12);
    auto *icon = IconFont::glyphLabel(Glyphs::pictureAsPdf, Theme::brandRed, 32);
    boxRow->addWidget(icon);
    m_pdfName = new ElidedLabel;
    m_pdfName->setObjectName(QStringLiteral("pdfName"));
    m_pdfName->setTextFormat(Qt::PlainText);
    Theme::setTextStyle(m_pdfName, 14);
    Theme::setTextColor(m_pdfName, Theme::textPrimary);
    boxRow->addWidget(m_pdfName, 1);
    auto *remove = iconButton(Glyphs::deleteIcon, Theme::brandRed, QStringLiteral("Remover PDF"), QStringLiteral("removePdfButton"));
    // With the file and the address both gone the name is empty, and refreshPdfPreview() hides the
    // box.
    connect(remove, &QToolButton::clicked, this, [this] {
        m_controller->setPickedPdf(std::nullopt);
        m_pdfUrl->setText(QString());
    });
    boxRow->addWidget(remove);
    m_pdfPreview = box;
    column->addWidget(box);
    return section;
}

// Chooses what the preview shows: a picked file comes before an address, and with neither the
// whole preview is hidden. It runs again on every state change of the network label, so a repeated
// call has to be cheap and must not start a new load.
void AddNoticeDialog::refreshImagePreview()
{
    // Setting the label's address reports its state, which comes back here:
    // it is set only when it changes. Typed text that is no address is not
    // fetched: it fails at once, and the error box says so.
    const auto showAddress = [this](const QString &address) {
        if (m_networkImage->address() == address)
            return;
        // Drops the fraction left from the previous picture before the new load begins to report
        // its own.
        m_imageRing->setProgress(std::nullopt);
        m_networkImage->setTypedAddress(address);
    };
    const std::optional<PickedFile> &picked = m_controller->pickedImage();
    if (picked) {
        showAddress(QString());
        // The path property remembers which file the label was last filled from. Picking a PDF
        // also leads here, and without this check the image would be decoded again each time.
        if (m_localImage->property("path").toString() != picked->path) {
            m_localImage->setProperty("path", picked->path);
            m_localImage->setPixmap(localPicture(picked->path, kPictureSide, devicePixelRatioF()));
        }
        const bool shown = !m_localImage->pixmap().isNull();
        m_localImage->setVisible(shown);
        m_networkImage->hide();
        m_imageError->setVisible(!shown);
        m_imageErrorText->setText(QStringLiteral("Não foi possível carregar a imagem local."));
        m_imagePreview->show();
        return;
    }
    // The path is forgotten together with the pixmap. Otherwise picking the same file again after
    // removing it would match the old path, skip the decoding and end in the error box.
    m_localImage->setProperty("path", QString());
    m_localImage->clear();
    m_localImage->hide();
    // The settled address, not the field's current text, which may be half typed.
    const QString &address = m_previewedImage;
    showAddress(address);
    if (address.isEmpty()) {
        m_imagePreview->hide();
        return;
    }
    const NetworkImageLabel::State state = m_networkImage->state();
    const bool failed = state == NetworkImageLabel::State::Failed;
    // The label stays visible while it loads, because the ring is drawn inside it.
    m_networkImage->setVisible(!failed);
    m_imageRing->setVisible(state == NetworkImageLabel::State::Loading);
    m_imageError->setVisible(failed);
    // Both branches share this label, so each sets its own wording every time.
    m_imageErrorText->setText(QStringLiteral("URL inválida ou não foi possível carregar a imagem."));
    m_imagePreview->show();
}

// The fill on opening, the typing pause and the emptied field all change the address through here.
// While a file is picked the address is stored but the file stays on show.
void AddNoticeDialog::showImageAddress(const QString &address)
{
    m_previewedImage = address;
    refreshImagePreview();
}

// An empty name means that there is neither a file nor an address, so the box is hidden.
void AddNoticeDialog::refreshPdfPreview()
{
    const QString name = NoticeEditorController::pdfName(m_controller->pickedPdf(), m_pdfUrl->text());
    m_pdfPreview->setVisible(!name.isEmpty());
    static_cast<ElidedLabel *>(m_pdfName)->setFullText(name);
}

void AddNoticeDialog::pickImage()
{
    std::optional<PickedFile> file = Platform::filePicker().pickFile(this, FilePicker::Kind::Images);
    // Without a file from the picker, the former file or address stays as it was.
    if (!file)
        return;
    // The file is set first and the field emptied after it. That emptying does not emit
    // textEdited, so it does not drop the file just picked.
    m_controller->setPickedImage(std::move(file));
    m_imageUrl->setText(QString());
}

void AddNoticeDialog::pickPdf()
{
    std::optional<PickedFile> file = Platform::filePicker().pickFile(this, FilePicker::Kind::Pdf);
    if (!file)
        return;
    // Same order as in pickImage(); both steps end in refreshPdfPreview(), which then shows the
    // name for the picked file.
    m_controller->setPickedPdf(std::move(file));
    m_pdfUrl->setText(QString());
}

void AddNoticeDialog::submit()
{
    // Stops a second press from sending the same notice again while the first save is running.
    if (m_controller->isSaving())
        return;
    // Every field shows its message; a hidden tag field is checked when sent.
    const bool titleOk = m_title->validate();
    const bool tagOk = !m_tag->isVisible() || m_tag->validate();
    const bool contentOk = !m_content->toPlainText().isEmpty();
    m_contentError->setVisible(!contentOk);
    if (!titleOk || !tagOk || !contentOk)
        return;
    // Picked files are not among these values: the controller has held them since they were
    // chosen.
    m_controller->submit({m_title->text(), m_selectedTag, m_content->toPlainText(), m_imageUrl->text(), m_pdfUrl->text()});
}

// Only the two buttons are locked. The dialog may still be closed in another way during a save,
// which is why the saved and feedback handlers test isVisible().
void AddNoticeDialog::onSaving(bool saving)
{
    m_submit->setBusy(saving);
    m_cancel->setEnabled(!saving);
}

// The header knows the label only as a QLabel, since ElidedLabel is local to this source;
// buildPdfSection() creates it as one, so the cast holds.
QString AddNoticeDialog::pdfName() const { return static_cast<ElidedLabel *>(m_pdfName)->fullText(); }
