#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPalette>
#include <QPixmap>
#include <QRectF>

class QApplication;
class QComboBox;
class QFrame;
class QLabel;
class QListView;
class QPainter;
class QScrollArea;
class QWidget;

// The application's single light theme: colours, the palette, one
// application style sheet and the text sizes.
//
// Every text size is multiplied by the text factor: 0.92 while the main
// window is narrower than 1400 logical pixels, 1.0 from 1400 on. The main
// window calls setTextFactor when its width crosses that line; the
// application font and every text sized through setTextStyle or by its kind
// then take the new size at once (fonts only: the style sheet holds no text
// size, so nothing is polished again). So a widget that needs a particular
// size uses
//
//     Theme::setTextStyle(label, 24, QFont::Black);          // 24 px at full size
//     auto *title = Theme::label(QStringLiteral("Varena"), 24, QFont::Black, Theme::darkGrey);
//
// rather than QFont::setPixelSize. Buttons, fields, menus and tool tips take
// their size from their kind (16 for a button or a field, 14 for a text or
// outlined button and a menu, 12 for a tool tip), which wins over a size
// given in code; the style sheet gives their look and weight: a plain
// QPushButton is the raised brand-red button; the dynamic property
// variant = "text" makes it a text button (brand red, no background), and
// emphasis = "bold" makes a text button bold.
namespace Theme {

inline const QColor brandRed{0xE3, 0x06, 0x13};
inline const QColor darkGrey{0x33, 0x33, 0x33};
inline const QColor seed{0x3F, 0x3F, 0x3F};
inline const QColor textPrimary{0, 0, 0, 222};     // black at 87 %
inline const QColor textSecondary{0, 0, 0, 138};   // black at 54 %
inline const QColor grey{0x9E, 0x9E, 0x9E};
inline const QColor greyDark{0x75, 0x75, 0x75};
inline const QColor fieldFill{0xF5, 0xF5, 0xF5};
inline const QColor cardBackground{0xF7, 0xF7, 0xF7};
inline const QColor success{0x4C, 0xAF, 0x50};     // messages in green
inline const QColor failure{0xF4, 0x43, 0x36};     // messages in red
inline const QColor errorText{0xB3, 0x26, 0x1E};   // validator texts under fields

// The Material palette colours the screens use, by family and shade.
inline const QColor blue50{0xE3, 0xF2, 0xFD};
inline const QColor blue500{0x21, 0x96, 0xF3};
inline const QColor blue700{0x19, 0x76, 0xD2};
inline const QColor blue900{0x0D, 0x47, 0xA1};
inline const QColor blueGrey500{0x60, 0x7D, 0x8B};
inline const QColor green600{0x43, 0xA0, 0x47};
inline const QColor green800{0x2E, 0x7D, 0x32};
inline const QColor grey200{0xEE, 0xEE, 0xEE};
inline const QColor grey300{0xE0, 0xE0, 0xE0};
inline const QColor grey400{0xBD, 0xBD, 0xBD};
inline const QColor grey700{0x61, 0x61, 0x61};
inline const QColor grey800{0x42, 0x42, 0x42};
inline const QColor grey900{0x21, 0x21, 0x21};
inline const QColor orange500{0xFF, 0x98, 0x00};
inline const QColor orange700{0xF5, 0x7C, 0x00};
inline const QColor orange800{0xEF, 0x6C, 0x00};
inline const QColor red50{0xFF, 0xEB, 0xEE};
inline const QColor red200{0xEF, 0x9A, 0x9A};
inline const QColor red700{0xD3, 0x2F, 0x2F};

// Text factor for a window of the given width.
qreal factorForWidth(int width);
qreal textFactor();
// Re-applies the theme's texts when the factor changes.
void setTextFactor(qreal factor);
// A size in logical pixels times the text factor, rounded.
int scaled(qreal px);

// Palette, style (Fusion, without a focus box of its own), font and style
// sheet on the application, the sizes by kind (TextSizes) and the rounded
// corners of popups (PopupCorners), their filters through AppFilter: the
// looks. The application-wide behaviours (the focus and its mark, dialog
// places, the wheel rule) are no part of it: the composition root installs
// them by Behaviour::install.
void apply(QApplication &app);
QPalette palette();
// The mark of the keyboard focus along the inside of `outer`, whose corners
// have `radius`: a band of the brand red, 2 px wide, with a 1 px white line
// inside it (FocusMark puts it where the focus is).
void paintFocusRing(QPainter &painter, const QRectF &outer, qreal radius);
QString styleSheet();
// "Poppins" when the face from the assets is loaded, else the default family.
QString fontFamily();
// That face at `px` (times the text factor) and `weight`, for painted text.
QFont font(qreal px, int weight);

// Gives `widget` the text size `px` (at full size) and weight, and keeps it
// scaled when the factor changes.
void setTextStyle(QWidget *widget, qreal px, int weight = QFont::Normal);
// A label showing `text` as plain text (Qt::PlainText): what the backend or a
// user wrote is shown as written, even when it looks like HTML. Every label
// with a text is made here (or by `label` below, or a WrappedLabel); a label
// that renders markup sets Qt::RichText itself, escapes every value it puts
// in, and says why beside it. It is a PlainLabel: no text makes it push its
// window wider (a word longer than its line breaks, a line too long for it
// ends in "…" with the whole text in the tool tip).
QLabel *plainLabel(const QString &text = QString(), QWidget *parent = nullptr);
// plainLabel with the text size, weight and colour.
QLabel *label(const QString &text, qreal px, int weight, const QColor &color, QWidget *parent = nullptr);
// `text` as a tool tip that shows it as written: Qt renders a tool tip as rich
// text when it looks like markup, so such a text is handed over escaped.
QString plainToolTip(const QString &text);
// `text` as a window title shown as written (the "[*]" placeholder escaped).
QString plainWindowTitle(const QString &text);
// Gives `widget` the text colour `color`, kept when the factor changes.
void setTextColor(QWidget *widget, const QColor &color);
// A drop-down whose value a form refuses (a validator text shows under it)
// looks as an invalid TextField does: its box outlined in the error colour,
// and so is the label in its empty box (not a chosen entry); false gives the
// usual look back.
void setInvalid(QComboBox *box, bool invalid);

// A colour as a style-sheet value: "rgba(r,g,b,a)" with the alpha 0 to 255.
QString cssColor(const QColor &color);

// A soft shadow under a card, bar or round button whose corners have
// `radius` (CardShadow: painted beside the widget, no graphics effect).
void addShadow(QWidget *widget, qreal blur, const QColor &color, QPointF offset, int radius);
// A scroll area whose viewport and content let the background show through.
void makeTransparent(QScrollArea *area);
// A white card with rounded corners of `radius`, styled through its object
// name.
QFrame *whiteCard(const QString &objectName, int radius);
// A list of painted cards: no frame, no selection, scrolled by pixels, the
// background showing through.
void makeCardList(QListView *view);
// A transparent scroll area holding `content` at its width: it scrolls
// vertically only.
QScrollArea *scroller(QWidget *content);

// The clinic's logo from the assets, or a drawn stand-in while it is missing.
QPixmap logo();
// Starts reading the logo's file on a worker thread (once): the first
// screen that shows the logo then finds it read instead of decoding it on
// the GUI thread. logo() waits for that read if it is still running.
void preloadLogo();

// Emits textFactorChanged after the theme re-applied its texts.
class Notifier : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void textFactorChanged(qreal factor);
};
Notifier *notifier();

} // namespace Theme
