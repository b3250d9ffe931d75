#include "widgets/vacations/vacation_table.h"

#include "controllers/vacations/vacation_control_controller.h"
#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/behaviour/focus_mark.h"
#include "widgets/behaviour/painted_parts.h"
#include "widgets/common/column_share.h"
#include "widgets/theme/text_lines.h"
#include "widgets/theme/theme.h"
#include "widgets/vacations/vacation_status_style.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QToolTip>

#include <cmath>

namespace {

// A row of one line; a row whose name or department wraps to more lines is
// as tall as they need, with the same room above and below.
constexpr int kRowHeight = 52;
constexpr int kButton = 36;
constexpr int kButtonGap = 4;
constexpr int kCellPad = 8;
// The narrowest a name or a department gets before the table scrolls
// sideways.
constexpr int kNarrowestText = 64;

using Action = VacationTableView::Action;

// The buttons of a row, in the order they are read.
constexpr Action kActions[] = {Action::Observations, Action::EditDates, Action::Approve, Action::Reject};

struct ButtonLook {
    IconFont::Glyph glyph;
    QColor color;
};

ButtonLook lookOf(Action action)
{
    switch (action) {
    case Action::Observations: return {Glyphs::info, Theme::blueGrey500};
    case Action::EditDates: return {Glyphs::dateRange, Theme::blue500};
    case Action::Approve: return {Glyphs::check, Theme::success};
    case Action::Reject: return {Glyphs::cancel, Theme::failure};
    }
    return {Glyphs::info, Theme::grey};
}

int columnOf(Action action)
{
    return action == Action::Observations ? VacationTableModel::Details : VacationTableModel::Actions;
}

int slotOf(Action action)
{
    switch (action) {
    case Action::Observations:
    case Action::EditDates: return 0;
    case Action::Approve: return 1;
    case Action::Reject: return 2;
    }
    return 0;
}

QRect slotRect(const QRect &cell, int slot)
{
    return {cell.left() + kCellPad + slot * (kButton + kButtonGap), cell.center().y() - kButton / 2 + 1, kButton, kButton};
}

QFont chipFont()
{
    QFont font(Theme::fontFamily());
    font.setPixelSize(Theme::scaled(12));
    font.setWeight(QFont::Medium);
    return font;
}

// Paints the chip and the icon buttons; the texts as any cell.
class VacationCellDelegate : public QStyledItemDelegate {
public:
    explicit VacationCellDelegate(VacationTableView *view) : QStyledItemDelegate(view), m_view(view) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int column = index.column();
        if (column != VacationTableModel::Status && column != VacationTableModel::Details
            && column != VacationTableModel::Actions) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        painter->save();
        // The row's line, as the text cells draw it.
        painter->setPen(Theme::grey200);
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->setRenderHint(QPainter::Antialiasing);
        if (column == VacationTableModel::Status) {
            const QString status = index.data(Qt::UserRole).toString();
            const QString text = status.toUpper();
            painter->setFont(chipFont());
            const QFontMetrics metrics(painter->font());
            const int width = std::min(option.rect.width() - 2 * kCellPad, metrics.horizontalAdvance(text) + 20);
            const QRect chip(option.rect.left() + kCellPad, option.rect.center().y() - 12, width, 24);
            painter->setPen(Qt::NoPen);
            painter->setBrush(VacationStatusStyle::chipColor(status));
            painter->drawRoundedRect(chip, 12, 12);
            painter->setPen(Qt::white);
            painter->drawText(chip.adjusted(8, 0, -8, 0), Qt::AlignCenter,
                              metrics.elidedText(text, Qt::ElideRight, chip.width() - 16));
        } else {
            const QList<Action> actions = column == VacationTableModel::Details
                                              ? QList<Action>{Action::Observations}
                                              : QList<Action>{Action::EditDates, Action::Approve, Action::Reject};
            for (Action action : actions) {
                const QRect rect = m_view->buttonRect(index.row(), action);
                if (rect.isEmpty())
                    continue;
                const bool enabled = m_view->isEnabled(index.row(), action);
                const ButtonLook look = lookOf(action);
                const QColor color = enabled ? look.color : Theme::grey400;
                const QRect target = rect.translated(option.rect.topLeft() - m_view->visualRect(index).topLeft());
                const int icon = 22;
                const QRect iconRect(target.center().x() - icon / 2 + 1, target.center().y() - icon / 2 + 1, icon, icon);
                painter->drawPixmap(iconRect, iconOf(action, enabled, color, icon, painter->device()->devicePixelRatioF()));
                if (PaintedParts::isMarked(m_view, index.row(), int(action)))
                    FocusMark::paintInside(*painter, QRectF(target), kButton / 2.0);
            }
        }
        painter->restore();
    }

    // At the width in `option.rect`: a name or a department as tall as its
    // lines wrapped where the cell draws them (after the cell's left padding
    // and the style's margins on both sides) and the room above and below,
    // no less than a row of one line.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(kRowHeight);
        const int column = index.column();
        if (column != VacationTableModel::Employee && column != VacationTableModel::Department)
            return size;
        const QWidget *view = option.widget;
        const QStyle *style = view ? view->style() : QApplication::style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const int width = option.rect.width() - kCellPad - 2 * margin;
        const int lines = TextLines::height(index.data().toString(), option.font, width);
        size.setHeight(std::max(kRowHeight, lines + 2 * kCellPad));
        return size;
    }

private:
    // Glyphs are drawn once per kind and kept: a scroll repaints many rows.
    QPixmap iconOf(Action action, bool enabled, const QColor &color, int size, qreal dpr) const
    {
        const QString key = QStringLiteral("%1/%2/%3/%4").arg(int(action)).arg(enabled).arg(size).arg(dpr);
        auto found = m_icons.constFind(key);
        if (found == m_icons.cend())
            found = m_icons.insert(key, IconFont::pixmap(lookOf(action).glyph, color, size, dpr));
        return *found;
    }

    VacationTableView *m_view;
    mutable QHash<QString, QPixmap> m_icons;
};

} // namespace

void VacationTableModel::setEntries(QList<VacationEntry> entries, bool withActions)
{
    beginResetModel();
    m_entries = std::move(entries);
    m_withActions = withActions;
    endResetModel();
}

int VacationTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_entries.size()); }

int VacationTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : (m_withActions ? Actions + 1 : Actions);
}

QVariant VacationTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const VacationEntry &entry = m_entries.at(index.row());
    if (role == Qt::UserRole && index.column() == Status)
        return entry.status;
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case Employee: return entry.userName;
        case Department: return entry.departmentName.value_or(QStringLiteral("N/A"));
        case Start: return entry.startDate.date().toString(QStringLiteral("dd/MM/yyyy"));
        case End: return entry.endDate.date().toString(QStringLiteral("dd/MM/yyyy"));
        case Status: return entry.status.toUpper();
        default: return {};
        }
    }
    if (role == Qt::ToolTipRole && (index.column() == Employee || index.column() == Department))
        return Theme::plainToolTip(data(index, Qt::DisplayRole).toString());
    return {};
}

QVariant VacationTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const QStringList titles{QStringLiteral("Funcionário"), QStringLiteral("Departamento"),
                                    QStringLiteral("Início"),      QStringLiteral("Fim"),
                                    QStringLiteral("Status"),      QStringLiteral("Detalhes"),
                                    QStringLiteral("Ações")};
    return section >= 0 && section < titles.size() ? QVariant(titles.at(section)) : QVariant();
}

VacationTableView::VacationTableView(QWidget *parent) : QTableView(parent), m_model(new VacationTableModel(this))
{
    setObjectName(QStringLiteral("vacationTable"));
    setModel(m_model);
    setItemDelegate(new VacationCellDelegate(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    // A name or a department narrower than its text goes on to the lines
    // it needs (its row grows) rather than ending in "…".
    setWordWrap(true);
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setHighlightSections(false);
    // The headings only name the columns: a click on them does nothing.
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setMinimumSectionSize(60);
    Theme::setTextStyle(horizontalHeader(), 14, QFont::Bold);
    setStyleSheet(QStringLiteral("QTableView { background: white; border: none; }"
                                 " QTableView::item { border-bottom: 1px solid %1; padding-left: 8px; }"
                                 " QHeaderView::section { background: white; border: none; border-bottom: 1px solid %2;"
                                 " padding: 12px 8px; font-weight: bold; }")
                      .arg(Theme::grey200.name(), Theme::grey300.name()));
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The headings' text size changes apart from the table's (across the
    // window's text-size line): the columns are measured again for it.
    horizontalHeader()->installEventFilter(this);
    // The model changes its rows only by a reset.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        m_wanted.reset();
        fitColumns();
    });
    // The buttons by the keyboard: the table is one Tab stop.
    PaintedParts::attach(this, {[this](int row) {
                                    QList<int> parts;
                                    for (Action action : kActions) {
                                        if (isEnabled(row, action))
                                            parts.append(int(action));
                                    }
                                    return parts;
                                },
                                [this](int row, int part) { return buttonRect(row, Action(part)); },
                                [this](int row, int part) { Q_EMIT actionTriggered(row, Action(part)); }});
}

void VacationTableView::fitColumns()
{
    // Each column as wide as its heading and its cells want; the names and
    // departments give way (wrapping to more lines, the row growing with
    // them) only as far as the dates, the chips and the buttons cannot make
    // room, and never below their longest word, which is not broken. What
    // they want is measured again only for new rows or new fonts.
    QHeaderView *header = horizontalHeader();
    if (m_wanted && (m_wanted->text != font() || m_wanted->heading != header->font() || m_wanted->chip != chipFont()))
        m_wanted.reset();
    if (!m_wanted)
        m_wanted = measureColumns();
    const int available = viewport()->width();
    QList<int> minimum = m_wanted->minimum;
    // Where the others leave the names and departments less than their
    // headings, they share what is left (down to their longest word, and
    // to no less than kNarrowestText) rather than push the buttons out of
    // sight.
    int others = 0;
    for (int column = 0; column < minimum.size(); ++column) {
        if (column != VacationTableModel::Employee && column != VacationTableModel::Department)
            others += minimum.at(column);
    }
    const int room = available - others;
    const int giving = minimum.at(VacationTableModel::Employee) + minimum.at(VacationTableModel::Department);
    if (room < giving) {
        for (int column : {VacationTableModel::Employee, VacationTableModel::Department}) {
            const int share = int(qint64(room) * minimum.at(column) / giving);
            const int floor = std::max(kNarrowestText, m_wanted->longestWord.at(column));
            minimum[column] = std::min(minimum.at(column), std::max(floor, share));
        }
    }
    const QList<int> widths = ColumnShare::widths(m_wanted->wanted, minimum, available, VacationTableModel::Employee);
    for (int column = 0; column < widths.size(); ++column)
        header->resizeSection(column, widths.at(column));
    fitRows();
}

void VacationTableView::fitRows()
{
    // Each row as tall as its name and department need at their columns'
    // widths; a text shown in several rows (a person's vacations) is
    // measured once.
    QHeaderView *rows = verticalHeader();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QHash<QString, int> measured;
    const auto heightOf = [&](int row, int column) {
        const QModelIndex index = m_model->index(row, column);
        const QString key = QString::number(column) + QLatin1Char('|') + index.data().toString();
        auto found = measured.constFind(key);
        if (found == measured.cend()) {
            option.rect = QRect(0, 0, columnWidth(column), kRowHeight);
            found = measured.insert(key, itemDelegateForIndex(index)->sizeHint(option, index).height());
        }
        return *found;
    };
    int total = 0;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const int height = std::max(heightOf(row, VacationTableModel::Employee), heightOf(row, VacationTableModel::Department));
        if (rows->sectionSize(row) != height)
            rows->resizeSection(row, height);
        total += height;
    }
    if (total != m_rowsHeight) {
        m_rowsHeight = total;
        Q_EMIT contentHeightChanged();
    }
}

VacationTableView::Wanted VacationTableView::measureColumns() const
{
    QHeaderView *header = horizontalHeader();
    // Measured to the fraction and rounded up: a cell of the rounded-down
    // width would wrap or cut a text that fits.
    const QFontMetricsF heading(header->font());
    const QFontMetricsF text(font());
    const QFontMetricsF chip(chipFont());
    const auto advance = [](const QFontMetricsF &metrics, const QString &value) {
        return int(std::ceil(metrics.horizontalAdvance(value)));
    };
    // A heading's padding (the sections' style) and a cell's before the
    // text and as much after it: a fixed column (dates, the chip, the
    // buttons) is no wider than its heading or content.
    constexpr int headingPad = 2 * kCellPad;
    constexpr int textPad = 2 * kCellPad;
    const int columns = m_model->columnCount();
    QList<int> wanted(columns);
    QList<int> minimum(columns);
    QList<int> longestWord(columns);
    // The widest text of a column, each distinct text measured once: a
    // column of thousands of rows holds a few hundred names, departments,
    // days and statuses.
    const auto widest = [this, &advance](int column, const QFontMetricsF &metrics) {
        QHash<QString, int> measured;
        int most = 0;
        for (int row = 0; row < m_model->rowCount(); ++row) {
            const QString value = m_model->index(row, column).data().toString();
            auto found = measured.constFind(value);
            if (found == measured.cend())
                found = measured.insert(value, advance(metrics, value));
            most = std::max(most, *found);
        }
        return most;
    };
    // The widest single word of a column's texts.
    const auto longest = [this](int column) {
        QHash<QString, int> measured;
        int most = 0;
        for (int row = 0; row < m_model->rowCount(); ++row) {
            const QString value = m_model->index(row, column).data().toString();
            auto found = measured.constFind(value);
            if (found == measured.cend())
                found = measured.insert(value, int(std::ceil(TextLines::widestWord(value, font()))));
            most = std::max(most, *found);
        }
        return most;
    };
    for (int column = 0; column < columns; ++column) {
        const int title = advance(heading, m_model->headerData(column, Qt::Horizontal).toString()) + headingPad;
        int want = title;
        switch (column) {
        case VacationTableModel::Employee:
        case VacationTableModel::Department:
        case VacationTableModel::Start:
        case VacationTableModel::End:
            if (m_model->rowCount() > 0)
                want = std::max(want, widest(column, text) + textPad);
            break;
        case VacationTableModel::Status:
            if (m_model->rowCount() > 0)
                want = std::max(want, widest(column, chip) + 20 + 2 * kCellPad);
            break;
        case VacationTableModel::Details:
            want = std::max(want, 2 * kCellPad + kButton);
            break;
        case VacationTableModel::Actions:
            want = std::max(want, 2 * kCellPad + 3 * kButton + 2 * kButtonGap);
            break;
        default:
            break;
        }
        wanted[column] = want;
        const bool givesWay = column == VacationTableModel::Employee || column == VacationTableModel::Department;
        if (givesWay && m_model->rowCount() > 0)
            longestWord[column] = longest(column) + textPad;
        minimum[column] = givesWay ? std::min(want, std::max({title, 100, longestWord.at(column)})) : want;
    }
    return Wanted{font(), header->font(), chipFont(), wanted, minimum, longestWord};
}

void VacationTableView::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitColumns();
}

bool VacationTableView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == horizontalHeader() && event->type() == QEvent::FontChange)
        fitColumns();
    return QTableView::eventFilter(watched, event);
}

void VacationTableView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    if (event->size().width() != event->oldSize().width())
        fitColumns();
}

QRect VacationTableView::buttonRect(int row, Action action) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    const int column = columnOf(action);
    if (column >= m_model->columnCount())
        return {};
    if (column == VacationTableModel::Actions
        && !VacationControlController::offersActions(m_model->entryAt(row).status))
        return {};
    return slotRect(visualRect(m_model->index(row, column)), slotOf(action));
}

bool VacationTableView::isEnabled(int row, Action action) const
{
    if (buttonRect(row, action).isEmpty())
        return false;
    return action != Action::Observations || m_model->entryAt(row).hasObservations();
}

QString VacationTableView::tooltip(Action action)
{
    switch (action) {
    case Action::Observations: return QStringLiteral("Ver Observações");
    case Action::EditDates: return QStringLiteral("Editar Datas");
    case Action::Approve: return QStringLiteral("Aprovar");
    case Action::Reject: return QStringLiteral("Rejeitar");
    }
    return {};
}

int VacationTableView::contentHeight() const
{
    return horizontalHeader()->sizeHint().height() + verticalHeader()->length() + 2;
}

std::optional<std::pair<int, Action>> VacationTableView::buttonAt(QPoint pos) const
{
    const int row = rowAt(pos.y());
    if (row < 0)
        return std::nullopt;
    for (Action action : kActions) {
        if (buttonRect(row, action).contains(pos))
            return std::pair{row, action};
    }
    return std::nullopt;
}

void VacationTableView::mouseMoveEvent(QMouseEvent *event)
{
    const auto hit = buttonAt(event->position().toPoint());
    viewport()->setCursor(hit && isEnabled(hit->first, hit->second) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QTableView::mouseMoveEvent(event);
}

void VacationTableView::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const auto hit = buttonAt(event->position().toPoint());
    if (hit && isEnabled(hit->first, hit->second))
        Q_EMIT actionTriggered(hit->first, hit->second);
}

bool VacationTableView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        if (const auto hit = buttonAt(help->pos())) {
            QToolTip::showText(help->globalPos(), tooltip(hit->second), viewport());
            return true;
        }
    }
    return QTableView::viewportEvent(event);
}
