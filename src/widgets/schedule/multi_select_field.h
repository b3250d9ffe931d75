#pragma once

#include <QColor>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

class QAbstractButton;
class QDialog;
class QLayout;

// One choice of a multi-select field: the value the caller works with (an
// id, a number, a text) and the text shown for it.
struct MultiSelectItem {
    QVariant value;
    QString label;
};

// A field for choosing several items: a rounded box with an icon and a
// prompt that opens a checklist dialog ("Cancelar" / "Confirmar"), and under
// it the chosen items as chips. Confirming the checklist replaces the
// selection with the ticked items; pressing a chip removes its item.
//
//     auto *days = new MultiSelectField;
//     days->setPrompt(QStringLiteral("Selecione o(s) Dia(s)"));
//     days->setIcon(IconFont::icon(calendarGlyph, QColor(0xFF757575)));
//     days->setDialogTitle(QStringLiteral("Dias da Semana"));
//     days->setItems({{1, QStringLiteral("Segunda")}, {2, QStringLiteral("Terça")}});
//     days->setChipColors(QColor(0xE3, 0x06, 0x13), QColor::fromRgba(0x33E30613));   // red on 20 % red
//     connect(days, &MultiSelectField::selectionChanged, this, [](const QVariantList &values) { ... });
//
// The selection is always kept in the order of the items. Values are
// compared with QVariant equality, so give each item a distinct value.
class MultiSelectField : public QWidget {
    Q_OBJECT
public:
    explicit MultiSelectField(QWidget *parent = nullptr);

    // Replaces the choices; selected values that are no longer offered are
    // dropped from the selection.
    void setItems(const QList<MultiSelectItem> &items);
    QList<MultiSelectItem> items() const { return m_items; }

    void setPrompt(const QString &prompt);
    QString prompt() const { return m_prompt; }
    void setIcon(const QIcon &icon);
    void setDialogTitle(const QString &title);
    QString dialogTitle() const { return m_dialogTitle; }
    // Chips default to dark grey text on light grey.
    void setChipColors(const QColor &text, const QColor &background);

    QVariantList selectedValues() const { return m_selected; }
    QList<MultiSelectItem> selectedItems() const;
    // Values that match no item are ignored.
    void setSelectedValues(const QVariantList &values);

    // Opens the checklist with the current selection ticked. It is modal to
    // the window but does not block; it deletes itself when closed.
    QDialog *openChecklist();

    QAbstractButton *box() const;
    QList<QAbstractButton *> chips() const;

Q_SIGNALS:
    void selectionChanged(const QVariantList &values);

private:
    class Box;
    class Chip;

    QVariantList inItemOrder(const QVariantList &values) const;
    void applySelection(const QVariantList &values);
    void rebuildChips();

    QList<MultiSelectItem> m_items;
    QVariantList m_selected;
    QString m_prompt;
    QString m_dialogTitle;
    QColor m_chipText;
    QColor m_chipBackground;
    Box *m_box;
    QWidget *m_chipArea;
    QLayout *m_chipLayout;
    QList<QPointer<QAbstractButton>> m_chips;
};
