#pragma once

#include "widgets/common/height_memo_label.h"

// A word-wrapped plain-text label that always claims the height its whole
// text needs at the width it was given, so no layout (a scroll area's
// column, a centred box) squeezes it to fewer lines. For the centred
// messages of empty and error states and any text that must show whole.
//
//     auto *message = new WrappedLabel(QStringLiteral("Erro ao carregar dados: ") + errorText(e));
//     message->setAlignment(Qt::AlignCenter);
//     layout->addWidget(message);   // full width; the text is centred inside
class WrappedLabel : public HeightMemoLabel {
    Q_OBJECT
public:
    explicit WrappedLabel(const QString &text = {}, QWidget *parent = nullptr);

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
