#pragma once

#include "platform/icon_font.h"
#include "widgets/common/rounded_dialog.h"

#include <QRect>

class ClampedText;
class QGraphicsOpacityEffect;
class QHBoxLayout;
class QScrollArea;
class QToolButton;
class QVariantAnimation;
class QVBoxLayout;

// The large details dialog over the main window (a doctor's, a plan's): a
// grey box at most 1100 wide and 90 % of the window high with corners of 16,
// or the whole window in full screen, animating between the two in 300 ms.
// Inside, one scrolling page under a dark header pinned to the top, 150 px
// high when the page is at its top and shrinking to 56 as it scrolls; the
// header's lines under the title fade with it. The header's actions end in
// "Tela Cheia" / "Restaurar" and "Fechar" (closes without a result).
//
//     auto *dialog = new ExpandableDetailsDialog(parent);
//     dialog->setTitle(medico.formattedName());
//     dialog->addHeaderLine(crmGlyph, QStringLiteral("CRM: 123 | Cardiologia"));
//     QToolButton *edit = dialog->addHeaderAction(editGlyph, QStringLiteral("Editar Médico"));
//     dialog->body()->addWidget(cards);                     // 24 px inside the page
//     connect(dialog, &ExpandableDetailsDialog::bodyWidthChanged, ...);   // columns from 900
class ExpandableDetailsDialog : public RoundedDialog {
    Q_OBJECT
public:
    static constexpr int animationMs = 300;
    static constexpr int maxBoxWidth = 1100;
    static constexpr qreal maxBoxHeightShare = 0.9;
    static constexpr int boxRadius = 16;
    static constexpr int expandedHeaderHeight = 150;
    static constexpr int collapsedHeaderHeight = 56;
    static constexpr int bodyMargin = 24;

    explicit ExpandableDetailsDialog(QWidget *parent = nullptr);
    ~ExpandableDetailsDialog() override;

    void setTitle(const QString &title);
    QString title() const;
    // A line under the title (an icon and a text, white at 70 %).
    void addHeaderLine(const IconFont::Glyph &glyph, const QString &text);
    // A white icon button, placed before "Tela Cheia" and "Fechar".
    QToolButton *addHeaderAction(const IconFont::Glyph &glyph, const QString &tooltip);
    // A row along the header's bottom edge (tabs), below its title and
    // actions: the header grows by the row's height, expanded and collapsed.
    void setHeaderBottom(QWidget *row);
    // The page's content, below the header, inside 24 px of margin.
    QVBoxLayout *body() const { return m_body; }
    QScrollArea *page() const { return m_scroll; }

    bool isFullScreenMode() const { return m_fullScreen; }
    // Animates the box to the window's size or back to the framed box.
    void setFullScreenMode(bool fullScreen);
    void toggleFullScreen() { setFullScreenMode(!m_fullScreen); }
    bool isAnimating() const;

    // The box for a window of that size: framed or full screen.
    static QRect boxFor(const QSize &window, bool fullScreen);
    // The header's height for a page scrolled that far, and the opacity of
    // its lines at a height.
    static int headerHeightFor(int scrolled);
    static qreal lineOpacityFor(int headerHeight);

    int headerHeight() const;
    qreal lineOpacity() const;
    // The width the page's content has (inside the margins).
    int bodyWidth() const;

    QToolButton *fullScreenButton() const { return m_fullScreenButton; }
    QToolButton *closeButton() const { return m_closeButton; }
    QWidget *header() const { return m_header; }

Q_SIGNALS:
    void bodyWidthChanged(int width);

protected:
    void place() override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyProgress(qreal progress);
    void layoutHeader();
    void refreshFullScreenButton();

    QScrollArea *m_scroll;
    QVBoxLayout *m_body;
    QWidget *m_header;
    ClampedText *m_title;
    QWidget *m_lines;
    QVBoxLayout *m_linesColumn;
    QGraphicsOpacityEffect *m_linesOpacity;
    QHBoxLayout *m_actions;
    QToolButton *m_fullScreenButton;
    QToolButton *m_closeButton;
    QVariantAnimation *m_animation;
    bool m_fullScreen = false;
    qreal m_progress = 0;   // 0 framed, 1 full screen
    int m_lastBodyWidth = -1;
    int m_bottomHeight = 0;   // of the row along the header's bottom edge
};
