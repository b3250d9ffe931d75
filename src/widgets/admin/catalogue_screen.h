#pragma once

#include "controllers/loadable.h"
#include "platform/icon_font.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class AppAlertDialog;
class FloatingAddButton;
class LoadStateView;
class QFrame;
class QPushButton;
class QToolButton;
class TextField;
class QVBoxLayout;
class SectionState;

// The frame the administration catalogues share (roles, departments,
// units): the brand app bar with its back button over a scrolling column
// that shows either the state view (loading, an error, an empty catalogue)
// or the list of cards, and the floating add button, with room left below
// the list for it. A screen builds the frame in its constructor, connects
// the add button, and fills the list in its own redraw:
//
//     showEntries(m_controller->state(), m_controller->error(), m_controller->entries(),
//                 [this](const CatalogueEntry &e) { return card(e); });
class CatalogueScreen : public QWidget {
    Q_OBJECT
public:
    struct Frame {
        QString objectName;   // the screen's
        QString barName;      // the app bar's
        QString title;
        QString addLabel;     // the floating button's tooltip
        int margin = 16;      // around the column
        int spacing = 12;     // between cards
        QString failurePrefix{};   // before a failed load's error
        QString emptyText{};       // a catalogue without entries
    };

    SectionState *stateView() const;
    FloatingAddButton *addButton() const { return m_add; }

protected:
    CatalogueScreen(const Frame &frame, QWidget *parent);

    QVBoxLayout *listLayout() const { return m_listLayout; }
    // The cards of the list, in order; none while the state view shows.
    QList<QWidget *> listedCards() const;
    void clearList();
    // Fills the column from a catalogue's load: the ring while it is under
    // way (or not asked yet), the failure prefix and `error` in the text
    // colour, the empty text for a catalogue without entries, else `card`
    // of each entry, in order.
    template<typename Entry, typename MakeCard>
    void showEntries(Load::State state, const QString &error, const QList<Entry> &entries, MakeCard &&card)
    {
        clearList();
        if (!showsList(state, error, entries.isEmpty()))
            return;
        for (const Entry &entry : entries)
            addCard(card(entry));
    }

    // A white card, corners 12, with the catalogues' soft shadow; styled by
    // its object name.
    static QFrame *card(const QString &objectName);
    // A flat icon button of a card row (pencil, bin).
    static QToolButton *iconButton(const IconFont::Glyph &glyph, const QColor &color, const QString &tooltip,
                                   const QString &objectName, int size = 22);

    // The name dialog of a catalogue entry: `title`, the field `label` with
    // `initial`, checked by `check`, then "Cancelar" and "Salvar"; "Salvar"
    // hands the typed text to `save` once the field is valid. The caller
    // names its parts, closes it when the save went through and holds
    // "Salvar" while a new entry is on its way.
    struct NameDialog {
        AppAlertDialog *dialog;
        TextField *field;
        QPushButton *save;
    };
    NameDialog nameDialog(const QString &title, const QString &label, std::function<QString(const QString &)> check,
                          const QString &initial, std::function<void(const QString &)> save);

private:
    // The state view for anything but a loaded catalogue with entries
    // (false), or the emptied list shown (true).
    bool showsList(Load::State state, const QString &error, bool empty);
    void addCard(QWidget *card);

    QWidget *m_list;
    LoadStateView *m_place;
    QVBoxLayout *m_listLayout;
    FloatingAddButton *m_add = nullptr;
};
