#include "bowlerkey.h"

namespace pinrolla {

QString bowlerKey(QStringView name)
{
    const QString normalized = name.toString().normalized(QString::NormalizationForm_KC);
    QString key;
    key.reserve(normalized.size());
    // Every white-space character is in the Basic Multilingual Plane, so a surrogate is
    // never one.
    for (const QChar c : normalized) {
        if (!c.isSpace())
            key += c;
    }
    return key.toCaseFolded();
}

BowlerIdentity::BowlerIdentity(const QList<QStringList> &groups)
{
    for (int group = 0; group < groups.size(); ++group) {
        QString groupKey;
        for (const QString &name : groups[group]) {
            const QString key = bowlerKey(name);
            if (key.isEmpty())
                continue;
            if (groupKey.isEmpty()) {
                // A group whose first name is in an earlier group joins that group.
                groupKey = m_groupKeyOfKey.value(key, key);
                if (!m_groupOfBowler.contains(groupKey))
                    m_groupOfBowler.insert(groupKey, group);
            }
            if (!m_groupKeyOfKey.contains(key))
                m_groupKeyOfKey.insert(key, groupKey);
        }
    }
}

QString BowlerIdentity::keyOfKey(const QString &ownKey) const
{
    return m_groupKeyOfKey.value(ownKey, ownKey);
}

} // namespace pinrolla
