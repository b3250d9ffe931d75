/*
 * Separates typed access to preferences from the way they are kept. The public getters and setters
 * deal in one kind each and pass through the protected load and store, which a subclass supplies.
 * The variant's type carries the kind between the two layers, so a subclass must preserve it. One
 * subclass here keeps the values in QSettings, the other in memory.
 */
#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class QSettings;

// Key-value device preferences of texts, truth values and integers. Reading a
// key stored with another kind gives no value.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    std::optional<QString> getString(const QString &key) const;
    std::optional<bool> getBool(const QString &key) const;
    std::optional<qint64> getInt(const QString &key) const;

    void setString(const QString &key, const QString &value) { store(key, value); }
    void setBool(const QString &key, bool value) { store(key, value); }
    void setInt(const QString &key, qint64 value) { store(key, value); }
    virtual void remove(const QString &key) = 0;
    virtual bool contains(const QString &key) const = 0;

protected:
    // Must give an invalid variant for a missing key; the getters turn that into nullopt.
    virtual QVariant load(const QString &key) const = 0;
    virtual void store(const QString &key, const QVariant &value) = 0;
};

// Backed by QSettings (the user's native settings location).
class SettingsPreferenceStore : public PreferenceStore {
public:
    SettingsPreferenceStore();
    explicit SettingsPreferenceStore(const QString &iniPath);
    // Defined in the source file, because unique_ptr needs the complete QSettings type to delete
    // it.
    ~SettingsPreferenceStore() override;
    void remove(const QString &key) override;
    bool contains(const QString &key) const override;

protected:
    QVariant load(const QString &key) const override;
    void store(const QString &key, const QVariant &value) override;

private:
    std::unique_ptr<QSettings> m_settings;
};

// Values stay as given, without prefixes, and are gone with the object. Code that fills `values`
// directly must use the variant type the getter expects.
class MemoryPreferenceStore : public PreferenceStore {
public:
    void remove(const QString &key) override { values.remove(key); }
    bool contains(const QString &key) const override { return values.contains(key); }
    QHash<QString, QVariant> values;

protected:
    QVariant load(const QString &key) const override { return values.value(key); }
    void store(const QString &key, const QVariant &value) override { values.insert(key, value); }
};
