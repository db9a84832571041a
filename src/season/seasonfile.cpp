/*
 * Reads and writes the season file as JSON. fromJson checks the format name and the version first,
 * then reads every field through FieldReader objects, one per JSON object; each reader rejects
 * unknown keys and keeps only its first fault. A nested reader's fault is passed up to the
 * top-level reader, so the returned reason names the earliest bad field. toJson writes the fields
 * by hand in a fixed order that fromJson accepts back, and load and saveSeasonFile wrap these two
 * with the size-limited reader and the safe writer.
 */
#include "seasonfile.h"

#include "files/filereader.h"
#include "files/filesuffix.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cmath>
#include <limits>
#include <optional>

namespace pinrolla {

namespace {

// The "format" field must equal this text exactly; toJson writes it and fromJson refuses a file
// with any other value or with none.
const QString FormatName = QStringLiteral("Pinrolla season");
const QString DateFormat = QStringLiteral("yyyy-MM-dd");
// Upper bound for counts that have no limit of their own: minimumGames and the handicap cap.
constexpr int HighestCount = std::numeric_limits<int>::max();

// These are the only keys accepted at the top level, and FieldReader turns any other key into a
// fault, so a field added to toJson must also be listed here.
const QStringList &topFields()
{
    static const QStringList fields{
        QStringLiteral("format"),
        QStringLiteral("version"),
        QStringLiteral("title"),
        QStringLiteral("pageFile"),
        QStringLiteral("evenings"),
        QStringLiteral("minimumGames"),
        QStringLiteral("handicap"),
        QStringLiteral("sameBowler"),
        QStringLiteral("enteringAverages"),
        QStringLiteral("background"),
        QStringLiteral("backgroundImage"),
        QStringLiteral("backLink"),
    };
    return fields;
}

const QStringList &eveningFieldNames()
{
    static const QStringList fields{QStringLiteral("page"), QStringLiteral("date"),
                                    QStringLiteral("label")};
    return fields;
}

const QStringList &handicapFields()
{
    static const QStringList fields{QStringLiteral("enabled"), QStringLiteral("basis"),
                                    QStringLiteral("percent"), QStringLiteral("cap")};
    return fields;
}

// Accepts only a JSON number that is a finite integer of magnitude at most 1e15, a range in which
// a double holds every integer exactly. For example 3.0 gives 3, while 3.5, the string "3" or true
// all give nullopt.
std::optional<qint64> wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number) || number != std::trunc(number) || std::fabs(number) > 1e15)
        return std::nullopt;
    return qint64(number);
}

bool hasControlCharacter(QStringView text)
{
    for (const QChar c : text) {
        // Other_Control is the Unicode Cc category, which covers tab, CR and LF among others.
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

// A file name alone, the same on both systems.
bool isPlainFileName(const QString &name)
{
    // These are the characters Windows refuses in file names, and they include the path separators
    // of both systems.
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    // Leading or trailing spaces, "." and ".." are refused because none of them names an ordinary
    // file in the folder.
    if (name.isEmpty() || name != name.trimmed() || name == u'.' || name == QStringLiteral(".."))
        return false;
    if (hasControlCharacter(name))
        return false;
    for (const QChar c : name) {
        if (forbidden.contains(c))
            return false;
    }
    return true;
}

// A path relative to the season file's folder, "/" between its parts.
bool isRelativePage(const QString &page)
{
    // A leading "/" would make the path absolute, and control characters are refused here as they
    // are in file names.
    if (page.isEmpty() || page.startsWith(u'/') || hasControlCharacter(page))
        return false;
    // Backslashes and colons are refused so that "/" is the only separator and no drive letter can
    // appear.
    if (page.contains(u'\\') || page.contains(u':'))
        return false;
    const QStringList parts = page.split(u'/');
    // An empty part comes from "//" or from a trailing "/", as in "a//b.html" or "sub/", and is
    // refused.
    for (const QString &part : parts) {
        if (part.isEmpty())
            return false;
    }
    // An inner ".." is allowed, so "../other/night.html" passes, but the last part must name a
    // file.
    return parts.last() != QStringLiteral("..") && parts.last() != u'.';
}

// Reads the fields of one object, each of exactly the expected type and range; the
// first field at fault is remembered for the reason.
class FieldReader
{
public:
    // The first key not listed in `fields` becomes the fault at once; any later extra keys are not
    // reported.
    FieldReader(const QJsonObject &object, const QString &where, const QStringList &fields)
        : m_object(object), m_where(where)
    {
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!fields.contains(it.key())) {
                fail(QStringLiteral(u"余分な項目「%1」があります").arg(m_where + it.key()));
                return;
            }
        }
    }

    bool ok() const { return m_fault.isEmpty(); }
    const QString &fault() const { return m_fault; }

    // Only the first fault is kept, so the later checks can still run without overwriting the
    // earliest reason.
    void fail(const QString &fault)
    {
        if (m_fault.isEmpty())
            m_fault = fault;
    }
    void failField(const QString &name)
    {
        // m_where holds the prefix, for example "evenings[2].", so the message names the field's
        // full path.
        fail(QStringLiteral(u"項目「%1」がないか、正しくありません").arg(m_where + name));
    }

    QJsonValue value(const QString &name) const { return m_object.value(name); }

    // On a fault this still returns toString() of the value, which is empty for a non-string, so
    // reading carries on with a harmless value.
    QString text(const QString &name)
    {
        const QJsonValue value = m_object.value(name);
        if (!value.isString())
            failField(name);
        return value.toString();
    }

    // A value that is not a whole number or is out of range records the fault and returns
    // `lowest`, so later code still sees an in-range number. For example, minimumGames of -1
    // against the range 0..max fails and yields 0.
    int integer(const QString &name, int lowest, int highest)
    {
        const std::optional<qint64> value = wholeNumber(m_object.value(name));
        if (!value || *value < lowest || *value > highest) {
            failField(name);
            return lowest;
        }
        return int(*value);
    }

    bool boolean(const QString &name)
    {
        const QJsonValue value = m_object.value(name);
        if (!value.isBool())
            failField(name);
        return value.toBool();
    }

    // On a fault this returns an empty object. A FieldReader built over it then fails as well, but
    // the outer reader's fault is the one that stays first.
    QJsonObject object(const QString &name)
    {
        const QJsonValue value = m_object.value(name);
        if (!value.isObject())
            failField(name);
        return value.toObject();
    }

    QJsonArray array(const QString &name)
    {
        const QJsonValue value = m_object.value(name);
        if (!value.isArray())
            failField(name);
        return value.toArray();
    }

    QString where() const { return m_where; }

private:
    QJsonObject m_object;
    QString m_where;
    QString m_fault;
};

// The fault goes inside full-width parentheses after the common reason text.
SeasonFile::ReadResult notASeasonFile(const QString &fault)
{
    return {SeasonFile::Status::NotASeasonFile,
            {},
            NotASeasonFileReason + QStringLiteral(u"（") + fault + QStringLiteral(u"）")};
}

// QJsonDocument serializes only an object or an array, so the value is wrapped in a one-element
// array and the brackets are cut off. For example, "a" becomes ["a"] and is returned as "a".
QByteArray jsonOf(const QJsonValue &value)
{
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

} // namespace

// Only the look of the page is copied; the title, the page file name and the evenings keep their
// defaults.
SeasonFile SeasonFile::withPageOptions(const PageSettings &page)
{
    SeasonFile file;
    file.background = page.background;
    file.backgroundImage = page.backgroundImage;
    file.backLink = page.backLink;
    return file;
}

PageSettings SeasonFile::pageSettings() const
{
    PageSettings settings;
    settings.fileName = pageFile;
    settings.title = title;
    settings.backLink = backLink;
    settings.background = background;
    settings.backgroundImage = backgroundImage;
    return settings;
}

QByteArray SeasonFile::toJson() const
{
    // By hand, to keep the fields in the order a reader expects and one evening a line.
    QByteArray json = "{\n";
    // Each field goes on its own line, indented two spaces and followed by a comma unless `last`
    // is set, so only the final call may pass true.
    const auto field = [&json](const char *name, const QByteArray &value, bool last = false) {
        json += "  \"";
        json += name;
        json += "\": ";
        json += value;
        json += last ? "\n" : ",\n";
    };
    field("format", jsonOf(FormatName));
    field("version", jsonOf(Version));
    field("title", jsonOf(title));
    field("pageFile", jsonOf(pageFile));
    QByteArray eveningList = "[";
    for (qsizetype i = 0; i < evenings.size(); ++i) {
        const SeasonEvening &evening = evenings[i];
        // QJsonObject sorts its keys; the order here is the file's.
        eveningList += i == 0 ? "\n    { " : ",\n    { ";
        eveningList += "\"page\": " + jsonOf(evening.page);
        eveningList += ", \"date\": " + jsonOf(evening.date.toString(DateFormat));
        eveningList += ", \"label\": " + jsonOf(evening.label) + " }";
    }
    // An empty list closes on the same line as "[]"; otherwise the closing bracket goes on its own
    // line.
    eveningList += evenings.isEmpty() ? "]" : "\n  ]";
    field("evenings", eveningList);
    field("minimumGames", jsonOf(minimumGames));
    field("handicap", "{ \"enabled\": " + jsonOf(handicap.enabled) + ", \"basis\": " +
                          jsonOf(handicap.basis) + ", \"percent\": " + jsonOf(handicap.percent) +
                          ", \"cap\": " + jsonOf(handicap.cap) + " }");
    // Each group keeps its names in order, because fromJson and the figures treat the first name
    // as the bowler's key.
    QJsonArray groups;
    for (const QStringList &group : sameBowler)
        groups.append(QJsonArray::fromStringList(group));
    field("sameBowler", jsonOf(groups));
    QJsonObject averages;
    // The QMap is walked in key order.
    for (auto it = enteringAverages.begin(); it != enteringAverages.end(); ++it)
        averages.insert(it.key(), it.value());
    field("enteringAverages", jsonOf(averages));
    // The enum is stored as its integer, and fromJson reads it back only within the range
    // Unselected..Image.
    field("background", jsonOf(int(background)));
    field("backgroundImage", jsonOf(backgroundImage));
    field("backLink", jsonOf(backLink), true);
    json += "}\n";
    return json;
}

SeasonFile::ReadResult SeasonFile::fromJson(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return notASeasonFile(
            QStringLiteral(u"JSON として読めません、%1 バイト目").arg(error.offset));
    if (!document.isObject())
        return notASeasonFile(QStringLiteral(u"JSON のオブジェクトではありません"));
    const QJsonObject root = document.object();
    // A missing "format" is an undefined value, which never equals the string, so it fails here
    // too.
    if (root.value(QStringLiteral("format")) != FormatName)
        return notASeasonFile(
            QStringLiteral(u"項目「format」が「%1」ではありません").arg(FormatName));
    const std::optional<qint64> version = wholeNumber(root.value(QStringLiteral("version")));
    // A newer version is reported before any field is checked, so the fields it adds cannot turn
    // it into NotASeasonFile. A missing, non-integer, zero or negative version falls through to
    // the next test.
    if (version && *version > Version)
        return {Status::NewerVersion, {}, NewerSeasonFileReason + QString::number(*version)};
    if (version != Version)
        return notASeasonFile(QStringLiteral(u"項目「version」がないか、正しくありません"));

    // The empty prefix makes top-level field names appear bare in the reasons.
    FieldReader fields(root, {}, topFields());
    SeasonFile file;
    file.title = fields.text(QStringLiteral("title"));
    file.pageFile = fields.text(QStringLiteral("pageFile"));
    // The name check runs only when the text itself was read, so the fault for a non-string
    // pageFile is kept rather than replaced.
    if (fields.ok() && !isPlainFileName(file.pageFile))
        fields.failField(QStringLiteral("pageFile"));

    const QJsonArray evenings = fields.array(QStringLiteral("evenings"));
    QSet<QString> pages;
    // The loop stops at the first fault anywhere. Evenings read before that point are dropped
    // along with the rest, because the whole read fails.
    for (qsizetype i = 0; i < evenings.size() && fields.ok(); ++i) {
        const QString where = QStringLiteral("evenings[%1].").arg(i);
        if (!evenings[i].isObject()) {
            fields.failField(QStringLiteral("evenings[%1]").arg(i));
            break;
        }
        FieldReader eveningFields(evenings[i].toObject(), where, eveningFieldNames());
        SeasonEvening evening;
        evening.page = eveningFields.text(QStringLiteral("page"));
        if (eveningFields.ok() && !isRelativePage(evening.page))
            eveningFields.failField(QStringLiteral("page"));
        // Duplicates are found by exact string comparison, so two "a.html" entries fail while
        // "A.html" and "a.html" both pass.
        if (eveningFields.ok() && pages.contains(evening.page))
            eveningFields.fail(QStringLiteral(u"同じページ「%1」が二度あります").arg(evening.page));
        const QString date = eveningFields.text(QStringLiteral("date"));
        // This gives an invalid date for any text not in the yyyy-MM-dd shape or naming no real
        // day, and that is caught just below.
        evening.date = QDate::fromString(date, DateFormat);
        if (eveningFields.ok() && !evening.date.isValid())
            eveningFields.failField(QStringLiteral("date"));
        evening.label = eveningFields.text(QStringLiteral("label"));
        // The evening's fault is passed to the top-level reader, where any earlier top-level fault
        // still wins.
        if (!eveningFields.ok())
            fields.fail(eveningFields.fault());
        pages.insert(evening.page);
        file.evenings.append(evening);
    }

    file.minimumGames = fields.integer(QStringLiteral("minimumGames"), 0, HighestCount);

    // fields.object records a fault when "handicap" is missing or not an object. The inner reader
    // then works on an empty object, and its own faults are not passed up.
    FieldReader handicapFieldReader(fields.object(QStringLiteral("handicap")),
                                    QStringLiteral("handicap."), handicapFields());
    file.handicap.enabled = handicapFieldReader.boolean(QStringLiteral("enabled"));
    file.handicap.basis =
        handicapFieldReader.integer(QStringLiteral("basis"), 0, HandicapRule::HighestBasis);
    file.handicap.percent =
        handicapFieldReader.integer(QStringLiteral("percent"), 0, HandicapRule::HighestPercent);
    file.handicap.cap = handicapFieldReader.integer(QStringLiteral("cap"), 0, HighestCount);
    if (fields.ok() && !handicapFieldReader.ok())
        fields.fail(handicapFieldReader.fault());

    const QJsonArray groups = fields.array(QStringLiteral("sameBowler"));
    for (qsizetype i = 0; i < groups.size() && fields.ok(); ++i) {
        // toArray() on a non-array gives an empty array, which the check below rejects.
        const QJsonArray names = groups[i].toArray();
        QStringList group;
        for (const QJsonValue &name : names) {
            if (!name.isString())
                break;
            group << name.toString();
        }
        // A group fails when it is not an array, when it is empty, or when a non-string name
        // stopped the inner loop early, leaving fewer names taken than were given.
        if (!groups[i].isArray() || names.isEmpty() || group.size() != names.size())
            fields.failField(QStringLiteral("sameBowler[%1]").arg(i));
        file.sameBowler.append(group);
    }

    const QJsonObject averages = fields.object(QStringLiteral("enteringAverages"));
    // Each value must be a whole number from 0 to HighestAverage; the keys are not checked against
    // the names on the pages.
    for (auto it = averages.begin(); it != averages.end() && fields.ok(); ++it) {
        const std::optional<qint64> average = wholeNumber(it.value());
        if (!average || *average < 0 || *average > HighestAverage)
            fields.failField(QStringLiteral("enteringAverages.") + it.key());
        else
            file.enteringAverages.insert(it.key(), int(*average));
    }

    file.background = Background(fields.integer(
        QStringLiteral("background"), int(Background::Unselected), int(Background::Image)));
    file.backgroundImage = fields.text(QStringLiteral("backgroundImage"));
    file.backLink = fields.text(QStringLiteral("backLink"));

    // Every field is read even after a fault, but only the first fault is returned and the partly
    // filled file is dropped.
    if (!fields.ok())
        return notASeasonFile(fields.fault());
    return {Status::Read, file, {}};
}

SeasonFile::ReadResult SeasonFile::load(const QString &path)
{
    // A file that is missing, not regular or larger than SizeLimit is reported as Unreadable with
    // the reader's own reason.
    const FileReadResult read = readRegularFile(path, SizeLimit);
    if (!read.ok)
        return {Status::Unreadable, {}, read.reason};
    return fromJson(read.bytes);
}

QString withSeasonFileSuffix(const QString &path)
{
    return withFileSuffix(path, SeasonFileSuffix);
}

FileWriteResult saveSeasonFile(const QString &path, const SeasonFile &file)
{
    return writeFileSafely(path, file.toJson());
}

} // namespace pinrolla
