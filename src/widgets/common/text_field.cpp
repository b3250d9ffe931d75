#include "widgets/common/text_field.h"

#include "widgets/behaviour/focus_mark.h"
#include "widgets/theme/theme.h"
#include "widgets/common/icons.h"
#include "widgets/theme/layouts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

// The filled, rounded box with the floating label; holds the line edit.
class TextField::Box : public QWidget {
public:
    explicit Box(TextField *field) : QWidget(field), m_field(field)
    {
        setCursor(Qt::IBeamCursor);
        setAttribute(Qt::WA_Hover);
    }

    QFont labelFont(bool floating) const
    {
        QFont f(Theme::fontFamily());
        f.setPixelSize(Theme::scaled(floating ? 12 : 16));
        return f;
    }

    void updateMargins()
    {
        const int top = 6 + QFontMetrics(labelFont(true)).height();
        layout()->setContentsMargins(16, top, m_field->m_toggle ? 16 + kToggle : 16, 8);
        placeToggle();
    }

    // The toggle sits at the end, centred in the box's height, outside the
    // layout so that it does not make the field taller than the others.
    void placeToggle()
    {
        if (QToolButton *toggle = m_field->m_toggle)
            toggle->setGeometry(width() - kToggle - 8, (height() - kToggle) / 2, kToggle, kToggle);
    }

    static constexpr int kToggle = 36;
    static inline const QColor kReadOnlyFill{0xE6, 0xE6, 0xE6};

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        placeToggle();
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        m_field->m_edit->setFocus(Qt::MouseFocusReason);
        QWidget::mousePressEvent(event);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool readOnly = m_field->m_edit->isReadOnly();
        // A read-only field shows its value and never looks like it takes input.
        const bool focused = m_field->m_edit->hasFocus() && !readOnly;
        const bool error = !m_field->m_error.isEmpty();
        const bool enabled = isEnabled();

        QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        QPainterPath path;
        path.addRoundedRect(box, 8, 8);
        p.fillPath(path, readOnly ? kReadOnlyFill : Theme::fieldFill);
        QColor outline = Qt::transparent;
        qreal width = 1;
        // A validator text outlines the field in the error colour whatever
        // else it is (a read-only field filled by a picker as well): every
        // invalid field of a form looks alike.
        if (error) {
            outline = Theme::errorText;
            width = focused ? 2 : 1;
        } else if (readOnly) {
            // Reached by Tab (its text to copy): a grey outline, never the
            // red one of a field that takes input.
            const bool held = m_field->m_edit->hasFocus();
            outline = held ? Theme::greyDark : Qt::transparent;
            width = held ? 2 : 1;
        } else if (focused) {
            outline = Theme::brandRed;
            width = 2;
        } else if (underMouse() && enabled) {
            outline = QColor(0xD6, 0xD6, 0xD6);
        } else {
            outline = QColor(0xE3, 0xE3, 0xE3);
        }
        p.setPen(QPen(outline, width));
        p.drawPath(path);

        const bool floating = m_field->labelFloats();
        QColor labelColor = error ? Theme::errorText : focused ? Theme::brandRed : Theme::greyDark;
        if (!enabled)
            labelColor.setAlpha(97);
        p.setPen(labelColor);
        p.setFont(labelFont(floating));
        const QRect textArea = rect().adjusted(16, 0, -16, 0);
        if (floating) {
            p.drawText(textArea.adjusted(0, 6, 0, 0), Qt::AlignLeft | Qt::AlignTop, m_field->m_label);
        } else {
            const QRect editRect = m_field->m_edit->geometry();
            p.drawText(QRect(textArea.left(), editRect.top(), textArea.width(), editRect.height()),
                       Qt::AlignLeft | Qt::AlignVCenter, m_field->m_label);
        }
    }

private:
    TextField *m_field;
};

TextField::TextField(const QString &label, QWidget *parent)
    : QWidget(parent), m_label(label), m_box(new Box(this)), m_edit(new QLineEdit(m_box)),
      m_errorLabel(Theme::label(QString(), 12, QFont::Normal, Theme::errorText, this))
{
    m_edit->setProperty("bare", true);
    m_edit->setAccessibleName(label);
    m_edit->installEventFilter(this);
    auto *boxLayout = new QHBoxLayout(m_box);
    boxLayout->setSpacing(4);
    boxLayout->addWidget(m_edit, 1);
    m_box->updateMargins();

    m_errorLabel->setWordWrap(true);
    m_errorLabel->setContentsMargins(16, 4, 16, 0);
    m_errorLabel->hide();

    auto *layout = Layouts::column(this, {0, 0, 0, 0}, 0);
    layout->addWidget(m_box);
    layout->addWidget(m_errorLabel);
    setFocusProxy(m_edit);
    // Made a control (a picker's read-only field), it is ringed as a whole.
    FocusMark::setRingAround(m_edit, m_box);
    // Its own height whatever the form around it is short of: the box and,
    // once shown, the validator text.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    connect(m_edit, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(m_edit, &QLineEdit::returnPressed, this, &TextField::submitted);
    connect(Theme::notifier(), &Theme::Notifier::textFactorChanged, this, [this] {
        m_box->updateMargins();
        m_box->update();
    });
}

QString TextField::text() const { return m_edit->text(); }

void TextField::setText(const QString &text) { m_edit->setText(text); }

void TextField::setLabel(const QString &label)
{
    m_label = label;
    m_edit->setAccessibleName(label);
    m_box->update();
}

void TextField::setHint(const QString &hint)
{
    m_hint = hint;
    refresh();
}

bool TextField::labelFloats() const { return m_edit->hasFocus() || !m_edit->text().isEmpty(); }

void TextField::refresh()
{
    // The hint only while the label has moved up and the field is empty.
    const QString placeholder = m_edit->hasFocus() ? m_hint : QString();
    if (m_edit->placeholderText() != placeholder)
        m_edit->setPlaceholderText(placeholder);
    m_box->update();
}

void TextField::setObscured(bool obscured, bool withToggle)
{
    m_edit->setEchoMode(obscured ? QLineEdit::Password : QLineEdit::Normal);
    if (withToggle && !m_toggle) {
        m_toggle = new QToolButton(m_box);
        m_toggle->setAutoRaise(true);
        m_toggle->setCursor(Qt::ArrowCursor);
        m_toggle->setIconSize(QSize(22, 22));
        m_toggle->setObjectName(QStringLiteral("visibilityToggle"));
        m_toggle->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 18px; padding: 7px; }"
                                               " QToolButton:hover { background: rgba(0,0,0,18); }"));
        m_toggle->show();
        m_box->updateMargins();
        connect(m_toggle, &QToolButton::clicked, this, [this] { setObscured(!isObscured(), true); });
        // The eye is the stop right after its field.
        QWidget::setTabOrder(m_edit, m_toggle);
    }
    updateToggleIcon();
}

void TextField::setReadOnly(bool readOnly)
{
    // Its text can still be selected and copied, by the mouse as by the
    // keyboard: Tab stops there too.
    m_edit->setReadOnly(readOnly);
    // The theme greys the text of a read-only field.
    m_edit->style()->unpolish(m_edit);
    m_edit->style()->polish(m_edit);
    m_box->update();
}

bool TextField::isReadOnly() const { return m_edit->isReadOnly(); }

bool TextField::isObscured() const { return m_edit->echoMode() == QLineEdit::Password; }

void TextField::updateToggleIcon()
{
    if (!m_toggle)
        return;
    // An open eye offers to show the hidden text; a crossed-out one to hide it.
    m_toggle->setIcon(isObscured() ? Icons::eye(Theme::greyDark) : Icons::eyeOff(Theme::greyDark));
    m_toggle->setAccessibleName(isObscured() ? QStringLiteral("Mostrar senha") : QStringLiteral("Ocultar senha"));
}

bool TextField::validate()
{
    m_error = m_validator ? m_validator(m_edit->text()) : QString();
    m_errorLabel->setText(m_error);
    m_errorLabel->setVisible(!m_error.isEmpty());
    m_box->update();
    return m_error.isEmpty();
}

bool TextField::validateAll(std::initializer_list<TextField *> fields)
{
    bool valid = true;
    for (TextField *field : fields)
        valid = field->validate() && valid;
    return valid;
}

bool TextField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        refresh();
    return QWidget::eventFilter(watched, event);
}
