/*
 * Stores typed preferences as prefixed text in QSettings and gives them back only as the kind they
 * were written. SettingsPreferenceStore encodes in store and decodes in load; the getters of the
 * base class then check the type of what load returned. A missing key, an unreadable value and a
 * value of another kind therefore all end as nullopt.
 */
#include "platform/preference_store.h"

#include <QSettings>

// QSettings gives back everything from an INI or registry as text, so each
// value is stored with a one-letter kind prefix and read back strictly.
namespace {

// 42 becomes "i:42". A text that looks like a prefixed value stays a text: "i:5" is stored as
// "s:i:5".
QVariant encode(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("b:true") : QStringLiteral("b:false");
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QString(QStringLiteral("i:") + QString::number(value.toLongLong()));
    default:
        return QString(QStringLiteral("s:") + value.toString());
    }
}

QVariant decode(const QVariant &raw)
{
    const QString text = raw.toString();
    // Turns away missing keys and values without a prefix. An empty text passes, as "s:" has just
    // the two characters needed.
    if (!raw.isValid() || text.size() < 2 || text.at(1) != QLatin1Char(':'))
        return {};
    const QString body = text.mid(2);
    switch (text.at(0).unicode()) {
    case 'b':
        return body == QLatin1String("true");
    case 'i': {
        bool ok = false;
        const qint64 n = body.toLongLong(&ok);
        // A body such as "12x" gives no value instead of 0.
        return ok ? QVariant(n) : QVariant();
    }
    case 's':
        return body;
    default:
        return {};
    }
}

} // namespace

std::optional<QString> PreferenceStore::getString(const QString &key) const
{
    const QVariant v = load(key);
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    return v.toString();
}

std::optional<bool> PreferenceStore::getBool(const QString &key) const
{
    const QVariant v = load(key);
    if (v.typeId() != QMetaType::Bool)
        return std::nullopt;
    return v.toBool();
}

std::optional<qint64> PreferenceStore::getInt(const QString &key) const
{
    const QVariant v = load(key);
    // decode yields LongLong, but a store that keeps variants as they are may hold an Int.
    if (v.typeId() != QMetaType::LongLong && v.typeId() != QMetaType::Int)
        return std::nullopt;
    return v.toLongLong();
}

SettingsPreferenceStore::SettingsPreferenceStore()
    : m_settings(std::make_unique<QSettings>(QStringLiteral("Varena"), QStringLiteral("Intranet Varena")))
{
}

SettingsPreferenceStore::SettingsPreferenceStore(const QString &iniPath)
    : m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{
}

SettingsPreferenceStore::~SettingsPreferenceStore() = default;

void SettingsPreferenceStore::remove(const QString &key) { m_settings->remove(key); }
bool SettingsPreferenceStore::contains(const QString &key) const { return m_settings->contains(key); }
QVariant SettingsPreferenceStore::load(const QString &key) const { return decode(m_settings->value(key)); }
void SettingsPreferenceStore::store(const QString &key, const QVariant &value)
{
    m_settings->setValue(key, encode(value));
    // Writes the change out at once instead of waiting for QSettings to do it later; remove leaves
    // that to QSettings.
    m_settings->sync();
}
