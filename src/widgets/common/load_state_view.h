#pragma once

#include "widgets/common/section_state.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QLayout;

// A view's place for what it loads: the state of the load (the ring, the
// failure with its prefix, the empty text) or the content, one at a time.
// The state is a SectionState, or a view's own ring page and message label.
// The user's place stays while it switches (KeepPlace): a keyboard focus in
// the page that leaves is parked on the view (and goes back to where it was
// when that page shows again, if the person has not moved it), and inside a
// page that scrolls, the ring of a reload keeps the room of the content it
// replaces.
//
//     m_body = new LoadStateView(new SectionState(Theme::brandRed, {QStringLiteral("Erro: "), Theme::textPrimary,
//                                                                   QStringLiteral("Nenhum cartão encontrado.")}),
//                                list);
//     ...
//     void Screen::redraw()
//     {
//         if (!m_body->showLoad(m_controller->state(), m_controller->error(), m_controller->items().isEmpty()))
//             return;   // the ring or a message
//         fill(m_controller->items());
//     }
class LoadStateView : public QWidget {
    Q_OBJECT
public:
    // How the state and the content share the place.
    enum class Sharing {
        Stacked,   // as pages of a stack, the place as large as the larger
        InTurn,    // one under the other, the hidden one taking no room
    };

    // The state drawn by `state` (its texts say what a load shows). The
    // state shows first.
    explicit LoadStateView(SectionState *state, QWidget *content = nullptr, Sharing sharing = Sharing::Stacked,
                           QWidget *parent = nullptr);
    // The state drawn by a view's own pages, stacked before the content:
    // `ringPage` while loading (shown first), `message` (in its own colour
    // unless `texts` give one) for a failure or nothing to show.
    LoadStateView(QWidget *ringPage, QLabel *message, SectionState::Texts texts, QWidget *content = nullptr,
                  QWidget *parent = nullptr);

    // The content page, or one more (a stacked view only).
    void addContent(QWidget *page);

    // Shows what `state` asks for (SectionState::shownFor): true when that
    // is the content, whose page (the one last shown) is then shown.
    bool showLoad(Load::State state, const QString &error, bool empty = false);
    // The same, but the content is left for the caller to draw and then
    // show (showContent): true when it is due.
    bool showLoadState(Load::State state, const QString &error, bool empty = false);
    void showLoading();
    // `text` in `color` (the message's own without one).
    void showMessage(const QString &text, const QColor &color = QColor());
    // `page` (the content page last shown without one).
    void showContent(QWidget *page = nullptr);

    bool isLoading() const;
    bool showsContent() const;
    QWidget *currentContent() const;
    // The message shown; empty while the ring or the content shows.
    QString messageText() const;
    // The state's SectionState; none over a view's own pages.
    SectionState *state() const { return m_state; }
    QLabel *messageLabel() const { return m_message; }

private:
    void setCurrent(QWidget *page);
    void giveFocusBack();
    bool insideScrollingPage() const;

    Sharing m_sharing;
    SectionState *m_state = nullptr;
    QWidget *m_ringPage = nullptr;
    QLabel *m_message;
    QColor m_messageColor;
    bool m_messageTinted = false;
    SectionState::Texts m_texts;
    QList<QWidget *> m_contents;
    QWidget *m_content = nullptr;
    QWidget *m_current = nullptr;
    QPointer<QWidget> m_parkedFrom;   // where the focus parked here was
    QLayout *m_layout;
    bool m_roomHeld = false;
    int m_ownMinimumHeight = 0;
};
