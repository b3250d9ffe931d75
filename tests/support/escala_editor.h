/*
 * Opens the schedule editor in a window on a fake backend and lets a test act on it and read the
 * outcome. Editor::open() comes first, since it starts the backend and sets the screen that most
 * other members use. A test then takes cells and dialogs, drops chips or clicks, and checks the
 * result in the names on a cell, the snack bar or the recorded requests. Lookups of widgets first
 * destroy those already given up, so that stale ones are not found.
 */
#pragma once

#include "support/escala_fixture.h"
#include "support/signed_in.h"

#include "utils/json.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/navigator.h"
#include "widgets/common/route_names.h"
#include "widgets/common/snack_bar.h"
#include "widgets/schedule/add_edit_shift_dialog.h"
#include "widgets/schedule/duty_cell.h"
#include "widgets/schedule/escala_medica_admin_screen.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QList>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

// The schedule editor's screen for tests, on the backend of
// support/escala_fixture.h: the window with the editor, its cells and chips,
// a chip dragged onto a cell, the requests it sent.
namespace EscalaEditor {

using DutyGrid::DoctorChip;
using DutyGrid::DutyCell;
using EscalaFixture::kMonday;

inline const FakeReply kRefused = FakeReply::json(500, R"({"message": "falhou"})");

// deleteLater() normally waits for the event loop; this destroys every such object at once,
// whoever owns it. A pointer still held to one of them dangles afterwards.
inline void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// A null cell gives an empty list, just as a cell without chips does, so a test that must tell
// them apart checks the pointer itself.
inline QStringList names(const DutyCell *cell)
{
    QStringList out;
    if (cell)
        for (DoctorChip *chip : cell->chips())
            out.append(chip->dragData().doctor.name);
    return out;
}

inline Json bodyOf(const RecordedRequest &request) { return Json::parse(request.body.toStdString()); }

// Sends the events of a chip dragged over a cell and dropped there; gives
// whether the cell was tinted while the chip was over it.
inline bool dragAndDrop(const DoctorChip *chip, DutyCell *target)
{
    // The events only borrow the data, so it is owned here and must outlive all three. Sending
    // them directly avoids QDrag::exec(), which would run a loop of its own until a real drag
    // ended.
    std::unique_ptr<QMimeData> mime(chip->createMimeData());
    const QPoint pos = target->rect().center();
    QDragEnterEvent enter(pos, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(pos, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    // Read before the drop, which ends the drag and with it the reason for the tint. The drop is
    // sent whatever the result, even when the cell did not accept the enter event.
    const bool tinted = target->isDropHighlighted() && enter.isAccepted();
    QDropEvent drop(QPointF(pos), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    return tinted;
}

// The window with the signed-in user and the editor pushed over the first
// screen, against a fake backend.
struct Editor : SignedInWindow {
    // Turns null by itself when the screen is destroyed, for example once it has been closed.
    QPointer<EscalaMedicaAdminScreen> screen;

    // `adjust` changes the default routes before the window opens.
    bool open(const QString &cargo = QStringLiteral("admin"), bool waitForLoads = true,
              const std::function<void(FakeBackend &)> &adjust = {})
    {
        if (!backend.start())
            return false;
        // The routes are in place, `adjust` included, before the screen that loads from them is
        // built.
        EscalaFixture::serve(backend);
        if (adjust)
            adjust(backend);
        if (!SignedInWindow::start(SignedIn::profile(cargo, QString(), QStringLiteral("Ana Carolina Santos")),
                                   QSize(1400, 900)))
            return false;
        screen = build<EscalaMedicaAdminScreen>(Routes::escalaAdmin);
        app->navigator()->push(screen);
        // Returns with the loads possibly still under way, for tests that look at the screen in
        // that state.
        if (!waitForLoads)
            return true;
        // All three must hold, so a test does not begin with the grid loaded but the doctors or
        // units still to come.
        return QTest::qWaitFor([this] { return !screen->isLoading() && screen->doctorsReady() && screen->unitsReady(); },
                               TestWait::boundMs);
    }

    // Counts everything the backend has recorded, the loads made by open() included. To see the
    // effect of one action, compare before and after: 1 then 2 means it sent one request.
    int count(const QByteArray &method, const QString &path) const
    {
        int n = 0;
        for (const RecordedRequest &r : backend.requests())
            if (r.method == method && r.path == path)
                ++n;
        return n;
    }
    // Gives copies in the order recorded. The list is empty when nothing matched, so check its
    // size before taking an element.
    QList<RecordedRequest> sent(const QByteArray &method, const QString &path) const
    {
        QList<RecordedRequest> out;
        for (const RecordedRequest &r : backend.requests())
            if (r.method == method && r.path == path)
                out.append(r);
        return out;
    }
    QString snack() const
    {
        SnackBar *bar = SnackBar::current(screen);
        return bar ? bar->text() : QString();
    }
    // Without a bar this gives Default, the same as for a bar of that kind; check snack() too when
    // the difference matters.
    SnackBar::Kind snackKind() const
    {
        SnackBar *bar = SnackBar::current(screen);
        return bar ? bar->kind() : SnackBar::Kind::Default;
    }
    // The open dialog of that type, once it is shown.
    template<typename T>
    T *dialog() const
    {
        T *found = nullptr;
        (void)QTest::qWaitFor([&] {
            // Done at each poll, so a closed dialog awaiting deletion is gone before the search.
            // With several visible dialogs of the type, the last one listed is given; with none by
            // the time limit, null.
            settle();
            for (T *d : app->findChildren<T *>())
                if (d->isVisible())
                    found = d;
            return found != nullptr;
        }, TestWait::boundMs);
        return found;
    }
    // Confirms the open "Confirmar Exclusão".
    bool confirm() const
    {
        auto *alert = dialog<AppAlertDialog>();
        if (!alert || alert->title() != QStringLiteral("Confirmar Exclusão"))
            return false;
        // Found by its object name, not its label. The click is sent without waiting for the
        // dialog to close or a request to go out, so the caller waits for the effect.
        auto *excluir = alert->findChild<QPushButton *>(QStringLiteral("confirm"));
        if (!excluir)
            return false;
        QTest::mouseClick(excluir, Qt::LeftButton);
        return true;
    }
    DutyCell *cell(int unit, int day, const QString &slot = kMonday) const
    {
        // Cells replaced by a rebuilt grid are destroyed here, so ask for a cell again after an
        // action rather than keeping the earlier pointer.
        settle();
        return screen->weeklyCell(unit, day, slot);
    }
};

inline ShiftDoctorTile *tileOf(AddEditShiftDialog *dialog, const QString &name,
                        ShiftDoctorTile::Target target = ShiftDoctorTile::Target::Working)
{
    // Only the tiles of the given target are searched. The first with exactly this name is given,
    // and null when there is none.
    for (ShiftDoctorTile *tile : dialog->tiles(target))
        if (tile->doctor().name == name)
            return tile;
    return nullptr;
}

} // namespace EscalaEditor

// Compares JSON values whatever the order of their members.
#define COMPARE_JSON(actual, expected)                                                                              \
    do {                                                                                                            \
        const nlohmann::json a_ = nlohmann::json::parse(Json(actual).dump());                                       \
        const nlohmann::json e_ = nlohmann::json::parse(Json(expected).dump());                                     \
        QVERIFY2(a_ == e_, (a_.dump() + " != " + e_.dump()).c_str());                                               \
    } while (false)
