/*
 * Parses tab-separated text into one table shared by the whole program and answers lookups from
 * it. The first line that is neither blank nor a comment names the languages, one per column; each
 * later line holds a key and its texts in the same columns. Parsing replaces languages and texts
 * but not the chosen language, so SetLanguage may be called before or after it. The table carries
 * no lock, so a call that changes it must not overlap with lookups on another thread.
 */
#include "platform/services/Strings.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <unordered_map>

namespace clawline::TavrinLocalization {

namespace {

struct Table {
    // Position i here names the language of position i in each vector of Texts; Get relies on that
    // match.
    std::vector<std::string> Languages;
    // key -> texts, one per language column ("" where the file gives none).
    std::unordered_map<std::string, std::vector<std::string>> Texts;
    std::string Language = Strings::FALLBACK_LANGUAGE;
};

// The local static is built on the first call, so code that runs during static initialisation also
// finds a constructed table.
Table& TheTable() {
    static Table table;
    return table;
}

// Keeps empty cells, since their position decides the language: KEY, tab, tab, Hallo gives three
// cells, the middle one empty. At least one cell is returned even for an empty line, so cells[0]
// can be read. The cells are views into the line.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = line.find('\t', start);
        cells.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    return cells;
}

bool ValidKey(std::string_view key) {
    return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
        // The cast matters because these functions are undefined for negative values, which a
        // plain char above 127 may be.
        return std::isupper(static_cast<unsigned char>(c)) ||
               std::isdigit(static_cast<unsigned char>(c)) || c == '_';
    });
}

/// "\n" in a cell stands for a line break; "\\" for a backslash.
std::string Unescape(std::string_view cell) {
    std::string out;
    out.reserve(cell.size());
    for (std::size_t i = 0; i < cell.size(); ++i) {
        // A backslash at the very end, or before a character other than n or a backslash, is kept
        // as it stands.
        if (cell[i] == '\\' && i + 1 < cell.size()) {
            char next = cell[i + 1];
            if (next == 'n') {
                out += '\n';
                ++i;
                continue;
            }
            // Skipping the second backslash stops it from starting an escape of its own: two
            // backslashes and an n give one backslash and the letter n, not a line break.
            if (next == '\\') {
                out += '\\';
                ++i;
                continue;
            }
        }
        out += cell[i];
    }
    return out;
}

/// Well-formed UTF-8 only: each code point in its shortest form, none a surrogate (those belong
/// to UTF-16) and none past U+10FFFF. Looser checks let through byte strings that decoders
/// downstream read differently, or refuse.
bool ValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length;
        char32_t codePoint;
        // The least code point that needs this many bytes; anything smaller was written longer
        // than necessary.
        char32_t smallest;
        if ((c & 0xE0) == 0xC0) {
            length = 2, codePoint = c & 0x1F, smallest = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3, codePoint = c & 0x0F, smallest = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4, codePoint = c & 0x07, smallest = 0x10000;
        } else {
            // A continuation byte without a lead, or a byte from F8 up, cannot start a character.
            return false;
        }
        // Checked before the loop reads on, so a sequence cut off by the end of the line never
        // reads past it.
        if (i + length > s.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // The bytes C0 AF decode to 2F, below the smallest 80 for two bytes, and are refused; ED
        // A0 80 decodes to D800, a surrogate, and is refused too.
        if (codePoint < smallest || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// Cuts a locale name down to its lower-case language part, so pt-BR gives pt. An empty result
// means no language was named, and callers put the fallback in its place.
std::string LanguageFromLocale(std::string_view locale) {
    if (locale.empty() || locale == "C" || locale == "POSIX") return {};
    std::string lang;
    for (char c : locale) {
        if (c == '_' || c == '.' || c == '@' || c == '-') break;
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lang;
}

} // namespace

int Strings::ParseStringsFile(std::string_view text, std::string_view sourceName) {
    Table& t = TheTable();
    // Each call starts from nothing: a second file replaces the first instead of adding to it, and
    // a bad header leaves the table empty.
    t.Languages.clear();
    t.Texts.clear();
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3); // a BOM from some editors

    int lineNumber = 0;
    bool haveHeader = false;
    std::size_t pos = 0;
    // A position equal to the size still gets a pass, which handles empty text; the end is marked
    // by size + 1, set when no further line break is found.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        std::string_view line = text.substr(pos, end == std::string_view::npos ? end : end - pos);
        pos = end == std::string_view::npos ? text.size() + 1 : end + 1;
        // Counted before any line is skipped, so the logged numbers match those in an editor.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;

        if (!ValidUtf8(line)) {
            Log::Errorf("{}:{}: not valid UTF-8; line skipped", sourceName, lineNumber);
            continue;
        }
        std::vector<std::string_view> cells = SplitTabs(line);
        if (!haveHeader) {
            if (cells.size() < 2 || cells[0] != "key") {
                Log::Errorf("{}:{}: the first line must be 'key' and language codes, tab-separated",
                            sourceName, lineNumber);
                // Without language columns no later line can be understood, so parsing ends here
                // instead of skipping one line.
                return 0;
            }
            for (std::size_t i = 1; i < cells.size(); ++i)
                t.Languages.emplace_back(cells[i]);
            haveHeader = true;
            continue;
        }
        if (!ValidKey(cells[0])) {
            Log::Errorf("{}:{}: '{}' is not a key (capitals, digits and _); line skipped",
                        sourceName, lineNumber, cells[0]);
            continue;
        }
        // Too few texts are fine, too many are not: with three languages, a key and two texts pass
        // and the third stays empty, while a key and four texts are skipped.
        if (cells.size() - 1 > t.Languages.size()) {
            Log::Errorf("{}:{}: {} texts for {} languages; line skipped", sourceName, lineNumber,
                        cells.size() - 1, t.Languages.size());
            continue;
        }
        std::string key(cells[0]);
        if (t.Texts.contains(key))
            Log::Warningf("{}:{}: key {} given again; the later line wins", sourceName, lineNumber,
                          key);
        // Sized by the languages, not by the cells of this line, so Get can index every column
        // without a check.
        std::vector<std::string> texts(t.Languages.size());
        for (std::size_t i = 1; i < cells.size(); ++i)
            texts[i - 1] = Unescape(cells[i]);
        t.Texts[key] = std::move(texts);
    }
    // Counts distinct keys, so a repeated key adds one, not two.
    return static_cast<int>(t.Texts.size());
}

std::string Strings::Get(std::string_view key) {
    const Table& t = TheTable();
    auto it = t.Texts.find(std::string(key));
    if (it == t.Texts.end()) return std::string(key);
    // An empty text counts as missing, which is what sends a half-translated key on to the
    // fallback language.
    auto textIn = [&](std::string_view language) -> const std::string* {
        for (std::size_t i = 0; i < t.Languages.size(); ++i)
            if (t.Languages[i] == language && !it->second[i].empty()) return &it->second[i];
        return nullptr;
    };
    if (const std::string* s = textIn(t.Language)) return *s;
    if (const std::string* s = textIn(FALLBACK_LANGUAGE)) return *s;
    return std::string(key);
}

bool Strings::Has(std::string_view key) {
    return TheTable().Texts.contains(std::string(key));
}

// Accepts a full locale name as well as a bare code and does not check it against the loaded
// columns.
void Strings::SetLanguage(std::string_view language) {
    std::string lang = LanguageFromLocale(language);
    TheTable().Language = lang.empty() ? FALLBACK_LANGUAGE : lang;
}

// Refers to the table itself, so the string behind it changes with the next SetLanguage.
const std::string& Strings::Language() {
    return TheTable().Language;
}

std::string Strings::SystemLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as unset. The first one with content decides
        // alone: LC_ALL=C gives English even when LANG names German.
        if (!value || !*value) continue;
        std::string lang = LanguageFromLocale(value);
        return lang.empty() ? FALLBACK_LANGUAGE : lang;
    }
    return FALLBACK_LANGUAGE;
}

// Refers to the live list, which the next parse or Clear empties.
const std::vector<std::string>& Strings::Languages() {
    return TheTable().Languages;
}

// The chosen language survives, so a file parsed afterwards is read in the same language.
void Strings::Clear() {
    TheTable().Languages.clear();
    TheTable().Texts.clear();
}

} // namespace clawline::TavrinLocalization
