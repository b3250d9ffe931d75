/*
 * Shows one user's photo and personal data, saves edits and changes the password. The constructor
 * builds a stack of a progress ring and a form, then starts load(), which fills the fields and
 * turns to the form whether or not the request succeeded. Profile saving, photo upload and photo
 * removal go through guarded(), which runs one at a time and turns their exceptions into snack
 * bars. The password change runs apart from that guard, with its own busy flag on the sheet. The
 * coroutines keep a QPointer to the screen and test it after waiting, because the screen can be
 * closed before an answer arrives.
 */
#include "screens/my_profile_screen.h"

#include "app/theme.h"
#include "platform/digit_mask.h"
#include "platform/file_picker.h"
#include "platform/icon_font.h"
#include "platform/navigator.h"
#include "platform/network_image_label.h"
#include "platform/snack_bar.h"
#include "services/auth_service.h"
#include "services/errors.h"
#include "utils/api_constants.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/progress_ring.h"
#include "widgets/common/text_field.h"

#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

using IconFont::Glyph;
using IconFont::Style;

constexpr Glyph personGlyph{Style::MaterialOutlined, 0xE7FD};   // person
const QColor kAvatarBackground(0xE0, 0xE0, 0xE0);
const QColor kTitleBar(0x42, 0x42, 0x42);

// This mask gives ten characters, the length that the birth date validator asks for.
const QString kBirthDateMask = QStringLiteral("##/##/####");
const QString kCpfMask = QStringLiteral("###.###.###-##");

// The error's text with its first "Exception: " taken out.
QString shownError(const std::exception &e)
{
    QString text = errorText(e);
    // The 11 removed below is the length of "Exception: ", so "Exception: Senha incorreta" is
    // shown as "Senha incorreta". Text without the prefix passes unchanged.
    const qsizetype at = text.indexOf(QStringLiteral("Exception: "));
    if (at >= 0)
        text.remove(at, 11);
    return text;
}

QLabel *heading(const QString &text)
{
    return Theme::label(text, 18, QFont::Bold, Theme::darkGrey);
}

// Leaves the text selectable with the mouse but takes the field out of the Tab order. It returns
// the pointer it was given, so it can wrap the construction of a field.
TextField *readOnly(TextField *field)
{
    field->lineEdit()->setReadOnly(true);
    field->lineEdit()->setFocusPolicy(Qt::ClickFocus);
    return field;
}

// Draws the fallback square for the avatar's label. The icon takes half the side and starts at a
// quarter of it: for side 100 it is 50 wide at (25, 25).
QPixmap personPixmap(int side, qreal dpr)
{
    // The pixmap is allocated in device pixels. Setting the ratio before the painter opens lets
    // the drawing below use logical units: side 100 at ratio 2 gives 200 by 200 pixels.
    QPixmap pixmap(QSize(side, side) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(kAvatarBackground);
    QPainter p(&pixmap);
    p.drawPixmap(side / 4, side / 4, IconFont::pixmap(personGlyph, Theme::grey, side / 2, dpr));
    return pixmap;
}

} // namespace

// ================================================================ avatar

ProfileAvatar::ProfileAvatar(QWidget *parent) : QWidget(parent), m_stored(new NetworkImageLabel(this))
{
    setObjectName(QStringLiteral("profileAvatar"));
    // The fixed size must come first, because the label takes its geometry from rect() on the next
    // line.
    setFixedSize(2 * radius, 2 * radius);
    m_stored->setGeometry(rect());
    m_stored->setCornerRadius(radius);
    m_stored->setFit(NetworkImageLabel::Fit::Cover);
    m_stored->setFallback(personPixmap(2 * radius, devicePixelRatioF()));
    m_stored->hide();
}

// Chooses what the avatar shows: a picked image wins over a stored address, and an address over
// the placeholder. A picked image that failed to decode is still the Picked source, but paintEvent
// then draws the person icon because the image is null.
void ProfileAvatar::present(const std::optional<QImage> &picked, const QString &address)
{
    if (picked) {
        m_source = Source::Picked;
        m_picked = *picked;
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
    update();
}

// The label is asked only while it is the source. After a pick or a removal the result is empty,
// even though present() gave the label no new address.
QString ProfileAvatar::address() const { return m_source == Source::Stored ? m_stored->address() : QString(); }

// Paints the grey disc in every state, then the picked image or the icon on top. For a stored
// photo it stops at the disc, since the child label draws the photo over it.
void ProfileAvatar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(QRectF(rect()));
    p.fillPath(circle, kAvatarBackground);
    if (m_source == Source::Picked && !m_picked.isNull()) {
        p.setClipPath(circle);
        // Scales to cover the circle and centres the overflow, which the clip path cuts off. In a
        // 100 by 100 widget a 400 by 200 image becomes 200 by 100 and is drawn from x = -50.
        const QSize scaled = m_picked.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        const QRect target(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
        p.drawImage(target, m_picked);
    } else if (m_source != Source::Stored) {
        const int side = radius;
        p.drawPixmap((width() - side) / 2, (height() - side) / 2,
                     IconFont::pixmap(personGlyph, Theme::grey, side, devicePixelRatioF()));
    }
}

// ========================================================= password sheet

PasswordSheet::PasswordSheet(QWidget *parent) : RoundedDialog(parent)
{
    setObjectName(QStringLiteral("passwordSheet"));
    // Closing destroys the sheet, so code that waits for an answer must hold it through a
    // QPointer, as runChangePassword() does.
    setAttribute(Qt::WA_DeleteOnClose);
    setMaximumDialogWidth(560);
    auto *layout = new QVBoxLayout(surface());
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    auto *title = Theme::label(QStringLiteral("Alterar Senha"), 20, QFont::Bold, Theme::darkGrey);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    m_current = new TextField(QStringLiteral("Senha Atual"));
    m_current->setObscured(true);
    m_current->setValidator([](const QString &text) {
        return text.isEmpty() ? QStringLiteral("Campo obrigatório.") : QString();
    });
    m_new = new TextField(QStringLiteral("Nova Senha"));
    m_new->setObscured(true);
    m_new->setValidator([](const QString &text) {
        if (text.isEmpty())
            return QStringLiteral("Campo obrigatório.");
        // size() counts UTF-16 units: "abc12" is refused and "abc123" passes.
        if (text.size() < 6)
            return QStringLiteral("A senha deve ter no mínimo 6 caracteres.");
        return QString();
    });
    m_confirmation = new TextField(QStringLiteral("Confirmar Nova Senha"));
    m_confirmation->setObscured(true);
    // Reads the new password at the time of checking, so later edits to either field count. Two
    // empty fields agree here; the validator of m_new is what refuses them.
    m_confirmation->setValidator([this](const QString &text) {
        return text != m_new->text() ? QStringLiteral("As senhas não coincidem.") : QString();
    });
    layout->addWidget(m_current);
    layout->addWidget(m_new);
    layout->addWidget(m_confirmation);

    m_save = new LoadingButton(QStringLiteral("Salvar Nova Senha"));
    m_save->setObjectName(QStringLiteral("savePassword"));
    m_save->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_save);
    connect(m_save, &QPushButton::clicked, this, &PasswordSheet::submitted);
    // The fields and the button end in the same signal, so both routes meet the busy check and the
    // validation in openPasswordSheet().
    for (TextField *field : {m_current, m_new, m_confirmation})
        connect(field, &TextField::submitted, this, &PasswordSheet::submitted);

    m_rise = new QVariantAnimation(this);
    m_rise->setDuration(250);
    m_rise->setEasingCurve(QEasingCurve::OutCubic);
    // Only the vertical position is animated; x() is read on each step, so a horizontal move made
    // meanwhile is kept.
    connect(m_rise, &QVariantAnimation::valueChanged, this, [this](const QVariant &y) { move(x(), y.toInt()); });
}

// Keeps the flag and the button's look in step. The sheet never clears the state itself:
// openPasswordSheet() sets it, and the sheet is closed when the answer arrives.
void PasswordSheet::setBusy(bool busy)
{
    m_busy = busy;
    m_save->setBusy(busy);
}

bool PasswordSheet::validate() { return TextField::validateAll({m_current, m_new, m_confirmation}); }

void PasswordSheet::showEvent(QShowEvent *event)
{
    RoundedDialog::showEvent(event);
    // From the bottom edge of the window up to rest on it.
    const QWidget *host = parentWidget();
    if (!host)
        return;
    const QRect area = host->geometry();
    // QRect::bottom() is one less than top plus height, hence the + 1. With a host at y 0 that is
    // 800 high and a sheet 300 high, the sheet travels from 800 to 500.
    const int rest = area.bottom() + 1 - height();
    // Stopping first lets a repeated show start again from the bottom rather than alter a running
    // animation.
    m_rise->stop();
    m_rise->setStartValue(area.bottom() + 1);
    m_rise->setEndValue(rest);
    // Puts the sheet at the start position before the animation runs, so that it does not flash at
    // its earlier place.
    move(x(), area.bottom() + 1);
    m_rise->start();
}

// ================================================================= screen

QString MyProfileScreen::photoAddress(const QString &name)
{
    // A name that starts with "http" is taken as a full address; others are file names below the
    // upload folder. An empty name would yield the bare folder address, so refreshPhoto() filters
    // it out beforehand.
    if (name.startsWith(QStringLiteral("http")))
        return name;
    return ApiConstants::baseUrl() + QStringLiteral("/uploads/profile_pics/") + name;
}

QString MyProfileScreen::birthDateForField(const QString &received)
{
    // Accepts a year-month-day date with an optional time after "T" or a space:
    // "1990-05-17T00:00:00" becomes "17/05/1990". Text of another form, including empty text, is
    // returned as received.
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[T ].*)?$"));
    const QRegularExpressionMatch match = iso.match(received);
    if (!match.hasMatch())
        return received;
    return match.captured(3) + QLatin1Char('/') + match.captured(2) + QLatin1Char('/') + match.captured(1);
}

QString MyProfileScreen::birthDateForBackend(const QString &field)
{
    // Reverses the three parts: "17/05/1990" becomes "1990-05-17". Text that does not split into
    // three is returned as it is; save() validates the field's shape before this runs.
    const QStringList parts = field.split(QLatin1Char('/'));
    if (parts.size() != 3)
        return field;
    return parts.at(2) + QLatin1Char('-') + parts.at(1) + QLatin1Char('-') + parts.at(0);
}

MyProfileScreen::MyProfileScreen(int userId, QWidget *parent) : QWidget(parent), m_userId(userId)
{
    setObjectName(QStringLiteral("myProfileScreen"));
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Title bar.
    auto *bar = new QFrame;
    bar->setObjectName(QStringLiteral("profileBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#profileBar { background-color: %1; }").arg(kTitleBar.name()));
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(8, 8, 24, 8);
    barRow->setSpacing(8);
    m_back = new QPushButton;
    m_back->setObjectName(QStringLiteral("profileBack"));
    m_back->setIcon(IconFont::icon({Style::MaterialOutlined, 0xE5C4}, Qt::white, 24));   // arrow_back
    m_back->setIconSize(QSize(24, 24));
    m_back->setFlat(true);
    m_back->setToolTip(QStringLiteral("Voltar"));
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; padding: 8px; }"
                                         "QPushButton:hover { background: rgba(255,255,255,30); border-radius: 20px; }"));
    connect(m_back, &QPushButton::clicked, this, &MyProfileScreen::closeScreen);
    barRow->addWidget(m_back);
    barRow->addWidget(Theme::label(QStringLiteral("Meu Perfil"), 20, QFont::DemiBold, Qt::white), 1);
    layout->addWidget(bar);

    m_body = new QStackedWidget;
    layout->addWidget(m_body, 1);

    m_loadingPage = new QWidget;
    auto *ringLayout = new QVBoxLayout(m_loadingPage);
    ringLayout->addWidget(new ProgressRing(Theme::brandRed, 36, 3.5), 0, Qt::AlignCenter);
    // The order of adding matters: setLoading() selects the ring as index 0 and the scrolling form
    // as index 1.
    m_body->addWidget(m_loadingPage);

    // The form: a centred column at most 500 wide that scrolls.
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *outer = new QWidget;
    auto *centring = new QHBoxLayout(outer);
    centring->setContentsMargins(16, 24, 16, 24);
    m_formPage = new QWidget;
    m_formPage->setMaximumWidth(500);
    centring->addWidget(m_formPage);
    auto *form = new QVBoxLayout(m_formPage);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(16);
    scroll->setWidget(outer);
    Theme::makeTransparent(scroll);
    m_body->addWidget(scroll);

    m_avatar = new ProfileAvatar;
    form->addWidget(m_avatar, 0, Qt::AlignHCenter);

    auto *photoRow = new QHBoxLayout;
    photoRow->setSpacing(8);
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
    m_name->setValidator([](const QString &text) {
        return text.isEmpty() ? QStringLiteral("O nome não pode ser vazio.") : QString();
    });
    m_birthDate = new TextField(QStringLiteral("Data de Nascimento"));
    m_birthDate->setHint(QStringLiteral("DD/MM/AAAA"));
    new DigitMask(kBirthDateMask, m_birthDate->lineEdit());
    m_birthDate->setValidator([](const QString &text) {
        // Ten characters in the mask's shape, so that saving can turn it
        // into year-month-day.
        static const QRegularExpression shape(QStringLiteral("^\\d{2}/\\d{2}/\\d{4}$"));
        // In a regular expression "$" also matches before a final newline, so the length test is
        // what holds the text to exactly ten characters.
        return text.size() != 10 || !shape.match(text).hasMatch() ? QStringLiteral("Data inválida.") : QString();
    });
    // Fields wrapped in readOnly() are for display: runSave() does not send them and save() does
    // not validate them.
    m_cpf = readOnly(new TextField(QStringLiteral("CPF")));
    m_email = new TextField(QStringLiteral("Email"));
    m_email->setValidator([](const QString &text) {
        static const QRegularExpression pattern(QStringLiteral("^[a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\\.[a-zA-Z]{2,}$"));
        return pattern.match(text).hasMatch() ? QString() : QStringLiteral("Email inválido.");
    });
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
                                        .arg(kTitleBar.name()));
    connect(m_changePassword, &QPushButton::clicked, this, &MyProfileScreen::openPasswordSheet);
    form->addWidget(m_changePassword);
    form->addStretch(1);

    // Runs before any data exists, which gives the avatar its placeholder and hides the remove
    // button.
    refreshPhoto();
    // Must precede load(). A QCoro task starts running at the call, and load() ends by switching
    // the ring off, so the reverse order could leave the ring showing.
    setLoading(true);
    load();
}

void MyProfileScreen::closeScreen()
{
    // Outside a navigator there is nothing to remove the screen from, and the press does nothing.
    if (Navigator *navigator = Navigator::of(this))
        navigator->remove(this);
}

void MyProfileScreen::setLoading(bool loading)
{
    m_loading = loading;
    m_body->setCurrentIndex(loading ? 0 : 1);
}

// Sets the flag that guarded() and changePhoto() test, along with the matching button states, so
// that the two cannot drift apart.
void MyProfileScreen::setSaving(bool saving)
{
    m_saving = saving;
    m_save->setBusy(saving);
    // A photo picked meanwhile would be shown but never sent: no picking
    // and no removal while another change runs.
    m_changePhoto->setEnabled(!saving);
    m_removePhoto->setEnabled(!saving);
}

// Derives the avatar and the remove button from m_picked and m_storedPhoto. It has to be called
// after each change to either, as nothing else updates them.
void MyProfileScreen::refreshPhoto()
{
    std::optional<QImage> picked;
    if (m_picked)
        picked = QImage::fromData(*m_picked);
    // A missing name and an empty one are treated alike here: both give the avatar an empty
    // address.
    const QString name = m_storedPhoto.value_or(QString());
    m_avatar->present(picked, name.isEmpty() ? QString() : photoAddress(name));
    // Removal is offered for a photo that was just picked as well as for a stored one.
    m_removePhoto->setVisible(m_storedPhoto.has_value() || m_picked.has_value());
}

// ------------------------------------------------------------------- load

QCoro::Task<> MyProfileScreen::load()
{
    // The pointer becomes null if the screen is destroyed while the request runs; members may be
    // touched again only after the isMounted() test.
    QPointer<MyProfileScreen> self(this);
    try {
        const UserProfile profile = co_await AuthService::getUserProfile(m_userId);
        if (!Navigator::isMounted(self))
            co_return;
        m_name->setText(profile.nome);
        m_birthDate->setText(birthDateForField(profile.dataNascimento));
        // The mask is applied by hand because this field has no DigitMask attached, unlike the
        // birth date.
        m_cpf->setText(DigitMask::apply(kCpfMask, profile.cpf));
        m_email->setText(profile.email);
        m_department->setText(profile.departamentoNome.value_or(QString()));
        m_function->setText(profile.funcaoNome.value_or(QString()));
        m_storedPhoto = profile.fotoPerfilUrl;
        refreshPhoto();
    } catch (const std::exception &) {
        if (Navigator::isMounted(self))
            SnackBar::show(this, QStringLiteral("Falha ao carregar dados do perfil. Tente novamente mais tarde."),
                           SnackBar::Kind::Error);
    }
    // Placed after the try block so that a failed load also leaves the ring and shows the form.
    if (Navigator::isMounted(self))
        setLoading(false);
}

// ------------------------------------------------------------ saving guard

QCoro::Task<> MyProfileScreen::guarded(Operation operation, std::optional<PickedFile> file)
{
    // No co_await lies between this test and setSaving(true), so a second press on the GUI thread
    // finds the flag already set.
    if (m_saving)
        co_return;
    QPointer<MyProfileScreen> self(this);
    setSaving(true);
    try {
        switch (operation) {
        case Operation::Save:
            co_await runSave();
            break;
        case Operation::Upload:
            // Upload needs a file: the optional is dereferenced without a test, and changePhoto()
            // always passes one. The other two operations pass nullopt.
            co_await runUpload(std::move(*file));
            break;
        case Operation::Remove:
            co_await runRemove();
            break;
        }
    } catch (const std::exception &e) {
        // Failures of all three operations end here, including the exception that runSave() throws
        // for a refused update.
        if (Navigator::isMounted(self))
            SnackBar::show(this, shownError(e), SnackBar::Kind::Error);
    }
    // Reached after success and failure alike, so the buttons come back in both cases. A destroyed
    // screen is left alone.
    if (Navigator::isMounted(self))
        setSaving(false);
}

void MyProfileScreen::save()
{
    if (!TextField::validateAll({m_name, m_birthDate, m_email}))
        return;
    // The returned task is dropped on purpose: a QCoro coroutine keeps running when its Task
    // object is destroyed, and guarded() deals with the exceptions itself.
    guarded(Operation::Save, std::nullopt);
}

QCoro::Task<> MyProfileScreen::runSave()
{
    QPointer<MyProfileScreen> self(this);
    // The date goes back from day/month/year to year-month-day, the reverse of what load() did.
    const QString date = birthDateForBackend(m_birthDate->text());
    const AuthService::Result result =
        co_await AuthService::updateUserProfile(m_userId, m_name->text(), date, m_email->text());
    if (!Navigator::isMounted(self))
        co_return;
    // A refusal arrives as a result, not as an exception. Throwing it sends it down the same path
    // as a network failure, to the snack bar in guarded().
    if (!result.success)
        throw PlainException(result.message.value_or(QStringLiteral("Falha ao atualizar o perfil.")));
    SnackBar::show(this, result.message.value_or(QStringLiteral("Perfil atualizado com sucesso!")),
                   SnackBar::Kind::Success);
}

// ------------------------------------------------------------------ photo

void MyProfileScreen::changePhoto()
{
    if (m_saving)
        return;
    const std::optional<PickedFile> file = Platform::filePicker().pickImage(this);
    // Tested again because a save may have begun while the picker was open. guarded() would then
    // refuse the upload, and a photo that was never sent would be on display.
    if (!file || m_saving)
        return;
    QFile source(file->path);
    if (!source.open(QIODevice::ReadOnly)) {
        SnackBar::show(this, QStringLiteral("Não foi possível ler a imagem: ") + source.errorString(),
                       SnackBar::Kind::Error);
        return;
    }
    // The preview comes from these local bytes and appears before the server has answered.
    m_picked = source.readAll();
    m_storedPhoto.reset();
    refreshPhoto();
    guarded(Operation::Upload, *file);
}

QCoro::Task<> MyProfileScreen::runUpload(PickedFile file)
{
    QPointer<MyProfileScreen> self(this);
    const QString name = co_await AuthService::uploadProfilePhoto(m_userId, std::move(file));
    if (!Navigator::isMounted(self))
        co_return;
    // m_picked stays set, so the avatar goes on drawing the local image rather than fetching the
    // same photo; the stored name is kept alongside it.
    m_storedPhoto = name;
    refreshPhoto();
    SnackBar::show(this, QStringLiteral("Foto atualizada com sucesso!"), SnackBar::Kind::Success);
}

// Needs no busy test of its own, since guarded() returns at once while another operation runs.
void MyProfileScreen::removePhoto() { guarded(Operation::Remove, std::nullopt); }

QCoro::Task<> MyProfileScreen::runRemove()
{
    QPointer<MyProfileScreen> self(this);
    // The local photo is cleared only after this returns. If it throws, the lines below are
    // skipped and the photo stays on display.
    co_await AuthService::removeProfilePhoto(m_userId);
    if (!Navigator::isMounted(self))
        co_return;
    m_storedPhoto.reset();
    // Both sources must go: with m_picked left set, the avatar would still show the photo and the
    // remove button would stay.
    m_picked.reset();
    refreshPhoto();
    SnackBar::show(this, QStringLiteral("Foto removida!"), SnackBar::Kind::Success);
}

// --------------------------------------------------------------- password

void MyProfileScreen::openPasswordSheet()
{
    // Allows one sheet at a time; further presses are ignored while m_sheet points to one.
    if (m_sheet)
        return;
    // A new sheet each time: its fields start empty and it is not busy.
    auto *sheet = new PasswordSheet(this);
    m_sheet = sheet;
    connect(sheet, &PasswordSheet::submitted, this, [this, sheet] {
        // Busy is tested first, so submitting again during a request neither validates again nor
        // sends a second change.
        if (sheet->isBusy() || !sheet->validate())
            return;
        sheet->setBusy(true);
        runChangePassword(sheet);
    });
    sheet->open();
}

QCoro::Task<> MyProfileScreen::runChangePassword(QPointer<PasswordSheet> sheet)
{
    QPointer<MyProfileScreen> self(this);
    // The three texts are copied before the wait, because the user may close the sheet meanwhile
    // and closing deletes it.
    const QString current = sheet->currentField()->text();
    const QString next = sheet->newField()->text();
    const QString confirmation = sheet->confirmationField()->text();
    // Carries the error out of the catch block, so that both outcomes share the mounted test and
    // the closing of the sheet below.
    std::optional<QString> failure;
    try {
        co_await AuthService::changePassword(m_userId, current, next, confirmation);
    } catch (const std::exception &e) {
        failure = shownError(e);
    }
    if (!Navigator::isMounted(self))
        co_return;
    // Tested apart from the screen, since the sheet can be gone while the screen remains. It
    // closes after a failure too, so a new attempt starts with empty fields.
    if (sheet)
        sheet->close();
    if (failure)
        SnackBar::show(this, *failure, SnackBar::Kind::Error);
    else
        SnackBar::show(this, QStringLiteral("Senha alterada com sucesso!"), SnackBar::Kind::Success);
}
