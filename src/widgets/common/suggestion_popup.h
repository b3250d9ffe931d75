#pragma once

class QCompleter;

// The suggestion list of a field (a QCompleter's popup) that lets a press
// outside it through: the press closes the list and then acts where it
// landed, as anywhere else in the window (another field takes the focus, a
// button goes down and clicks on release). Qt's own list only closes on that
// press, so the next typing would still go into the field it belongs to.
//
//     auto *completer = new QCompleter(origens, field);
//     field->setCompleter(completer);
//     SuggestionPopup::passOutsidePresses(completer);
namespace SuggestionPopup {
void passOutsidePresses(QCompleter *completer);
} // namespace SuggestionPopup
