#pragma once

#include <QFont>

// The theme's text sizes across the 1400 px line (Theme::setTextFactor):
// every button, field, menu and tool tip is sized by its kind when first
// polished, a push button's icon fitted to its fill when it shows
// (IconFill), and a widget hidden while the factor changes given its sizes
// when it is next shown or drawn. The style sheet carries no text size.
//
// Theme::apply installs its one filter on the application:
//
//     TextSizes::install();
namespace TextSizes {

// Installs the filter once (AppFilter); later calls do nothing.
void install();
// The application font at the current text factor.
QFont appFont();

} // namespace TextSizes
