// Every field of a form that shows "Campo obrigatório" under it is outlined
// in the error colour alike: a text field, a read-only one filled by a
// picker (a date), a drop-down. Without the text the outline is neutral.

#include "app/app_setup.h"
#include "widgets/common/choice_field.h"
#include "widgets/common/text_field.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

const QString kRequired = QStringLiteral("Campo obrigatório");

// Whether the left edge of `box`, half-way down, is drawn in a red of the
// error colour's kind (its antialiased line over the field's fill).
bool outlinedInError(QWidget *box)
{
    const QImage picture = box->grab().toImage();
    const int y = picture.height() / 2;
    for (int x = 0; x < 3 && x < picture.width(); ++x) {
        const QColor c = picture.pixelColor(x, y);
        if (c.alpha() > 0 && c.red() - c.green() > 40 && c.red() - c.blue() > 40)
            return true;
    }
    return false;
}

} // namespace

class InvalidFieldLookTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppSetup::applyLooksAndBehaviour(*qApp); }

    void invalidFieldsLookAlike_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text field") << QStringLiteral("text");
        QTest::newRow("read-only field filled by a picker") << QStringLiteral("picked");
        QTest::newRow("drop-down") << QStringLiteral("choice");
    }
    void invalidFieldsLookAlike()
    {
        QFETCH(QString, kind);
        QWidget form;
        auto *column = new QVBoxLayout(&form);
        TextField *text = nullptr;
        ChoiceField *choice = nullptr;
        QWidget *box = nullptr;
        if (kind == QLatin1String("choice")) {
            choice = new ChoiceField(QStringLiteral("Médico que sai"));
            choice->setChoices({{QStringLiteral("Dra. Ana"), QStringLiteral("1")}});
            column->addWidget(choice);
            box = choice->comboBox();
        } else {
            text = new TextField(QStringLiteral("Data da Troca"));
            text->setValidator([](const QString &t) { return t.isEmpty() ? kRequired : QString(); });
            if (kind == QLatin1String("picked"))
                text->lineEdit()->setReadOnly(true);
            column->addWidget(text);
            box = text->lineEdit()->parentWidget();
        }
        form.resize(360, 200);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // No field focused: the focus ring is brand red, a red of its own.
        form.setFocus(Qt::OtherFocusReason);
        QVERIFY(!outlinedInError(box));

        if (choice)
            QVERIFY(!choice->validateChosen(kRequired));
        else
            QVERIFY(!text->validate());
        QTRY_VERIFY(outlinedInError(box));

        // Set right, the outline is neutral again.
        if (choice) {
            choice->select(QStringLiteral("1"));
            QVERIFY(choice->validateChosen(kRequired));
        } else {
            text->setText(QStringLiteral("17/12/2026"));
            QVERIFY(text->validate());
        }
        QTRY_VERIFY(!outlinedInError(box));
    }
};

QTEST_MAIN(InvalidFieldLookTest)
#include "test_invalid_field_look.moc"
