/*
 * Both choosers log the request first, then take the front answer off their own queue, so a call
 * that finds no answer is still recorded.
 */
#include "support/fake_file_picker.h"

std::optional<PickedFile> FakeFilePicker::choose(QWidget *, Kind kind, const QString &)
{
    requests.append(kind);
    if (answers.isEmpty())
        return std::nullopt;
    return answers.takeFirst();
}

std::optional<QString> FakeFilePicker::chooseSaveLocation(QWidget *, const QString &suggestedName, Kind,
                                                          const QString &)
{
    saveRequests.append(suggestedName);
    if (saveAnswers.isEmpty())
        return std::nullopt;
    return saveAnswers.takeFirst();
}
