#pragma once

#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

class QAudioOutput;
class QMediaPlayer;

// Plays one sound file of the application's assets, named by its path under
// "assets/". A sound started while another plays replaces it.
//
//     Platform::soundPlayer().play(QStringLiteral("sounds/priority-beep.wav"));
//
// The application uses the media player; tests install a player of their
// own that records what was played.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void play(const QString &assetPath) = 0;

    // "qrc:/assets/<path>", the resource address of an asset.
    static QUrl assetUrl(const QString &assetPath);
};

// Over QMediaPlayer and QAudioOutput, created on the first sound. A missing
// asset or a failing audio device only writes to the debug log.
class MediaSoundPlayer : public SoundPlayer {
public:
    ~MediaSoundPlayer() override;
    void play(const QString &assetPath) override;

private:
    QPointer<QMediaPlayer> m_player;
    QPointer<QAudioOutput> m_output;
};

namespace Platform {
// The media player unless a test installed another.
SoundPlayer &soundPlayer();
void setSoundPlayer(std::unique_ptr<SoundPlayer> player);
} // namespace Platform
