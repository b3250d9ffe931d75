#pragma once

#include "platform/sound_player.h"

#include <QString>
#include <QStringList>

// Plays nothing and records the asset paths it was asked to play.
class FakeSoundPlayer : public SoundPlayer {
public:
    void play(const QString &assetPath) override { played.append(assetPath); }
    QStringList played;
};
