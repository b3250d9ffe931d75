/*
 * Lists the month's birthdays in a card and opens a profile dialog for a pressed person, where a
 * message can be sent on the day itself. BirthdaysController does the loading, the profile lookup
 * and the sending for both. The card and the dialog each switch between stacked pages by index,
 * and their text getters read that index. The dialog does not send: it emits sendRequested, the
 * card calls the controller, and the controller's signals drive the busy button and close the
 * dialog.
 */
#include "widgets/home/birthdays_card.h"

#include "controllers/home/birthdays_controller.h"
#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/avatar.h"
#include "widgets/common/build_turns.h"
#include "widgets/common/clear_layout.h"
#include "widgets/common/confetti.h"
#include "widgets/common/glyph_label.h"
#include "widgets/common/height_memo_label.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/network_image_label.h"
#include "widgets/common/progress_ring.h"
#include "widgets/common/snack_bar.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

using IconFont::Glyph;
using IconFont::Style;

const QString kEmpty = QStringLiteral("Nenhum aniversariante este mês.");
// People made in one turn: about what the card shows at first.
constexpr int kItemsPerPiece = 3;

// The colour is taken by value, so the shared Theme colour passed in stays unchanged. Alpha runs
// from 0 to 255: 26 is about a tenth opaque.
QColor withAlpha(QColor color, int alpha)
{
    color.setAlpha(alpha);
    return color;
}

// A round avatar: the photo covering the circle once it loaded, else the
// initials on the circle's colour.
class CircleAvatar : public QWidget {
public:
    CircleAvatar(int diameter, const QColor &background, const QString &initials, const QColor &initialsColor,
                 qreal initialsPx, const std::optional<QString> &photo)
        : m_background(background), m_photo(new NetworkImageLabel(this)),
          m_initials(Theme::label(initials, initialsPx, QFont::Bold, initialsColor, this))
    {
        setObjectName(QStringLiteral("avatar"));
        setFixedSize(diameter, diameter);
        m_initials->setObjectName(QStringLiteral("initials"));
        m_initials->setAlignment(Qt::AlignCenter);
        // Initials and photo are placed by hand over the whole circle, without a layout. This
        // works because the size was fixed just above and does not change.
        m_initials->setGeometry(rect());
        m_photo->setGeometry(rect());
        // A radius of half the diameter makes the square photo a circle: 40 for an avatar of 80.
        m_photo->setCornerRadius(diameter / 2.0);
        m_photo->setFit(NetworkImageLabel::Fit::Cover);
        m_photo->hide();
        // Exactly one of the two is visible: the photo in the state Loaded, the initials in every
        // other one, a failed load included. The connection is made before the address is set, so
        // a state change during that call is not missed.
        connect(m_photo, &NetworkImageLabel::stateChanged, this, [this](NetworkImageLabel::State state) {
            m_photo->setVisible(state == NetworkImageLabel::State::Loaded);
            m_initials->setVisible(state != NetworkImageLabel::State::Loaded);
        });
        // A missing or empty photo starts no load, so the initials stay.
        if (photo && !photo->isEmpty())
            m_photo->setAddress(Avatar::photoAddress(*photo));
        // Mouse events go to the widget underneath, so a press on the avatar in a list row counts
        // as a press on the row's button.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QString photoAddress() const { return m_photo->address(); }

protected:
    // Only the coloured disc is painted here; the photo and the initials are child widgets and are
    // drawn above it.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_background);
        painter.drawEllipse(rect());
    }

private:
    QColor m_background;
    NetworkImageLabel *m_photo;
    QLabel *m_initials;
};

// Prepares a label for use inside a row button: presses pass through it to the button, and its
// text is shown literally. Returns the same label so that calls can be nested.
QLabel *passive(QLabel *label)
{
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// ------------------------------------------------------------ profile dialog

BirthdayProfileDialog::BirthdayProfileDialog(BirthdaysController *birthdays, int userId, bool isToday, QWidget *parent)
    : RoundedDialog(parent), m_birthdays(birthdays), m_userId(userId), m_isToday(isToday), m_pages(new QStackedWidget),
      m_error(Theme::label(QString(), 16, QFont::Normal, Theme::textSecondary)),
      m_name(Theme::label(QString(), 20, QFont::Bold, Theme::textPrimary)),
      m_function(Theme::label(QString(), 14, QFont::Normal, QColor(0x61, 0x61, 0x61))), m_avatarSlot(new QWidget),
      m_cancel(AppAlertDialog::textButton(QStringLiteral("CANCELAR"))), m_actions(new QWidget)
{
    setObjectName(QStringLiteral("birthdayProfileDialog"));
    setMaximumDialogWidth(420);
    setCornerRadius(16);
    auto *layout = new QVBoxLayout(surface());
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(16);
    layout->addWidget(m_pages);

    // Loading: the ring alone.
    auto *loading = new QWidget;
    auto *ringBox = new QVBoxLayout(loading);
    ringBox->addWidget(new ProgressRing(Theme::brandRed, 36, 3), 0, Qt::AlignCenter);
    // The order of the addPage calls fixes the indexes used further down: 0 is loading, 1 is
    // failed and 2 is the profile. A page inserted between them would break isLoading(),
    // errorText() and showLookup().
    m_pages->addWidget(loading);

    // Failed: "Erro", the reason and "Fechar".
    auto *failed = new QWidget;
    auto *failedColumn = Layouts::column(failed, {0, 0, 0, 0}, 16);
    failedColumn->addWidget(Theme::label(QStringLiteral("Erro"), 20, QFont::DemiBold, Theme::textPrimary));
    m_error->setObjectName(QStringLiteral("profileError"));
    m_error->setWordWrap(true);
    m_error->setTextFormat(Qt::PlainText);
    failedColumn->addWidget(m_error);
    auto *close = AppAlertDialog::textButton(QStringLiteral("Fechar"));
    close->setObjectName(QStringLiteral("closeButton"));
    failedColumn->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    m_pages->addWidget(failed);

    // The profile.
    auto *profile = new QWidget;
    auto *column = Layouts::column(profile, {0, 0, 0, 0}, 0);
    // The slot holds the place of the avatar, which can be made only when the profile with its
    // name and photo has arrived.
    new QVBoxLayout(m_avatarSlot);
    m_avatarSlot->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_avatarSlot, 0, Qt::AlignHCenter);
    column->addSpacing(16);
    m_name->setObjectName(QStringLiteral("profileName"));
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setWordWrap(true);
    m_name->setTextFormat(Qt::PlainText);
    column->addWidget(m_name);
    m_function->setObjectName(QStringLiteral("profileFunction"));
    m_function->setAlignment(Qt::AlignCenter);
    m_function->setWordWrap(true);
    m_function->setTextFormat(Qt::PlainText);
    column->addWidget(m_function);
    column->addSpacing(24);
    // The day decides what is built: a message field on the birthday, a notice otherwise. The send
    // button further down follows the same flag, so the field exists whenever the button does.
    if (m_isToday) {
        m_message = new QPlainTextEdit;
        m_message->setObjectName(QStringLiteral("messageField"));
        m_message->setPlaceholderText(QStringLiteral("Deixe sua mensagem de felicitações!"));
        m_message->setAccessibleName(m_message->placeholderText());
        m_message->setTabChangesFocus(true);
        // Two text lines plus 24 px: a line spacing of 17 gives 2 * 17 + 24 = 58.
        m_message->setFixedHeight(2 * m_message->fontMetrics().lineSpacing() + 24);
        column->addWidget(m_message);
    } else {
        m_notice = Theme::label(QStringLiteral("Você pode enviar mensagens apenas no dia do aniversário."), 14,
                                QFont::Normal, Theme::greyDark);
        m_notice->setObjectName(QStringLiteral("profileNotice"));
        m_notice->setAlignment(Qt::AlignCenter);
        m_notice->setWordWrap(true);
        column->addWidget(m_notice);
    }
    m_pages->addWidget(profile);

    auto *actions = Layouts::row(m_actions, {0, 0, 0, 0}, 8);
    actions->addStretch(1);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    actions->addWidget(m_cancel);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    if (m_isToday) {
        m_send = new LoadingButton(QStringLiteral("ENVIAR"));
        m_send->setObjectName(QStringLiteral("sendButton"));
        m_send->setAutoDefault(false);
        m_send->setIcon(IconFont::icon(Glyphs::send, Qt::white, 16));
        actions->addWidget(m_send);
        connect(m_send, &QPushButton::clicked, this, [this] {
            // The ends are trimmed, and a message of blanks alone emits nothing. The dialog stays
            // open after a click; it closes once the card learns that the message was sent.
            const QString message = m_message->toPlainText().trimmed();
            if (!message.isEmpty())
                Q_EMIT sendRequested(message);
        });
    }
    // The action row belongs to the profile page alone, though it lies outside the stack. It stays
    // hidden while loading and after a failure, where the page has its own "Fechar" button.
    m_actions->hide();
    layout->addWidget(m_actions);
    // Connected before the lookup starts, and after all pages exist, so that an answer given at
    // once is already handled.
    connect(m_birthdays, &BirthdaysController::profileLookupChanged, this, &BirthdayProfileDialog::showLookup);
    m_birthdays->lookUpProfile(m_userId);
}

bool BirthdayProfileDialog::isLoading() const { return m_pages->currentIndex() == 0; }
QString BirthdayProfileDialog::errorText() const { return m_pages->currentIndex() == 1 ? m_error->text() : QString(); }
QString BirthdayProfileDialog::nameText() const { return m_name->text(); }
// The label keeps its place in the dialog when there is no function, so its hidden flag tells
// whether its text counts.
QString BirthdayProfileDialog::functionText() const { return m_function->isHidden() ? QString() : m_function->text(); }
QString BirthdayProfileDialog::noticeText() const { return m_notice ? m_notice->text() : QString(); }

// On other days there is no send button, and the call has no effect.
void BirthdayProfileDialog::setSending(bool sending)
{
    if (m_send)
        m_send->setBusy(sending);
}

void BirthdayProfileDialog::showLookup()
{
    const BirthdaysController::ProfileLookup &lookup = m_birthdays->profileLookup();
    // The lookup is the controller's and not this dialog's, so a result for another user is
    // ignored. While it is loading, the ring page simply stays.
    if (lookup.userId != m_userId || lookup.state == BirthdaysController::ProfileLookup::State::Loading)
        return;
    if (lookup.state == BirthdaysController::ProfileLookup::State::Failed) {
        m_error->setText(QStringLiteral("Não foi possível carregar o perfil: ") + lookup.error);
        m_pages->setCurrentIndex(1);
        place();
        return;
    }
    // Reached only when the state is neither Loading nor Failed; reading the profile here relies
    // on such a lookup carrying one.
    showProfile(*lookup.profile);
}

void BirthdayProfileDialog::showProfile(const UserProfile &profile)
{
    auto *avatar = new CircleAvatar(80, withAlpha(Theme::brandRed, 26), Birthday::initialsOf(profile.nome),
                                    Theme::brandRed, 24, profile.fotoPerfilUrl);
    m_avatarSlot->layout()->addWidget(avatar);
    m_name->setText(profile.nome);
    // The department is shown only beside a function: "Analista" without a department reads
    // "Analista - N/A". Without a function the whole line is hidden, even if a department is
    // known.
    if (profile.funcaoNome) {
        m_function->setText(*profile.funcaoNome + QStringLiteral(" - ")
                            + profile.departamentoNome.value_or(QStringLiteral("N/A")));
    } else {
        m_function->hide();
    }
    // The page is switched and the actions are shown after the texts are set, and place() comes
    // last, when the dialog has its final content.
    m_pages->setCurrentIndex(2);
    m_actions->show();
    place();
}

// ------------------------------------------------------------------- card

BirthdaysCard::BirthdaysCard(UserProfileProvider *profiles, QWidget *parent) : BirthdaysCard(profiles, nullptr, parent)
{
}

// `started` is a controller made elsewhere, perhaps with its load under way or done. When it is
// null the card makes its own and starts the load itself.
BirthdaysCard::BirthdaysCard(UserProfileProvider *profiles, BirthdaysController *started, QWidget *parent)
    : HomeCard(QStringLiteral("Aniversariantes do Mês"), parent),
      m_birthdays(started ? started : new BirthdaysController(profiles, this)),
      m_pages(new QStackedWidget),
      m_empty(Theme::label(kEmpty, 14, QFont::Normal, Theme::textSecondary)), m_list(new QVBoxLayout),
      m_confetti(new Confetti(this, {QColor(0x3B, 0x3B, 0x3B), QColor(0x21, 0x96, 0xF3), QColor(0xE9, 0x1E, 0x63),
                                     QColor(0xFF, 0x98, 0x00), QColor(0x9C, 0x27, 0xB0)}))
{
    setObjectName(QStringLiteral("birthdaysCard"));
    // Takes ownership of a controller passed in, so it is deleted with the card. For one made here
    // the parent is already the card.
    m_birthdays->setParent(this);
    auto *loading = new QWidget;
    auto *ringBox = new QVBoxLayout(loading);
    ringBox->addWidget(new ProgressRing(Theme::brandRed, 28, 3), 0, Qt::AlignCenter);
    // As in the dialog, the order of the pages fixes their indexes: 0 is the ring, 1 is the empty
    // text and 2 is the list.
    m_pages->addWidget(loading);

    m_empty->setObjectName(QStringLiteral("emptyText"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_pages->addWidget(m_empty);

    m_pages->addWidget(scrollingList(m_list));
    body()->addWidget(m_pages, 1);
    connect(m_birthdays, &BirthdaysController::changed, this, &BirthdaysCard::redraw);
    connect(m_birthdays, &BirthdaysController::feedback, this,
            [this](const Feedback &feedback) { SnackBar::show(this, feedback); });
    // A controller passed in may have emitted its signal before this card was connected, so its
    // present state is drawn instead of loading again.
    if (started)
        redraw();
    else
        m_birthdays->load();
}

bool BirthdaysCard::isLoading() const { return m_pages->currentIndex() == 0; }
QString BirthdaysCard::emptyText() const { return m_pages->currentIndex() == 1 ? m_empty->text() : QString(); }

void BirthdaysCard::reload() { m_birthdays->load(); }

// Runs on each change of the controller. While it loads, only the page changes; the old rows stay
// in the hidden list until showBirthdays() replaces them.
void BirthdaysCard::redraw()
{
    if (m_birthdays->isLoading()) {
        m_pages->setCurrentIndex(0);
        return;
    }
    // A failed load reads as an empty month: its reason is left unshown.
    showBirthdays(m_birthdays->birthdays());
}

void BirthdaysCard::showBirthdays(const QList<Birthday> &birthdays)
{
    m_items.clear();
    clearLayout(m_list);
    m_shown.clear();
    if (birthdays.isEmpty()) {
        m_pages->setCurrentIndex(1);
        return;
    }
    // The confetti plays once in the card's life, at the first list that has someone in it; an
    // empty month does not use it up.
    if (!m_played) {
        m_played = true;
        m_confetti->play();
    }
    // The date is read once and passed to every turn, so the order and the highlighted rows agree
    // even if midnight falls between two turns.
    const QDate today = QDate::currentDate();
    // The sorted list is a member because the turns below read it by index after this method has
    // returned.
    m_shown = Birthday::sortedForDay(birthdays, today);
    m_list->addStretch(1);
    // A few people a turn (today's first); a list drawn again drops the
    // rest of this one.
    BuildTurns::each(m_list->parentWidget(), "birthdays: people", int(m_shown.size()), kItemsPerPiece,
                     [this, today](int index) {
        const Birthday &birthday = m_shown.at(index);
        // Inserts above the closing stretch, so people keep the sorted order whichever turn makes
        // them.
        m_list->insertWidget(m_list->count() - 1, itemFor(birthday, birthday.isOn(today)));
    });
    // The page is shown without waiting for the remaining turns; later people appear in it as they
    // are made.
    m_pages->setCurrentIndex(2);
}

// Finishes the outstanding turns first, so the caller gets the full list and not just the people
// made so far. A call may therefore create widgets.
QList<QPushButton *> BirthdaysCard::items() const
{
    BuildTurns::finish(m_list->parentWidget());
    return m_items;
}

// Builds one row as a button, with labels and avatar inside that let presses through. Someone
// whose birthday is today gets a tinted, bordered row, a bold name, a cake and the messages
// received. The row is also added to m_items, so each call must be for a row that is really shown.
QWidget *BirthdaysCard::itemFor(const Birthday &birthday, bool isToday)
{
    auto *item = new CardButton;
    item->setObjectName(QStringLiteral("birthdayItem"));
    item->setProperty("today", isToday);
    item->setAccessibleName(birthday.nome);
    item->setCursor(Qt::PointingHandCursor);
    item->setAutoDefault(false);
    item->setStyleSheet(isToday ? QStringLiteral("QPushButton#birthdayItem { background: %1; border: 1.5px solid %2; "
                                                 "border-radius: 8px; padding: 0; min-height: 0; text-align: left; }")
                                      .arg(Theme::cssColor(withAlpha(Theme::brandRed, 26)), Theme::brandRed.name())
                                : QStringLiteral("QPushButton#birthdayItem { background: transparent; border: none; "
                                                 "border-radius: 8px; padding: 0; min-height: 0; }"
                                                 "QPushButton#birthdayItem:hover { background: rgba(0,0,0,10); }"));
    auto *column = Layouts::column(item, {8, 8, 8, 8}, 0);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(new CircleAvatar(32, isToday ? Theme::brandRed : withAlpha(Theme::brandRed, 50),
                                    Birthday::initialsOf(birthday.nome), isToday ? Qt::white : Theme::brandRed, 13,
                                    birthday.fotoPerfilUrl));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = passive(Theme::label(birthday.shortName(), 16, isToday ? QFont::Bold : QFont::Normal, Theme::darkGrey));
    name->setObjectName(QStringLiteral("birthdayName"));
    texts->addWidget(name);
    // A missing or empty function leaves out the line, so no blank gap stays between name and
    // date.
    if (birthday.funcao && !birthday.funcao->isEmpty())
        texts->addWidget(passive(Theme::label(*birthday.funcao, 12, QFont::Normal, Theme::grey)));
    auto *date = passive(Theme::label(birthday.dataFormatada(), 14, QFont::Normal, Theme::grey));
    date->setObjectName(QStringLiteral("birthdayDate"));
    texts->addWidget(date);
    row->addLayout(texts, 1);
    if (isToday) {
        auto *cake = new QLabel;
        cake->setObjectName(QStringLiteral("cakeIcon"));
        cake->setAttribute(Qt::WA_TransparentForMouseEvents);
        IconFont::setGlyph(cake, Glyphs::cake, Theme::brandRed, 22);
        cake->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::brandRed.name()));
        row->addWidget(cake);
    }
    column->addLayout(row);
    if (isToday && !birthday.congratulations.isEmpty()) {
        column->addSpacing(8);
        for (const Congratulation &c : birthday.congratulations) {
            auto *line = new HeightMemoLabel;
            line->setObjectName(QStringLiteral("congratulation"));
            line->setAttribute(Qt::WA_TransparentForMouseEvents);
            line->setWordWrap(true);
            // Rich text for the bold name beside the italic message; both
            // are escaped, so what they wrote shows as written.
            line->setTextFormat(Qt::RichText);
            line->setText(QStringLiteral("<b>%1: </b><i style=\"color: rgba(0,0,0,138)\">%2</i>")
                              .arg(c.fromUserName.toHtmlEscaped(), c.message.toHtmlEscaped()));
            Theme::setTextStyle(line, 12);
            // The left margin lines the message up with the name above: 32 px of avatar plus 12 px
            // of row spacing make 44.
            line->setContentsMargins(44, 0, 0, 4);
            column->addWidget(line);
        }
    }
    // The reference points into m_shown, which the next redraw replaces, so the click handler
    // keeps its own copy.
    const Birthday copy = birthday;
    connect(item, &QPushButton::clicked, this, [this, copy] { showUserProfileDialog(copy); });
    m_items.append(item);
    return item;
}

// Opens the dialog without blocking and returns it. Whether it offers a message field is decided
// by the date at the press, not by the date the row was drawn. The pointer is valid only until the
// dialog closes, since it deletes itself then.
BirthdayProfileDialog *BirthdaysCard::showUserProfileDialog(const Birthday &birthday)
{
    auto *dialog = new BirthdayProfileDialog(m_birthdays, birthday.id, birthday.isOn(QDate::currentDate()), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const int recipient = birthday.id;
    // Only the id is captured, so the handler does not depend on the caller's birthday object.
    connect(dialog, &BirthdayProfileDialog::sendRequested, this,
            [this, recipient](const QString &message) { m_birthdays->sendCongratulations(recipient, message); });
    // The dialog is the receiver here and in the next connection, so Qt drops both when it is
    // deleted.
    connect(m_birthdays, &BirthdaysController::sendingChanged, dialog, &BirthdayProfileDialog::setSending);
    // The signal names the person the message went to. The dialog closes only for its own
    // recipient; after a failed sending it stays open with the text.
    connect(m_birthdays, &BirthdaysController::congratulationsSent, dialog, [dialog, recipient](int to) {
        if (to == recipient)
            dialog->accept();
    });
    dialog->open();
    return dialog;
}
