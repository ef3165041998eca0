// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ProfileSyntax.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <vector>

#include "protocol/RecordFields.h"

namespace {

using json = nlohmann::ordered_json;

// A profile is an object of objects; its values are texts, flags and numbers.
constexpr std::size_t kMaxDepth = 8;

// An input iterator over the text that leaves in `*read` how far the parser has read. The
// parser's events carry no position: a key's own bytes, and where it stands, are found from
// the distance read between two events.
class ReadIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    ReadIterator(const char* at, const char** read) : m_at(at), m_read(read) {}
    reference operator*() const { return *m_at; }
    ReadIterator& operator++()
    {
        *m_read = ++m_at;
        return *this;
    }
    ReadIterator operator++(int)
    {
        ReadIterator was = *this;
        ++*this;
        return was;
    }
    bool operator==(const ReadIterator& other) const { return m_at == other.m_at; }

private:
    const char* m_at;
    const char** m_read;
};

// The parser's events, checked as they come. Stops at the first problem.
class SyntaxCheck {
public:
    SyntaxCheck(std::string_view text, const char* const* read, ProfileDocument& doc)
        : m_text(text), m_read(read), m_doc(doc)
    {
    }

    std::optional<ProfileProblem> problem;

    bool null() { return Value(); }
    bool boolean(bool) { return Value(); }
    bool number_integer(json::number_integer_t) { return Value(); }
    bool number_unsigned(json::number_unsigned_t) { return Value(); }
    bool number_float(json::number_float_t, const json::string_t&) { return Value(); }
    bool string(json::string_t&) { return Value(); }
    bool binary(json::binary_t&) { return Value(); }
    bool start_object(std::size_t) { return Open(true); }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(false); }
    bool end_array() { return Close(); }

    bool key(json::string_t& key)
    {
        const std::size_t end = Read();
        // The key's token: from its opening quote, after blanks and a comma, to its end.
        const std::size_t start = std::min(m_text.find('"', m_seen), end);
        const TextPosition at = PositionOf(m_text, start);
        m_seen = end;
        Level& level = m_levels.back();
        level.key = key;
        level.inValue = true;
        if (m_text.substr(start, end - start).find('\\') != std::string_view::npos)
            return Refuse(at, "a key written with an escape (\\): the keys of a settings profile "
                              "are written as they are");
        if (!level.keys.insert(key).second)
            return Refuse(at, "a key given twice in one object");
        if (m_levels.size() == 1)
            m_doc.keys.emplace(key, at);
        else if (InFields())
            m_doc.fieldKeys.emplace(key, at);
        return true;
    }

    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& error)
    {
        // `position` counts the characters read, the one that failed included.
        const std::size_t at = position > 0 ? position - 1 : 0;
        const TextPosition where = PositionOf(m_text, at);
        if (error.id == 406) {
            // out_of_range: a number beyond a double's range, shown where it begins.
            const std::size_t length = std::min(token.size(), at + 1);
            return Refuse(PositionOf(m_text, at + 1 - length), "a number too large to be read");
        }
        if (at >= m_text.size())
            return Refuse(where,
                          "not a settings profile (JSON): the text ends before the profile does");
        const auto byte = static_cast<unsigned char>(m_text[at]);
        if (byte == 0)
            return Refuse(where, "not a settings profile (JSON): a NUL byte");
        if (byte < 0x20 || byte == 0x7F)
            return Refuse(where, "not a settings profile (JSON): a control character, which "
                                 "JSON holds only as an escape");
        return Refuse(where, "not a settings profile (JSON): not JSON at this place");
    }

private:
    struct Level {
        bool object = false;
        std::string key;      // the last key read in an object
        bool inValue = false; // reading that key's value
        std::set<std::string> keys;
    };

    std::size_t Read() const { return static_cast<std::size_t>(*m_read - m_text.data()); }

    bool InFields() const
    {
        return m_levels.size() >= 2 && m_levels[0].object && m_levels[0].key == "fields" &&
               m_levels[1].object && m_levels[1].inValue;
    }

    // The field a problem here concerns, named only when it is a name this program knows:
    // any other key is the file's content, which may be a password.
    std::string Field() const
    {
        if (InFields()) {
            const std::string& name = m_levels[1].key;
            if (FindRecordField(name) != nullptr || name == "operation")
                return name;
        }
        if (!m_levels.empty() && m_levels[0].object && m_levels[0].inValue) {
            const std::string& key = m_levels[0].key;
            if (key == "version" || key == "mode" || key == "fields")
                return key;
        }
        return {};
    }

    bool Refuse(TextPosition at, const char* message)
    {
        problem = ProfileProblem{Field(), QString::fromUtf8(message), at.line, at.column};
        return false;
    }

    // A value ended: its key's, when it is in an object.
    void Ended()
    {
        if (!m_levels.empty() && m_levels.back().object)
            m_levels.back().inValue = false;
    }

    bool Value()
    {
        m_seen = Read();
        Ended();
        return true;
    }

    bool Open(bool object)
    {
        m_seen = Read();
        if (m_levels.size() >= kMaxDepth)
            return Refuse(PositionOf(m_text, m_seen - 1),
                          "values nested deeper than in a settings profile");
        m_levels.push_back(Level{object, {}, false, {}});
        return true;
    }

    bool Close()
    {
        m_seen = Read();
        m_levels.pop_back();
        Ended();
        return true;
    }

    std::string_view m_text;
    const char* const* m_read;
    ProfileDocument& m_doc;
    std::vector<Level> m_levels;
    std::size_t m_seen = 0; // read up to here at the last event
};

// The first character that is not white space (nor the byte-order mark the parser skips).
std::size_t FirstValue(std::string_view text)
{
    std::size_t at = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    while (at < text.size() &&
           (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
        ++at;
    return at;
}

} // namespace

TextPosition ProfileDocument::Key(const std::string& key) const
{
    const auto it = keys.find(key);
    return it != keys.end() ? it->second : start;
}

TextPosition ProfileDocument::FieldKey(const std::string& name) const
{
    const auto it = fieldKeys.find(name);
    return it != fieldKeys.end() ? it->second : Key("fields");
}

TextPosition PositionOf(std::string_view text, std::size_t offset)
{
    offset = std::min(offset, text.size());
    const std::string_view before = text.substr(0, offset);
    const std::size_t newline = before.rfind('\n');
    const std::size_t lineStart = newline == std::string_view::npos ? 0 : newline + 1;
    TextPosition at;
    at.line = 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
    // Characters, not bytes: a byte that continues a UTF-8 character does not count.
    at.column = 1 + static_cast<int>(std::count_if(
                        before.begin() + static_cast<std::ptrdiff_t>(lineStart), before.end(),
                        [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    return at;
}

std::optional<ProfileDocument> ReadProfileDocument(std::string_view text, ProfileProblem& problem)
{
    ProfileDocument doc;
    doc.start = PositionOf(text, FirstValue(text));
    const char* read = text.data();
    SyntaxCheck check(text, &read, doc);
    try {
        json::sax_parse(ReadIterator(text.data(), &read),
                        ReadIterator(text.data() + text.size(), &read), &check);
        if (check.problem) {
            problem = *check.problem;
            return std::nullopt;
        }
        // The text passed the checks above, so this parse sees nothing new.
        doc.json = json::parse(text.begin(), text.end());
    } catch (const json::exception&) {
        // The library's own text quotes what it read last: it is never shown.
        problem = ProfileProblem{
            {}, QStringLiteral("not a settings profile (JSON)"), doc.start.line, doc.start.column};
        return std::nullopt;
    }
    return doc;
}
