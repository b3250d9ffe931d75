#pragma once

#include "models/usuario_perfil_model.h"

#include <optional>

class QLabel;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// The pieces both swap-request screens build alike.
namespace ShiftChangeScreenParts {

// The signed-in user's profile, when there is an application and a profile.
std::optional<UserProfile> currentProfile();

// The body's loading page: the brand-red ring in the middle.
QWidget *loadingPage();

// Readies `message` as the body's message page ("bodyMessage"): centred,
// wrapped plain text with 24 logical pixels around it.
void setUpMessagePage(QLabel *message);

// A transparent, frameless scroll area over a column of cards, 16 logical
// pixels around and between them.
struct CardColumn {
    QScrollArea *scroll;
    QVBoxLayout *column;
};
CardColumn cardColumn();

} // namespace ShiftChangeScreenParts
