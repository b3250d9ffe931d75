/*
 * Builds the profile page and the two widgets made for it, the round avatar and the password
 * sheet. The controller's signals drive the page: they fill the fields, switch between ring and
 * form, lock buttons while a change runs and refresh the picture. Actions go the other way: the
 * fields are validated here first, and only valid text reaches the controller. The sheet knows no
 * controller; it announces a submit, and the screen validates it, marks it busy and sends the
 * passwords. The constructor connects all signals before it starts the load, so none can be
 * missed.
 */
#include "widgets/shell/my_profile_screen.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/common/app_bar.h"
#include "widgets/common/digit_mask.h"
#include "widgets/common/file_picker.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/navigator.h"
#include "widgets/common/network_image_label.h"
#include "widgets/common/progress_ring.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/text_field.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

using IconFont::Glyph;
using IconFont::Style;


// Eight places in the order day, month, year, the same shape as the hint DD/MM/AAAA of the field.
const QString kBirthDateMask = QStringLiteral("##/##/####");
// Eleven places in groups of 3, 3, 3 and 2. Used for display alone: the CPF field is read-only and
// save() does not send its text.
const QString kCpfMask = QStringLiteral("###.###.###-##");

QLabel *heading(const QString &text)
{
    return Theme::label(text, 18, QFont::Bold, Theme::darkGrey);
}

// Hands the same field back, so that creating and locking it fit into one expression.
TextField *readOnly(TextField *field)
{
    field->setReadOnly(true);
    return field;
}

// The side is in logical pixels. The glyph takes half of it and starts a quarter in, which centres
// it: for a side of 160 it is 80 wide and starts at 40.
QPixmap personPixmap(int side, qreal dpr)
{
    QPixmap pixmap(QSize(side, side) * dpr);
    // Set before the painter opens, so that the painter counts in logical pixels. At a ratio of 2
    // the pixmap holds 320 x 320 device pixels, and without this line the glyph would land in its
    // top left quarter.
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Theme::grey300);
    QPainter p(&pixmap);
    p.drawPixmap(side / 4, side / 4, IconFont::pixmap(Glyphs::person, Theme::grey, side / 2, dpr));
    return pixmap;
}

} // namespace

// ================================================================ avatar

ProfileAvatar::ProfileAvatar(QWidget *parent) : QWidget(parent), m_stored(new NetworkImageLabel(this))
{
    setObjectName(QStringLiteral("profileAvatar"));
    setFixedSize(2 * radius, 2 * radius);
    m_stored->setGeometry(rect());
    m_stored->setCornerRadius(radius);
    m_stored->setFit(NetworkImageLabel::Fit::Cover);
    // Rendered once, at the pixel ratio the widget has while it is being constructed.
    m_stored->setFallback(personPixmap(2 * radius, devicePixelRatioF()));
    // The label covers the whole avatar, so it stays hidden until present() chooses the stored
    // photo; until then paintEvent() draws the person.
    m_stored->hide();
}

// Chooses one of three sources in order: picked, stored, placeholder. A picked image that could
// not be decoded still counts as picked, even when there is an address. Outside the first case the
// old picture is dropped, so picked() does not return a stale one.
void ProfileAvatar::present(const std::optional<QImage> &picked, const QString &address)
{
    if (picked) {
        m_source = Source::Picked;
        m_picked = *picked;
        // A child paints over its parent, so the label would cover the picked picture that
        // paintEvent() draws.
        m_stored->hide();
    } else if (!address.isEmpty()) {
        m_source = Source::Stored;
        m_picked = QImage();
        m_stored->setAddress(address);
        m_stored->show();
    } else {
        m_source = Source::Placeholder;
        m_picked = QImage();
        m_stored->hide();
    }
    // Needed when the label's visibility does not change, as when a second photo is picked after a
    // first: hiding a hidden label repaints nothing.
    update();
}

// The label is not cleared when another source takes over, so its address counts only while it is
// the one shown.
QString ProfileAvatar::address() const { return m_source == Source::Stored ? m_stored->address() : QString(); }

// Paints the picked picture or the person itself; for a stored photo it paints only the grey disc
// and leaves the rest to the label above it.
void ProfileAvatar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(QRectF(rect()));
    p.fillPath(circle, Theme::grey300);
    if (m_source == Source::Picked && !m_picked.isNull()) {
        p.setClipPath(circle);
        // Scales until both sides are covered and centres the result, so the overhang is cut by
        // the clip. A picture of 400 x 200 becomes 320 x 160 in the 160 square and starts at x =
        // -80, losing 80 on each side.
        const QSize scaled = m_picked.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        const QRect target(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
        p.drawImage(target, m_picked);
    } else if (m_source != Source::Stored) {
        // Also reached for a picked image that is null. The glyph is as wide as the radius, 80,
        // and starts at (160 - 80) / 2 = 40.
        const int side = radius;
        p.drawPixmap((width() - side) / 2, (height() - side) / 2,
                     IconFont::pixmap(Glyphs::person, Theme::grey, side, devicePixelRatioF()));
    }
}

// ========================================================= password sheet

PasswordSheet::PasswordSheet(QWidget *parent) : RoundedDialog(parent)
{
    setObjectName(QStringLiteral("passwordSheet"));
    // Closing deletes the sheet, which empties the screen's QPointer and so allows the next one to
    // be opened.
    setAttribute(Qt::WA_DeleteOnClose);
    setMaximumDialogWidth(560);
    // The heading and the fields scroll when the window is too low for them
    // (validator texts included); the button stays in sight below them.
    auto *sheet = new QVBoxLayout(surface());
    sheet->setContentsMargins(0, 0, 0, 24);
    sheet->setSpacing(16);
    // Kept as a member because preferredHeight() measures the layout inside it.
    m_form = new QWidget;
    auto *scroll = Theme::scroller(m_form);
    sheet->addWidget(scroll, 1);
    auto *layout = Layouts::column(m_form, {24, 24, 24, 0}, 16);
    auto *title = Theme::label(QStringLiteral("Alterar Senha"), 20, QFont::Bold, Theme::darkGrey);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    m_current = new TextField(QStringLiteral("Senha Atual"));
    m_current->setObscured(true);
    m_current->setValidator(&MyProfileController::currentPasswordError);
    m_new = new TextField(QStringLiteral("Nova Senha"));
    m_new->setObscured(true);
    m_new->setValidator(&MyProfileController::newPasswordError);
    m_confirmation = new TextField(QStringLiteral("Confirmar Nova Senha"));
    m_confirmation->setObscured(true);
    // Reads the new password when it validates, not when it is set up, so a later edit of that
    // field counts at the next check.
    m_confirmation->setValidator(
        [this](const QString &text) { return MyProfileController::confirmationError(text, m_new->text()); });
    layout->addWidget(m_current);
    layout->addWidget(m_new);
    layout->addWidget(m_confirmation);

    m_save = new LoadingButton(QStringLiteral("Salvar Nova Senha"));
    m_save->setObjectName(QStringLiteral("savePassword"));
    m_save->setCursor(Qt::PointingHandCursor);
    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(24, 0, 24, 0);
    actions->addWidget(m_save);
    sheet->addLayout(actions);
    // The click is only passed on; checking, the busy state and sending happen in the screen's
    // handler.
    connect(m_save, &QPushButton::clicked, this, &PasswordSheet::submitted);

    m_rise = new QVariantAnimation(this);
    m_rise->setDuration(250);
    m_rise->setEasingCurve(QEasingCurve::OutCubic);
    // Only the height on screen is animated. The x is read anew at each step, so a sideways move
    // made meanwhile by place() is kept.
    connect(m_rise, &QVariantAnimation::valueChanged, this, [this](const QVariant &y) { move(x(), y.toInt()); });
}

// The flag is what the screen asks before it sends again; the button only shows it.
void PasswordSheet::setBusy(bool busy)
{
    m_busy = busy;
    m_save->setBusy(busy);
}

bool PasswordSheet::validate()
{
    const bool valid = TextField::validateAll({m_current, m_new, m_confirmation});
    // The validator texts shown or cleared change the height the form needs.
    if (isVisible())
        place();
    return valid;
}

void PasswordSheet::showEvent(QShowEvent *event)
{
    // The base goes first, since the height and x read below should be those it leaves.
    RoundedDialog::showEvent(event);
    // From the bottom edge of the window up to rest on it.
    const QWidget *host = parentWidget();
    if (!host)
        return;
    const QRect area = host->geometry();
    // QRect::bottom() is the last row inside, hence the + 1. A host from y = 0 with a height of
    // 800 has its edge at 800, and a sheet 500 high rests at 300.
    const int rest = area.bottom() + 1 - height();
    m_rise->stop();
    m_rise->setStartValue(area.bottom() + 1);
    m_rise->setEndValue(rest);
    // Put below the edge before the rise starts, so that the sheet is not seen at its former place
    // first.
    move(x(), area.bottom() + 1);
    m_rise->start();
}

// Adds up the fields, the gap, the button and the bottom margin; the top margin is 0. Fields of
// 330 and a button of 48 give 330 + 16 + 48 + 24 = 418. The form's own layout is measured, not the
// scroller, because a scroller may be lower than what it holds.
int PasswordSheet::preferredHeight(int width) const
{
    const QLayout *sheet = surface()->layout();
    const QLayout *fields = m_form->layout();
    const int wrapped = fields->hasHeightForWidth() ? fields->totalHeightForWidth(width) : fields->totalSizeHint().height();
    // The height for a width may come out below what the fields need at least, so the minimum sets
    // the floor.
    const int form = std::max(wrapped, fields->totalMinimumSize().height());
    return form + sheet->spacing() + m_save->sizeHint().height() + sheet->contentsMargins().bottom();
}

void PasswordSheet::place()
{
    // Must come first: the rest position depends on the height set here, and the x is taken over
    // from it.
    RoundedDialog::place();
    const QWidget *host = parentWidget();
    if (!host)
        return;
    const int restY = host->geometry().bottom() + 1 - height();
    // The animation is null until the end of the constructor, so a call before that would take the
    // plain branch.
    if (m_rise && m_rise->state() == QAbstractAnimation::Running) {
        // The base centred the sheet: back onto its way up, which now ends
        // at the new rest (near the end of the rise the next steps may all
        // read the same height and move nothing).
        m_rise->setEndValue(restY);
        move(x(), m_rise->currentValue().toInt());
    } else {
        move(x(), restY);
    }
}

// ================================================================= screen

MyProfileScreen::MyProfileScreen(int userId, QWidget *parent)
    : QWidget(parent), m_controller(new MyProfileController(userId, this))
{
    setObjectName(QStringLiteral("myProfileScreen"));
    setAutoFillBackground(true);
    auto *layout = Layouts::column(this, {0, 0, 0, 0}, 0);

    // Title bar.
    AppBar::Look look;
    look.background = Theme::grey800;
    look.foreground = Qt::white;
    look.margins = QMargins(8, 8, 24, 8);
    look.buttonStyle = QStringLiteral("QToolButton { background: transparent; border: none; padding: 8px; }"
                                      "QToolButton:hover { background: rgba(255,255,255,30); border-radius: 20px; }");
    auto *bar = new AppBar(QStringLiteral("profileBar"), QStringLiteral("Meu Perfil"), look);
    m_back = bar->addBackButton(this, [this] { closeScreen(); });
    m_back->setObjectName(QStringLiteral("profileBack"));
    m_back->setFixedSize(44, 40);   // the bar is 56 high and the title starts 60 in
    layout->addWidget(bar);

    // The order of the pages matters: setLoading() picks them by index, the ring as 0 and the form
    // as 1.
    m_body = new QStackedWidget;
    layout->addWidget(m_body, 1);

    m_loadingPage = new QWidget;
    auto *ringLayout = new QVBoxLayout(m_loadingPage);
    ringLayout->addWidget(new ProgressRing(Theme::brandRed, 36, 3.5), 0, Qt::AlignCenter);
    m_body->addWidget(m_loadingPage);

    // The form: a centred column at most 500 wide that scrolls.
    auto *scroll = new QScrollArea;
    // Lets the content follow the viewport's width. In a viewport of 800 the margins leave 768, of
    // which the form takes its 500, with the rest shared between both sides.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *outer = new QWidget;
    auto *centring = new QHBoxLayout(outer);
    centring->setContentsMargins(16, 24, 16, 24);
    m_formPage = new QWidget;
    m_formPage->setMaximumWidth(500);
    centring->addWidget(m_formPage);
    auto *form = Layouts::column(m_formPage, {0, 0, 0, 0}, 16);
    scroll->setWidget(outer);
    Theme::makeTransparent(scroll);
    m_body->addWidget(scroll);

    m_avatar = new ProfileAvatar;
    form->addWidget(m_avatar, 0, Qt::AlignHCenter);

    auto *photoRow = new QHBoxLayout;
    photoRow->setSpacing(8);
    // With a stretch at each end the buttons stay centred, also when the second one is hidden and
    // the first stands alone.
    photoRow->addStretch(1);
    m_changePhoto = new QPushButton(QStringLiteral("Alterar Foto"));
    m_changePhoto->setObjectName(QStringLiteral("changePhoto"));
    m_changePhoto->setProperty("variant", QStringLiteral("text"));
    m_changePhoto->setCursor(Qt::PointingHandCursor);
    connect(m_changePhoto, &QPushButton::clicked, this, &MyProfileScreen::changePhoto);
    photoRow->addWidget(m_changePhoto);
    m_removePhoto = new QPushButton(QStringLiteral("Remover"));
    m_removePhoto->setObjectName(QStringLiteral("removePhoto"));
    m_removePhoto->setProperty("variant", QStringLiteral("text"));
    m_removePhoto->setStyleSheet(QStringLiteral("QPushButton { color: #F44336; }"));
    m_removePhoto->setCursor(Qt::PointingHandCursor);
    connect(m_removePhoto, &QPushButton::clicked, this, &MyProfileScreen::removePhoto);
    photoRow->addWidget(m_removePhoto);
    photoRow->addStretch(1);
    form->addLayout(photoRow);

    form->addWidget(heading(QStringLiteral("Dados Pessoais")));
    m_name = new TextField(QStringLiteral("Nome Completo"));
    m_name->setValidator(&MyProfileController::nameError);
    m_birthDate = new TextField(QStringLiteral("Data de Nascimento"));
    m_birthDate->setHint(QStringLiteral("DD/MM/AAAA"));
    new DigitMask(kBirthDateMask, m_birthDate->lineEdit());
    m_birthDate->setValidator(&MyProfileController::birthDateError);
    m_cpf = readOnly(new TextField(QStringLiteral("CPF")));
    m_email = new TextField(QStringLiteral("Email"));
    m_email->setValidator(&MyProfileController::emailError);
    m_department = readOnly(new TextField(QStringLiteral("Departamento")));
    m_function = readOnly(new TextField(QStringLiteral("Função")));
    for (TextField *field : {m_name, m_birthDate, m_cpf, m_email, m_department, m_function})
        form->addWidget(field);

    m_save = new LoadingButton(QStringLiteral("Salvar Alterações"));
    m_save->setObjectName(QStringLiteral("saveProfile"));
    m_save->setCursor(Qt::PointingHandCursor);
    connect(m_save, &QPushButton::clicked, this, &MyProfileScreen::save);
    form->addWidget(m_save);

    auto *line = new QFrame;
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background-color: #E0E0E0;"));
    form->addSpacing(8);
    form->addWidget(line);
    form->addWidget(heading(QStringLiteral("Segurança")));
    m_changePassword = new QPushButton(QStringLiteral("Alterar Senha"));
    m_changePassword->setObjectName(QStringLiteral("changePassword"));
    m_changePassword->setCursor(Qt::PointingHandCursor);
    m_changePassword->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: white; }"
                                                   "QPushButton:hover { background-color: #555555; }")
                                        .arg(Theme::grey800.name()));
    connect(m_changePassword, &QPushButton::clicked, this, &MyProfileScreen::openPasswordSheet);
    form->addWidget(m_changePassword);
    // Takes the spare height of a tall window, so that the fields are not spread apart.
    form->addStretch(1);

    connect(m_controller, &MyProfileController::profileLoaded, this, &MyProfileScreen::fill);
    connect(m_controller, &MyProfileController::loadingChanged, this, &MyProfileScreen::setLoading);
    connect(m_controller, &MyProfileController::savingChanged, this, &MyProfileScreen::setSaving);
    connect(m_controller, &MyProfileController::photoChanged, this, &MyProfileScreen::refreshPhoto);
    // The user may have closed the sheet while the request ran, in which case the pointer is
    // already empty.
    connect(m_controller, &MyProfileController::passwordChangeEnded, this, [this] {
        if (m_sheet)
            m_sheet->close();
    });
    connect(m_controller, &MyProfileController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });

    // Puts the avatar and the remove button into the controller's state before anything is loaded.
    refreshPhoto();
    setLoading(true);
    m_controller->load();
}

// Takes out this very screen, whatever lies on top. Outside a navigator nothing happens.
void MyProfileScreen::closeScreen()
{
    if (Navigator *navigator = Navigator::of(this))
        navigator->remove(this);
}

void MyProfileScreen::setLoading(bool loading) { m_body->setCurrentIndex(loading ? 0 : 1); }

// The text fields stay editable during a save; what was sent is the text read when save() ran.
void MyProfileScreen::setSaving(bool saving)
{
    m_save->setBusy(saving);
    // A photo picked meanwhile would be shown but never sent: no picking
    // and no removal while another change runs.
    m_changePhoto->setEnabled(!saving);
    m_removePhoto->setEnabled(!saving);
}

// Reads the whole photo state from the controller each time. Bytes that are no readable image give
// a null picture that is still set, so the avatar shows the person and not the stored photo.
void MyProfileScreen::refreshPhoto()
{
    std::optional<QImage> picked;
    if (const std::optional<QByteArray> &bytes = m_controller->pickedPhoto())
        picked = QImage::fromData(*bytes);
    m_avatar->present(picked, m_controller->storedPhotoAddress());
    m_removePhoto->setVisible(m_controller->offersRemoval());
}

// ------------------------------------------------------------------- form

void MyProfileScreen::fill(const UserProfile &profile)
{
    // Overwrites whatever the fields hold, so each loaded profile replaces text that was typed but
    // not saved.
    m_name->setText(profile.nome);
    m_birthDate->setText(MyProfileController::birthDateForField(profile.dataNascimento));
    m_cpf->setText(DigitMask::apply(kCpfMask, profile.cpf));
    m_email->setText(profile.email);
    // A user without a department or function gets an empty field.
    m_department->setText(profile.departamentoNome.value_or(QString()));
    m_function->setText(profile.funcaoNome.value_or(QString()));
}

// Checks and sends the three editable fields only. A picked photo is not passed along, because the
// controller already holds it.
void MyProfileScreen::save()
{
    if (!TextField::validateAll({m_name, m_birthDate, m_email}))
        return;
    m_controller->save(m_name->text(), m_birthDate->text(), m_email->text());
}

void MyProfileScreen::changePhoto()
{
    // The button is disabled during a save, but this method is public and can be called without
    // it.
    if (m_controller->isSaving())
        return;
    // No file chosen means no value, and the photo stays as it is.
    const std::optional<PickedFile> file = Platform::filePicker().pickImage(this);
    if (file)
        m_controller->changePhoto(*file);
}

void MyProfileScreen::removePhoto() { m_controller->removePhoto(); }

// --------------------------------------------------------------- password

void MyProfileScreen::openPasswordSheet()
{
    // The pointer stays set until the sheet is deleted, so a second click does not stack another
    // sheet on the first.
    if (m_sheet)
        return;
    // A new sheet each time: its fields start empty and it is not busy.
    auto *sheet = new PasswordSheet(this);
    m_sheet = sheet;
    connect(sheet, &PasswordSheet::submitted, this, [this, sheet] {
        // Busy is asked first: a repeated click neither validates nor sends again. A failed check
        // leaves the sheet open with its texts.
        if (sheet->isBusy() || !sheet->validate())
            return;
        // Set before the call, so that the sheet is already locked whenever the controller
        // answers.
        sheet->setBusy(true);
        m_controller->changePassword(sheet->currentField()->text(), sheet->newField()->text(),
                                     sheet->confirmationField()->text());
    });
    sheet->open();
}
