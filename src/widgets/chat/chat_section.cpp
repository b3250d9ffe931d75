/*
 * Builds the chat card, contacts at the left and the selected conversation at the right, and keeps
 * it in step with a ChatController. User actions go one way: the slots wired in the two build
 * functions pass searches, choices, typing, sends and uploads to the controller. State comes back
 * through its signals, and the show functions then read the controller again and set the widgets,
 * so they can run at any time and in any order once the widgets exist. The layout depends on the
 * top-level window's size: arrange shows both panes from twoPaneWidth up and the contacts alone
 * below it.
 */
#include "widgets/chat/chat_section.h"

#include "controllers/chat/chat_controller.h"
#include "platform/glyphs.h"
#include "platform/url_opener.h"
#include "utils/file_address.h"
#include "widgets/common/file_picker.h"
#include "widgets/common/load_state_view.h"
#include "widgets/common/progress_ring.h"
#include "widgets/behaviour/row_choice.h"
#include "widgets/common/section_head.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/window_watcher.h"
#include "widgets/chat/chat_lists.h"
#include "widgets/notices/notice_image_dialog.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"
#include "widgets/common/glyph_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor paneGrey{0xF7, 0xF7, 0xF7};

// A one-pixel divider: only the thickness is fixed, so the layout it is put in stretches it along
// the other direction. The colour comes from the background, since the frame itself is switched
// off.
QFrame *line(Qt::Orientation orientation, QWidget *parent)
{
    auto *divider = new QFrame(parent);
    divider->setFrameShape(QFrame::NoFrame);
    divider->setAutoFillBackground(true);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(Theme::cssColor(Theme::grey300)));
    if (orientation == Qt::Horizontal)
        divider->setFixedHeight(1);
    else
        divider->setFixedWidth(1);
    return divider;
}

// A bar on the panes' light grey, which rounds the card's corners it sits in.
QWidget *greyBar(const QString &objectName, QWidget *parent)
{
    // The object name decides the look: the colour and the rounded corners come from the style
    // sheet set on m_card, so the bar must stand inside that card and use one of the names listed
    // there.
    auto *bar = new QWidget(parent);
    bar->setObjectName(objectName);
    // Makes a plain QWidget paint the background that a style sheet gives it.
    bar->setAttribute(Qt::WA_StyledBackground, true);
    return bar;
}

// The radius of 22 is half the height of 44 that both callers fix on their field, which makes the
// ends half circles; change the two together. The caller must have set the object name already,
// because the selector is built from it.
QString roundedField(const QString &objectName)
{
    return QStringLiteral("QLineEdit#%1 { background: white; border: none; border-radius: 22px; padding: 0 16px; }")
        .arg(objectName);
}

// The avatar of the conversation's header, drawn as the contact list draws it.
class HeaderAvatar : public QWidget {
public:
    explicit HeaderAvatar(QWidget *parent) : QWidget(parent) { setFixedSize(40, 40); }
    // Keeps a copy of the contact, since painting happens later, when the caller's own object may
    // be gone.
    void setContact(const ChatContact &contact)
    {
        m_contact = contact;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        paintChatAvatar(p, rect(), m_contact);
    }

private:
    ChatContact m_contact;
};

// The column under the title, which draws the card's soft shadow itself: a
// drop-shadow effect would render the whole card again, blurred, at every
// scroll step of its lists.
class ShadowedColumn : public QWidget {
public:
    using QWidget::QWidget;
    // The card must outlive the column's painting; it is the column's child, so the two go
    // together.
    void setCard(QWidget *card) { m_card = card; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Until setCard is called there is no card to follow and nothing is drawn.
        if (!m_card)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Read at every paint, so the shadow follows the height that arrange gives the card. The
        // shift of 1.5 down makes it heavier below than above.
        const QRectF card = QRectF(m_card->geometry()).translated(0, 1.5);
        // Four translucent rounded rectangles, largest and faintest first: i = 4 has alpha 7, i =
        // 1 has alpha 13. They overlap, so the tone builds up towards the card's edge. With the
        // shift, the largest reaches 1.5 above the card and 5.5 below it. The radius 12 + i starts
        // from the card's own 12 in its style sheet, so both must change together.
        for (int i = 4; i >= 1; --i) {
            p.setBrush(QColor(0, 0, 0, 7 + 2 * (4 - i)));
            p.drawRoundedRect(card.adjusted(-i, -i + 1, i, i), 12 + i, 12 + i);
        }
    }

private:
    QWidget *m_card = nullptr;
};

} // namespace

ChatSection::ChatSection(UserProfileProvider *profiles, ChatOutbox *outbox, std::optional<int> initialContactId,
                         QWidget *parent)
    : QWidget(parent), DashboardSection(this), m_chat(new ChatController(profiles, outbox, this))
{
    // The models come before the panes, because the build functions below hand them to their
    // views.
    m_contactModel = new ChatContactsModel(m_chat, this);
    m_messageModel = new ChatMessagesModel(m_chat, this);

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 16);
    auto *column = new ShadowedColumn(this);
    column->setMaximumWidth(1600);
    outer->addWidget(column);
    auto *layout = Layouts::column(column, {0, 0, 0, 0}, 0);
    addSectionHead(layout, QStringLiteral("Chat Interno"),
                   QStringLiteral("Comunique-se com outros colaboradores em tempo real."), Theme::darkGrey,
                   Theme::greyDark, 20);

    m_card = new QFrame(column);
    m_card->setObjectName(QStringLiteral("chatCard"));
    // Set on the card, so it reaches the bars by object name although they are created later. Each
    // bar rounds only the corners of the card it touches; otherwise its grey would fill the card's
    // rounded corners. The contact pane rounds all four while its "alone" property, kept by
    // arrange, is "true".
    m_card->setStyleSheet(QStringLiteral(
        "QFrame#chatCard { background: white; border-radius: 12px; }"
        "QWidget#contactPane, QWidget#chatHeader, QWidget#chatInput { background: %1; }"
        "QWidget#contactPane { border-top-left-radius: 12px; border-bottom-left-radius: 12px; }"
        "QWidget#contactPane[alone=\"true\"] { border-radius: 12px; }"
        "QWidget#chatHeader { border-top-right-radius: 12px; }"
        "QWidget#chatInput { border-bottom-right-radius: 12px; }")
                              .arg(Theme::cssColor(paneGrey)));
    auto *cardLayout = Layouts::row(m_card, {0, 0, 0, 0}, 0);
    cardLayout->addWidget(buildContactPane());
    m_divider = line(Qt::Vertical, m_card);
    cardLayout->addWidget(m_divider);
    cardLayout->addWidget(buildConversationArea(), 1);
    layout->addWidget(m_card);
    // The card's height is fixed by arrange, so this stretch takes up what is left of the column
    // below it.
    layout->addStretch(1);
    column->setCard(m_card);

    auto *watcher = new WindowWatcher(this);
    connect(watcher, &WindowWatcher::windowChanged, this, &ChatSection::arrange);
    connect(watcher, &WindowWatcher::windowResized, this, &ChatSection::arrange);

    // New contacts may bring a new presence for the selected one, so the header is refreshed along
    // with the list.
    connect(m_chat, &ChatController::contactsChanged, this, [this] {
        showContactsState();
        showHeaderStatus();
    });
    connect(m_chat, &ChatController::selectionChanged, this, &ChatSection::showSelection);
    connect(m_chat, &ChatController::typingChanged, this, &ChatSection::showHeaderStatus);
    connect(m_chat, &ChatController::channelChanged, this, &ChatSection::showChannel);
    connect(m_chat, &ChatController::historyChanged, this, &ChatSection::showHistoryError);
    // The indexes follow the order in which buildConversationArea fills the stack: 0 is the attach
    // button, 1 the progress ring.
    connect(m_chat, &ChatController::uploadingChanged, this, [this] {
        m_attachStates->setCurrentIndex(m_chat->isUploading() ? 1 : 0);
    });
    // This connection needs m_field, so it must stay after buildConversationArea has run.
    connect(m_chat, &ChatController::messageFieldCleared, m_field, &QLineEdit::clear);
    connect(m_chat, &ChatController::feedback, this, [this](const Feedback &feedback) {
        SnackBar::show(this, feedback);
    });

    // The signals report only later changes, so the first state is drawn by hand. The controller
    // is started last, when the slots are connected, so that nothing it emits while starting is
    // missed.
    showContactsState();
    showSelection();
    showChannel();
    showHistoryError();
    m_chat->start(initialContactId);
}

std::optional<int> ChatSection::initialContactId() const { return m_chat->initialContactId(); }

void ChatSection::setInitialContactId(std::optional<int> contactId) { m_chat->setInitialContactId(contactId); }

// Stacks, from the top, the search row, the channel notice, a divider and the contact list with
// its loading and message states. It needs m_card and m_contactModel to exist.
QWidget *ChatSection::buildContactPane()
{
    m_contactPane = greyBar(QStringLiteral("contactPane"), m_card);
    auto *layout = Layouts::column(m_contactPane, {0, 0, 0, 0}, 0);

    auto *searchRow = new QWidget(m_contactPane);
    auto *searchLayout = new QHBoxLayout(searchRow);
    searchLayout->setContentsMargins(12, 12, 12, 12);
    m_search = new QLineEdit(searchRow);
    m_search->setObjectName(QStringLiteral("chatSearch"));
    m_search->setPlaceholderText(QStringLiteral("Pesquisar..."));
    m_search->addAction(IconFont::icon(Glyphs::search, Theme::greyDark, 20), QLineEdit::LeadingPosition);
    m_search->setFixedHeight(44);
    m_search->setStyleSheet(roundedField(m_search->objectName()));
    Theme::setTextStyle(m_search, 14);
    searchLayout->addWidget(m_search);
    layout->addWidget(searchRow);
    // Why the live channel is down, shown only then, over the contacts (the
    // pane that is there at every width).
    auto *noticeBox = new QWidget(m_contactPane);
    auto *noticeLayout = new QVBoxLayout(noticeBox);
    noticeLayout->setContentsMargins(12, 0, 12, 12);
    m_channelNotice = Theme::label(QString(), 13, QFont::Medium, Theme::failure, noticeBox);
    m_channelNotice->setObjectName(QStringLiteral("chatChannelNotice"));
    // Plain text keeps a notice that happens to contain markup from being rendered as rich text.
    m_channelNotice->setTextFormat(Qt::PlainText);
    m_channelNotice->setWordWrap(true);
    m_channelNotice->setContentsMargins(12, 8, 12, 8);
    m_channelNotice->setStyleSheet(QStringLiteral("QLabel#chatChannelNotice { background: %1; border-radius: 8px; }")
                                       .arg(Theme::cssColor(QColor(0xFD, 0xEC, 0xEA))));
    noticeLayout->addWidget(m_channelNotice);
    layout->addWidget(noticeBox);
    layout->addWidget(line(Qt::Horizontal, m_contactPane));
    // Filters at every change of the text, with no delay and no need to press Return.
    connect(m_search, &QLineEdit::textChanged, m_chat, &ChatController::filterContacts);

    auto *loading = new QWidget(m_contactPane);
    auto *loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addWidget(new ProgressRing(Theme::brandRed, 32, 3, loading), 0, Qt::AlignCenter);

    QLabel *message = Theme::plainLabel(QString(), m_contactPane);
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignCenter);
    message->setContentsMargins(16, 16, 16, 16);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Theme::setTextStyle(message, 14);
    // The single message label serves both cases: an error, with its prefix and in the failure
    // colour, and an empty list, with its own text in grey. showContactsState picks the case.
    m_contactStates = new LoadStateView(loading, message,
                                        {QStringLiteral("Erro: "), Theme::failure,
                                         QStringLiteral("Nenhum contato encontrado."), Theme::greyDark},
                                        nullptr, m_contactPane);

    m_contacts = new QListView(m_contactStates);
    m_contacts->setModel(m_contactModel);
    m_contacts->setItemDelegate(new ChatContactDelegate(m_contacts));
    Theme::makeCardList(m_contacts);
    // Lets the view measure one row and use that size for the rest, which holds only while the
    // contact rows share one height.
    m_contacts->setUniformItemSizes(true);
    m_contacts->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_contacts->setMouseTracking(true);
    m_contacts->setCursor(Qt::PointingHandCursor);
    RowChoice::attach(m_contacts, [this](const QModelIndex &row) { chooseContact(row.row()); }, m_search);
    m_contactStates->addContent(m_contacts);
    layout->addWidget(m_contactStates, 1);
    return m_contactPane;
}

// Returns a stack of two pages, the hint at index 0 and the conversation at index 1; showSelection
// relies on that order. It needs m_card and m_messageModel to exist.
QWidget *ChatSection::buildConversationArea()
{
    m_conversationStates = new QStackedWidget(m_card);
    auto *none = new QLabel(QStringLiteral("Selecione um contato para iniciar a conversa."), m_conversationStates);
    none->setAlignment(Qt::AlignCenter);
    none->setWordWrap(true);
    Theme::setTextStyle(none, 15);
    Theme::setTextColor(none, Theme::greyDark);
    m_conversationStates->addWidget(none);

    m_conversationArea = new QWidget(m_conversationStates);
    auto *layout = Layouts::column(m_conversationArea, {0, 0, 0, 0}, 0);

    auto *header = greyBar(QStringLiteral("chatHeader"), m_conversationArea);
    auto *headerLayout = Layouts::row(header, {16, 12, 16, 12}, 12);
    m_headerAvatar = new HeaderAvatar(header);
    headerLayout->addWidget(m_headerAvatar);
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    m_headerName = Theme::label(QString(), 16, QFont::Bold, Theme::textPrimary, header);
    m_headerStatus = Theme::label(QString(), 12, QFont::Normal, Theme::greyDark, header);
    names->addWidget(m_headerName);
    names->addWidget(m_headerStatus);
    headerLayout->addLayout(names, 1);
    layout->addWidget(header);
    layout->addWidget(line(Qt::Horizontal, m_conversationArea));

    // A history that could not be read says so where the conversation is.
    m_historyMessage = Theme::plainLabel(QString(), m_conversationArea);
    m_historyMessage->setTextFormat(Qt::PlainText);
    m_historyMessage->setWordWrap(true);
    m_historyMessage->setAlignment(Qt::AlignCenter);
    m_historyMessage->setContentsMargins(16, 16, 16, 16);
    m_historyMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Theme::setTextStyle(m_historyMessage, 14);
    Theme::setTextColor(m_historyMessage, Theme::failure);
    layout->addWidget(m_historyMessage);
    m_messages = new ChatMessagesView(m_messageModel, m_conversationArea);
    layout->addWidget(m_messages, 1);
    connect(m_messages, &ChatMessagesView::resendRequested, m_chat, &ChatController::resendMessage);
    // The message's address is resolved to a full one before the dialog gets it. The alpha of 204
    // out of 255 makes the black 80 % opaque.
    connect(m_messages, &ChatMessagesView::pictureOpened, this, [this](const QString &address) {
        NoticeImageDialog::open(this, FileAddress::resolve(address).toString(), QColor(0, 0, 0, 204));
    });
    connect(m_messages, &ChatMessagesView::fileOpened, this, &ChatSection::openFile);
    layout->addWidget(line(Qt::Horizontal, m_conversationArea));

    auto *input = greyBar(QStringLiteral("chatInput"), m_conversationArea);
    auto *inputLayout = Layouts::row(input, {12, 10, 12, 10}, 8);
    // The fixed size keeps the message field from moving when the button gives way to the ring
    // during an upload.
    m_attachStates = new QStackedWidget(input);
    m_attachStates->setFixedSize(40, 40);
    m_attach = new QToolButton(m_attachStates);
    IconFont::setIcon(m_attach, Glyphs::attachFile, Theme::darkGrey, 24);
    m_attach->setAutoRaise(true);
    m_attach->setToolTip(QStringLiteral("Anexar arquivo"));
    m_attach->setCursor(Qt::PointingHandCursor);
    m_attachStates->addWidget(m_attach);
    auto *ringHolder = new QWidget(m_attachStates);
    auto *ringLayout = new QVBoxLayout(ringHolder);
    ringLayout->setContentsMargins(0, 0, 0, 0);
    m_uploadRing = new ProgressRing(Theme::darkGrey, 20, 2, ringHolder);
    ringLayout->addWidget(m_uploadRing, 0, Qt::AlignCenter);
    m_attachStates->addWidget(ringHolder);
    inputLayout->addWidget(m_attachStates);
    connect(m_attach, &QToolButton::clicked, this, &ChatSection::pickAndUploadFile);

    m_field = new QLineEdit(input);
    m_field->setObjectName(QStringLiteral("chatMessageField"));
    m_field->setPlaceholderText(QStringLiteral("Digite sua mensagem..."));
    m_field->setFixedHeight(44);
    m_field->setStyleSheet(roundedField(m_field->objectName()));
    Theme::setTextStyle(m_field, 14);
    inputLayout->addWidget(m_field, 1);
    // The text is only handed over here. The field is emptied when the controller emits
    // messageFieldCleared, so until then what was typed stays. The send button below does the
    // same.
    connect(m_field, &QLineEdit::returnPressed, this, [this] { m_chat->sendMessage(m_field->text()); });
    // Both signals count as typing, so moving the cursor does too. One typed character changes the
    // text and the cursor position and so calls handleTyping twice; emptying the field also gets
    // here.
    connect(m_field, &QLineEdit::textChanged, m_chat, [this] { m_chat->handleTyping(); });
    connect(m_field, &QLineEdit::cursorPositionChanged, m_chat, [this] { m_chat->handleTyping(); });

    m_send = new QToolButton(input);
    // The size of 44 with the style sheet's radius of 22 makes the button a circle.
    m_send->setFixedSize(44, 44);
    IconFont::setIcon(m_send, Glyphs::send, Qt::white, 20);
    m_send->setToolTip(QStringLiteral("Enviar"));
    m_send->setCursor(Qt::PointingHandCursor);
    m_send->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: 22px; }"
                                         "QToolButton:hover { background: %2; }")
                              .arg(Theme::cssColor(Theme::brandRed), Theme::cssColor(Theme::brandRed.darker(115))));
    inputLayout->addWidget(m_send);
    connect(m_send, &QToolButton::clicked, this, [this] { m_chat->sendMessage(m_field->text()); });
    layout->addWidget(input);
    // A message (a failed send) never covers the field and the send button.
    SnackBar::keepAbove(input);

    m_conversationStates->addWidget(m_conversationArea);
    return m_conversationStates;
}

void ChatSection::chooseContact(int row)
{
    // An invalid index has row -1, and the controller may show fewer contacts than the caller's
    // row assumed, so the row is checked against the current count before the contact is fetched.
    if (row < 0 || row >= m_chat->shownCount())
        return;
    m_chat->selectContact(m_chat->shownContact(row));
    // What is typed next is the message, where the conversation shows.
    if (m_conversationStates->isVisible())
        m_field->setFocus(Qt::OtherFocusReason);
}

// The layout depends on window(), which may still be another widget while the constructor runs, so
// the first reliable moment to arrange is when the section is shown.
void ChatSection::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    arrange();
}

// Runs at each show and at each window change reported by the watcher. It touches only sizes,
// visibility and the pane's style, so the selection in the controller survives a switch to one
// pane and back.
void ChatSection::arrange()
{
    const QWidget *win = window();
    const bool twoPanes = win->width() >= twoPaneWidth;
    // 70 % of the window's height, fraction cut off, but at least 240: a window 905 high gives
    // 633, one 300 high would give 210 and gets 240.
    m_card->setFixedHeight(std::max(240, int(win->height() * 0.7)));
    m_divider->setVisible(twoPanes);
    m_conversationStates->setVisible(twoPanes);
    if (twoPanes) {
        // Equal minimum and maximum pin the pane at 300. The other branch must lift both limits
        // again, or the pane would stay narrow when it stands alone.
        m_contactPane->setMinimumWidth(300);
        m_contactPane->setMaximumWidth(300);
    } else {
        m_contactPane->setMinimumWidth(0);
        m_contactPane->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    const QString alone = twoPanes ? QStringLiteral("false") : QStringLiteral("true");
    // Qt does not re-evaluate a style sheet's property selectors when a property changes, so the
    // pane is unpolished and polished again to get its new corners. The comparison spares that
    // work on resizes that keep the number of panes; on the first run the property is unset,
    // differs from both values, and is set.
    if (m_contactPane->property("alone").toString() != alone) {
        m_contactPane->setProperty("alone", alone);
        m_contactPane->style()->unpolish(m_contactPane);
        m_contactPane->style()->polish(m_contactPane);
    }
}

QLabel *ChatSection::contactsMessage() const { return m_contactStates->messageLabel(); }

void ChatSection::showContactsState()
{
    // Emptiness is judged by the contacts shown after the search, so a search that matches nobody
    // counts as empty too.
    m_contactStates->showLoad(m_chat->contactsState(), m_chat->contactsError(), m_chat->shownCount() == 0);
}

void ChatSection::showSelection()
{
    const auto contact = m_chat->selectedContact();
    // Without a contact the hint page covers the conversation, so the header can keep its former
    // texts unseen.
    m_conversationStates->setCurrentIndex(contact ? 1 : 0);
    if (!contact)
        return;
    m_headerName->setText(contact->name);
    showHeaderStatus();
}

// Shows one of three things, in this order of precedence: why the channel is down, that the
// contact is typing, or its presence. It is called from several signals and does nothing while no
// contact is selected.
void ChatSection::showHeaderStatus()
{
    auto contact = m_chat->selectedContact();
    if (!contact)
        return;
    // The presence replaces the stored status before either use, so the avatar's colour and the
    // status text cannot disagree.
    contact->status = m_chat->presenceOf(*contact);
    // The cast holds because buildConversationArea puts a HeaderAvatar in this member; another
    // widget type there would break it.
    static_cast<HeaderAvatar *>(m_headerAvatar)->setContact(*contact);
    // The label's own font is taken and only the italics changed. Each branch sets them, because
    // the label would otherwise stay italic after "digitando...".
    QFont font = m_headerStatus->font();
    if (m_chat->channel() != ChatController::Channel::Connected) {
        // No presence without the live channel: why, instead.
        m_headerStatus->setText(m_chat->unreachableStatus());
        Theme::setTextColor(m_headerStatus, Theme::greyDark);
        font.setItalic(false);
    } else if (m_chat->isTyping(contact->id)) {
        m_headerStatus->setText(QStringLiteral("digitando..."));
        Theme::setTextColor(m_headerStatus, Theme::success);
        font.setItalic(true);
    } else {
        m_headerStatus->setText(contact->status);
        Theme::setTextColor(m_headerStatus,
                            contact->status == ChatContact::online ? Theme::success : Theme::greyDark);
        font.setItalic(false);
    }
    m_headerStatus->setFont(font);
}

void ChatSection::showChannel()
{
    const QString notice = m_chat->channelNotice();
    m_channelNotice->setText(notice);
    // Hides the box around the label rather than the label alone, so that the box's margins leave
    // no gap above the divider.
    m_channelNotice->parentWidget()->setVisible(!notice.isEmpty());
    showHeaderStatus();
}

// The label is hidden when there is no error, so it takes no room above the messages; the prefix
// is added only to a real error.
void ChatSection::showHistoryError()
{
    const QString error = m_chat->historyError();
    m_historyMessage->setText(error.isEmpty() ? QString() : QStringLiteral("Erro: ") + error);
    m_historyMessage->setVisible(!error.isEmpty());
}

void ChatSection::pickAndUploadFile()
{
    // A file needs a contact to go to, and only one upload is started at a time; both are checked
    // before the picker opens.
    if (!m_chat->selectedContact() || m_chat->isUploading())
        return;
    const std::optional<PickedFile> file = Platform::filePicker().pickFile(this, FilePicker::Kind::Any);
    // No file picked: the action ends here without a message.
    if (!file)
        return;
    m_chat->uploadAndSend(*file);
}

void ChatSection::openFile(const QString &address)
{
    // Any sender chose this address: only what the opener allows is opened,
    // and its refusal is shown. An address with a scheme of its own
    // ("file:", "javascript:") reaches the opener as it is, to be refused,
    // rather than being read as a path on the backend.
    const QUrl given(address.trimmed());
    const QString scheme = given.scheme().toLower();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    // The condition reads as (no scheme, or web) ? resolve : given. "files/a.pdf" has no scheme
    // and is resolved, as is an http or https address, while "file:" and the like stay as given.
    const QUrl url = scheme.isEmpty() || web ? FileAddress::resolve(address) : given;
    // The opener returns a value only when it has an error to report; an empty result means there
    // is nothing to show.
    if (const auto error = Platform::urlOpener().open(url))
        SnackBar::show(this, *error, SnackBar::Kind::Error);
}
