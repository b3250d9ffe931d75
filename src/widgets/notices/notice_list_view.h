#pragma once

#include "models/notices/noticias_model.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

// The notices of a page as cards: title, tag chip, authorship, a summary or
// the whole text (Markdown), the picture and PDF of the card shown whole, and
// a row of actions. It keeps no state of its own: the host owns the list,
// which card is shown whole and who may manage, and supplies the actions (an
// empty action does nothing; without a pin action there is no pin button).
// The list is as tall as its cards and never scrolls: the host's page does.
// A list on screen builds its cards at once; a hidden one (a section built
// while another is shown) its first card at once and each other one on a
// turn of the event loop of its own (BuildTurns), in order.
//
//     NoticeListView::Actions actions;
//     actions.onToggleExpand = [this](int i) { toggle(i); };
//     actions.onEdit = ...;  actions.onArchive = ...;  actions.onDelete = ...;
//     actions.onImageTap = ...;  actions.onPdfTap = ...;  actions.onPin = ...;
//     auto *list = new NoticeListView(page.notices, expanded, canManage, std::move(actions));
//     ...
//     list->setExpandedIndex(i);   // after the host's expanded position changed
//     list->setNotices(fresh);     // after a reload
class NoticeListView : public QWidget {
    Q_OBJECT
public:
    using NoticeAction = std::function<void(const Notice &)>;
    using IndexAction = std::function<void(int index)>;
    using ImageAction = std::function<void(const QString &address)>;
    // The place pressed (global), the PDF's absolute address and the notice's title.
    using PdfAction = std::function<void(const QPoint &place, const QString &address, const QString &title)>;

    // What the cards ask of the host.
    struct Actions {
        // "Ler mais" / "Ler menos" (the card's position).
        IndexAction onToggleExpand;
        // The management actions, offered to those who may manage.
        NoticeAction onEdit;
        NoticeAction onArchive;
        NoticeAction onDelete;
        // Offered only in the archived view.
        NoticeAction onUnarchive;
        ImageAction onImageTap;
        PdfAction onPdfTap;
        // The pin button (for those who may manage); none without it.
        NoticeAction onPin;
    };

    NoticeListView(QList<Notice> notices, std::optional<int> expandedIndex, bool canManage, Actions actions,
                   bool isArchivedView = false, QScrollArea *scrollController = nullptr, QWidget *parent = nullptr);

    const QList<Notice> &notices() const { return m_notices; }
    std::optional<int> expandedIndex() const { return m_expandedIndex; }
    QScrollArea *scrollController() const { return m_scrollController; }

    // New notices: the cards are built anew.
    void setNotices(QList<Notice> notices, std::optional<int> expandedIndex = std::nullopt);
    // Another card shown whole (or none): the cards that change grow or
    // shrink over 300 ms.
    void setExpandedIndex(std::optional<int> index);

    // The card of a notice, by position (for hosts and tests), every card
    // built now if it was not yet.
    QWidget *card(int index) const;
    // The card if it has been built, else nullptr.
    QWidget *builtCard(int index) const { return m_cards.value(index); }

    // The text of a summarised card: Markdown marks, list and quote prefixes
    // and link addresses removed, lines joined, at most 150 characters (then
    // "..." follows).
    static QString createSummary(const QString &content);
    // A colour text of six (opaque) or eight (ARGB) hexadecimal digits, "#"
    // anywhere ignored; grey #808080 for anything that is not hexadecimal.
    static QColor colorFromHex(const QString &text);
    // "Criado por <autor> em <data>" and, for a later change by someone,
    // "\nModificado por <nome> em <data>", in local time; empty without a
    // creation date.
    static QString metadataText(const Notice &notice);
    // A picture or PDF address made absolute: an address that is not an
    // http(s) address is a path on the backend.
    static QString absoluteAddress(const QString &address);

private:
    void build();
    void addCard(int index);

    QList<Notice> m_notices;
    std::optional<int> m_expandedIndex;
    bool m_canManage;
    Actions m_actions;
    bool m_isArchivedView;
    QPointer<QScrollArea> m_scrollController;

    QVBoxLayout *m_layout;
    QList<QWidget *> m_cards;
    // Each build's pieces; those of an earlier build do nothing.
    int m_build = 0;
};
