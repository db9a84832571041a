#include "workfile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace pinrolla {

namespace {

const QString FormatName = QStringLiteral("Pinrolla work");

template <std::size_t N> QJsonArray toArray(const std::array<QString, N> &texts)
{
    QJsonArray array;
    for (const QString &text : texts)
        array.append(text);
    return array;
}

// Reads the fields of a work file, each of exactly the expected type; the first field
// that is missing or of another type makes the whole file unreadable.
class FieldReader
{
public:
    explicit FieldReader(const QJsonObject &object) : m_object(object) {}

    bool ok() const { return m_ok; }

    QString text(const QString &name)
    {
        const QJsonValue value = m_object.value(name);
        if (!value.isString())
            m_ok = false;
        return value.toString();
    }

    template <std::size_t N> std::array<QString, N> texts(const QString &name)
    {
        std::array<QString, N> result;
        const QJsonValue value = m_object.value(name);
        const QJsonArray array = value.toArray();
        if (!value.isArray() || array.size() != qsizetype(N)) {
            m_ok = false;
            return result;
        }
        for (std::size_t i = 0; i < N; ++i) {
            if (!array[qsizetype(i)].isString())
                m_ok = false;
            result[i] = array[qsizetype(i)].toString();
        }
        return result;
    }

    int integer(const QString &name, int lowest, int highest)
    {
        const std::optional<int> value = integerValue(m_object.value(name));
        if (!value || *value < lowest || *value > highest) {
            m_ok = false;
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
        if (!value.isObject())
            m_ok = false;
        return value.toObject();
    }

    static std::optional<int> integerValue(const QJsonValue &value)
    {
        if (!value.isDouble())
            return std::nullopt;
        const double number = value.toDouble();
        if (number != double(int(number)) || number < -1e9 || number > 1e9)
            return std::nullopt;
        return int(number);
    }

private:
    QJsonObject m_object;
    bool m_ok = true;
};

WorkFile::ReadResult notAWorkFile()
{
    return {WorkFile::Status::NotAWorkFile, {}, NotAWorkFileReason};
}

} // namespace

QByteArray WorkFile::toJson() const
{
    const ScoreSheet &sheet = work.sheet;
    const QJsonObject sheetObject{
        {QStringLiteral("Text3"), sheet.Text3},
        {QStringLiteral("Text2"), toArray(sheet.Text2)},
        {QStringLiteral("Label7"), toArray(sheet.Label7)},
        {QStringLiteral("Label4"), toArray(sheet.Label4)},
        {QStringLiteral("Label5"), sheet.Label5},
        {QStringLiteral("Text1"), sheet.Text1},
    };
    const QJsonObject pageObject{
        {QStringLiteral("Text4"), work.Text4},           {QStringLiteral("Text5"), work.Text5},
        {QStringLiteral("Text6"), work.Text6},           {QStringLiteral("Text9"), work.Text9},
        {QStringLiteral("option"), work.selectedOption},
    };
    const QJsonObject root{
        {QStringLiteral("format"), FormatName}, {QStringLiteral("version"), Version},
        {QStringLiteral("settled"), settled},   {QStringLiteral("sheet"), sheetObject},
        {QStringLiteral("page"), pageObject},   {QStringLiteral("Text7"), work.Text7},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

WorkFile::ReadResult WorkFile::fromJson(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return notAWorkFile();
    const QJsonObject root = document.object();
    if (root.value(QStringLiteral("format")).toString() != FormatName)
        return notAWorkFile();
    const std::optional<int> version =
        FieldReader::integerValue(root.value(QStringLiteral("version")));
    if (!version || *version < 1)
        return notAWorkFile();
    if (*version > Version)
        return {Status::NewerVersion, {}, NewerWorkFileReason + QString::number(*version)};

    FieldReader fields(root);
    WorkFile file;
    file.settled = fields.boolean(QStringLiteral("settled"));
    file.work.Text7 = fields.text(QStringLiteral("Text7"));

    FieldReader sheetFields(fields.object(QStringLiteral("sheet")));
    ScoreSheet &sheet = file.work.sheet;
    sheet.Text3 = sheetFields.text(QStringLiteral("Text3"));
    sheet.Text2 = sheetFields.texts<ScoreSheet::ThrowCount>(QStringLiteral("Text2"));
    sheet.Label7 = sheetFields.texts<ScoreSheet::ThrowCount>(QStringLiteral("Label7"));
    sheet.Label4 = sheetFields.texts<ScoreSheet::FrameCount>(QStringLiteral("Label4"));
    sheet.Label5 = sheetFields.text(QStringLiteral("Label5"));
    sheet.Text1 = sheetFields.text(QStringLiteral("Text1"));

    FieldReader pageFields(fields.object(QStringLiteral("page")));
    file.work.Text4 = pageFields.text(QStringLiteral("Text4"));
    file.work.Text5 = pageFields.text(QStringLiteral("Text5"));
    file.work.Text6 = pageFields.text(QStringLiteral("Text6"));
    file.work.Text9 = pageFields.text(QStringLiteral("Text9"));
    file.work.selectedOption = pageFields.integer(QStringLiteral("option"), 0, 9);

    if (!fields.ok() || !sheetFields.ok() || !pageFields.ok())
        return notAWorkFile();
    return {Status::Read, file, {}};
}

WorkFile::ReadResult WorkFile::load(const QString &path)
{
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly))
        return {Status::Unreadable, {}, input.errorString()};
    const QByteArray bytes = input.readAll();
    if (input.error() != QFileDevice::NoError)
        return {Status::Unreadable, {}, input.errorString()};
    return fromJson(bytes);
}

QString withWorkFileSuffix(const QString &path)
{
    if (!QFileInfo(path).suffix().isEmpty())
        return path;
    return path + u'.' + WorkFileSuffix;
}

FileWriteResult saveWorkFile(const QString &path, const WorkFile &file)
{
    return writeFileSafely(path, file.toJson());
}

QString workFileMessage(const QString &message, const QString &path, const QString &reason)
{
    return message + CrLf + path + CrLf + reason;
}

} // namespace pinrolla
