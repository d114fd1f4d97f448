/*
 * Loads a JSON description of an address space into a tree of configuration nodes. The work runs
 * in two passes: JsonReader turns the bytes into JsonValue objects that remember their line, then
 * TreeBuilder checks them and creates data sources and items. Both stop at the first problem and
 * leave a line and a message in a Failure, which setFailure turns into the caller's Error. Keys
 * are recognised through one word table while reading, so the builder looks them up by number. The
 * caller's root pointer is set only after both passes succeed.
 */
#include "addressspaceloader.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>

#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <QTextCodec>
#include <QVector>

#include "cfgdatasource.h"
#include "cfgitem.h"
#include "cfgroot.h"
#include "error.h"

// A small JSON reader of its own: QJsonDocument gives no line numbers, and every message
// about a bad entry has to name its line.
namespace {

// The free functions and plain classes here inherit no tr() from QObject, so this one looks texts
// up under one fixed context.
QString tr(const char *text)
{
    return QCoreApplication::translate("AddressSpaceLoader", text);
}

// The keys of the file, in the order of the word table below; any other key is Key_Other.
enum Key {
    // The value equals findWord's answer for no match. The numbers that follow index the word
    // table directly: readObject casts a word number to a Key and readBool prints words[key], so a
    // new key needs its word at the same position.
    Key_Other = -1,
    Key_DataSources,
    Key_Name,
    Key_Kind,
    Key_Type,
    Key_Array,
    Key_AnyType,
    Key_TypeRestricted,
    Key_Access,
    Key_RefusedReferences,
    Key_Children
};

// Words every entry repeats: the keys, then the usual values. Each is one shared text rather
// than a copy per entry, and a key is told by its number rather than by comparing texts.
const QLatin1String words[] = {
    QLatin1String("dataSources"), QLatin1String("name"), QLatin1String("kind"), QLatin1String("type"),
    QLatin1String("array"), QLatin1String("anyType"), QLatin1String("typeRestricted"), QLatin1String("access"),
    QLatin1String("refusedReferences"), QLatin1String("children"), QLatin1String("tag"), QLatin1String("node"),
    QLatin1String("property"), QLatin1String("Any"), QLatin1String("UI1"), QLatin1String("I1"),
    QLatin1String("UI2"), QLatin1String("I2"), QLatin1String("UI4"), QLatin1String("I4"), QLatin1String("UI8"),
    QLatin1String("I8"), QLatin1String("R4"), QLatin1String("R8"), QLatin1String("Bool"), QLatin1String("String"),
    QLatin1String("Decimal"), QLatin1String("DateTime")};

// The word's number, or -1.
int findWord(const char *text, int size)
{
    // Guards the read of text[0] below; an empty text matches no word.
    if (size == 0)
        return -1;
    int index = 0;
    for (const QLatin1String &word : words) {
        // The text is not null-terminated at size, so the length is compared first; memcmp then
        // stays within both texts.
        if (word.size() == size && word.at(0) == QLatin1Char(text[0]) && memcmp(word.data(), text, size_t(size)) == 0)
            return index;
        ++index;
    }
    return -1;
}

// Takes a number that findWord has found; -1 is out of range here. The returned copy shares its
// buffer with the list, so a repeated word costs no new allocation.
QString sharedWord(int index)
{
    static const QVector<QString> texts = [] {
        QVector<QString> list;
        for (const QLatin1String &word : words)
            list.append(QString(word));
        return list;
    }();
    return texts.at(index);
}

struct JsonMember;

// One node of the parsed document. Only the field that belongs to type carries a value, the others
// keep their defaults. The two structures contain each other through vectors, which is why
// JsonMember is declared ahead and member() is defined further down.
struct JsonValue {
    enum Type { Null, Bool, Number, String, Array, Object };

    Type type = Null;
    // Line of the value's first character, counted from 1; TreeBuilder's messages use it.
    int line = 1;
    bool boolean = false;
    double number = 0.0;
    QString string;
    QVector<JsonValue> items;
    QVector<JsonMember> members;

    const JsonValue *member(Key key) const;
};

struct JsonMember {
    QString name;
    Key key = Key_Other;
    JsonValue value;
};

} // namespace

// Both hold only Qt's implicitly shared types: a growing vector may move them as bytes.
Q_DECLARE_TYPEINFO(JsonValue, Q_MOVABLE_TYPE);
// The macro specialises a template at global scope, so the unnamed namespace is closed before
// these lines and opened again after them.
Q_DECLARE_TYPEINFO(JsonMember, Q_MOVABLE_TYPE);

namespace {

// Answers a pointer into this object, or null when the key is absent. The reader refuses repeated
// keys, so the first match for a known key is the only one. Key_Other would find just the first of
// possibly several unknown keys.
const JsonValue *JsonValue::member(Key key) const
{
    for (const JsonMember &entry : members) {
        if (entry.key == key)
            return &entry.value;
    }
    return nullptr;
}

// A failure: its line and message.
struct Failure {
    int line = 0;
    QString message;
};

// Recursive descent over the bytes: m_pos is the next unread byte and m_line its line. A method
// that answers false has left its text in m_message, and its callers pass the false upward without
// reading on, so read() can pair that text with the line where reading stopped. The data is held
// by reference and must outlive the reader, which serves for one document.
class JsonReader
{
public:
    explicit JsonReader(const QByteArray &data)
        : m_data(data)
    {
        // A UTF-8 byte order mark takes three bytes and would otherwise be reported as an
        // unexpected character.
        if (m_data.startsWith("\xEF\xBB\xBF"))
            m_pos = 3;
    }

    bool read(JsonValue &value, Failure &failure)
    {
        if (!readValue(value, 0))
            return fail(failure);
        skipSpace();
        if (m_pos < m_data.size()) {
            m_message = tr("unexpected text after the end of the document");
            return fail(failure);
        }
        return true;
    }

private:
    // Bounds the recursion of readValue, and with it that of TreeBuilder over the finished tree,
    // so that deep nesting gives a message rather than exhausting the stack. The outermost value
    // has depth 0, so 201 levels pass and the next one fails.
    static constexpr int maxDepth = 200;
    static constexpr int smallObject = 8;

    bool fail(Failure &failure) const
    {
        failure.line = m_line;
        failure.message = m_message;
        return false;
    }

    bool error(const QString &message)
    {
        m_message = message;
        return false;
    }

    bool atEnd() const { return m_pos >= m_data.size(); }
    // Answers '\0' at the end, which lets callers compare without a bounds check. A zero byte in
    // the data looks the same, so code that must tell the two apart asks atEnd().
    char peek() const { return atEnd() ? '\0' : m_data.at(m_pos); }

    void skipSpace()
    {
        while (!atEnd()) {
            const char c = m_data.at(m_pos);
            // Only '\n' counts, so a "\r\n" pair is one line. This is the one place that advances
            // m_line, which suffices because strings refuse raw line breaks.
            if (c == '\n')
                ++m_line;
            else if (c != ' ' && c != '\t' && c != '\r')
                return;
            ++m_pos;
        }
    }

    bool unexpected()
    {
        if (atEnd())
            return error(tr("unexpected end of the document"));
        const char c = peek();
        // The cast is needed where char is signed: byte 0xE4 would otherwise compare as negative.
        // Printable ASCII is shown as it is, other bytes in hexadecimal, here as 0xe4.
        if (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F)
            return error(tr("unexpected character '%1'").arg(QLatin1Char(c)));
        return error(tr("unexpected character (byte 0x%1)")
                         .arg(static_cast<unsigned char>(c), 2, 16, QLatin1Char('0')));
    }

    bool readValue(JsonValue &value, int depth)
    {
        skipSpace();
        // Taken after the white space, so the line is that of the value and not of the comma or
        // colon before it.
        value.line = m_line;
        if (depth > maxDepth)
            return error(tr("the document is nested too deeply"));
        switch (peek()) {
        case '{':
            return readObject(value, depth);
        case '[':
            return readArray(value, depth);
        case '"':
            value.type = JsonValue::String;
            return readString(value.string);
        case 't':
            value.type = JsonValue::Bool;
            value.boolean = true;
            return readWord("true");
        case 'f':
            value.type = JsonValue::Bool;
            return readWord("false");
        case 'n':
            value.type = JsonValue::Null;
            return readWord("null");
        default:
            if (peek() == '-' || (peek() >= '0' && peek() <= '9'))
                return readNumber(value);
            return unexpected();
        }
    }

    // Compares bytes without looking at what follows: "truex" passes here, and the caller then
    // refuses the x where it expects a comma, a bracket or the end. On a mismatch m_pos stays put,
    // so the message names the first letter.
    bool readWord(const char *word)
    {
        const int size = int(qstrlen(word));
        if (m_data.size() - m_pos < size || memcmp(m_data.constData() + m_pos, word, size_t(size)) != 0)
            return unexpected();
        m_pos += size;
        return true;
    }

    bool isDigit() const { return peek() >= '0' && peek() <= '9'; }

    bool readNumber(JsonValue &value)
    {
        const int start = m_pos;
        if (peek() == '-')
            ++m_pos;
        // A leading zero stands alone, as JSON demands: in 012 the number ends after the 0, and
        // the caller refuses the 1.
        if (peek() == '0') {
            ++m_pos;
        } else if (isDigit()) {
            while (isDigit())
                ++m_pos;
        } else {
            return unexpected();
        }
        if (peek() == '.') {
            ++m_pos;
            if (!isDigit())
                return unexpected();
            while (isDigit())
                ++m_pos;
        }
        if (peek() == 'e' || peek() == 'E') {
            ++m_pos;
            if (peek() == '+' || peek() == '-')
                ++m_pos;
            if (!isDigit())
                return unexpected();
            while (isDigit())
                ++m_pos;
        }
        value.type = JsonValue::Number;
        // Small integers, the usual case, need no conversion of the text.
        const int digitsStart = m_data.at(start) == '-' ? start + 1 : start;
        // At most 15 digits stay below 10^15, which neither overflows qint64 nor loses precision
        // in a double. A point or an exponent stops the loop before m_pos, and the general
        // conversion below takes over: 12 ends here, 1.5 does not. Negating the double rather than
        // the integer keeps the sign of -0.
        if (m_pos - digitsStart <= 15) {
            qint64 integer = 0;
            int at = digitsStart;
            while (at < m_pos && m_data.at(at) >= '0' && m_data.at(at) <= '9')
                integer = integer * 10 + (m_data.at(at++) - '0');
            if (at == m_pos) {
                value.number = digitsStart == start ? double(integer) : -double(integer);
                return true;
            }
        }
        bool ok = false;
        // QByteArray converts in the C locale, so the decimal point does not depend on the user's
        // settings. The syntax has been checked above; what can still fail is the range, as with
        // 1e999.
        value.number = m_data.mid(start, m_pos - start).toDouble(&ok);
        if (!ok)
            return error(tr("the number %1 is out of range")
                             .arg(QString::fromLatin1(m_data.mid(start, m_pos - start))));
        return true;
    }

    // Each continuation byte carries six bits: 0xE9 becomes 0xC3 0xA9. The code must be no
    // surrogate and at most 0x10FFFF, which readEscape ensures before it calls.
    static void appendUtf8(QByteArray &bytes, uint code)
    {
        if (code < 0x80) {
            bytes.append(char(code));
        } else if (code < 0x800) {
            bytes.append(char(0xC0 | (code >> 6)));
            bytes.append(char(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            bytes.append(char(0xE0 | (code >> 12)));
            bytes.append(char(0x80 | ((code >> 6) & 0x3F)));
            bytes.append(char(0x80 | (code & 0x3F)));
        } else {
            bytes.append(char(0xF0 | (code >> 18)));
            bytes.append(char(0x80 | ((code >> 12) & 0x3F)));
            bytes.append(char(0x80 | ((code >> 6) & 0x3F)));
            bytes.append(char(0x80 | (code & 0x3F)));
        }
    }

    // Needs no check for the end of the data: peek() then answers '\0', which is no hexadecimal
    // digit. The result is at most 0xFFFF.
    bool readHex4(uint &code)
    {
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = peek();
            int digit = -1;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            if (digit < 0)
                return error(tr("invalid \\u escape in a string"));
            code = code * 16 + uint(digit);
            ++m_pos;
        }
        return true;
    }

    // Starts with m_pos just behind the backslash and, on success, leaves it behind the whole
    // escape. The result is appended as UTF-8, so that readString can decode it together with the
    // bytes around it.
    bool readEscape(QByteArray &bytes)
    {
        const char c = peek();
        ++m_pos;
        switch (c) {
        case '"': bytes.append('"'); return true;
        case '\\': bytes.append('\\'); return true;
        case '/': bytes.append('/'); return true;
        case 'b': bytes.append('\b'); return true;
        case 'f': bytes.append('\f'); return true;
        case 'n': bytes.append('\n'); return true;
        case 'r': bytes.append('\r'); return true;
        case 't': bytes.append('\t'); return true;
        case 'u': {
            uint code = 0;
            if (!readHex4(code))
                return false;
            // A low surrogate means something only after a high one, and the branch below consumes
            // such pairs whole; one met here stands alone.
            if (code >= 0xDC00 && code <= 0xDFFF)
                return error(tr("invalid \\u escape in a string"));
            if (code >= 0xD800 && code <= 0xDBFF) {
                uint low = 0;
                if (!readWord("\\u") || !readHex4(low) || low < 0xDC00 || low > 0xDFFF)
                    return error(tr("invalid \\u escape in a string"));
                // Each half gives ten bits: D83D and DE00 make 0x10000 + 0xF400 + 0x200 = 0x1F600.
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            }
            appendUtf8(bytes, code);
            return true;
        }
        default:
            // Undoes the step made before the switch, which at the end of the data went one past
            // it. atEnd() can then tell a text that stops after the backslash from an unknown
            // escape.
            --m_pos;
            if (atEnd())
                return unexpected();
            return error(tr("invalid escape in a string"));
        }
    }

    // word: the number of a word of the table, or -1.
    bool readString(QString &text, int *word = nullptr)
    {
        ++m_pos; // opening quote
        // Most texts are plain ASCII without escapes: taken as they stand.
        for (int end = m_pos; end < m_data.size(); ++end) {
            const uchar c = uchar(m_data.at(end));
            if (c == '"') {
                const char *start = m_data.constData() + m_pos;
                const int index = findWord(start, end - m_pos);
                text = index >= 0 ? sharedWord(index) : QString::fromLatin1(start, end - m_pos);
                if (word)
                    *word = index;
                m_pos = end + 1;
                return true;
            }
            // An escape, a control character or a non-ASCII byte ends the quick scan; the loop
            // below handles each of them.
            if (c == '\\' || c < 0x20 || c >= 0x80)
                break;
        }
        // m_pos still stands at the first character, so the text is read again from its start.
        // Bytes are collected rather than characters, because a UTF-8 sequence has to be decoded
        // as a whole.
        QByteArray bytes;
        for (;;) {
            if (atEnd())
                return error(tr("unterminated string"));
            const char c = m_data.at(m_pos);
            if (c == '"') {
                ++m_pos;
                break;
            }
            // Tested before the other control characters to give the clearer message, since a line
            // break here usually means a forgotten quote.
            if (c == '\n' || c == '\r')
                return error(tr("unterminated string (a string cannot span lines)"));
            if (static_cast<unsigned char>(c) < 0x20)
                return error(tr("control character in a string"));
            ++m_pos;
            if (c == '\\') {
                if (!readEscape(bytes))
                    return false;
            } else {
                bytes.append(c);
            }
        }
        // The converter state is what reveals bad input, which QString::fromUtf8 would replace
        // without notice: invalidChars counts malformed bytes, remainingChars those of a sequence
        // cut off at the end.
        static QTextCodec *const utf8 = QTextCodec::codecForName("UTF-8");
        QTextCodec::ConverterState state;
        text = utf8->toUnicode(bytes.constData(), bytes.size(), &state);
        if (state.invalidChars > 0 || state.remainingChars > 0)
            return error(tr("a string is not valid UTF-8"));
        if (word)
            *word = findWord(bytes.constData(), bytes.size());
        return true;
    }

    bool readArray(JsonValue &value, int depth)
    {
        value.type = JsonValue::Array;
        ++m_pos;
        skipSpace();
        // The empty array is settled before the loop. Inside it a value must follow each comma, so
        // [1,] fails when readValue meets the bracket.
        if (peek() == ']') {
            ++m_pos;
            return true;
        }
        for (;;) {
            JsonValue item;
            if (!readValue(item, depth + 1))
                return false;
            value.items.append(std::move(item));
            skipSpace();
            if (peek() == ',') {
                ++m_pos;
                continue;
            }
            if (peek() == ']') {
                ++m_pos;
                return true;
            }
            return unexpected();
        }
    }

    bool readObject(JsonValue &value, int depth)
    {
        value.type = JsonValue::Object;
        ++m_pos;
        skipSpace();
        if (peek() == '}') {
            ++m_pos;
            return true;
        }
        // Hashed only for objects with many keys; an entry has a handful.
        QSet<QString> names;
        for (;;) {
            skipSpace();
            // Also refuses a comma before the closing brace, since only a further key may follow a
            // comma.
            if (peek() != '"')
                return unexpected();
            JsonMember entry;
            int word = -1;
            if (!readString(entry.name, &word))
                return false;
            // The table continues with usual values after the keys; a word such as "tag" used as a
            // key therefore becomes Key_Other.
            entry.key = word >= Key_DataSources && word <= Key_Children ? Key(word) : Key_Other;
            // True once per object at most, when the ninth key arrives: the eight names so far go
            // into the set, and later names are added as they are checked.
            if (value.members.size() == smallObject) {
                for (const JsonMember &known : qAsConst(value.members))
                    names.insert(known.name);
            }
            bool repeated = false;
            if (value.members.size() < smallObject) {
                // Known keys are compared by number. Unknown ones all share Key_Other, so only
                // their texts can tell them apart.
                for (const JsonMember &known : qAsConst(value.members))
                    repeated = repeated || (entry.key == Key_Other ? known.name == entry.name : known.key == entry.key);
            } else {
                repeated = names.contains(entry.name);
                names.insert(entry.name);
            }
            if (repeated)
                return error(tr("the key \"%1\" occurs twice").arg(entry.name));
            skipSpace();
            if (peek() != ':')
                return unexpected();
            ++m_pos;
            if (!readValue(entry.value, depth + 1))
                return false;
            if (value.members.isEmpty())
                value.members.reserve(4);
            value.members.append(std::move(entry));
            skipSpace();
            if (peek() == ',') {
                ++m_pos;
                continue;
            }
            if (peek() == '}') {
                ++m_pos;
                return true;
            }
            return unexpected();
        }
    }

    const QByteArray &m_data;
    int m_pos = 0;
    int m_line = 1;
    QString m_message;
};

// Turns the JSON tree into configuration nodes; the first bad entry stops it.
class TreeBuilder
{
public:
    // Adds to root as it goes, so after a failure root may hold the sources built before it; the
    // caller has to discard the tree. m_failure is set first because every check below reports
    // through it.
    bool build(const JsonValue &document, CfgRoot &root, Failure &failure)
    {
        m_failure = &failure;
        if (document.type != JsonValue::Object)
            return fail(document, tr("the document must be an object with \"dataSources\""));
        if (!checkKeys(document, {Key_DataSources}))
            return false;
        const JsonValue *sources = document.member(Key_DataSources);
        if (!sources)
            return fail(document, tr("\"dataSources\" is missing"));
        if (sources->type != JsonValue::Array)
            return fail(*sources, tr("\"dataSources\" must be an array"));
        for (const JsonValue &source : sources->items) {
            if (!buildDataSource(source, root))
                return false;
        }
        return true;
    }

private:
    bool fail(const JsonValue &value, const QString &message)
    {
        m_failure->line = value.line;
        m_failure->message = message;
        return false;
    }

    // Refuses a misspelt key instead of ignoring it. No caller lists Key_Other, so keys outside
    // the table fail here, and so does a known key in the wrong place, such as "kind" in a data
    // source.
    bool checkKeys(const JsonValue &object, std::initializer_list<Key> known)
    {
        for (const JsonMember &entry : object.members) {
            if (std::find(known.begin(), known.end(), entry.key) == known.end())
                return fail(entry.value, tr("unknown key \"%1\"").arg(entry.name));
        }
        return true;
    }

    bool readName(const JsonValue &object, const CfgNode &parent, QString &name)
    {
        const JsonValue *value = object.member(Key_Name);
        if (!value)
            return fail(object, tr("\"name\" is missing"));
        if (value->type != JsonValue::String || value->string.trimmed().isEmpty())
            return fail(*value, tr("\"name\" must be a text that is not empty"));
        if (value->string.contains(QLatin1Char('.')))
            return fail(*value, tr("the name \"%1\" contains a \".\", which separates the "
                                   "parts of an item id").arg(value->string));
        // Finds only siblings already attached. That is enough because each entry is added to its
        // parent before the next one at its level is read.
        if (parent.getChildByName(value->string))
            return fail(*value, tr("the name \"%1\" occurs twice at this level")
                                    .arg(value->string));
        // Trimming served only the test for emptiness; spaces around the name are kept.
        name = value->string;
        return true;
    }

    // A missing key is no error and leaves result alone, so the caller's initial value is the
    // default.
    bool readBool(const JsonValue &object, Key key, bool &result)
    {
        const JsonValue *value = object.member(key);
        if (!value)
            return true;
        if (value->type != JsonValue::Bool)
            return fail(*value, tr("\"%1\" must be true or false").arg(words[key]));
        result = value->boolean;
        return true;
    }

    // Accepts whole numbers from 0 to 1000000, which callers can then cast to int: 3 and 3.0 pass,
    // 2.5 and -1 do not.
    static bool isInteger(const JsonValue &value)
    {
        // Range first: converting a huge double to an integer is undefined.
        return value.type == JsonValue::Number && value.number >= 0 && value.number <= 1e6
               && value.number == double(qint64(value.number));
    }

    // Calls buildItem, which calls back here for the next level. Without "children" the parent
    // simply stays a leaf.
    bool buildChildren(const JsonValue &object, CfgNode &parent)
    {
        const JsonValue *children = object.member(Key_Children);
        if (!children)
            return true;
        if (children->type != JsonValue::Array)
            return fail(*children, tr("\"children\" must be an array"));
        for (const JsonValue &child : children->items) {
            if (!buildItem(child, parent))
                return false;
        }
        return true;
    }

    bool buildDataSource(const JsonValue &object, CfgRoot &root)
    {
        if (object.type != JsonValue::Object)
            return fail(object, tr("a data source must be an object"));
        if (!checkKeys(object, {Key_Name, Key_Children}))
            return false;
        QString name;
        if (!readName(object, root, name))
            return false;
        // Owned here until it is complete, so an error among the children destroys the source;
        // release() then hands it to the root.
        auto source = std::make_unique<CfgDataSource>(name);
        if (!buildChildren(object, *source))
            return false;
        root.addChild(source.release());
        return true;
    }

    bool buildItem(const JsonValue &object, CfgNode &parent)
    {
        if (object.type != JsonValue::Object)
            return fail(object, tr("an entry must be an object"));
        if (!checkKeys(object, {Key_Name, Key_Kind, Key_Type, Key_Array, Key_AnyType,
                                Key_TypeRestricted, Key_Access, Key_RefusedReferences,
                                Key_Children}))
            return false;
        QString name;
        if (!readName(object, parent, name))
            return false;

        const JsonValue *kind = object.member(Key_Kind);
        if (!kind)
            return fail(object, tr("\"kind\" is missing"));
        // The kind also chooses the access used when "access" is absent: read and write for a tag,
        // none for a node, read only for a property. The key, read further down, overrides it.
        tagNodeObjectType objectType = NodeObjectType_Tag;
        tagNodeAccessRights access = NodeAccessRights_ReadWrite;
        if (kind->type == JsonValue::String && kind->string == QLatin1String("node")) {
            objectType = NodeObjectType_Node;
            access = NodeAccessRights_NoAccess;
        } else if (kind->type == JsonValue::String && kind->string == QLatin1String("tag")) {
            objectType = NodeObjectType_Tag;
        } else if (kind->type == JsonValue::String
                   && kind->string == QLatin1String("property")) {
            objectType = NodeObjectType_Property;
            access = NodeAccessRights_ReadOnly;
        } else {
            return fail(*kind, tr("\"kind\" must be \"node\", \"tag\" or \"property\""));
        }

        tagNodeDataType dataType;
        if (const JsonValue *type = object.member(Key_Type)) {
            // Array types are refused as a type text, because only the "array" key may say that an
            // entry is an array.
            if (type->type != JsonValue::String || !CfgNode::DataTypeFromString(type->string, dataType)
                || dataType.isArray)
                return fail(*type, tr("unknown data type \"%1\"").arg(type->string));
        }
        bool isArray = false;
        bool anyType = false;
        // Derived from the type just read, so it has to come after it: an entry with a definite
        // type is restricted unless "typeRestricted" says false.
        bool typeRestricted = dataType.dataType != EnumNodeSimpleDataType_None;
        if (!readBool(object, Key_Array, isArray) || !readBool(object, Key_AnyType, anyType)
            || !readBool(object, Key_TypeRestricted, typeRestricted))
            return false;
        // isArray starts false and only the key can set it, so member(Key_Array) cannot be null in
        // this branch.
        if (isArray && dataType.dataType == EnumNodeSimpleDataType_None && !anyType)
            return fail(*object.member(Key_Array),
                        tr("an array needs a \"type\" or \"anyType\""));
        dataType.isArray = isArray;

        if (const JsonValue *value = object.member(Key_Access)) {
            // -1 stands for anything that is no whole number in range and matches none of the
            // rights, so 2.5, "2" and 4 all end in the same message.
            const int rights = isInteger(*value) ? int(value->number) : -1;
            if (rights != NodeAccessRights_WriteOnly && rights != NodeAccessRights_ReadOnly
                && rights != NodeAccessRights_ReadWrite && rights != NodeAccessRights_NoAccess)
                return fail(*value, tr("\"access\" must be 1, 2, 3 or 255"));
            access = static_cast<tagNodeAccessRights>(rights);
        }

        // Numbers are taken in file order, repeated ones included; only their form and range are
        // checked.
        QList<int> refused;
        if (const JsonValue *value = object.member(Key_RefusedReferences)) {
            if (value->type != JsonValue::Array)
                return fail(*value, tr("\"refusedReferences\" must be an array of numbers"));
            for (const JsonValue &type : value->items) {
                if (!isInteger(type))
                    return fail(type, tr("\"refusedReferences\" must be an array of numbers"));
                refused.append(int(type.number));
            }
        }

        auto item = std::make_unique<CfgItem>(name, objectType, dataType, access);
        item->setTypeRestricted(typeRestricted);
        item->setAcceptsAnyType(anyType);
        item->setRefusedReferenceTypes(refused);
        // A subtree is attached once it is built: its nodes' added notices then stop at
        // the detached item instead of climbing through every ancestor.
        if (!buildChildren(object, *item))
            return false;
        // The parent takes over the pointer. On the error paths above the item is still owned here
        // and is destroyed.
        parent.addChild(item.release());
        return true;
    }

    // Points to the caller's Failure and is set by build(); fail() must not run before that.
    Failure *m_failure = nullptr;
};

void setFailure(Error &error, const QString &fileName, const Failure &failure)
{
    error.setText(tr("%1, line %2: %3").arg(fileName).arg(failure.line).arg(failure.message));
    error.setCritical(true);
}

} // namespace

tagEnumStatusCode AddressSpaceLoader::loadFile(const QString &path, CfgRoot *&root, Error &error)
{
    if (path.isEmpty()) {
        error.setText(tr("No address space file given."));
        error.setCritical(true);
        return EnumStatusCode_BadInvalidArgument;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error.setText(tr("%1: the file cannot be opened (%2).").arg(path, file.errorString()));
        error.setCritical(true);
        return EnumStatusCode_BadCannotOpenFile;
    }
    const QByteArray data = file.readAll();
    // The path also serves as the name shown in messages.
    return loadData(data, path, root, error);
}

// Works on bytes in memory; fileName appears only in messages. On failure root keeps its old
// value. On success it is overwritten without deleting what it pointed to, and the new tree
// belongs to the caller.
tagEnumStatusCode AddressSpaceLoader::loadData(const QByteArray &data, const QString &fileName,
                                               CfgRoot *&root, Error &error)
{
    JsonValue document;
    Failure failure;
    if (!JsonReader(data).read(document, failure)) {
        setFailure(error, fileName, failure);
        return EnumStatusCode_Bad;
    }
    // Built apart from the caller's root, so a tree left half finished by an error is destroyed on
    // return.
    auto tree = std::make_unique<CfgRoot>();
    if (!TreeBuilder().build(document, *tree, failure)) {
        setFailure(error, fileName, failure);
        return EnumStatusCode_Bad;
    }
    root = tree.release();
    return EnumStatusCode_Good;
}
