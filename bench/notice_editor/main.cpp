// One keystroke in the notice editor's content field on long contents: the
// clean-up of what was typed, the whole text read again and the preview
// brought up to date, as the editor wires them. For contents of 5,000 and
// 50,000 characters (a Markdown notice of headings, paragraphs with bold and
// coloured words, and lists) it prints the median and the slowest time per
// keystroke, and apart from that the clean-up, the parse, and the preview
// given the text it already shows (the parse and the comparison). Run by
// hand (QT_QPA_PLATFORM=offscreen works); never part of CTest.

#include "app/app_setup.h"
#include "widgets/theme/theme.h"
#include "utils/notice_markup.h"
#include "widgets/notices/notice_content_editor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

QString notice(int size)
{
    const QString block = QStringLiteral(
        "## Escala de plantão\n\n"
        "A partir de **segunda-feira** a equipe da {color:#E30613}(Unidade Centro) segue a nova escala. "
        "Confira os horários com a *coordenação* e avise __até sexta__ se houver ~~troca~~ ajuste.\n\n"
        "- Manhã: 07h às 13h\n- Tarde: 13h às 19h\n- Noite: 19h às 07h\n\n"
        "1. Registre o ponto\n2. Confira o quadro\n\n");
    QString text;
    while (text.size() < size)
        text += block;
    text.truncate(size);
    return text;
}

struct Timing {
    double median;
    double slowest;
};

Timing measure(int runs, const std::function<void()> &step)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        step();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(varena_assets);
    AppSetup::applyLooksAndBehaviour(app);

    for (const int size : {5000, 50000}) {
        QWidget host;
        auto *layout = new QVBoxLayout(&host);
        auto *edit = new NoticeContentEdit;
        auto *preview = new NoticePreview;
        layout->addWidget(edit);
        layout->addWidget(preview);
        QObject::connect(edit, &QPlainTextEdit::textChanged, preview, [edit, preview] {
            preview->setContent(edit->toPlainText());
        });
        host.resize(600, 800);
        host.show();
        if (!QTest::qWaitForWindowExposed(&host))
            return 1;
        const QString text = notice(size);
        edit->setPlainText(text);
        edit->setFocus();
        edit->moveCursor(QTextCursor::End);
        QCoreApplication::processEvents();

        const int runs = size > 10000 ? 30 : 100;
        int typed = 0;
        const Timing keystroke = measure(runs, [&] {
            // Letters and now and then a space, as a person types.
            QTest::keyClick(edit, ++typed % 6 == 0 ? Qt::Key_Space : Qt::Key_A);
        });
        const QString current = edit->toPlainText();
        const int end = int(current.size());
        const Timing cleanup = measure(runs, [&] { NoticeMarkup::cleanTypedEdit(current, end - 1, end, end); });
        const Timing parse = measure(runs, [&] { NoticeMarkup::buildRichText(current); });
        const Timing render = measure(runs, [&] { preview->setContent(current); });

        std::printf("%6d characters: keystroke %.2f ms (slowest %.2f) | clean-up %.3f ms | parse %.2f ms"
                    " | preview, same text %.2f ms\n",
                    size, keystroke.median, keystroke.slowest, cleanup.median, parse.median, render.median);
    }
    return 0;
}
