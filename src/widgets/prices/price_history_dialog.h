#pragma once

#include "widgets/common/standard_dialog.h"

#include <functional>
#include <optional>

class PriceHistoryController;
class QVBoxLayout;

// "Histórico de Preços: <name>": the row's price changes as cards, newest
// first as the backend sends them, each with "Reverter" for users who may
// post. `revert` is given the entry's id; the table closes this dialog when
// the revert went through.
class PriceHistoryDialog : public StandardDialog {
    Q_OBJECT
public:
    PriceHistoryDialog(const QString &name, std::optional<int> rowId, bool canRevert,
                       std::function<void(int entryId)> revert, QWidget *parent = nullptr);

    PriceHistoryController *controller() const { return m_controller; }

private:
    struct Parts {
        QWidget *body;
        QWidget *close;
    };
    static Parts makeParts();
    PriceHistoryDialog(const QString &name, std::optional<int> rowId, bool canRevert,
                       std::function<void(int)> revert, Parts parts, QWidget *parent);
    void redraw();

    PriceHistoryController *m_controller;
    bool m_canRevert;
    std::function<void(int)> m_revert;
    QVBoxLayout *m_column = nullptr;
};
