#pragma once

#include "models/info_items/info_item.h"

#include <QFrame>
#include <QString>

class AnimatedHeight;
class NetworkImageLabel;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class ReorderHandle;

// The card of one info item, as the doctor and plan details show them: the
// type icon, the title (search matches marked) and, for a text item, its
// marked-up text, folded to a summary until unfolded; for a picture its
// preview (a tap opens the full-screen viewer); for pictures and PDFs a hint
// line. When editable it adds a drag handle (for the enclosing
// ReorderableList) and a "Mais opções" menu with "Editar" and "Excluir".
//
//     auto *card = new InfoItemWidget(item, canEdit);
//     card->setSearchQuery(query);
//     connect(card, &InfoItemWidget::editRequested, this, [this, item] { edit(item); });
//     connect(card, &InfoItemWidget::deleteRequested, this, [this, item] { remove(item); });
//     connect(card, &InfoItemWidget::openRequested, this, [this](const QString &content) { openPdf(content); });
//     list->addRow(card);                                  // a ReorderableList
//
// A tap on a PDF card with a content asks to open it (the content as stored;
// the host resolves it); a tap on a text card folds or unfolds it; other taps
// do nothing. The card calls no backend. Folding is the card's own state: a
// new item or search text keeps it.
class InfoItemWidget : public QFrame {
    Q_OBJECT
public:
    explicit InfoItemWidget(const InfoItem &item, bool isEditable = false, QWidget *parent = nullptr);

    const InfoItem &item() const { return m_item; }
    void setItem(const InfoItem &item);
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable);
    QString searchQuery() const { return m_query; }
    void setSearchQuery(const QString &query);
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);

    // The parts a host or a test reaches.
    QLabel *titleLabel() const { return m_title; }
    QLabel *textLabel() const { return m_text; }                // text items only
    QPushButton *toggleButton() const { return m_toggle; }      // " Ler mais" / " Ler menos"
    QLabel *ellipsisLabel() const { return m_ellipsis; }
    QLabel *hintLabel() const { return m_hint; }
    NetworkImageLabel *preview() const;
    QToolButton *menuButton() const { return m_menu; }
    ReorderHandle *dragHandle() const { return m_handle; }
    QLabel *typeIcon() const { return m_icon; }
    // Opens the "Editar" / "Excluir" menu under the "Mais opções" button.
    QMenu *openMenu();

    // The rich text of a title with the search matches marked.
    static QString highlightedHtml(const QString &text, const QString &query);
    // The hint under a media card, empty for other types.
    static QString hintFor(const QString &type);

Q_SIGNALS:
    void editRequested();
    void deleteRequested();
    void openRequested(const QString &content);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void build();
    void refresh();
    void refreshFrame();
    void onTap();
    void onKeyTap();

    InfoItem m_item;
    bool m_editable;
    bool m_expanded = false;
    QString m_query;

    QLabel *m_icon = nullptr;
    AnimatedHeight *m_titleBlock = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_text = nullptr;
    QWidget *m_toggleRow = nullptr;
    QLabel *m_ellipsis = nullptr;
    QPushButton *m_toggle = nullptr;
    ReorderHandle *m_handle = nullptr;
    QToolButton *m_menu = nullptr;
    QWidget *m_preview = nullptr;
    QLabel *m_hint = nullptr;
};
