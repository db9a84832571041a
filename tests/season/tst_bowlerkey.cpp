/*
 * Checks that bowlerKey turns the many ways a name can be typed into one comparison key, and that
 * BowlerIdentity merges names listed together into one identity. The key cases are table-driven
 * through key_data. The group cases build a BowlerIdentity from the row's groups, map a name with
 * keyOf and feed the resulting key back to groupOf.
 */
#include "season/bowlerkey.h"

#include <QTest>

using namespace pinrolla;

class TestBowlerKey : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void key_data();
    void key();
    void groups_data();
    void groups();
};

void TestBowlerKey::key_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");

    // As these rows show, the key drops every kind of white space, folds width and case, composes
    // voiced marks and turns a circled digit into its plain digit, but leaves an emoji as it is.
    QTest::newRow("plain") << QStringLiteral(u"山田太郎") << QStringLiteral(u"山田太郎");
    QTest::newRow("space") << QStringLiteral(u"山田 太郎") << QStringLiteral(u"山田太郎");
    QTest::newRow("ideographic space")
        << QStringLiteral(u"山田　太郎") << QStringLiteral(u"山田太郎");
    QTest::newRow("tabs, line breaks, no-break space")
        << QStringLiteral(u"\t山田\r\n\u00A0太郎 ") << QStringLiteral(u"山田太郎");
    QTest::newRow("full-width latin")
        << QStringLiteral(u"Ｙａｍａｄａ") << QStringLiteral("yamada");
    QTest::newRow("upper case") << QStringLiteral("YAMADA") << QStringLiteral("yamada");
    // Both words reach the same key because the capital Σ and the final ς both fold to σ, so plain
    // lower-casing would not pass this row.
    QTest::newRow("folding beyond lower case: final sigma")
        << QStringLiteral(u"ΚΩΣΤΑΣ κωστας") << QStringLiteral(u"κωστασκωστασ");
    QTest::newRow("half-width katakana") << QStringLiteral(u"ﾔﾏﾀﾞ") << QStringLiteral(u"ヤマダ");
    QTest::newRow("decomposed voiced mark")
        << QStringLiteral(u"ヤマタ\u3099") << QStringLiteral(u"ヤマダ");
    QTest::newRow("circled digit") << QStringLiteral(u"鈴木①") << QStringLiteral(u"鈴木1");
    // A name of white space alone gives an empty key, like an empty name.
    QTest::newRow("only spaces") << QStringLiteral(u" 　\t") << QString();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("emoji kept") << QStringLiteral(u"太郎😀") << QStringLiteral(u"太郎😀");
}

void TestBowlerKey::key()
{
    QFETCH(QString, name);
    QFETCH(QString, key);
    QCOMPARE(bowlerKey(name), key);
}

void TestBowlerKey::groups_data()
{
    QTest::addColumn<QList<QStringList>>("groups");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("group");

    // The two names differ in their last character and in spacing, and listing them together makes
    // the second resolve to the first's key.
    const QList<QStringList> yamada{{QStringLiteral(u"山田太郎"), QStringLiteral(u"山田 太朗")}};
    QTest::newRow("no groups") << QList<QStringList>{} << QStringLiteral(u"山田 太朗")
                               << QStringLiteral(u"山田太朗") << -1;
    QTest::newRow("first name of the group")
        << yamada << QStringLiteral(u"山田太郎") << QStringLiteral(u"山田太郎") << 0;
    QTest::newRow("second name takes the first's key")
        << yamada << QStringLiteral(u"山田 太朗") << QStringLiteral(u"山田太郎") << 0;
    QTest::newRow("another spelling of the second name")
        << yamada << QStringLiteral(u"山田　太朗") << QStringLiteral(u"山田太郎") << 0;
    QTest::newRow("outside the group")
        << yamada << QStringLiteral(u"鈴木一郎") << QStringLiteral(u"鈴木一郎") << -1;
    // Under the key "B" and "b" are the same name, so that key is listed in both groups.
    const QList<QStringList> overlapping{
        {QStringLiteral("A"), QStringLiteral("B")},
        {QStringLiteral("C"), QStringLiteral("b")},
    };
    QTest::newRow("a key in two groups stays in the first")
        << overlapping << QStringLiteral("b") << QStringLiteral("a") << 0;
    QTest::newRow("the second group keeps its other names")
        << overlapping << QStringLiteral("C") << QStringLiteral("c") << 1;
    // The second group's first name "b" already belongs to the first group, so every name of the
    // second group resolves to "a" in group 0, "C" included.
    const QList<QStringList> joining{
        {QStringLiteral("A"), QStringLiteral("B")},
        {QStringLiteral("b"), QStringLiteral("C")},
    };
    QTest::newRow("a group whose first name is taken joins that group")
        << joining << QStringLiteral("C") << QStringLiteral("a") << 0;
    // The blank name gives an empty key and is passed over, so "D" becomes the first name and "E"
    // takes its key "d".
    QTest::newRow("blank names in a group are skipped")
        << QList<QStringList>{{QStringLiteral(" "), QStringLiteral("D"), QStringLiteral("E")}}
        << QStringLiteral("E") << QStringLiteral("d") << 0;
}

void TestBowlerKey::groups()
{
    QFETCH(QList<QStringList>, groups);
    QFETCH(QString, name);
    QFETCH(QString, key);
    QFETCH(int, group);
    const BowlerIdentity identity(groups);
    QCOMPARE(identity.keyOf(name), key);
    // groupOf is asked with the key, not the name, so a key resolved to a group's first name must
    // map back to that group's index; -1 means no group.
    QCOMPARE(identity.groupOf(key), group);
}

QTEST_GUILESS_MAIN(TestBowlerKey)
#include "tst_bowlerkey.moc"
