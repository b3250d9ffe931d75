/*
 * Builds the styled one-line title search input; filtering is left to the caller, who connects to
 * the returned field.
 */
#include "widgets/notices/notice_search_field.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"

#include <QLineEdit>

QLineEdit *makeNoticeSearchField(const QColor &iconColor, const QString &placeholder)
{
    // Created without a parent, so the caller must place it in a layout or otherwise own it.
    auto *field = new QLineEdit;
    field->setObjectName(QStringLiteral("noticeSearch"));
    field->setPlaceholderText(placeholder);
    field->setAccessibleName(placeholder);
    field->addAction(IconFont::icon(Glyphs::search, iconColor, 20), QLineEdit::LeadingPosition);
    field->setStyleSheet(QStringLiteral("QLineEdit { background-color: white; border: 1px solid #BDBDBD; border-radius: 8px; }"
                                        " QLineEdit:focus { border: 2px solid #E30613; }"));
    return field;
}
