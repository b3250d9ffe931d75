/*
 * Shows one poll and takes votes on it, with the poll and its voting state held by a
 * PollCardController. The constructor builds the frame once; redraw then fills it and makes the
 * option tiles anew on each changed signal, so pointers to tile widgets last only until the next
 * redraw. Presses go to the controller, and their outcome returns through its signals. An accepted
 * edit or a finished archiving leaves the card as the updated signal, on which its owner can load
 * the polls again.
 */
#include "widgets/polls/poll_card.h"

#include "controllers/polls/poll_card_controller.h"
#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "providers/user_profile_provider.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/clear_layout.h"
#include "widgets/polls/click_filter.h"
#include "widgets/common/confetti.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/standard_dialog.h"
#include "widgets/common/wrapped_label.h"
#include "widgets/polls/add_poll_dialog.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace {

// The share under an option: grey, with a red part that grows from nothing
// to the share in 500 ms once it is made.
class ShareBar : public QWidget {
public:
    // Takes a percentage and animates a fraction of the width: 37 ends at 0.37, which is 74 px of
    // a 200 px bar. As redraw makes new bars, the growth plays again each time.
    explicit ShareBar(int percent)
    {
        setObjectName(QStringLiteral("pollShareBar"));
        setFixedHeight(6);
        auto *grow = new QVariantAnimation(this);
        grow->setDuration(500);
        grow->setStartValue(0.0);
        grow->setEndValue(percent / 100.0);
        connect(grow, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_fraction = value.toReal();
            update();
        });
        // The animation deletes itself when done; being a child of the bar, it also goes if the
        // bar is removed halfway.
        grow->start(QAbstractAnimation::DeleteWhenStopped);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::grey300);
        p.drawRoundedRect(rect(), 3, 3);
        if (m_fraction > 0) {
            p.setBrush(Theme::brandRed);
            p.drawRoundedRect(QRectF(0, 0, width() * m_fraction, height()), 3, 3);
        }
    }

private:
    qreal m_fraction = 0;
};

QString whenText(const QDateTime &at) { return at.toLocalTime().toString(QStringLiteral("dd/MM/yy HH:mm")); }

} // namespace

// Makes the labels empty and leaves their text to the redraw at the end, which needs all of them
// in place. The menu with its edit and archive actions is made only when canManage is true.
PollCard::PollCard(const Poll &poll, int currentUserId, bool canManage, UserProfileProvider *profiles, QWidget *parent)
    : QFrame(parent), m_card(new PollCardController(poll, currentUserId, canManage, this)), m_profiles(profiles)
{
    setObjectName(QStringLiteral("pollCard"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QFrame#pollCard { background: white; border: 1px solid #E0E0E0; border-radius: 12px; }"));
    auto *column = Layouts::column(this, {16, 16, 16, 12}, 8);

    auto *header = new QHBoxLayout;
    m_question = Theme::label(QString(), 17, QFont::DemiBold, Theme::textPrimary);
    m_question->setObjectName(QStringLiteral("pollQuestion"));
    m_question->setWordWrap(true);
    header->addWidget(m_question, 1, Qt::AlignTop);
    if (canManage) {
        m_menu = new QToolButton;
        m_menu->setObjectName(QStringLiteral("pollMenu"));
        m_menu->setToolTip(QStringLiteral("Opções"));
        m_menu->setAutoRaise(true);
        m_menu->setCursor(Qt::PointingHandCursor);
        m_menu->setIcon(IconFont::icon(Glyphs::moreVert, Theme::greyDark, 22));
        m_menu->setPopupMode(QToolButton::InstantPopup);
        auto *menu = new QMenu(m_menu);
        menu->addAction(QStringLiteral("Editar"), this, &PollCard::showEditPollDialog);
        menu->addAction(QStringLiteral("Arquivar"), this, &PollCard::archivePoll);
        m_menu->setMenu(menu);
        header->addWidget(m_menu, 0, Qt::AlignTop);
    }
    column->addLayout(header);

    auto *options = new QWidget;
    options->setObjectName(QStringLiteral("pollOptions"));
    m_list = new QVBoxLayout(options);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(4);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(options);
    scroll->viewport()->setAutoFillBackground(false);
    // QScrollArea::setWidget turns this fill on, so it has to be switched off after that call.
    // With the viewport's fill off too, the card's white background shows through.
    options->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    auto *footer = new QHBoxLayout;
    auto *facts = new QVBoxLayout;
    facts->setSpacing(2);
    m_total = Theme::label(QString(), 14, QFont::Medium, Theme::darkGrey);
    m_total->setObjectName(QStringLiteral("pollTotal"));
    m_expiry = Theme::label(QString(), 12, QFont::Normal, Theme::greyDark);
    m_expiry->setObjectName(QStringLiteral("pollExpiry"));
    facts->addWidget(m_total);
    facts->addWidget(m_expiry);
    footer->addLayout(facts, 1);
    m_voters = new QPushButton(QStringLiteral("Ver Votos"));
    m_voters->setObjectName(QStringLiteral("pollVoters"));
    m_voters->setProperty("variant", QStringLiteral("text"));
    m_voters->setCursor(Qt::PointingHandCursor);
    m_voters->setAutoDefault(false);
    connect(m_voters, &QPushButton::clicked, this, &PollCard::showVotersDialog);
    footer->addWidget(m_voters, 0, Qt::AlignBottom);
    column->addLayout(footer);

    m_confetti = new Confetti(this, {QColor(0x4C, 0xAF, 0x50), QColor(0x21, 0x96, 0xF3), QColor(0xE9, 0x1E, 0x63),
                                     QColor(0xFF, 0x98, 0x00), QColor(0x9C, 0x27, 0xB0)},
                              1000);

    connect(m_card, &PollCardController::changed, this, &PollCard::redraw);
    connect(m_card, &PollCardController::firstVote, m_confetti, &Confetti::play);
    // Archiving ends in the same signal as an accepted edit, so an owner needs one connection for
    // both.
    connect(m_card, &PollCardController::archived, this, &PollCard::updated);
    connect(m_card, &PollCardController::feedback, this, [this](const Feedback &message) { SnackBar::show(this, message); });
    redraw();
}

void PollCard::setPoll(const Poll &poll) { m_card->setPoll(poll); }

// Finds the bars by object name, since they are not collected in a list as the buttons and shares
// are.
QList<QWidget *> PollCard::bars() const { return findChildren<QWidget *>(QStringLiteral("pollShareBar")); }

void PollCard::redraw()
{
    const Poll &poll = m_card->poll();
    m_question->setText(poll.question);

    // The answer typed so far survives the redraw.
    if (m_answer)
        m_typedAnswer = m_answer->text();
    // Emptied before the tiles are cleared, so that no member still points at a widget that is
    // going; optionTile fills them again.
    m_options.clear();
    m_shares.clear();
    m_answer = nullptr;
    m_sendAnswer = nullptr;
    // The option just pressed is among the tiles that go: the focus it took
    // stays on the card, not handed on to a widget further along the strip,
    // which would scroll sideways after it.
    clearLayout(m_list);
    const int total = m_card->totalVotes();
    for (const PollOption &option : poll.options)
        m_list->addWidget(optionTile(option, total));
    // Takes the spare height so that a few options stay at the top. It belongs to the cleared
    // layout, hence the new one on each redraw.
    m_list->addStretch(1);

    m_total->setText(QStringLiteral("Total de votos: %1").arg(total));
    if (poll.expiresAt) {
        const bool expired = m_card->isExpired();
        m_expiry->setText((expired ? QStringLiteral("Encerrada em: ") : QStringLiteral("Encerra em: "))
                          + whenText(*poll.expiresAt));
        Theme::setTextColor(m_expiry, expired ? Theme::failure : Theme::greyDark);
    }
    m_expiry->setVisible(poll.expiresAt.has_value());
    m_voters->setVisible(m_card->showsVoters());
}

// Makes the tile for one option: button, text and share in a row, an answer field if this is the
// selected custom option, and the bar. Besides returning the tile it records the widgets in
// members, so it must run after redraw has emptied them.
QWidget *PollCard::optionTile(const PollOption &option, int total)
{
    const bool selected = m_card->selectedOptionId() == option.id;
    auto *tile = new QWidget;
    tile->setObjectName(QStringLiteral("pollOption"));
    tile->setAttribute(Qt::WA_StyledBackground);
    // The selected option is tinted only while its vote is being sent.
    tile->setStyleSheet(selected && m_card->isSubmitting()
                            ? QStringLiteral("QWidget#pollOption { background: rgba(227,6,19,26); border-radius: 8px; }")
                            : QStringLiteral("QWidget#pollOption { background: transparent; }"));
    auto *column = Layouts::column(tile, {4, 4, 4, 4}, 4);

    auto *row = new QHBoxLayout;
    // The button without text and the option's text beside it, wrapped:
    // a long option shows whole. A press on the text is one on the button.
    auto *radio = new QRadioButton;
    radio->setObjectName(QStringLiteral("pollOptionButton"));
    radio->setAccessibleName(option.optionText);
    // Qt groups auto-exclusive buttons by parent, and here each has a tile of its own. That one
    // option at a time is checked comes from selectedOptionId instead.
    radio->setAutoExclusive(false);
    radio->setChecked(selected);
    radio->setEnabled(m_card->canVote());
    radio->setCursor(Qt::PointingHandCursor);
    radio->setStyleSheet(QStringLiteral("QRadioButton::indicator:checked { background: #E30613; border: 2px solid #E30613;"
                                        " border-radius: 7px; }"));
    // Copied, because the handlers below outlive the option reference, which is good only during
    // this call.
    const int id = option.id;
    connect(radio, &QRadioButton::clicked, this, [this, radio, id] {
        // The card's state decides what is checked.
        radio->setChecked(m_card->selectedOptionId() == id);
        // Comes last, since the vote can lead to a redraw that removes this very button.
        m_card->handleVote(id);
    });
    auto *text = new WrappedLabel(option.optionText);
    text->setObjectName(QStringLiteral("pollOptionText"));
    text->setTextFormat(Qt::PlainText);
    // The button beside the text's first line, however many lines follow.
    auto *button = new QVBoxLayout;
    // Centres the button on one line of text: a 20 px line and a 14 px button give a top margin of
    // 3. A button taller than the line would give a negative margin, so it is held at 0.
    button->setContentsMargins(0, std::max(0, (text->fontMetrics().height() - radio->sizeHint().height()) / 2), 0, 0);
    button->addWidget(radio);
    button->addStretch(1);
    row->addLayout(button);
    text->setEnabled(radio->isEnabled());
    // When voting is closed the text gets neither the hand cursor nor the click filter, so it does
    // not look or act like a button.
    if (radio->isEnabled()) {
        text->setCursor(Qt::PointingHandCursor);
        text->installEventFilter(new ClickFilter(text, [radio] { radio->click(); }));
        // The text labels its button: the keyboard reaches both there.
        text->setBuddy(radio);
    }
    row->addWidget(text, 1);
    auto *share = Theme::label(QStringLiteral("%1%").arg(PollCardController::sharePercent(option.votes, total)), 14,
                               QFont::Medium, Theme::greyDark);
    share->setObjectName(QStringLiteral("pollShare"));
    row->addWidget(share, 0, Qt::AlignTop);
    column->addLayout(row);
    // Both lists grow in the order of the poll's options, so the same index in each means the same
    // option.
    m_options.append(radio);
    m_shares.append(share);

    if (selected && option.isCustom) {
        auto *answerRow = new QHBoxLayout;
        // Before a vote the field takes back the text saved by redraw, even after another option
        // was selected in between, as the saved text changes only while a field exists. Once the
        // poll has a voted option, it starts empty.
        m_answer = new QLineEdit(m_card->poll().votedOptionId ? QString() : m_typedAnswer);
        m_answer->setObjectName(QStringLiteral("pollAnswer"));
        m_answer->setPlaceholderText(QStringLiteral("Digite sua resposta"));
        m_sendAnswer = new QToolButton;
        m_sendAnswer->setObjectName(QStringLiteral("pollSendAnswer"));
        m_sendAnswer->setToolTip(QStringLiteral("Enviar"));
        m_sendAnswer->setAutoRaise(true);
        m_sendAnswer->setIcon(IconFont::icon(Glyphs::send, Theme::brandRed, 22));
        const bool open = m_card->canVote();
        m_answer->setEnabled(open);
        m_sendAnswer->setEnabled(open);
        // Shared by the send button and Enter. The text is read at the moment of sending, and the
        // field is checked because redraw sets m_answer to null.
        const auto send = [this, id] {
            if (m_answer)
                m_card->submitVote(id, m_answer->text());
        };
        connect(m_sendAnswer, &QToolButton::clicked, this, send);
        connect(m_answer, &QLineEdit::returnPressed, this, send);
        answerRow->addWidget(m_answer, 1);
        answerRow->addWidget(m_sendAnswer);
        column->addLayout(answerRow);
    }
    // With no votes at all, no tile gets a bar; otherwise an option without votes still gets its
    // grey one.
    if (total > 0)
        column->addWidget(new ShareBar(PollCardController::sharePercent(option.votes, total)));
    return tile;
}

// Lists the voters by option from the poll as it is now; the labels do not follow later changes.
// Options without voters are left out, and the number in a heading is the length of the voter
// list, not the option's votes field.
void PollCard::showVotersDialog()
{
    auto *content = new QWidget;
    auto *column = Layouts::column(content, {0, 0, 0, 0}, 6);
    for (const PollOption &option : m_card->poll().options) {
        if (option.voters.isEmpty())
            continue;
        auto *heading = Theme::label(QStringLiteral("%1 (%2 votos)").arg(option.optionText).arg(option.voters.size()), 15,
                                     QFont::Bold, Theme::textPrimary);
        heading->setWordWrap(true);
        column->addWidget(heading);
        for (const Voter &voter : option.voters) {
            QString line = QStringLiteral("• ") + voter.userName;
            // Only voters with an answer of their own get the colon and text after the name.
            if (voter.customText)
                line += QStringLiteral(": ") + *voter.customText;
            auto *entry = Theme::label(line, 13, QFont::Normal, Theme::darkGrey);
            entry->setObjectName(QStringLiteral("pollVoterLine"));
            entry->setWordWrap(true);
            entry->setContentsMargins(8, 0, 0, 0);
            column->addWidget(entry);
        }
        column->addSpacing(6);
    }
    auto *close = new QPushButton(QStringLiteral("Fechar"));
    close->setProperty("variant", QStringLiteral("text"));
    close->setAutoDefault(false);
    // A child of the window rather than of the card, so deleting the card does not delete the
    // dialog as its child.
    auto *dialog = new StandardDialog(QStringLiteral("Votos na Enquete"), content, {close}, 500, true, window());
    dialog->setObjectName(QStringLiteral("pollVotersDialog"));
    connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    DialogRunner::open(dialog, this, [](int) {});
}

// Passing the poll puts AddPollDialog in its editing form. The card does not take over the edited
// poll itself: it emits updated, and new contents have to come from outside, through setPoll or a
// new card.
void PollCard::showEditPollDialog()
{
    auto *dialog = new AddPollDialog(m_profiles, m_card->poll(), window());
    DialogRunner::open(dialog, this, [this](int result) {
        if (result == QDialog::Accepted)
            Q_EMIT updated();
    }, true);
}

// Asks first and calls the controller only on acceptance; any other result changes nothing. The
// outcome comes back through the controller's archived and feedback signals connected in the
// constructor.
void PollCard::archivePoll()
{
    auto *question = AppAlertDialog::confirmation(
        QStringLiteral("Arquivar Enquete"),
        QStringLiteral("Tem certeza que deseja arquivar a enquete \"%1\"?").arg(m_card->poll().question),
        QStringLiteral("Arquivar"), Theme::orange500, window());
    DialogRunner::open(question, this, [this](int result) {
        if (result == QDialog::Accepted)
            m_card->archive();
    });
}
