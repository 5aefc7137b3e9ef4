#include "boardsim/BoardFile.h"

#include <cstdio>
#include <fstream>

namespace boardsim {

namespace {

struct ItemKey {
    const char* key;
    std::uint32_t id;
};

constexpr ItemKey kItemKeys[] = {
    {"phase_mode", kPhaseModeItem},
    {"feature_enable", kFeatureEnableItem},
    {"group_count", kGroupCountItem},
    {"group_map", kGroupMapItem},
};

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::size_t SkipSpace(const std::string& s, std::size_t from, std::size_t to) {
    while (from < to && IsSpace(s[from]))
        ++from;
    return from;
}

std::size_t TrimEnd(const std::string& s, std::size_t from, std::size_t to) {
    while (to > from && IsSpace(s[to - 1]))
        --to;
    return to;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A 32-bit number, decimal or 0x hex, nothing else around it.
bool ParseNumber(const std::string& text, std::uint32_t& value) {
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const unsigned base = hex ? 16 : 10;
    const std::size_t start = hex ? 2 : 0;
    if (text.size() <= start)
        return false;
    std::uint64_t result = 0;
    for (std::size_t i = start; i < text.size(); ++i) {
        const int digit = HexDigit(text[i]);
        if (digit < 0 || static_cast<unsigned>(digit) >= base)
            return false;
        result = result * base + static_cast<unsigned>(digit);
        if (result > 0xFFFFFFFFu)
            return false;
    }
    value = static_cast<std::uint32_t>(result);
    return true;
}

// Words separated by white space or commas.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (IsSpace(c) || c == ',') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

// Quoted for a one-line message: bytes that are not printable ASCII show as \xNN.
std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            quoted += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\x%02X", byte);
            quoted += escaped;
        }
    }
    return quoted + "\"";
}

// The value in the notation its line had: decimal, or hex with the same prefix ("0x" or
// "0X"), the same case of letters and at least as many digits, however many that was.
std::string FormatValue(std::uint32_t value, const HexNotation& hex) {
    if (!hex.used)
        return std::to_string(value);
    const char* digits = hex.lowercase ? "0123456789abcdef" : "0123456789ABCDEF";
    std::string text;
    for (std::uint32_t rest = value; rest != 0; rest >>= 4)
        text.insert(text.begin(), digits[rest & 0xF]);
    if (text.size() < hex.digits)
        text.insert(0, hex.digits - text.size(), '0');
    if (text.empty())
        text = "0";
    return hex.prefix + text;
}

} // namespace

bool BoardFile::Load(const std::string& path, std::string& error) {
    std::string text;
    bool read = false;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char chunk[4096];
        std::size_t got = 0;
        while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
            text.append(chunk, got);
        read = std::ferror(file) == 0;
        std::fclose(file);
    }
    if (!read) {
        m_path = path;
        m_lines.clear();
        m_places.clear();
        m_board = Board();
        error = "board file " + Quoted(path) + ": cannot be read";
        return false;
    }
    return Parse(text, path, error);
}

bool BoardFile::Parse(const std::string& text, const std::string& path, std::string& error) {
    m_path = path;
    m_lines.clear();
    m_places.clear();
    m_board = Board();
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            m_lines.push_back(text.substr(start));
            break;
        }
        m_lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    m_endsWithNewline = !text.empty() && text.back() == '\n';
    if (m_endsWithNewline)
        m_lines.pop_back();

    std::set<std::string> seen;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        std::string message;
        if (!ParseLine(i, seen, message)) {
            error =
                "board file " + Quoted(path) + ", line " + std::to_string(i + 1) + ": " + message;
            m_board = Board();
            m_places.clear();
            return false;
        }
    }
    return true;
}

bool BoardFile::ParseLine(std::size_t index, std::set<std::string>& seen, std::string& message) {
    const std::string& line = m_lines[index];
    std::size_t end = line.find('#');
    if (end == std::string::npos)
        end = line.size();
    // Editors on Windows may start a UTF-8 file with a byte order mark.
    const bool marked = index == 0 && line.compare(0, 3, "\xEF\xBB\xBF") == 0;
    const std::size_t begin = SkipSpace(line, marked ? 3 : 0, end);
    end = TrimEnd(line, begin, end);
    if (begin == end)
        return true;

    const std::size_t equals = line.find('=', begin);
    if (equals == std::string::npos || equals >= end) {
        message = "expected \"key = value\"";
        return false;
    }
    const std::string key = line.substr(begin, TrimEnd(line, begin, equals) - begin);
    const std::size_t valueBegin = SkipSpace(line, equals + 1, end);
    const std::string value = line.substr(valueBegin, end - valueBegin);
    if (!seen.insert(key).second) {
        message = "key " + Quoted(key) + " given twice";
        return false;
    }

    for (const ItemKey& item : kItemKeys) {
        if (key != item.key)
            continue;
        std::uint32_t number = 0;
        if (!ParseNumber(value, number)) {
            message = key + ": " + Quoted(value) + " is not a 32-bit number (decimal or 0x hex)";
            return false;
        }
        m_board.items[item.id] = number;
        HexNotation hex;
        hex.used = value.size() > 2 && (value[1] == 'x' || value[1] == 'X');
        if (hex.used) {
            hex.prefix = value.substr(0, 2);
            hex.digits = value.size() - 2;
            hex.lowercase = value.find_first_of("abcdef") != std::string::npos &&
                            value.find_first_of("ABCDEF") == std::string::npos;
        }
        m_places[item.id] = {index, valueBegin, end, hex};
        return true;
    }

    const std::vector<std::string> words = SplitList(value);
    if (key == "rbec") {
        if (words.size() != m_board.rbec.size()) {
            message =
                "rbec: needs 8 readings, one per group, found " + std::to_string(words.size());
            return false;
        }
        for (std::size_t g = 0; g < words.size(); ++g) {
            std::uint32_t raw = 0;
            if (!ParseNumber(words[g], raw) || raw > 255) {
                message = "rbec: " + Quoted(words[g]) + " is not a reading (0-255)";
                return false;
            }
            m_board.rbec[g] = raw;
        }
    } else if (key == "unreadable") {
        for (const std::string& word : words) {
            std::uint32_t id = 0;
            if (!ParseNumber(word, id)) {
                message = "unreadable: " + Quoted(word) + " is not an item identifier";
                return false;
            }
            m_board.unreadable.insert(id);
        }
    } else if (key == "rbec_fail") {
        for (const std::string& word : words) {
            std::uint32_t group = 0;
            if (!ParseNumber(word, group) || group > 7) {
                message = "rbec_fail: " + Quoted(word) + " is not a group (0-7)";
                return false;
            }
            m_board.rbecFail.insert(static_cast<int>(group));
        }
    } else if (key == "device") {
        if (value != "absent" && value != "present" && value != "denied") {
            message = "device: " + Quoted(value) + " is not \"absent\", \"present\" or \"denied\"";
            return false;
        }
        m_board.devicePresent = value != "absent";
        m_board.deviceDenied = value == "denied";
    } else if (key == "library") {
        if (value != "absent" && value != "present") {
            message = "library: " + Quoted(value) + " is neither \"absent\" nor \"present\"";
            return false;
        }
        m_board.libraryPresent = value == "present";
    } else if (key == "drift") {
        if (value != "0" && value != "1") {
            message = "drift: " + Quoted(value) + " is neither 0 nor 1";
            return false;
        }
        m_board.drift = value == "1";
    } else if (key == "saving_group_map") {
        std::uint32_t map = 0;
        if (!ParseNumber(value, map)) {
            message = key + ": " + Quoted(value) + " is not a 32-bit number (decimal or 0x hex)";
            return false;
        }
        m_board.savingGroupMap = map;
    } else {
        message = "unknown key " + Quoted(key);
        return false;
    }
    return true;
}

std::string BoardFile::GetText() const {
    std::string text;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        text += m_lines[i];
        if (i + 1 < m_lines.size() || m_endsWithNewline)
            text += '\n';
    }
    return text;
}

bool BoardFile::SaveItem(std::uint32_t id, std::uint32_t value) {
    const auto place = m_places.find(id);
    if (place == m_places.end())
        return false;
    m_board.items[id] = value;
    ValuePlace& at = place->second;
    const std::string text = FormatValue(value, at.hex);
    m_lines[at.line].replace(at.begin, at.end - at.begin, text);
    at.end = at.begin + text.size();
    if (m_path.empty())
        return true;
    std::ofstream file(m_path, std::ios::binary | std::ios::trunc);
    file << GetText();
    file.flush();
    return static_cast<bool>(file);
}

} // namespace boardsim
