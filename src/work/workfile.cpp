/*
 * Turns a Work and its settled flag into indented UTF-8 JSON, and reads such bytes back into a
 * WorkFile with a status saying why reading failed. The version number chooses the key names
 * through fieldNames: version 1 keys are read, and the current Version's keys are written. On
 * reading, one FieldReader for the root and one each for the sheet and page objects record every
 * mismatch without stopping. Their flags are checked together at the end, so a file is returned
 * whole or not at all. load reads a bounded regular file before fromJson, and saveWorkFile hands
 * toJson's bytes to the safe writer.
 */
#include "workfile.h"

#include "files/filereader.h"
#include "files/filesuffix.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <optional>

namespace pinrolla {

namespace {

// Written into every file, compared in fromJson and searched for as raw text by namesWorkFormat,
// so all three must keep the same spelling.
const QString FormatName = QStringLiteral("Pinrolla work");

// Keeps element order, so element i of the array is text i; fromJson reads it back with texts<N>,
// which refuses any other count.
template <std::size_t N> QJsonArray toArray(const std::array<QString, N> &texts)
{
    QJsonArray array;
    for (const QString &text : texts)
        array.append(text);
    return array;
}

// An integer held exactly by a JSON number, checked for range before any conversion.
std::optional<int> integerValue(const QJsonValue &value, int lowest, int highest)
{
    // Qt holds every JSON number as a double, so a version or background written as the string "2"
    // is refused here.
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The range is checked on the double before the cast, because converting an out-of-range
    // double to int is undefined. For example, 2.5 fails the trunc test, 1e12 fails the range test
    // and NaN fails isfinite.
    if (!std::isfinite(number) || number < lowest || number > highest ||
        number != std::trunc(number))
        return std::nullopt;
    return int(number);
}

// Reads the fields of a work file, each of exactly the expected type; the first field
// that is missing or of another type makes the whole file unreadable.
class FieldReader
{
public:
    // Holds its own copy of the object; each read marks the flag but still returns a value, so
    // reading goes on to the end.
    explicit FieldReader(const QJsonObject &object) : m_object(object) {}

    // Once false it stays false: callers read every field first and check this once.
    bool ok() const { return m_ok; }

    QString text(const QString &name)
    {
        const QJsonValue value = m_object.value(name);
        if (!value.isString())
            m_ok = false;
        // A non-string gives an empty text; the value is kept only while m_ok stays true.
        return value.toString();
    }

    template <std::size_t N> std::array<QString, N> texts(const QString &name)
    {
        std::array<QString, N> result;
        const QJsonValue value = m_object.value(name);
        // toArray on a non-array gives an empty array, so the isArray test is needed as well as
        // the size test.
        const QJsonArray array = value.toArray();
        // The count must match exactly: a list one text short or one long makes the file damaged,
        // never padded or cut.
        if (!value.isArray() || array.size() != qsizetype(N)) {
            m_ok = false;
            return result;
        }
        for (std::size_t i = 0; i < N; ++i) {
            // A non-string element marks the failure, and the loop still fills every slot.
            if (!array[qsizetype(i)].isString())
                m_ok = false;
            result[i] = array[qsizetype(i)].toString();
        }
        return result;
    }

    int integer(const QString &name, int lowest, int highest)
    {
        const std::optional<int> value = integerValue(m_object.value(name), lowest, highest);
        if (!value) {
            m_ok = false;
            // Returns lowest on failure so the enum cast by the caller still gets a value inside
            // the range.
            return lowest;
        }
        return *value;
    }

    bool boolean(const QString &name)
    {
        const QJsonValue value = m_object.value(name);
        if (!value.isBool())
            m_ok = false;
        return value.toBool();
    }

    QJsonObject object(const QString &name)
    {
        const QJsonValue value = m_object.value(name);
        // A missing or non-object value gives an empty object, so every read from the nested
        // reader then fails too.
        if (!value.isObject())
            m_ok = false;
        return value.toObject();
    }

private:
    QJsonObject m_object;
    bool m_ok = true;
};

// The names of each field, by version: version 1 used the window's control names.
struct FieldNames
{
    // The member order matters: fieldNames fills both tables by position.
    QString bowler, throws, pins, frameScores, total, gameRows, table;
    QString fileName, title, backLink, background, backgroundImage;
};

// Version 1 gets the window's control names, and every other version gets the current names;
// callers pass only 1 or Version.
const FieldNames &fieldNames(int version)
{
    static const FieldNames current{
        QStringLiteral("bowler"),     QStringLiteral("throws"),
        QStringLiteral("pins"),       QStringLiteral("frameScores"),
        QStringLiteral("total"),      QStringLiteral("gameRows"),
        QStringLiteral("table"),      QStringLiteral("fileName"),
        QStringLiteral("title"),      QStringLiteral("backLink"),
        QStringLiteral("background"), QStringLiteral("backgroundImage"),
    };
    // The entries are positional, so bowler reads "Text3" and table reads "Text7"; the background
    // choice was "option".
    static const FieldNames first{
        QStringLiteral("Text3"),  QStringLiteral("Text2"),  QStringLiteral("Label7"),
        QStringLiteral("Label4"), QStringLiteral("Label5"), QStringLiteral("Text1"),
        QStringLiteral("Text7"),  QStringLiteral("Text4"),  QStringLiteral("Text6"),
        QStringLiteral("Text9"),  QStringLiteral("option"), QStringLiteral("Text5"),
    };
    return version == 1 ? first : current;
}

// The file in the result is a default WorkFile; only the status and reason carry meaning.
WorkFile::ReadResult refused(WorkFile::Status status, const QString &reason)
{
    return {status, {}, reason};
}

// Whether bytes that could not be read as a work file still name themselves one, so that
// a cut or damaged work file is not called something else.
bool namesWorkFormat(const QByteArray &bytes)
{
    // toJson's indented output writes the pair with a space after the colon, as in spaced. Any
    // other spacing is not recognized and counts as not a work file.
    static const QByteArray compact = QByteArrayLiteral("\"format\":\"Pinrolla work\"");
    static const QByteArray spaced = QByteArrayLiteral("\"format\": \"Pinrolla work\"");
    return bytes.contains(spaced) || bytes.contains(compact);
}

// The detail is appended straight after the fixed reason, with no separator added.
WorkFile::ReadResult damaged(const QString &detail = {})
{
    return refused(WorkFile::Status::Damaged, DamagedWorkFileReason + detail);
}

} // namespace

// Only "format", "version", "settled", "sheet" and "page" are fixed keys; the table and every
// nested field use the names of the current Version.
QByteArray WorkFile::toJson() const
{
    const FieldNames &names = fieldNames(Version);
    const ScoreSheet &sheet = work.sheet;
    const QJsonObject sheetObject{
        {names.bowler, sheet.bowler},      {names.throws, toArray(sheet.throws)},
        {names.pins, toArray(sheet.pins)}, {names.frameScores, toArray(sheet.frameScores)},
        {names.total, sheet.total},        {names.gameRows, sheet.gameRows},
    };
    const PageSettings &page = work.page;
    // The background is stored as its enum's integer, which fromJson range-checks between
    // Unselected and Image.
    const QJsonObject pageObject{
        {names.fileName, page.fileName},
        {names.title, page.title},
        {names.backLink, page.backLink},
        {names.background, int(page.background)},
        {names.backgroundImage, page.backgroundImage},
    };
    const QJsonObject root{
        {QStringLiteral("format"), FormatName}, {QStringLiteral("version"), Version},
        {QStringLiteral("settled"), settled},   {QStringLiteral("sheet"), sheetObject},
        {QStringLiteral("page"), pageObject},   {names.table, work.table},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// The checks run in a fixed order: parse, then format name, then newer version, then version
// range, then fields. Each check decides which status a bad file gets.
WorkFile::ReadResult WorkFile::fromJson(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        // Unparsable bytes that never name the format are not a work file; bytes that do name it,
        // such as a truncated save, are damaged.
        if (!namesWorkFormat(bytes))
            return refused(Status::NotAWorkFile, NotAWorkFileReason);
        if (error.error != QJsonParseError::NoError)
            return damaged(QStringLiteral(u"（%1 バイト目）").arg(error.offset));
        return damaged();
    }
    const QJsonObject root = document.object();
    // A missing or non-string format reads as an empty string and fails this comparison.
    if (root.value(QStringLiteral("format")).toString() != FormatName)
        return refused(Status::NotAWorkFile, NotAWorkFileReason);
    const QJsonValue versionValue = root.value(QStringLiteral("version"));
    // This runs before integerValue, which caps at Version: version 3 becomes NewerVersion with
    // reason "...3". By contrast, 2.5, 0 or a string fall through and are called damaged.
    if (versionValue.isDouble() && std::isfinite(versionValue.toDouble()) &&
        versionValue.toDouble() > Version &&
        versionValue.toDouble() == std::trunc(versionValue.toDouble()))
        return refused(Status::NewerVersion,
                       NewerWorkFileReason + QString::number(versionValue.toDouble(), 'f', 0));
    // Only 1 or Version remain, so fieldNames gets a version it knows.
    const std::optional<int> version = integerValue(versionValue, 1, Version);
    if (!version)
        return damaged();

    const FieldNames &names = fieldNames(*version);
    FieldReader fields(root);
    WorkFile file;
    file.settled = fields.boolean(QStringLiteral("settled"));
    file.work.table = fields.text(names.table);

    // The sheet and page each get their own reader, so all three flags must be checked below.
    FieldReader sheetFields(fields.object(QStringLiteral("sheet")));
    ScoreSheet &sheet = file.work.sheet;
    sheet.bowler = sheetFields.text(names.bowler);
    // The counts come from ScoreSheet's constants, which must match the sizes of its arrays.
    sheet.throws = sheetFields.texts<ScoreSheet::ThrowCount>(names.throws);
    sheet.pins = sheetFields.texts<ScoreSheet::ThrowCount>(names.pins);
    sheet.frameScores = sheetFields.texts<ScoreSheet::FrameCount>(names.frameScores);
    sheet.total = sheetFields.text(names.total);
    sheet.gameRows = sheetFields.text(names.gameRows);

    FieldReader pageFields(fields.object(QStringLiteral("page")));
    PageSettings &page = file.work.page;
    page.fileName = pageFields.text(names.fileName);
    page.title = pageFields.text(names.title);
    page.backLink = pageFields.text(names.backLink);
    // The cast happens only on a range-checked value, or on Unselected after a failure that the ok
    // check below rejects.
    page.background = Background(
        pageFields.integer(names.background, int(Background::Unselected), int(Background::Image)));
    page.backgroundImage = pageFields.text(names.backgroundImage);

    // Any single bad field on any level discards the whole file.
    if (!fields.ok() || !sheetFields.ok() || !pageFields.ok())
        return damaged();
    return {Status::Read, file, {}};
}

WorkFile::ReadResult WorkFile::load(const QString &path)
{
    // Only a regular file, checked without blocking, and none larger than a work file can
    // be: a FIFO, a device or a huge file would hang or exhaust the program.
    const FileReadResult read = readRegularFile(path, SizeLimit);
    // The reader's reason is passed on unchanged; only readable bytes reach the format checks.
    if (!read.ok)
        return {Status::Unreadable, {}, read.reason};
    return fromJson(read.bytes);
}

QString withWorkFileSuffix(const QString &path)
{
    return withFileSuffix(path, WorkFileSuffix);
}

FileWriteResult saveWorkFile(const QString &path, const WorkFile &file)
{
    // The current Version's names and the stored settled flag are what get written.
    return writeFileSafely(path, file.toJson());
}

} // namespace pinrolla
