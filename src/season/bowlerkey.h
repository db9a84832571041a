#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace pinrolla {

// A name normalised to NFKC, with every white-space character removed (U+3000
// included), then case-folded: "山田 太郎" and "山田　太郎" are one bowler, and so are
// "Ｙａｍａｄａ" and "yamada". Empty when nothing is left.
QString bowlerKey(QStringView name);

// Which bowler a name belongs to once the season's groups of names are applied: a name
// whose key is the key of any name of a group takes the key of the group's first name.
// Where a key is in several groups, the first group holds it.
class BowlerIdentity
{
public:
    BowlerIdentity() = default;
    explicit BowlerIdentity(const QList<QStringList> &groups);

    // The bowler of a name's own key (as bowlerKey gives it).
    QString keyOfKey(const QString &ownKey) const;
    QString keyOf(QStringView name) const { return keyOfKey(bowlerKey(name)); }

    // The index of the group that holds the bowler `key`, or -1.
    int groupOf(const QString &key) const { return m_groupOfBowler.value(key, -1); }

private:
    QHash<QString, QString> m_groupKeyOfKey;
    QHash<QString, int> m_groupOfBowler;
};

} // namespace pinrolla
