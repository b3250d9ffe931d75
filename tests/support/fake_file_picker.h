#pragma once

#include "platform/picked_file.h"
#include "widgets/common/file_picker.h"

#include <QList>
#include <QString>

#include <optional>

// Gives the preset answers in order (no value once they run out) and
// records the kinds it was asked for; save locations likewise from
// saveAnswers, recording the suggested names.
class FakeFilePicker : public FilePicker {
public:
    QList<std::optional<PickedFile>> answers;
    QList<Kind> requests;
    QList<std::optional<QString>> saveAnswers;
    QList<QString> saveRequests;

protected:
    std::optional<PickedFile> choose(QWidget *parent, Kind kind, const QString &title) override;
    std::optional<QString> chooseSaveLocation(QWidget *parent, const QString &suggestedName, Kind kind,
                                              const QString &title) override;
};
