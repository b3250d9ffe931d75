#pragma once

#include "widgets/common/base_card.h"

#include <QColor>
#include <QList>
#include <QString>

#include "platform/icon_font.h"

class ClampedText;
class QComboBox;
class QVBoxLayout;

// "Estatísticas de Atendimento": three fixed figures of the category chosen
// in the card's drop-down ("Telefonia", "Recepção", "Atendimento Médico"),
// cross-faded in 300 ms when the category changes. No request is made.
class StatsCard : public BaseCard {
    Q_OBJECT
public:
    struct Figure {
        QString title;
        QString value;
        IconFont::Glyph icon;
        QColor color;
    };
    static QStringList categories();
    static QList<Figure> figuresOf(const QString &category);

    explicit StatsCard(QWidget *parent = nullptr);

    QString category() const { return m_category; }
    QComboBox *categoryBox() const { return m_box; }
    // The titles and values shown, for tests: "title=value".
    QStringList shownFigures() const;

    // The title, whole, wrapped beside the drop-down, or above it where its
    // longest word would not fit beside it.
    ClampedText *title() const { return m_title; }
    // Whether the drop-down stands beside the title now.
    bool categoryBesideTitle() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showFigures();
    void fitHeader();

    QString m_category;
    QComboBox *m_box;
    QWidget *m_figures;
    QVBoxLayout *m_figuresLayout;
    ClampedText *m_title;
    QLayout *m_head = nullptr;
};
