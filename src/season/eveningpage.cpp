#include "eveningpage.h"

#include "bowlerkey.h"

#include "files/filereader.h"
#include "page/cp932table.h"

#include <QFileInfo>

#include <libxml/HTMLparser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace pinrolla {

namespace {

constexpr char16_t Replacement = u'\uFFFD';
constexpr int MarkCells = ScoreSheet::ThrowCount;
constexpr int ScoreCells = ScoreSheet::FrameCount;
constexpr int HighestTotal = 300;
// The longest part of a row's text a check quotes.
constexpr qsizetype QuotedLength = 60;
// Far beyond any evening's page; a larger file is not read.
constexpr qint64 PageSizeLimit = qint64(64) * 1024 * 1024;

// The encoding table turned round: the character of every code, 0 for none.
struct DecodingTable
{
    std::array<char16_t, 0x10000> characters{};
    std::array<bool, 0x100> leadByte{};

    DecodingTable()
    {
        for (char16_t byte = 0; byte < 0x80; ++byte)
            characters[byte] = byte;
        for (const quint32 entry : Cp932Table)
            characters[entry & 0xFFFF] = char16_t(entry >> 16);
        // The code page's lead bytes, whether or not the table uses every row.
        for (int byte = 0x81; byte <= 0xFC; ++byte)
            leadByte[byte] = byte <= 0x9F || byte >= 0xE0;
    }
};

const DecodingTable &decodingTable()
{
    static const DecodingTable table;
    return table;
}

bool isTrailByte(uchar byte)
{
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

bool isHtmlSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Text as a browser lays it out: every run of HTML white space one space, none at the
// ends.
QString collapsedSpace(QString text)
{
    bool tidy = !text.isEmpty() && !isHtmlSpace(text.front()) && !isHtmlSpace(text.back());
    for (qsizetype i = 0; tidy && i + 1 < text.size(); ++i)
        tidy = !isHtmlSpace(text[i]) || (text[i] == u' ' && !isHtmlSpace(text[i + 1]));
    if (tidy || text.isEmpty())
        return text;
    QString result;
    result.reserve(text.size());
    bool pendingSpace = false;
    for (const QChar c : std::as_const(text)) {
        if (isHtmlSpace(c)) {
            pendingSpace = !result.isEmpty();
            continue;
        }
        if (pendingSpace)
            result += u' ';
        pendingSpace = false;
        result += c;
    }
    return result;
}

QString textOf(const std::string &utf8)
{
    return collapsedSpace(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

// The text of a mark or a score cell: most are a mark or a number up to 300, shared
// instead of made anew for every cell.
QString cellText(const std::string &utf8)
{
    static const std::array<QString, HighestTotal + 1> numbers = [] {
        std::array<QString, HighestTotal + 1> texts;
        for (int n = 0; n <= HighestTotal; ++n)
            texts[size_t(n)] = QString::number(n);
        return texts;
    }();
    static const std::array<std::pair<std::string, QString>, 5> marks{{
        {mark::Strike.toStdString(), mark::Strike},
        {mark::Spare.toStdString(), mark::Spare},
        {mark::Gutter.toStdString(), mark::Gutter},
        {mark::Miss.toStdString(), mark::Miss},
        {mark::Filler.toStdString(), QString()},
    }};
    if (!utf8.empty() && utf8.size() <= 3 &&
        std::all_of(utf8.cbegin(), utf8.cend(), [](char c) { return c >= '0' && c <= '9'; })) {
        const int value = std::stoi(utf8);
        if (value <= HighestTotal && (utf8.size() == 1 || utf8[0] != '0'))
            return numbers[size_t(value)];
    }
    for (const auto &[text, shared] : marks) {
        if (utf8 == text)
            return shared;
    }
    return textOf(utf8).trimmed();
}

// A span as a browser reads the attribute: leading white space, then digits.
int spanOf(const char *value)
{
    while (*value == ' ' || *value == '\t' || *value == '\n' || *value == '\r' || *value == '\f')
        ++value;
    int span = 0;
    const char *digits = value;
    for (; *value >= '0' && *value <= '9' && span < 100000; ++value)
        span = span * 10 + (*value - '0');
    return value == digits ? 1 : span;
}

struct Cell
{
    std::string text; // UTF-8, markup removed
    bool heading = false;
    int rowSpan = 1;
};

struct Row
{
    int number = 0;
    std::vector<Cell> cells;
    int count = 0; // cells in use; the vector keeps its room from row to row

    int headings() const
    {
        return int(std::count_if(cells.cbegin(), cells.cbegin() + count,
                                 [](const Cell &cell) { return cell.heading; }));
    }
};

bool isGameFirstRow(const Row &row)
{
    return row.count == MarkCells + 2 && row.headings() == 0 && row.cells[0].rowSpan == 2 &&
           row.cells[MarkCells + 1].rowSpan == 2;
}

bool isGameSecondRow(const Row &row)
{
    return row.count == ScoreCells && row.headings() == 0;
}

bool isHeaderRow(const Row &row)
{
    return row.count > 0 && row.headings() == row.count;
}

QString quoted(const QString &text)
{
    if (text.size() <= QuotedLength)
        return text;
    return text.left(QuotedLength) + QStringLiteral(u"…");
}

QString checkText(const QString &reason, const QString &content)
{
    return reason + QStringLiteral(u"（") + quoted(content) + QStringLiteral(u"）");
}

// A total that reads: an integer from 0 to 300 after trimming, or -1.
int totalValue(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > 6)
        return -1;
    int value = 0;
    for (const QChar c : trimmed) {
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value <= HighestTotal ? value : -1;
}

PageGame readGame(const Row &first, const Row &second)
{
    PageGame game;
    game.row = first.number;
    game.name = textOf(first.cells[0].text);
    game.ownKey = bowlerKey(game.name);
    for (int slot = 0; slot < MarkCells; ++slot)
        game.marks[slot] = cellText(first.cells[slot + 1].text);
    for (int frame = 0; frame < ScoreCells; ++frame)
        game.runningScores[frame] = cellText(second.cells[frame].text);
    game.totalText = cellText(first.cells[MarkCells + 1].text);
    game.total = totalValue(game.totalText);
    if (const std::optional<GamePins> pins = pinsOfMarks(game.marks)) {
        if (marksAgree(game.marks, *pins, game.runningScores, game.totalText)) {
            game.marksCount = true;
            game.pins = *pins;
            game.markFigures = markFigures(*pins);
        }
    }
    return game;
}

// What a row holds, for a check: its cells' texts.
QString rowText(const Row &row)
{
    QStringList texts;
    for (int i = 0; i < row.count; ++i)
        texts << textOf(row.cells[size_t(i)].text);
    return texts.join(u' ');
}

// One table as the parser reports it: its rows come one at a time, and a row that may
// start a game waits for the next.
struct OpenTable
{
    Row row;     // the row being read
    Row waiting; // a game's first row, waiting for its second
    bool inRow = false;
    int cell = -1; // the cell being read, -1 outside cells
    bool hasWaiting = false;
};

// Builds the page from the parser's events: the rows of every table, numbered in order
// from 1, and the page's title.
class PageBuilder
{
public:
    explicit PageBuilder(EveningPage &page) : m_page(page) {}

    void start(const char *name, const char **attributes)
    {
        if (std::strcmp(name, "table") == 0) {
            m_tables.emplace_back();
        } else if (std::strcmp(name, "tr") == 0) {
            if (OpenTable *table = innermost()) {
                finishRow(*table);
                table->inRow = true;
                table->cell = -1;
                table->row.count = 0;
                table->row.number = ++m_rows;
            }
        } else if (std::strcmp(name, "td") == 0 || std::strcmp(name, "th") == 0) {
            OpenTable *table = innermost();
            if (!table || !table->inRow)
                return;
            Row &row = table->row;
            if (size_t(row.count) == row.cells.size())
                row.cells.emplace_back();
            Cell &cell = row.cells[size_t(row.count)];
            cell.text.clear();
            cell.heading = name[1] == 'h';
            cell.rowSpan = 1;
            for (const char **attribute = attributes; attribute && *attribute; attribute += 2) {
                if (std::strcmp(attribute[0], "rowspan") == 0 && attribute[1])
                    cell.rowSpan = spanOf(attribute[1]);
            }
            table->cell = row.count++;
        } else if (std::strcmp(name, "title") == 0 && !m_titleSeen) {
            m_inTitle = true;
        }
    }

    void end(const char *name)
    {
        if (std::strcmp(name, "table") == 0) {
            if (m_tables.empty())
                return;
            finishRow(m_tables.back());
            flushWaiting(m_tables.back());
            m_tables.pop_back();
        } else if (std::strcmp(name, "tr") == 0) {
            if (OpenTable *table = innermost())
                finishRow(*table);
        } else if (std::strcmp(name, "td") == 0 || std::strcmp(name, "th") == 0) {
            if (OpenTable *table = innermost())
                table->cell = -1;
        } else if (std::strcmp(name, "title") == 0 && m_inTitle) {
            m_inTitle = false;
            m_titleSeen = true;
            m_page.title = textOf(m_title);
        }
    }

    void text(const char *utf8, int length)
    {
        if (m_inTitle) {
            m_title.append(utf8, size_t(length));
            return;
        }
        OpenTable *table = innermost();
        if (table && table->inRow && table->cell >= 0)
            table->row.cells[size_t(table->cell)].text.append(utf8, size_t(length));
    }

    void finish()
    {
        while (!m_tables.empty())
            end("table");
        std::stable_sort(m_page.checks.begin(), m_page.checks.end(),
                         [](const PageCheck &a, const PageCheck &b) { return a.row < b.row; });
    }

private:
    OpenTable *innermost() { return m_tables.empty() ? nullptr : &m_tables.back(); }

    void finishRow(OpenTable &table)
    {
        if (!table.inRow)
            return;
        table.inRow = false;
        table.cell = -1;
        const Row &row = table.row;
        if (table.hasWaiting) {
            table.hasWaiting = false;
            if (isGameSecondRow(row)) {
                addGame(readGame(table.waiting, row));
                return;
            }
            unreadable(table.waiting);
        }
        if (isHeaderRow(row))
            return;
        if (isGameFirstRow(row)) {
            std::swap(table.waiting, table.row);
            table.hasWaiting = true;
            return;
        }
        unreadable(row);
    }

    void flushWaiting(OpenTable &table)
    {
        if (table.hasWaiting)
            unreadable(table.waiting);
        table.hasWaiting = false;
    }

    void unreadable(const Row &row)
    {
        m_page.checks.append({row.number, checkText(UnreadableRowCheck, rowText(row))});
    }

    void addGame(PageGame game)
    {
        const QString named = game.name + u' ' + game.totalText;
        if (!game.counts())
            m_page.checks.append({game.row, checkText(UncountedTotalCheck, named)});
        else if (game.ownKey.isEmpty())
            m_page.checks.append({game.row, checkText(EmptyNameCheck, named)});
        else if (!game.marksCount)
            m_page.checks.append({game.row, checkText(DisagreeingMarksCheck, named)});
        m_page.games.append(std::move(game));
    }

    EveningPage &m_page;
    std::vector<OpenTable> m_tables;
    int m_rows = 0;
    bool m_inTitle = false;
    bool m_titleSeen = false;
    std::string m_title;
};

// The parser's events, handed to the builder.
void startElement(void *builder, const xmlChar *name, const xmlChar **attributes)
{
    static_cast<PageBuilder *>(builder)->start(reinterpret_cast<const char *>(name),
                                               reinterpret_cast<const char **>(attributes));
}

void endElement(void *builder, const xmlChar *name)
{
    static_cast<PageBuilder *>(builder)->end(reinterpret_cast<const char *>(name));
}

void characters(void *builder, const xmlChar *text, int length)
{
    static_cast<PageBuilder *>(builder)->text(reinterpret_cast<const char *>(text), length);
}

// Script and style content is no text of the page.
void ignoredBlock(void *, const xmlChar *, int) {}

} // namespace

QString decodeCp932(QByteArrayView bytes)
{
    const DecodingTable &table = decodingTable();
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    qsizetype length = 0;
    const auto *in = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        const uchar byte = in[i];
        if (byte < 0x80) {
            out[length++] = byte;
            ++i;
        } else if (table.leadByte[byte] && i + 1 < size && isTrailByte(in[i + 1])) {
            const char16_t c = table.characters[(byte << 8) | in[i + 1]];
            out[length++] = c ? c : Replacement;
            i += 2;
        } else {
            const char16_t c = table.leadByte[byte] ? 0 : table.characters[byte];
            out[length++] = c ? c : Replacement;
            ++i;
        }
    }
    text.truncate(length);
    return text;
}

EveningPage parseEveningPage(QStringView html)
{
    // Once for the process, before pages are read on several threads.
    static const bool parserReady = [] {
        xmlInitParser();
        return true;
    }();
    Q_UNUSED(parserReady);
    const QByteArray utf8 = html.toUtf8();
    EveningPage page;
    PageBuilder builder(page);
    // libxml2's HTML parser reports elements as it reads them, closing those a browser
    // closes by itself; nothing else of the document is kept.
    htmlSAXHandler handler{};
    handler.startElement = startElement;
    handler.endElement = endElement;
    handler.characters = characters;
    handler.ignorableWhitespace = characters;
    handler.cdataBlock = ignoredBlock;
    htmlParserCtxtPtr parser = htmlCreateMemoryParserCtxt(utf8.constData(), int(utf8.size()));
    if (!parser)
        return page;
    // Ours instead of the handler that builds a document.
    *parser->sax = handler;
    parser->userData = &builder;
    // The text is decoded already: a charset named inside the page must not change it.
    htmlCtxtUseOptions(parser, HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                                   HTML_PARSE_NONET | HTML_PARSE_IGNORE_ENC);
    xmlSwitchEncoding(parser, XML_CHAR_ENCODING_UTF8);
    htmlParseDocument(parser);
    htmlFreeParserCtxt(parser);
    builder.finish();
    return page;
}

EveningPage readEveningPage(QByteArrayView bytes)
{
    return parseEveningPage(decodeCp932(bytes));
}

EveningPageLoad loadEveningPage(const QString &path)
{
    EveningPageLoad load;
    load.modified = QFileInfo(path).lastModified();
    const FileReadResult read = readRegularFile(path, PageSizeLimit);
    if (!read.ok) {
        load.reason = read.reason;
        return load;
    }
    load.size = read.bytes.size();
    load.page = readEveningPage(read.bytes);
    load.ok = true;
    return load;
}

} // namespace pinrolla
