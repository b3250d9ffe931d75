#pragma once

#include "models/info_items/info_item.h"
#include "platform/icon_font.h"

#include <QColor>
#include <QFrame>

#include <functional>
#include <optional>

class QFontMetrics;
class QLabel;
class QMenu;
class QToolButton;

// The small card of one picture or document item in the sideways strips of
// the details screens: 140 px wide, a light box with rounded corners, the
// kind's glyph (40) in its colour over the shown title (13, two lines at
// most, cut with an ellipsis; an empty title shows nothing). A tap runs the
// open action; only when both an edit and a delete action are given, a
// "more" button in the top right corner offers "Editar" and "Excluir".
//
//     auto *card = new MediaItemCard(item, [=] { open(item); }, [=] { edit(item); }, [=] { remove(item); });
//     auto *card = new MediaItemCard(item, MediaItemCard::Style::doctor, [=] { open(item); });
//     auto *card = new MediaItemCard(MediaItemCard::Entry{type, title}, [=] { open(address); });
//
// Its two styles:
// - plan (the plan details and a procedure's details): pictures, PDFs and
//   Word, Excel and PowerPoint documents; a grey title 12 px under the
//   glyph; a faint shadow.
// - doctor (the doctor details): pictures and PDFs, anything else an
//   "Arquivo"; a dark grey title 8 px under the glyph; no shadow.
//
// An item of a plan or a doctor (a JSON object) is of its "type" and shows
// its "title" whenever it has one, even an empty one, else the kind's label.
// Any other record gives its type and title as an Entry (a procedure's items
// give no title when theirs is empty, so they show the kind's label).
class MediaItemCard : public QFrame {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    enum class Style { plan, doctor };

    struct Kind {
        QString label;
        IconFont::Glyph glyph;
        QColor color;
    };
    // "image" "Imagem", "pdf" "Documento PDF", any other "Arquivo"; in the
    // plan style also "word" "Documento Word", "excel" "Planilha Excel" and
    // "powerpoint" "Apresentação".
    static Kind kindOf(const QString &type, Style style = Style::plan);

    // What a card shows of a record that is not an info item.
    struct Entry {
        QString type;
        std::optional<QString> title;   // none: the kind's label
    };

    static QString shownTitle(const InfoItem &item, Style style = Style::plan);
    static QString shownTitle(const Entry &entry, Style style = Style::plan);

    // `title` in two lines at most of `lineWidth`, broken at the last space
    // that fits, the second line cut with an ellipsis.
    static QString twoLines(const QString &title, const QFontMetrics &metrics, int lineWidth);

    // In the plan style.
    MediaItemCard(const InfoItem &item, Action onOpen, Action onEdit = {}, Action onDelete = {},
                  QWidget *parent = nullptr);
    MediaItemCard(const InfoItem &item, Style style, Action onOpen, Action onEdit = {}, Action onDelete = {},
                  QWidget *parent = nullptr);
    // In the plan style.
    MediaItemCard(const Entry &entry, Action onOpen, Action onEdit = {}, Action onDelete = {},
                  QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    QLabel *iconLabel() const { return m_icon; }
    // Null without both an edit and a delete action.
    QToolButton *menuButton() const { return m_menu; }
    // Opens the "Editar" / "Excluir" menu (null without it).
    QMenu *openMenu();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    MediaItemCard(const QString &type, const QString &title, Style style, Action onOpen, Action onEdit,
                  Action onDelete, QWidget *parent);

    Action m_onOpen;
    Action m_onEdit;
    Action m_onDelete;
    QLabel *m_icon;
    QLabel *m_title;
    QToolButton *m_menu = nullptr;
};
