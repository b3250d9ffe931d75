#pragma once

#include <QString>

#include <optional>

// What a person's round avatar shows (the dashboard header, the birthdays
// card, the staff ranking): the profile photo, or the initials of the name
// while there is none or it does not load.
namespace Avatar {

// "??" for no name; else the upper-case first characters (each whole, as
// firstCharacter takes it) of the first and (with two parts or more) the
// last part of the name split at spaces.
QString initials(const std::optional<QString> &name);

// A photo address beginning "http" as given; any other value is a file
// name under "<base address>/uploads/profile_pics/".
QString photoAddress(const QString &photo);

} // namespace Avatar
