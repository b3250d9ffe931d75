/*
 * Plays sounds from the application's resources through one shared player, created on first use
 * unless another was installed. Each call to play turns the asset path into a URL, checks that the
 * resource exists and restarts the media player on it. A missing or failing sound is only logged,
 * so callers get no error.
 */
#include "platform/sound_player.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QMediaPlayer>
#include <QUrl>

Q_LOGGING_CATEGORY(lcSound, "varena.sound")

namespace {
std::unique_ptr<SoundPlayer> &installedPlayer()
{
    static std::unique_ptr<SoundPlayer> player;
    return player;
}
} // namespace

// "/a/b.wav" and "a/b.wav" both give "qrc:/assets/a/b.wav".
QUrl SoundPlayer::assetUrl(const QString &assetPath)
{
    QString path = assetPath;
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    return QUrl(QStringLiteral("qrc:/assets/") + path);
}

MediaSoundPlayer::~MediaSoundPlayer()
{
    // Both live under the application object, which may already have
    // deleted them at exit.
    delete m_player.data();
    delete m_output.data();
}

void MediaSoundPlayer::play(const QString &assetPath)
{
    const QUrl url = assetUrl(assetPath);
    // QFile knows resources by ":/…" and the media player by "qrc:/…", hence the two forms.
    if (!QFile::exists(QLatin1Char(':') + url.path())) {
        qCDebug(lcSound) << "som não encontrado nos recursos:" << url.toString();
        return;
    }
    if (!m_player) {
        m_output = new QAudioOutput(QCoreApplication::instance());
        m_player = new QMediaPlayer(QCoreApplication::instance());
        m_player->setAudioOutput(m_output);
        QObject::connect(m_player, &QMediaPlayer::errorOccurred, m_player,
                         [](QMediaPlayer::Error, const QString &text) { qCDebug(lcSound) << "falha ao tocar som:" << text; });
    }
    // With a single player, a new sound cuts off the one still running.
    m_player->stop();
    m_player->setSource(url);
    m_player->play();
}

namespace Platform {

SoundPlayer &soundPlayer()
{
    auto &player = installedPlayer();
    if (!player)
        player = std::make_unique<MediaSoundPlayer>();
    return *player;
}

// Destroys the previous player, so references from soundPlayer end here. Null brings the default
// back on the next use.
void setSoundPlayer(std::unique_ptr<SoundPlayer> player) { installedPlayer() = std::move(player); }

} // namespace Platform
