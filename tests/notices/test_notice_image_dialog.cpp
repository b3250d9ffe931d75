// The picture dialog of a notice: over the whole window, the picture 10 px
// clear of its edges in the pan-and-zoom view, a round close button.

#include "support/fake_backend.h"
#include "support/pictures.h"
#include "support/test_env.h"

#include "platform/network_image_loader.h"
#include "widgets/common/zoomable_picture_view.h"
#include "widgets/common/rounded_dialog.h"
#include "widgets/notices/notice_image_dialog.h"

#include <QApplication>
#include <QFrame>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

namespace {

// Sends one event per step, each a 120-unit notch as a common mouse wheel gives, at the middle of
// the widget. The sign of steps sets the direction. sendEvent() delivers before it returns, so the
// zoom can be read straight after the call.
void wheel(QWidget *target, int steps)
{
    const QPointF at = QRectF(target->rect()).center();
    for (int i = 0; i < std::abs(steps); ++i) {
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, steps > 0 ? 120 : -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    }
}

} // namespace

class NoticeImageDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        TestStores::install();
    }

    void showsThePictureOverTheWindowAndCloses()
    {
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on("GET", u"/uploads/noticias/a.png"_qs, FakeReply::raw(200, TestPictures::png({300, 200}, Qt::blue), "image/png"));
        // The cache is shared by the process; emptied, it cannot answer for the picture registered
        // above.
        NetworkImageLoader::clearMemoryCache();

        QWidget window;
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString address = backend.baseUrl() + u"/uploads/noticias/a.png"_qs;
        // QPointer turns null once the dialog is destroyed, which is how the end of the test sees
        // that closing also deletes it.
        QPointer<NoticeImageDialog> dialog = NoticeImageDialog::open(&window, address);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QVERIFY(dialog->isModal());
        QCOMPARE(dialog->geometry(), window.geometry());
        QCOMPARE(dialog->address(), address);
        QTRY_COMPARE(dialog->pictureView()->state(), ZoomablePictureView::State::Loaded);

        // The picture 10 px clear of every edge; the close button at its top right.
        QCOMPARE(dialog->pictureView()->geometry(), QRect(10, 10, 780, 580));
        // Both rectangles are compared as geometry(), so the button is laid over the picture area
        // and not beside it.
        const QRect close = dialog->closeButton()->geometry();
        QVERIFY(dialog->pictureView()->geometry().contains(close));
        QVERIFY(close.right() > 700 && close.top() < 80);
        QVERIFY(dialog->closeButton()->isVisible());

        // Zoom stays between 0.5 and 4 times.
        wheel(dialog->pictureView(), 40);
        QCOMPARE(dialog->pictureView()->scale(), 4.0);
        // Starting from the upper limit of 4, twice as many notches go down, far enough to run
        // into the lower limit of 0.5.
        wheel(dialog->pictureView(), -80);
        QCOMPARE(dialog->pictureView()->scale(), 0.5);

        dialog->closeButton()->click();
        // The deletion may come only with a later turn of the event loop, so the check is retried.
        QTRY_VERIFY(!dialog);
    }

    void coversTheMainWindowWhenOpenedFromADialog()
    {
        QWidget window;
        window.resize(700, 500);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A dialog between the window and the picture: the parent passed to open() is a widget
        // inside it, yet the checks below expect the top window as parent and as size.
        RoundedDialog host(&window);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));

        // Nothing is expected to listen on port 1 of the local machine, so the load ends as Failed
        // without a backend. The dialog must still open and close in that state.
        QPointer<NoticeImageDialog> dialog = NoticeImageDialog::open(host.surface(), u"http://127.0.0.1:1/x.png"_qs);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCOMPARE(dialog->parentWidget(), &window);
        QCOMPARE(dialog->geometry(), window.geometry());
        QTRY_COMPARE(dialog->pictureView()->state(), ZoomablePictureView::State::Failed);
        dialog->reject();
        QTRY_VERIFY(!dialog);
    }
};

QTEST_MAIN(NoticeImageDialogTest)
#include "test_notice_image_dialog.moc"
