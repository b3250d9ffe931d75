/*
 * Shows one plan's details in an expandable dialog and keeps them in step with a
 * ConvenioDetailsController, which holds the data, the search texts and the permissions. The
 * constructor builds the cards, connects the controller's signals to the redrawing methods and
 * only then starts the controller. Searches and the password switch go to the controller, whose
 * change signals bring the result back through drawPasswords, drawExams or the items area. Those
 * redraws replace a whole section rather than patch it, so state that must survive lives in the
 * controller. Package plans get a second page behind header tabs; other plans have a single page.
 */
#include "widgets/plans/convenio_details_screen.h"

#include "controllers/info_items/info_item_editor_controller.h"
#include "controllers/plans/convenio_details_controller.h"
#include "platform/clipboard.h"
#include "platform/glyphs.h"
#include "platform/url_opener.h"
#include "widgets/plans/convenio_password_dialogs.h"
#include "utils/text_highlight.h"
#include "widgets/common/base_card.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/glyph_label.h"
#include "widgets/common/keep_place.h"
#include "widgets/common/markdown_view.h"
#include "widgets/common/progress_ring.h"
#include "widgets/common/reorderable_list.h"
#include "widgets/common/snack_bar.h"
#include "widgets/plans/switch_button.h"
#include "widgets/common/wrapped_label.h"
#include "widgets/info_items/add_edit_info_dialog.h"
#include "widgets/info_items/info_item_widget.h"
#include "widgets/info_items/info_items_view.h"
#include "widgets/info_items/media_item_card.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor kLabelGrey{0x75, 0x75, 0x75};

QLabel *heading(const QString &text, qreal px)
{
    return Theme::label(text, px, QFont::DemiBold, Theme::darkGrey);
}

// A 1 px rule centred in a transparent strip of the given height, so the height also sets the
// space around it: divider(32) leaves about 15 px above and below, divider(1) is the bare rule.
QFrame *divider(int height)
{
    auto *line = new QFrame;
    line->setFixedHeight(height);
    line->setStyleSheet(QStringLiteral("background: transparent;"));
    auto *layout = new QVBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *rule = new QFrame;
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background-color: #E0E0E0;"));
    layout->addWidget(rule, 0, Qt::AlignVCenter);
    return line;
}

QLineEdit *makeSearchField(const QString &hint, const QString &objectName)
{
    auto *field = new QLineEdit;
    field->setObjectName(objectName);
    field->setPlaceholderText(hint);
    field->addAction(IconFont::icon(Glyphs::search, Theme::greyDark, 20), QLineEdit::LeadingPosition);
    field->setClearButtonEnabled(true);
    field->setMinimumHeight(44);
    return field;
}

QPushButton *textButton(const QString &text, const IconFont::Glyph &glyph, const QString &objectName)
{
    auto *button = new QPushButton(IconFont::icon(glyph, Theme::brandRed, 20), text);
    button->setObjectName(objectName);
    button->setIconSize(QSize(20, 20));
    button->setProperty("variant", QStringLiteral("text"));
    // In a dialog, Enter pressed in a text field can trigger an auto-default button. Turning this
    // off keeps Enter in a search field from opening a password dialog.
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The tabs along the header's bottom edge: white labels (the others at
// 70 %) over the dark header, the chosen one underlined in the brand red.
class HeaderTabBar : public QTabBar {
public:
    HeaderTabBar()
    {
        // The tabs share out the full width of the header, and the base line Qt would draw beneath
        // them is left off.
        setExpanding(true);
        setDrawBase(false);
        setCursor(Qt::PointingHandCursor);
        setAutoFillBackground(false);
        Theme::setTextStyle(this, 14, QFont::Medium);
    }

protected:
    // Widens short tabs to 160 px and leaves longer ones at Qt's own hint: 120 becomes 160, 190
    // stays 190. The 24 px added to the font's height give the label air and room for the
    // underline.
    QSize tabSizeHint(int index) const override
    {
        const QSize hint = QTabBar::tabSizeHint(index);
        return {std::max(hint.width(), 160), fontMetrics().height() + 24};
    }
    // Lets tabs shrink to 100 px in a narrow header while keeping their height.
    QSize minimumTabSizeHint(int index) const override { return {100, tabSizeHint(index).height()}; }

    // Replaces Qt's drawing completely, so only the label and the underline appear; an icon or a
    // close button added to a tab would not show unless it is drawn here.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < count(); ++i) {
            const QRect area = tabRect(i);
            // The underline fills the tab's last three pixel rows. QRect::bottom() is the last row
            // inside the rectangle, so for a tab covering rows 0 to 42 the strip starts at 40 and
            // ends at 42.
            const bool chosen = i == currentIndex();
            p.setPen(chosen ? QColor(Qt::white) : QColor(255, 255, 255, 179));
            p.setFont(font());
            p.drawText(area, Qt::AlignCenter, tabText(i));
            if (chosen)
                p.fillRect(QRect(area.left(), area.bottom() - 2, area.width(), 3), Theme::brandRed);
        }
    }
};

} // namespace

ConvenioDetailsScreen::ConvenioDetailsScreen(Convenio convenio, UserProfileProvider *profiles, QWidget *parent)
    : ExpandableDetailsDialog(parent),
      m_controller(new ConvenioDetailsController(std::move(convenio), profiles, this)), m_profiles(profiles)
{
    setObjectName(QStringLiteral("ConvenioDetailsScreen"));
    // The argument was moved into the controller, so the plan has to be read from there from now
    // on.
    const Convenio &plan = m_controller->convenio();
    setTitle(plan.name);
    addHeaderLine(Glyphs::info, QStringLiteral("Detalhes e informações sobre o convênio."));

    auto *columns = new QWidget;
    columns->setObjectName(QStringLiteral("detailsColumns"));
    // Starts stacked; arrangeColumns picks the direction once the dialog reports the width of its
    // body.
    m_columns = new QBoxLayout(QBoxLayout::TopToBottom, columns);
    m_columns->setContentsMargins(0, 0, 0, 0);
    m_columns->setSpacing(24);
    // Side by side, the stretch factors share the width 2 to 3: of 1000 px left after the gap,
    // about 400 go to the details and 600 to the items. The top alignment lets each card keep its
    // own height.
    m_columns->addWidget(buildDetailsCard(), 2, Qt::AlignTop);
    m_columns->addWidget(buildInfoCard(), 3, Qt::AlignTop);

    // Without a package m_tabs stays null, m_pages stays empty and the exam widgets are not built,
    // so code that touches them has to allow for that.
    if (m_controller->isPackagePlan()) {
        m_tabs = new HeaderTabBar;
        m_tabs->setObjectName(QStringLiteral("detailsTabs"));
        m_tabs->addTab(QStringLiteral("Informações Gerais"));
        m_tabs->addTab(QStringLiteral("Pacote de Consulta"));
        setHeaderBottom(m_tabs);
        // One page at a time in the body, each as tall as its own content
        // (the hidden one takes no room).
        m_pages = {columns, buildPackageCard()};
        // A page's place in m_pages must match its tab's place in the bar, because showTab uses
        // the tab index to choose the page.
        for (QWidget *page : std::as_const(m_pages))
            body()->addWidget(page);
        connect(m_tabs, &QTabBar::currentChanged, this, &ConvenioDetailsScreen::showTab);
        // The first addTab already made tab 0 current, before the signal was connected, so the
        // second page has to be hidden by an explicit call.
        showTab(0);
    } else {
        body()->addWidget(columns);
    }
    // Spare height collects below the content instead of stretching the cards.
    body()->addStretch(1);
    connect(this, &ExpandableDetailsDialog::bodyWidthChanged, this, &ConvenioDetailsScreen::arrangeColumns);

    // m_itemsArea is set by buildInfoCard, so this connection has to come after the cards are
    // built.
    connect(m_controller, &ConvenioDetailsController::itemsChanged, m_itemsArea, &InfoItemsView::Area::redraw);
    connect(m_controller, &ConvenioDetailsController::passwordsChanged, this, &ConvenioDetailsScreen::drawPasswords);
    connect(m_controller, &ConvenioDetailsController::examsChanged, this, &ConvenioDetailsScreen::drawExams);
    connect(m_controller, &ConvenioDetailsController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });
    // Comes last, so whatever the controller reports while starting already finds its receivers
    // connected and its widgets built.
    m_controller->start();
}

const Convenio &ConvenioDetailsScreen::convenio() const { return m_controller->convenio(); }

void ConvenioDetailsScreen::setVisible(bool visible)
{
    // The first showing decides, from the window's width, whether the
    // details fill it; later resizes leave that to the toggle.
    if (visible && !m_layoutChecked && parentWidget()) {
        // Set before the width is looked at, so the choice is made once even when the window is
        // wide enough. A showing without a parent leaves it open for a later one. The mode is
        // switched before the base class shows the dialog, so it first appears in its final form.
        m_layoutChecked = true;
        if (parentWidget()->window()->width() < fullScreenBelow)
            setFullScreenMode(true);
    }
    ExpandableDetailsDialog::setVisible(visible);
}

bool ConvenioDetailsScreen::showsTwoColumns() const { return m_columns->direction() == QBoxLayout::LeftToRight; }

// A width of exactly twoColumnWidth already counts as wide. The direction is set only when it
// differs, so ordinary resizing does not disturb the layout.
void ConvenioDetailsScreen::arrangeColumns(int bodyWidth)
{
    const auto direction = bodyWidth >= twoColumnWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_columns->direction() != direction)
        m_columns->setDirection(direction);
}

void ConvenioDetailsScreen::showTab(int index)
{
    // Each tab takes the room it needs; the page starts at its top.
    for (int i = 0; i < m_pages.size(); ++i)
        m_pages.at(i)->setVisible(i == index);
    // The pages share one scroll area, so without this a short page could open at the position
    // left by a longer one.
    page()->verticalScrollBar()->setValue(0);
}

// ------------------------------------------------------------ details card

QWidget *ConvenioDetailsScreen::detailItem(const IconFont::Glyph &glyph, const QString &label, const QString &value,
                                           const std::optional<QString> &copyValue, bool isLink, bool isMarkdown)
{
    // Builds one captioned row. The value is shown as Markdown, as a link or as selectable plain
    // text, and Markdown wins if both flags are set. An empty value leaves the caption alone. The
    // copy button depends only on copyValue, which may differ from the value shown: a password row
    // shows one text and copies another.
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("detailItem"));
    row->setProperty("label", label);
    auto *layout = Layouts::row(row, {0, 0, 0, 16}, 12);
    auto *icon = IconFont::glyphLabel(glyph, Theme::brandRed, 18);
    layout->addWidget(icon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *caption = Theme::label(label, 12, QFont::Normal, kLabelGrey);
    // Plain text keeps a label from being read as markup and shows it as written.
    caption->setTextFormat(Qt::PlainText);
    texts->addWidget(caption);
    if (!value.isEmpty()) {
        if (isMarkdown) {
            // Its links go to the opener, which refuses all but the safe schemes.
            auto *markdown = new MarkdownView;
            markdown->setObjectName(QStringLiteral("detailMarkdown"));
            markdown->setMarkdown(value);
            texts->addWidget(markdown);
        } else if (isLink) {
            auto *link = new QPushButton(value);
            link->setObjectName(QStringLiteral("detailLink"));
            link->setFlat(true);
            link->setCursor(Qt::PointingHandCursor);
            link->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; padding: 0px;"
                                               " color: %1; text-align: left; }")
                                    .arg(Theme::brandRed.name()));
            Theme::setTextStyle(link, 14, QFont::Medium);
            // The address is captured by value, since the reference passed in may be gone by the
            // time of the click.
            connect(link, &QPushButton::clicked, this, [value] {
                // An address that cannot be opened is left alone.
                (void)Platform::urlOpener().open(QUrl(value));
            });
            texts->addWidget(link, 0, Qt::AlignLeft);
        } else {
            auto *text = new WrappedLabel(value);
            text->setObjectName(QStringLiteral("detailValue"));
            // The text comes from the plan's data, so it is shown literally; otherwise a value
            // that looks like HTML would be rendered.
            text->setTextFormat(Qt::PlainText);
            text->setTextInteractionFlags(Qt::TextSelectableByMouse);
            Theme::setTextStyle(text, 14, QFont::Medium);
            texts->addWidget(text);
        }
    }
    layout->addLayout(texts, 1);
    if (copyValue) {
        auto *copy = new QToolButton;
        copy->setObjectName(QStringLiteral("copyButton"));
        copy->setIcon(IconFont::icon(Glyphs::contentCopy, Theme::grey, 20));
        copy->setToolTip(Theme::plainToolTip(QStringLiteral("Copiar ") + label));
        copy->setAutoRaise(true);
        copy->setCursor(Qt::PointingHandCursor);
        // A copy for the click handler, which runs long after the optional behind the reference
        // has gone.
        const QString copied = *copyValue;
        connect(copy, &QToolButton::clicked, this, [this, label, copied] {
            Clipboard::copyText(copied);
            SnackBar::show(this, label + QStringLiteral(" copiado!"), SnackBar::Kind::Success);
        });
        layout->addWidget(copy, 0, Qt::AlignTop);
    }
    return row;
}

QWidget *ConvenioDetailsScreen::buildDetailsCard()
{
    const Convenio &plan = m_controller->convenio();
    auto *card = new BaseCard;
    card->setObjectName(QStringLiteral("detailsCard"));
    QVBoxLayout *column = card->column();
    column->setSpacing(0);
    column->addWidget(heading(QStringLiteral("Detalhes do Convênio"), 20));
    column->addSpacing(24);
    // Phones and e-mails carry a copy button; websites have none and open on a click instead.
    for (const QString &phone : plan.phones)
        column->addWidget(detailItem(Glyphs::phone, QStringLiteral("Telefone"), phone, phone));
    for (const QString &email : plan.emails)
        column->addWidget(detailItem(Glyphs::email, QStringLiteral("Email"), email, email));
    for (const QString &site : plan.websites)
        column->addWidget(detailItem(Glyphs::language, QStringLiteral("Website"), site, std::nullopt, true));
    if (plan.footnote && !plan.footnote->isEmpty()) {
        column->addWidget(divider(32));
        column->addWidget(
            detailItem(Glyphs::info, QStringLiteral("Observação"), *plan.footnote, std::nullopt, false, true));
    }
    // An empty slot at the end of the card. drawPasswords puts the ring or the finished section
    // here, so a reload leaves the rows above untouched.
    m_passwordsArea = new QVBoxLayout;
    m_passwordsArea->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_passwordsArea);
    return card;
}

void ConvenioDetailsScreen::drawPasswords()
{
    // The old section goes at once and is deleted later (the switch or the
    // button that led here may lie inside); a reload's ring keeps its room,
    // so the page does not move under the user.
    QWidget *old = m_passwords;
    // One of three things follows: a ring while loading, nothing after a failure or with no public
    // login, or the full section. Each path hands the old widget to KeepPlace and updates
    // m_passwords, so the next call knows what to replace.
    const auto state = m_controller->passwordsState();
    if (state == ConvenioDetailsController::LoadState::Loading) {
        auto *box = new QWidget;
        box->setObjectName(QStringLiteral("passwordsLoading"));
        auto *layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 16, 0, 0);
        layout->addWidget(new ProgressRing(Theme::brandRed, 16, 2), 0, Qt::AlignLeft | Qt::AlignTop);
        // The ring becomes the current content, so the next redraw replaces it just like a
        // finished section.
        m_passwords = box;
        KeepPlace::replace(m_passwordsArea, old, box, KeepPlace::Room::OfOld);
        return;
    }
    const QList<ConvenioPassword> logins = m_controller->publicLogins();
    // A failed load, or no public login: nothing at all (the failure is the
    // state's; the behaviour shows no message for it).
    if (state == ConvenioDetailsController::LoadState::Failed || logins.isEmpty()) {
        KeepPlace::replace(m_passwordsArea, old, nullptr);
        // Cleared so that the next redraw does not hand over a section that has already been
        // replaced.
        m_passwords = nullptr;
        return;
    }
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("passwordsSection"));
    auto *column = Layouts::column(section, {0, 0, 0, 0}, 0);
    column->addWidget(divider(32));
    column->addWidget(heading(QStringLiteral("Senhas do Autorizador"), 20));
    column->addSpacing(8);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    // Adding depends on the user's authorization as a whole, while the edit button in passwordItem
    // is decided for each login.
    if (m_controller->isAuthorized()) {
        QPushButton *add = textButton(QStringLiteral("Adicionar Senha"), Glyphs::add, QStringLiteral("addPassword"));
        connect(add, &QPushButton::clicked, this, &ConvenioDetailsScreen::showAddPasswordDialog);
        row->addWidget(add);
    }
    row->addStretch(1);
    row->addWidget(Theme::label(QStringLiteral("Mostrar Senhas"), 14, QFont::Normal, Theme::darkGrey));
    auto *reveal = new SwitchButton;
    reveal->setObjectName(QStringLiteral("showPasswords"));
    reveal->setAccessibleName(QStringLiteral("Mostrar Senhas"));
    // The section is rebuilt on each change, so the switch takes its position from the controller.
    // It is set before the signal is connected, so that merely drawing the switch cannot call
    // setPasswordsShown.
    reveal->setChecked(m_controller->passwordsShown());
    connect(reveal, &SwitchButton::toggled, m_controller, &ConvenioDetailsController::setPasswordsShown);
    row->addWidget(reveal);
    column->addLayout(row);
    column->addSpacing(16);
    for (const ConvenioPassword &login : logins)
        column->addWidget(passwordItem(login));
    m_passwords = section;
    KeepPlace::replace(m_passwordsArea, old, section);
}

// One login as a block: an optional description, the login and password rows, then the operator
// code, link and edit button where they apply. Optional texts that are absent or empty are left
// out along with their captions.
QWidget *ConvenioDetailsScreen::passwordItem(const ConvenioPassword &login)
{
    auto *block = new QWidget;
    block->setObjectName(QStringLiteral("passwordItem"));
    block->setProperty("loginId", login.id);
    auto *column = Layouts::column(block, {0, 8, 0, 8}, 0);
    if (login.description && !login.description->isEmpty()) {
        QLabel *description = Theme::label(*login.description, 14, QFont::Bold, Theme::darkGrey);
        description->setObjectName(QStringLiteral("loginDescription"));
        description->setTextFormat(Qt::PlainText);
        description->setWordWrap(true);
        column->addWidget(description);
        column->addSpacing(8);
    }
    column->addWidget(detailItem(Glyphs::person, QStringLiteral("Login"), login.login, login.login));
    // The row shows what shownValue makes of the password for the current switch position, while
    // the copy button gets the password itself. Copying therefore works the same whether passwords
    // are shown or not.
    column->addWidget(detailItem(Glyphs::password, QStringLiteral("Senha"),
                                 CopyableInfoRow::shownValue(login.password, true, m_controller->passwordsShown()),
                                 login.password));
    if (login.operatorCode && !login.operatorCode->isEmpty())
        column->addWidget(
            detailItem(Glyphs::pin, QStringLiteral("Cód. Operadora"), *login.operatorCode, *login.operatorCode));
    if (login.link && !login.link->isEmpty())
        column->addWidget(detailItem(Glyphs::link, QStringLiteral("Link"), *login.link, std::nullopt, true));
    if (m_controller->canManagePassword(login)) {
        QPushButton *edit = textButton(QStringLiteral("Editar"), Glyphs::edit, QStringLiteral("editPassword"));
        // The handler keeps its own copy of the login, because the list it came from is local to
        // drawPasswords and ends with it.
        connect(edit, &QPushButton::clicked, this, [this, login] { showEditPasswordDialog(login); });
        column->addWidget(edit, 0, Qt::AlignRight);
    }
    column->addWidget(divider(16));
    return block;
}

// Does nothing when nobody is signed in, unlike editing, which shows an error. The list is loaded
// again only if the dialog was accepted; cancelling leaves the section as it is.
void ConvenioDetailsScreen::showAddPasswordDialog()
{
    if (!m_controller->isSignedIn())
        return;
    const Convenio &plan = m_controller->convenio();
    auto *dialog = new AddConvenioPasswordDialog(plan.id, plan.name, m_profiles, this);
    DialogRunner::open(dialog, this, [this](int result) {
        if (result == QDialog::Accepted)
            m_controller->reloadPasswords();
    });
}

void ConvenioDetailsScreen::showEditPasswordDialog(const ConvenioPassword &login)
{
    if (!m_controller->isSignedIn()) {
        SnackBar::show(this, QStringLiteral("Erro: Usuário não autenticado."), SnackBar::Kind::Error);
        return;
    }
    // The dialog works on the login as it was when the section was drawn; after it is accepted,
    // the reload brings in the current data.
    auto *dialog = new EditPasswordDialog(login, m_profiles, this);
    DialogRunner::open(dialog, this, [this](int result) {
        if (result == QDialog::Accepted)
            m_controller->reloadPasswords();
    });
}

// ------------------------------------------------------------ items card

QWidget *ConvenioDetailsScreen::buildInfoCard()
{
    auto *card = new BaseCard;
    card->setObjectName(QStringLiteral("infoCard"));
    QVBoxLayout *column = card->column();
    column->setSpacing(0);
    column->addWidget(heading(QStringLiteral("Informações Adicionais"), 20));
    column->addSpacing(24);
    m_search = makeSearchField(QStringLiteral("Buscar nas informações..."), QStringLiteral("itemsSearch"));
    // The field only passes its text on. The list below changes when the controller answers with
    // itemsChanged, which redraws the items area and leaves this field, its cursor and its focus
    // alone.
    connect(m_search, &QLineEdit::textChanged, m_controller, &ConvenioDetailsController::setSearchText);
    column->addWidget(m_search);
    column->addSpacing(16);
    // The area is appended to this card's column and works on the same controller, with the plan's
    // id as the owner of the items.
    m_itemsArea = InfoItemsView::areaOf(column, this, m_controller,
                                        ConvenioDetailsController::itemOwner(m_controller->convenio().id), 24,
                                        MediaItemCard::Style::plan);
    // The button may be null, so it is tested first. As with the text buttons, Enter in the search
    // field must not press it.
    if (QPushButton *add = m_itemsArea->addButton())
        add->setAutoDefault(false);
    return card;
}

ReorderableList *ConvenioDetailsScreen::reorderableList() const { return m_itemsArea->reorderable(); }

QPushButton *ConvenioDetailsScreen::addItemButton() const { return m_itemsArea->addButton(); }

// m_passwords may hold the loading ring instead of the section, and the object name tells them
// apart. The result is null while loading, after a failure and when there are no public logins.
QWidget *ConvenioDetailsScreen::passwordsSection() const
{
    return m_passwords && m_passwords->objectName() == QStringLiteral("passwordsSection") ? m_passwords.data()
                                                                                         : nullptr;
}

void ConvenioDetailsScreen::launchUrl(const QString &address) { InfoItemsView::launch(this, address); }

// ------------------------------------------------------------ consultation package

QString ConvenioDetailsScreen::highlightedHtml(const QString &text, const QString &query)
{
    // The text is split before it is escaped, so the query is compared with the name as written.
    // Given "A<B" and a match on "B", the result is "A&lt;" followed by the marked B. Escaping
    // first would let a query such as "lt" match inside the entity.
    QString html;
    for (const TextHighlight::Piece &piece : TextHighlight::split(text, query)) {
        const QString escaped = piece.text.toHtmlEscaped();
        // Qt reads an eight-digit colour with the alpha first: 4d is 77 of 255, so the red lies
        // behind the match at about 30 %.
        if (piece.match)
            html += QStringLiteral("<span style=\"font-weight:700; background-color:#4de30613;\">%1</span>").arg(escaped);
        else
            html += escaped;
    }
    return html;
}

QWidget *ConvenioDetailsScreen::buildPackageCard()
{
    auto *card = new BaseCard;
    card->setObjectName(QStringLiteral("packageCard"));
    QVBoxLayout *column = card->column();
    column->setSpacing(0);
    column->addWidget(heading(QStringLiteral("Exames Inclusos no Pacote de Consulta"), 20));
    column->addSpacing(16);
    m_examSearch = makeSearchField(QStringLiteral("Buscar exame por nome ou código..."), QStringLiteral("examSearch"));
    connect(m_examSearch, &QLineEdit::textChanged, m_controller, &ConvenioDetailsController::setExamSearch);
    column->addWidget(m_examSearch);
    column->addSpacing(16);
    column->addWidget(divider(1));
    column->addSpacing(16);
    // Holds either the list or the message. The search field stays outside it, so redrawing the
    // results while the user types does not take the focus away.
    m_examsArea = new QVBoxLayout;
    m_examsArea->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_examsArea);
    // Fills the card at once from what the controller has now; examsChanged takes care of it
    // afterwards. The area above must already exist, or the call would return without drawing.
    drawExams();
    return card;
}

// Empty before anything is drawn and also while the "nothing found" message is up, since no label
// there bears the row's name.
QList<QLabel *> ConvenioDetailsScreen::examRows() const
{
    return m_exams ? m_exams->findChildren<QLabel *>(QStringLiteral("examRow")) : QList<QLabel *>();
}

void ConvenioDetailsScreen::drawExams()
{
    // examsChanged is connected for every plan, but the area exists only for package plans.
    if (!m_examsArea)
        return;
    // The old content is taken out and hidden at once, so it never shows beside the new one, while
    // its deletion waits for the event loop.
    if (m_exams) {
        m_examsArea->removeWidget(m_exams);
        m_exams->hide();
        m_exams->deleteLater();
    }
    // The controller has already applied the search. An empty result gets the same message whether
    // the package has no exams or none match.
    const QStringList exams = m_controller->shownExams();
    if (exams.isEmpty()) {
        m_exams = InfoItemsView::centredMessage(QStringLiteral("Nenhum exame encontrado."), QStringLiteral("examsMessage"));
        m_examsArea->addWidget(m_exams);
        return;
    }
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("examList"));
    auto *rows = Layouts::column(list, {0, 0, 0, 0}, 0);
    // The same search text that chose the rows also marks the matches in them.
    const QString query = m_controller->examSearch();
    for (int i = 0; i < exams.size(); ++i) {
        // Rules go between rows only: three exams get two.
        if (i > 0)
            rows->addWidget(divider(1));
        // Created empty so that the format is fixed before any text arrives.
        auto *row = new WrappedLabel(QString());
        row->setObjectName(QStringLiteral("examRow"));
        // Rich text for the highlighted match; highlightedHtml escapes the
        // exam's name, so it shows as written.
        row->setTextFormat(Qt::RichText);
        row->setText(highlightedHtml(exams.at(i), query));
        row->setContentsMargins(4, 8, 4, 8);
        Theme::setTextStyle(row, 14);
        rows->addWidget(row);
    }
    m_exams = list;
    m_examsArea->addWidget(list);
}
