/*
 * Shows the duty schedule for reading, with filters by unit, weekday and doctor, the swap records
 * by month, and a print button. Each change in the controller passes through dataChanged, which
 * fills in missing choices, to showState, which replaces the whole content and queues its parts to
 * be built in turns. The filter handlers then change the stored choices and call the same update
 * methods for the parts concerned. A null m_resultsLayout means that no content stands, and the
 * update methods do nothing then. Unit cards are kept between updates where possible, while swap
 * records and search results are built anew.
 */
#include "widgets/schedule/escala_medica_view.h"

#include "controllers/schedule/escala_medica_logic.h"
#include "controllers/shared_reads.h"
#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/common/build_turns.h"
#include "widgets/common/flow_layout.h"
#include "widgets/common/glyph_label.h"
#include "widgets/common/section_state.h"
#include "widgets/common/wrapped_label.h"
#include "widgets/schedule/escala_week_grid.h"
#include "widgets/schedule/escala_week_print.h"
#include "widgets/schedule/schedule_widgets.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"
#include "platform/clear_pixmap.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace EscalaWidgets;
using EscalaWeekGrid::divider;
using EscalaWeekGrid::glyph;
using EscalaWeekGrid::headerCell;
using EscalaWeekGrid::makeItalic;
using EscalaWeekGrid::rowShade;
using EscalaWeekGrid::tableGrid;
using EscalaWeekGrid::text;

namespace {

// The position gives the day number, entry 0 being day 1. buildFilters and syncChips both count on
// this, so the order must stay.
const QStringList kWeekdayChips = {QStringLiteral("Seg"), QStringLiteral("Ter"), QStringLiteral("Qua"),
                                   QStringLiteral("Qui"), QStringLiteral("Sex")};
// The columns must stand in the same order as the values listed for each record in
// buildShiftChanges.
const QStringList kShiftChangeHeaders = {QStringLiteral("Data"), QStringLiteral("Unidade"), QStringLiteral("Horário"),
                                         QStringLiteral("Médico Original"), QStringLiteral("Médico Substituto")};

// A centred message in place of content: the whole text, wrapped, at any width.
QLabel *message(const QString &content, const QColor &color)
{
    auto *label = new WrappedLabel(content);
    label->setObjectName(QStringLiteral("stateMessage"));
    Theme::setTextStyle(label, 16);
    Theme::setTextColor(label, color);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Takes a widget off the screen and deletes it once control is back in the
// event loop (the chip whose press led here may lie inside).
void discard(QWidget *widget)
{
    if (!widget)
        return;
    // Deletion comes later, so the widget is hidden and taken out of its layout now; otherwise old
    // and new content would share the space until then.
    widget->hide();
    if (QWidget *parent = widget->parentWidget())
        if (QLayout *layout = parent->layout())
            layout->removeWidget(widget);
    widget->deleteLater();
}

QPixmap avatar(int size)
{
    const qreal ratio = 2.0;
    QPixmap pixmap = clearPixmap(QSize(size, size), ratio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::brandRed);
    p.drawEllipse(QRectF(0, 0, size, size));
    // The icon takes three fifths of the disc and is centred: at size 40 it is 24 wide and starts
    // 8 in from each edge. The ratio of 2 gives the pixmap extra pixels, so it stays sharp on
    // dense screens.
    const int icon = size * 3 / 5;
    p.drawPixmap(QPointF((size - icon) / 2.0, (size - icon) / 2.0), IconFont::pixmap(Glyphs::person, Qt::white, icon, ratio));
    return pixmap;
}

} // namespace

EscalaMedicaView::EscalaMedicaView(QWidget *parent) : EscalaMedicaView(static_cast<SharedReads *>(nullptr), parent) {}

// The theme is picked once, when the view is made, whereas the clock is a function and can be
// asked again at any time.
EscalaMedicaView::EscalaMedicaView(SharedReads *reads, QWidget *parent)
    : EscalaMedicaView(MonthlyTheme::getThemeForCurrentMonth(), [] { return QDateTime::currentDateTime(); }, reads,
                       parent)
{
}

EscalaMedicaView::EscalaMedicaView(MonthlyTheme theme, Clock clock, QWidget *parent)
    : EscalaMedicaView(std::move(theme), std::move(clock), nullptr, parent)
{
}

// The other constructors all end here. The clock goes to the marker, which also supplies the date
// for printing, so a clock passed in governs both.
EscalaMedicaView::EscalaMedicaView(MonthlyTheme theme, Clock clock, SharedReads *reads, QWidget *parent)
    : QWidget(parent), m_data(new EscalaViewController(this)), m_theme(std::move(theme)), m_marker(std::move(clock))
{
    // Must come before load() below, since it concerns the first load.
    m_data->shareFirstLoad(reads);
    auto *layout = Layouts::column(this, {0, 0, 0, 0}, 16);

    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(0, 0, 0, 0);
    actions->addStretch(1);
    m_printButton = new QPushButton(QStringLiteral("Imprimir PDF"));
    m_printButton->setIcon(IconFont::icon(Glyphs::print, Qt::white, 20));
    m_printButton->setCursor(Qt::PointingHandCursor);
    connect(m_printButton, &QPushButton::clicked, this, &EscalaMedicaView::printWeek);
    actions->addWidget(m_printButton);
    layout->addLayout(actions);

    m_stateLayout = new QVBoxLayout;
    m_stateLayout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_stateLayout);
    layout->addStretch(1);

    connect(&m_marker, &CurrentShiftMarker::tick, this, &EscalaMedicaView::refreshHighlights);

    connect(m_data, &EscalaViewController::changed, this, &EscalaMedicaView::dataChanged);
    // Comes last, so that the changed signal of this load finds its handler and the layout it
    // fills.
    m_data->load();
}

void EscalaMedicaView::dataChanged()
{
    // Defaults are filled in only from data that arrived without an error, and only where nothing
    // is chosen yet, so a reload keeps the user's month and units. On first arrival the first
    // month and the first unit are taken.
    if (!m_data->isLoading() && !m_data->message()) {
        if (!m_chosenMonth && !shiftChanges().isEmpty())
            m_chosenMonth = shiftChanges().at(0).first;
        if (m_chosenUnits.isEmpty() && !schedules().isEmpty())
            m_chosenUnits.append(schedules().at(0).first);
    }
    showState();
}

void EscalaMedicaView::showState()
{
    const bool loading = m_data->isLoading();
    const std::optional<QString> error = m_data->message();
    m_printButton->setEnabled(!loading);
    discard(m_stateWidget);
    // The chips and cards stand inside the widget just discarded. Emptying m_cards also makes
    // updateUnits build every card from the new data instead of reusing old ones.
    m_unitChips.clear();
    m_weekdayChips.clear();
    m_cards.clear();
    m_resultsLayout = nullptr;

    // The order sets which state wins: a running load hides an earlier error, and an error hides
    // the empty message.
    if (loading || error || schedules().isEmpty()) {
        auto *state = new SectionState(m_theme.primaryColor);
        if (loading)
            state->showLoading();
        else if (error)
            state->showMessage(*error, Theme::textPrimary);
        else
            state->showMessage(QStringLiteral("Nenhuma escala encontrada."));
        m_stateWidget = state;
    } else {
        auto *content = new QWidget;
        auto *l = Layouts::column(content, {0, 0, 0, 0}, 24);
        // The box for the unit cards is made at once, though empty, because the other parts are
        // placed in relation to it.
        m_unitsBox = new QWidget;
        Layouts::column(m_unitsBox, {0, 0, 0, 0}, 24);
        l->addWidget(m_unitsBox);
        m_resultsLayout = l;
        m_stateWidget = content;
    }
    m_stateLayout->addWidget(m_stateWidget);
    // Numbers each content shown, so that turns queued for an earlier one can tell that they are
    // late. If a reload replaces content 4 before its turns have run, the count goes to 5 and each
    // of them finds 4 != 5 and does nothing.
    const int shown = ++m_shownContent;
    if (!m_resultsLayout)
        return;
    // Each part on a turn of its own, in the order they stand.
    auto part = [this, shown](void (EscalaMedicaView::*build)()) {
        return [this, shown, build] {
            if (shown == m_shownContent && m_resultsLayout)
                (this->*build)();
        };
    };
    BuildTurns::queue(this, "schedule: filters", [this, shown] {
        // Inserted at the top rather than appended, as the box for the units is already in the
        // layout.
        if (shown == m_shownContent && m_resultsLayout)
            m_resultsLayout->insertWidget(0, buildFilters());
    });
    BuildTurns::queue(this, "schedule: unit cards", part(&EscalaMedicaView::updateUnits));
    BuildTurns::queue(this, "schedule: swap records", part(&EscalaMedicaView::updateShiftChanges));
    // Search goes last: if a search text survived a reload, this step hides the units and swap
    // records just built and shows the results instead.
    BuildTurns::queue(this, "schedule: search", part(&EscalaMedicaView::updateSearch));
}

QWidget *EscalaMedicaView::buildFilters()
{
    const QColor accent = m_theme.primaryColor;
    auto *card = new CardFrame;
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(0, 0, 0, 0);

    auto *panel = new ExpandPanel(glyph(Glyphs::filterList, accent, 24),
                                  text(QStringLiteral("Filtros Avançados"), 17, QFont::DemiBold, Theme::darkGrey));
    cardLayout->addWidget(panel);
    QVBoxLayout *body = panel->bodyLayout();

    auto caption = [](const QString &content) {
        QLabel *label = text(content, 14, QFont::DemiBold, Theme::darkGrey);
        label->setContentsMargins(0, 8, 0, 0);
        return label;
    };

    body->addWidget(caption(QStringLiteral("Filtrar por Unidade:")));
    auto *unitChips = new FlowLayout(8, 8);
    // Chips follow the order of the schedule set, and each handler keeps its own copy of the key,
    // so it does not depend on the set it was read from.
    for (const auto &[key, unit] : schedules()) {
        auto *chip = new ChoiceChip(unit.title, accent);
        const QString unitKey = key;
        connect(chip, &ChoiceChip::clicked, this, [this, unitKey] { toggleUnit(unitKey); });
        unitChips->addWidget(chip);
        m_unitChips.append({key, chip});
    }
    body->addLayout(unitChips);

    body->addWidget(caption(QStringLiteral("Filtrar por Dia da Semana:")));
    auto *dayChips = new FlowLayout(8, 8);
    for (int day = 1; day <= kWeekdayChips.size(); ++day) {
        auto *chip = new ChoiceChip(kWeekdayChips.at(day - 1), accent);
        connect(chip, &ChoiceChip::clicked, this, [this, day] { toggleWeekday(day); });
        dayChips->addWidget(chip);
        m_weekdayChips.append(chip);
    }
    body->addLayout(dayChips);

    body->addWidget(caption(QStringLiteral("Filtrar por Médico:")));
    auto *search = new QLineEdit;
    search->setPlaceholderText(QStringLiteral("Digite o nome do médico..."));
    search->addAction(IconFont::icon(Glyphs::personSearch, Theme::greyDark, 20), QLineEdit::LeadingPosition);
    search->setClearButtonEnabled(true);
    // The text is restored before the signal is connected, so rebuilding the filters does not
    // start a search of its own.
    search->setText(m_searchText);
    connect(search, &QLineEdit::textChanged, this, [this](const QString &value) {
        // clearFilters empties m_searchText before the field. The signal from the field then
        // brings an equal, empty text and stops here, so the search is updated once and not twice.
        if (value == m_searchText)
            return;
        m_searchText = value;
        updateSearch();
    });
    m_searchField = search;
    body->addWidget(search);

    auto *clear = new QPushButton(QStringLiteral("Limpar Filtros"));
    clear->setProperty("variant", QStringLiteral("text"));
    clear->setIcon(IconFont::icon(Glyphs::close, Theme::brandRed, 18));
    clear->setCursor(Qt::PointingHandCursor);
    connect(clear, &QPushButton::clicked, this, &EscalaMedicaView::clearFilters);
    body->addWidget(clear, 0, Qt::AlignRight);

    // The chips were made without regard to the choices, which may date from before a reload, so
    // they are marked now.
    syncChips();
    return card;
}

void EscalaMedicaView::syncChips()
{
    for (const auto &[key, chip] : m_unitChips)
        if (chip)
            chip->setSelected(m_chosenUnits.contains(key));
    // Chip i stands for day i + 1: with day 3 chosen, the chip at index 2 is selected. With no day
    // chosen the comparison is false for each of them.
    for (int i = 0; i < m_weekdayChips.size(); ++i)
        if (m_weekdayChips.at(i))
            m_weekdayChips.at(i)->setSelected(m_chosenWeekday == i + 1);
}

void EscalaMedicaView::toggleUnit(const QString &key)
{
    if (m_chosenUnits.contains(key)) {
        if (m_chosenUnits.size() <= 1)
            return;   // one unit always stays chosen
        m_chosenUnits.removeAll(key);
    } else {
        // A newly chosen unit goes to the end, and the cards follow this list, so they stand in
        // the order of choosing. With A and B shown, dropping A and choosing it again gives B, A.
        m_chosenUnits.append(key);
    }
    syncChips();
    updateUnits();
}

void EscalaMedicaView::toggleWeekday(int day)
{
    // At most one day is chosen: pressing it again lifts the filter, pressing another replaces it.
    if (m_chosenWeekday == day)
        m_chosenWeekday.reset();
    else
        m_chosenWeekday = day;
    syncChips();
    updateUnits();
}

void EscalaMedicaView::chooseMonth(const QString &label)
{
    if (m_chosenMonth == label)
        return;
    m_chosenMonth = label;
    // The whole box is built again, as the selected month chip is marked only while it is being
    // built.
    updateShiftChanges();
}

void EscalaMedicaView::clearFilters()
{
    // The units go back to the first one, not to none, in keeping with the rule in toggleUnit. The
    // month of the swap records is no filter here and stays as it is.
    m_chosenUnits.clear();
    if (!schedules().isEmpty())
        m_chosenUnits.append(schedules().at(0).first);
    m_chosenWeekday.reset();
    m_searchText.clear();
    if (m_searchField)
        m_searchField->clear();
    syncChips();
    updateUnits();
    updateSearch();
}

// Brings the cards in line with the chosen units and weekday while building as few as possible.
// With cards for A and B and the choice now B and C, B is moved over to the new list, C is built,
// and A, left behind in m_cards, is discarded.
void EscalaMedicaView::updateUnits()
{
    if (!m_resultsLayout)
        return;
    // A card is drawn for one weekday choice, so when that choice changes none can be kept.
    // m_cardsWeekday records the choice that the present cards were built for.
    if (m_cardsWeekday != m_chosenWeekday) {
        for (const auto &[key, card] : std::as_const(m_cards))
            discard(card);
        m_cards.clear();
        m_cardsWeekday = m_chosenWeekday;
    }
    QList<QPair<QString, QPointer<QWidget>>> shown;
    for (const QString &key : std::as_const(m_chosenUnits)) {
        const auto kept = std::find_if(m_cards.begin(), m_cards.end(), [&](const auto &c) { return c.first == key; });
        if (kept != m_cards.end()) {
            shown.append(*kept);
            m_cards.erase(kept);
        } else if (const UnitSchedule *unit = schedules().find(key)) {
            shown.append({key, buildUnitCard(*unit)});
        }
    }
    for (const auto &[key, card] : std::as_const(m_cards))
        discard(card);
    m_cards = shown;

    auto *layout = static_cast<QVBoxLayout *>(m_unitsBox->layout());
    // All cards are taken out before any is put back, because a kept card may need a new place.
    // Adding them in turn then gives the order of m_cards.
    for (const auto &[key, card] : std::as_const(m_cards))
        layout->removeWidget(card);
    for (const auto &[key, card] : std::as_const(m_cards))
        layout->addWidget(card);
}

void EscalaMedicaView::updateShiftChanges()
{
    if (!m_resultsLayout)
        return;
    discard(m_swapBox);
    m_swapBox = buildShiftChanges();
    // Placed before it is shown or hidden: shown without a parent, it would
    // open as a window of its own for a moment.
    m_resultsLayout->insertWidget(m_resultsLayout->indexOf(m_unitsBox) + 1, m_swapBox);
    // A search may already be under way when this runs, and then the new box must stay hidden
    // until the text is cleared.
    m_swapBox->setVisible(m_searchText.isEmpty());
}

void EscalaMedicaView::updateSearch()
{
    if (!m_resultsLayout)
        return;
    discard(m_searchBox);
    const bool searching = !m_searchText.isEmpty();
    // The units and swap records are hidden rather than discarded, so ending a search brings them
    // back without building them again.
    m_unitsBox->setVisible(!searching);
    // The box is missing if the user types before the turn that builds it has come.
    if (m_swapBox)
        m_swapBox->setVisible(!searching);
    if (searching) {
        m_searchBox = buildSearchResults();
        m_resultsLayout->addWidget(m_searchBox);
    }
}

QWidget *EscalaMedicaView::buildUnitCard(const UnitSchedule &unit)
{
    QWidget *card = EscalaWeekGrid::unitCard(unit, m_theme, m_chosenWeekday);
    // Marks the current shift on the new card now; otherwise it would stay unmarked until the
    // marker's next tick.
    m_marker.mark({card}, false);
    return card;
}

QWidget *EscalaMedicaView::buildShiftChanges()
{
    auto *card = new CardFrame;
    card->setObjectName(QStringLiteral("shiftChanges"));
    auto *l = Layouts::column(card, {16, 20, 16, 20}, 12);
    l->addWidget(text(QStringLiteral("Trocas de Plantão"), 21, QFont::Bold, m_theme.secondaryColor));

    if (!shiftChanges().isEmpty()) {
        auto *chips = new FlowLayout(8, 8);
        for (const auto &[label, records] : shiftChanges()) {
            Q_UNUSED(records);
            auto *chip = new ChoiceChip(label, m_theme.primaryColor);
            chip->setSelected(m_chosenMonth == label);
            const QString month = label;
            connect(chip, &ChoiceChip::clicked, this, [this, month] { chooseMonth(month); });
            chips->addWidget(chip);
        }
        l->addLayout(chips);
    }

    // Three outcomes follow. With no month chosen, or none found under its label, only the heading
    // and any chips are shown; a month without records gets a message; otherwise the table is
    // drawn.
    const QList<TrocaPlantao> *records = m_chosenMonth ? shiftChanges().find(*m_chosenMonth) : nullptr;
    if (records && records->isEmpty()) {
        l->addWidget(text(QStringLiteral("Nenhuma troca de plantão para este mês."), 15, QFont::Normal,
                          Theme::textSecondary));
    } else if (records) {
        auto *table = new QWidget;
        table->setObjectName(QStringLiteral("shiftChangeTable"));
        QGridLayout *grid = tableGrid(table, int(kShiftChangeHeaders.size()));
        for (int c = 0; c < kShiftChangeHeaders.size(); ++c)
            grid->addWidget(headerCell(kShiftChangeHeaders.at(c), m_theme.secondaryColor), 0, c);
        for (int r = 0; r < records->size(); ++r) {
            const TrocaPlantao &record = records->at(r);
            const QStringList values = {record.date, record.unit, record.time, record.from, record.to};
            for (int c = 0; c < values.size(); ++c) {
                auto *cell = new TableCell(rowShade(r));
                // The last column, the substitute doctor, stands out in green.
                const QColor color = c == values.size() - 1 ? Theme::green800 : Theme::darkGrey;
                cell->contentLayout()->addWidget(text(values.at(c), 14, QFont::Bold, color, Qt::AlignCenter));
                // Grid row 0 holds the headers, so record 0 goes into row 1.
                grid->addWidget(cell, r + 1, c);
            }
        }
        l->addWidget(table);
    }
    return card;
}

QWidget *EscalaMedicaView::buildSearchResults()
{
    // Searches the whole schedule set, whatever units or weekday are chosen.
    const QList<EscalaMedica::DoctorHits> found = EscalaMedica::searchDoctors(schedules(), m_searchText);
    if (found.isEmpty()) {
        auto *box = new QWidget;
        auto *l = new QVBoxLayout(box);
        l->setContentsMargins(16, 32, 16, 32);
        l->addWidget(message(QStringLiteral("Nenhum plantão encontrado para este médico."), Theme::textSecondary));
        return box;
    }

    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("searchResults"));
    auto *l = Layouts::column(list, {0, 0, 0, 0}, 12);
    // Every card now, with its title; the lines of all of them a batch at a
    // time, from the top.
    auto cards = std::make_shared<QList<ResultLines>>();
    for (const EscalaMedica::DoctorHits &doctor : found) {
        auto *card = new CardFrame;
        card->setObjectName(QStringLiteral("doctorResult"));
        auto *cardLayout = new QVBoxLayout(card);
        cardLayout->setContentsMargins(0, 0, 0, 0);
        auto *avatarLabel = new QLabel;
        avatarLabel->setPixmap(avatar(40));
        avatarLabel->setFixedSize(40, 40);
        auto *panel = new ExpandPanel(avatarLabel, text(doctor.name, 17, QFont::DemiBold, m_theme.secondaryColor));
        cardLayout->addWidget(panel);
        QVBoxLayout *body = panel->bodyLayout();
        body->setContentsMargins(72, 0, 16, 12);
        // The card's lines: each unit's title, its shifts, a divider.
        ResultLines entry{body, {}};
        for (const EscalaMedica::UnitHits &unit : doctor.units) {
            const QString title = unit.unitTitle;
            const QColor accent = m_theme.primaryColor;
            // Lines are stored as functions and run later, perhaps after this method has returned
            // and the hits are gone. Each therefore holds copies of what it draws, never
            // references to the loop's variables.
            entry.lines.append([title, accent](QVBoxLayout *to) {
                to->addWidget(text(title, 15, QFont::DemiBold, accent));
            });
            for (const EscalaMedica::ShiftHit &hit : unit.hits) {
                entry.lines.append([hit](QVBoxLayout *to) {
                    auto *line = new QHBoxLayout;
                    line->setSpacing(10);
                    line->addWidget(glyph(Glyphs::calendarToday, Theme::greyDark, 18), 0, Qt::AlignTop);
                    auto *texts = new QVBoxLayout;
                    texts->setSpacing(2);
                    texts->addWidget(text(EscalaMedica::weekdayName(hit.day) + QStringLiteral(" (") + hit.slot +
                                              QStringLiteral(")"),
                                          14, QFont::Normal, Theme::textPrimary));
                    if (hit.notes && !hit.notes->isEmpty()) {
                        QLabel *notes = text(QStringLiteral("Obs: ") + *hit.notes, 13, QFont::Normal, Theme::greyDark);
                        makeItalic(notes);
                        texts->addWidget(notes);
                    }
                    line->addLayout(texts, 1);
                    to->addLayout(line);
                });
            }
            // The divider is an entry of its own, so it counts towards the batch in
            // addResultLines: a unit with 3 shifts makes 5 lines.
            entry.lines.append([](QVBoxLayout *to) { to->addWidget(divider()); });
        }
        cards->append(std::move(entry));
        l->addWidget(card);
    }
    // The first batch is added right away, so the list already has lines at the top when it is
    // placed on screen.
    addResultLines(list, cards, 0, 0);
    return list;
}

// Adds the next lines and queues itself for the rest. card and first mark the next line to add,
// and cards is shared so that the stored lines live on between turns.
void EscalaMedicaView::addResultLines(QPointer<QWidget> list, std::shared_ptr<QList<ResultLines>> cards,
                                      qsizetype card, qsizetype first)
{
    // A batch a turn, so that no turn of a long search is long.
    constexpr qsizetype kBatch = 40;
    // A new search discards the old list. The layouts held in cards belong to it, so once it is
    // deleted no line may run.
    if (!list)
        return;
    qsizetype budget = kBatch;
    while (card < cards->size() && budget > 0) {
        const ResultLines &at = cards->at(card);
        const qsizetype end = std::min(at.lines.size(), first + budget);
        for (qsizetype i = first; i < end; ++i)
            at.lines.at(i)(at.body);
        budget -= end - first;
        first = end;
        // This also steps past a card with no lines: it uses no budget, but the index still moves
        // on, so the loop ends.
        if (first >= at.lines.size()) {
            ++card;
            first = 0;
        }
    }
    if (card < cards->size()) {
        BuildTurns::queue(list, "schedule: search results", [this, list, cards, card, first] {
            addResultLines(list, cards, card, first);
        });
    }
}

void EscalaMedicaView::refreshHighlights()
{
    QList<QWidget *> cards;
    // Only the cards now on screen are marked again, without being rebuilt; an entry whose widget
    // is gone is passed over.
    for (const auto &[key, card] : std::as_const(m_cards))
        if (card)
            cards.append(card);
    m_marker.mark(cards);
}

// Prints from the whole schedule set, not just the units and weekday chosen on screen, and takes
// the date from the marker's clock.
void EscalaMedicaView::printWeek() { EscalaWeekPrint::print(this, schedules(), m_marker.now().date()); }
