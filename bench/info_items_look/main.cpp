// Info items as a person sees them, fed by the development backend: doctor
// 1's items in a details column (folded, unfolded, with a search text), the
// media strip, the picture viewer turned once, and the editor with a colour
// tag. Each state is saved as a PNG in the folder given as the first
// argument (default /tmp/info_items_look). Run under a display:
//
//     xvfb-run -s "-screen 0 1400x1000x24" build/test/bench/info_items_look/look_info_items /tmp/look

#include "look_support.h"

#include "app/app_setup.h"
#include "controllers/doctors/medico_details_controller.h"
#include "widgets/theme/theme.h"
#include "widgets/common/zoomable_picture_view.h"
#include "services/doctors/medico_details_service.h"
#include "utils/file_address.h"
#include "widgets/common/base_card.h"
#include "widgets/common/color_picker.h"
#include "widgets/common/full_screen_image_viewer.h"
#include "widgets/common/reorderable_list.h"
#include "widgets/info_items/add_edit_info_dialog.h"
#include "widgets/info_items/info_item_widget.h"
#include "widgets/info_items/media_item_card.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

using Look::expect;

// Drives one window through its states in a fixed order, each step building on what the last one
// left. The items fetched once feed the cards, the strip, the viewer and the editor, which open
// over the same window. Opening and loading are asynchronous, so most pictures follow a wait on
// the state they show. Items 0, 1 and 2 are taken by position, so the backend has to give doctor 1
// at least three. Only a failed start returns 1; the results of the waits do not change the exit
// code.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(varena_assets);
    AppSetup::initialize(app);
    Look::Session look(argc, argv, QStringLiteral("/tmp/info_items_look"));
    if (!look.start())
        return 1;
    look.signIn(QStringLiteral("fernanda.ribeiro@varena.com.br"), QStringLiteral("gerente123"));

    // The temporary service lives until the end of this statement, so it outlasts the wait for its
    // task.
    const QList<InfoItem> items = awaitTask(MedicoDetailsService().getMedicoItems(1));

    // The details' column: the text items as cards in a reorderable list,
    // the media items as a strip of small cards and as cards too.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Itens de informação"));
    // The selector matches by object name, so the grey stays on the window and is not passed down
    // to the cards and dialogs inside it.
    window.setStyleSheet(QStringLiteral("QWidget#lookBackground { background-color: #F2F2F2; }"));
    window.setObjectName(QStringLiteral("lookBackground"));
    auto *outer = new QVBoxLayout(&window);
    outer->setContentsMargins(24, 24, 24, 24);
    auto *card = new BaseCard;
    auto *search = new QLineEdit;
    search->setPlaceholderText(QStringLiteral("Buscar nas informações"));
    card->column()->addWidget(search);
    card->column()->addSpacing(12);
    auto *strip = new QHBoxLayout;
    strip->setSpacing(12);
    auto *list = new ReorderableList;
    list->setSpacing(4);
    // Same order as `items`, so a position in one is the same item in the other.
    QList<InfoItemWidget *> cards;
    for (const InfoItem &item : items) {
        auto *view = new InfoItemWidget(item, true);
        cards.append(view);
        list->addRow(view);
        if (InfoItems::isMedia(item)) {
            auto *media = new MediaItemCard(item, MediaItemCard::Style::doctor, [] {}, [] {}, [] {});
            media->setFixedHeight(150);
            strip->addWidget(media);
        }
    }
    // Takes the width left over, which keeps the media cards together at the left.
    strip->addStretch(1);
    card->column()->addLayout(strip);
    card->column()->addSpacing(12);
    card->column()->addWidget(list);
    auto *scroll = new QScrollArea;
    // The card follows the viewport's width, which the height check after unfolding relies on.
    scroll->setWidgetResizable(true);
    scroll->setWidget(card);
    Theme::makeTransparent(scroll);
    outer->addWidget(scroll);
    // `cards` is captured by reference, so it has to outlive any change of the search text; both
    // are used only within main.
    QObject::connect(search, &QLineEdit::textChanged, [&cards](const QString &text) {
        for (InfoItemWidget *view : cards)
            view->setSearchQuery(text);
    });
    window.resize(760, 1400);
    window.show();
    expect(QTest::qWaitForWindowExposed(&window), "window shown");
    QTest::qWait(1500);
    look.shoot(&window, QStringLiteral("1_cards_folded"));

    cards.at(0)->setExpanded(true);
    cards.at(2)->setExpanded(true);
    // The layout settles over a few turns of the event loop.
    const auto settled = [&] {
        // Settled means each height is what the current width calls for: a list still 400 high
        // that needs 900 is not.
        return list->height() == list->heightForWidth(list->width()) && card->height() == card->heightForWidth(card->width());
    };
    expect(QTest::qWaitFor([&] {
        // Waiting before the check matters: right after unfolding, the old heights may still agree
        // with each other and would pass at once.
        QTest::qWait(300);
        return settled();
    }, 10000), "cards unfolded");
    look.shoot(&window, QStringLiteral("2_cards_unfolded"));

    search->setText(QStringLiteral("CONSULT"));
    look.shoot(&window, QStringLiteral("3_cards_highlighted"));
    // Sends an empty query to the cards, so the picture card is not taken with the search still
    // on.
    search->clear();

    for (InfoItemWidget *view : cards)
        if (InfoItems::type(view->item()) == InfoItems::typeImage)
            look.shoot(view, QStringLiteral("4_picture_card"));

    QString picture;
    for (const InfoItem &item : items)
        if (InfoItems::type(item) == InfoItems::typeImage)
            picture = InfoItems::content(item).value_or(QString());
    window.resize(1100, 800);
    QTest::qWait(200);
    FullScreenImageViewer *viewer = showFullScreenImage(&window, FileAddress::resolve(picture).toString());
    expect(QTest::qWaitForWindowExposed(viewer), "viewer shown");
    // An exposed viewer may still be loading, and turning it then would give a shot without the
    // picture.
    expect(QTest::qWaitFor([viewer] { return viewer->pictureView()->state() == ZoomablePictureView::State::Loaded; }, 10000), "picture loaded");
    viewer->rotateButton()->click();
    look.shoot(viewer, QStringLiteral("5_viewer_turned"));
    viewer->pictureView()->setScale(2.0);
    look.shoot(viewer, QStringLiteral("6_viewer_zoomed"));
    viewer->close();

    auto *editor = new AddEditInfoDialog(MedicoDetailsController::itemOwner(1), items.at(1), &window);
    editor->show();
    expect(QTest::qWaitForWindowExposed(editor), "editor shown");
    QPlainTextEdit *field = editor->contentField();
    QTextCursor cursor = field->textCursor();
    cursor.setPosition(0);
    // Selects from the start up to the third word, trailing space included: in "Atende aos
    // sábados" that is "Atende aos ", 11 characters.
    cursor.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor, 2);
    // `textCursor()` returned a copy, so the selection reaches the field only here.
    field->setTextCursor(cursor);
    editor->toolbarButton(QStringLiteral("Cor do Texto"))->click();
    QDialog *colours = nullptr;
    // The search is repeated until the dialog exists, and the predicate leaves the one it found in
    // `colours` for the steps below.
    expect(QTest::qWaitFor([&] { return (colours = editor->findChild<QDialog *>(QStringLiteral("colorDialog"))) != nullptr; }), "colour dialog");
    // Alpha 120 of 255, about 47% opaque, so the shot shows a translucent colour.
    colours->findChild<ColorPicker *>()->setCurrentColor(QColor(0x1E, 0x88, 0xE5, 120));
    look.shoot(colours, QStringLiteral("7_colour_dialog"));
    colours->findChild<QPushButton *>(QStringLiteral("selectColorButton"))->click();
    // The tag can be looked for at the very start because the selection began at position 0.
    expect(QTest::qWaitFor([field] { return field->toPlainText().startsWith(QStringLiteral("{color:")); }), "tag inserted");
    look.shoot(editor, QStringLiteral("8_editor_colour_tag"));
    editor->close();

    // No item is passed, so the dialog opens for a new one.
    auto *adding = new AddEditInfoDialog(MedicoDetailsController::itemOwner(1), std::nullopt, &window);
    adding->show();
    expect(QTest::qWaitForWindowExposed(adding), "adding shown");
    adding->controller()->setType(InfoItems::typeImage);
    // Set through the controller, so no file chooser has to be operated.
    adding->controller()->setPickedFile(PickedFile::fromPath(QStringLiteral("/tmp/planta-baixa.png")));
    look.shoot(adding, QStringLiteral("9_editor_new_picture"));
    adding->close();

    look.stop();
    return 0;
}
