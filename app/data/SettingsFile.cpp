/*
 * Reads and writes an INI-style settings file whose values may be quoted and backslash-escaped,
 * keeping the whole text in memory and parsing it line by line on each call. Get and Set look only
 * at [General] sections. Get reads the first entry of a key. Set rewrites the text with one entry
 * for the key, or none, and leaves every other line as it was apart from line ends. Load and Save
 * move the text between disk and memory; EscapeSettingsValue writes values that
 * UnescapeSettingsValue reads back, and IsServerAddress and SoundsOn check or read single
 * settings.
 */
#include "SettingsFile.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "AtomicWrite.h"

namespace digitrove {
namespace {

constexpr std::string_view kGeneralSection = "General";

// '\n' is left out because text is split into lines before anything is trimmed.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return Lower(x) == Lower(y); });
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (Lower(c) >= 'a' && Lower(c) <= 'f');
}

// The text split into lines, each without its line end.
std::vector<std::string> Lines(const std::string& text) {
    // A final line end adds no empty line, and a CR before each LF is dropped: "a\r\n\r\nb\n"
    // gives "a", "", "b". Empty text gives no lines.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// The section a "[name]" line opens; nothing for another line.
std::optional<std::string_view> SectionOf(std::string_view line) {
    line = Trim(line);
    // "[]" opens a section with an empty name.
    if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
    return line.substr(1, line.size() - 2);
}

bool IsGeneral(std::string_view section) {
    return EqualsIgnoringCase(section, kGeneralSection);
}

// The key of a "key=value" line (trimmed), and where its value begins.
std::optional<std::pair<std::string_view, std::size_t>> KeyOf(std::string_view line) {
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#') return std::nullopt;
    // The value offset counts from the untrimmed line. In "k = v" the key is "k" and the value
    // text is " v"; the unescaper drops the leading blank.
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    return std::pair{Trim(line.substr(0, equals)), equals + 1};
}

bool IsHostChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_';
}

bool IsPathChar(char c) {
    // What a URL path may hold besides letters and digits (RFC 3986: pchar and "/").
    constexpr std::string_view kOther = "-._~!$&'()*+,;=:@/%";
    // '%' passes without any check of the two hex digits after it.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           kOther.find(c) != std::string_view::npos;
}

}  // namespace

std::filesystem::path SettingsFilePath(const char* xdgConfigHome, const char* home) {
    // Uses XDG_CONFIG_HOME when set and non-empty, else HOME/.config, else /tmp/.config;
    // digitrove/digitrove.conf is appended in every case.
    const std::filesystem::path base =
        xdgConfigHome && *xdgConfigHome
            ? std::filesystem::path(xdgConfigHome)
            : std::filesystem::path(home && *home ? home : "/tmp") / ".config";
    return base / "digitrove" / "digitrove.conf";
}

std::filesystem::path UserSettingsFilePath() {
    return SettingsFilePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

bool IsServerAddress(std::string_view address, std::string& why) {
    std::string_view rest = address;
    const auto colon = rest.find("://");
    const std::string_view scheme =
        colon == std::string_view::npos ? std::string_view() : rest.substr(0, colon);
    // Without "://" the scheme is empty and fails here, which also keeps colon + 3 below from
    // being taken from npos.
    if (!EqualsIgnoringCase(scheme, "http") && !EqualsIgnoringCase(scheme, "https")) {
        why = "the address must begin with http:// or https://";
        return false;
    }
    rest.remove_prefix(colon + 3);
    // The authority runs to the first '/', and the path keeps that '/' and all that follows; with
    // no '/' the path is empty. A '?' before any '/' lands in the authority and fails as a host
    // character.
    const std::string_view authority = rest.substr(0, rest.find('/'));
    const std::string_view path = rest.substr(authority.size());
    if (authority.find('@') != std::string_view::npos) {
        why = "the address must not hold a user name or password";
        return false;
    }
    std::string_view host = authority, port;
    if (host.starts_with('[')) {
        const auto close = host.find(']');
        if (close == std::string_view::npos) {
            why = "an IPv6 host must end with ']'";
            return false;
        }
        // Whatever follows ']' is the port part and must begin with ':', so "[::1]x" fails as a
        // port.
        port = host.substr(close + 1);
        host = host.substr(0, close + 1);
        const std::string_view inside = host.substr(1, host.size() - 2);
        // Only hex digits, ':' and '.' are checked for inside the brackets, not the layout of the
        // address.
        if (inside.empty() || !std::all_of(inside.begin(), inside.end(), [](char c) {
                return IsHexDigit(c) || c == ':' || c == '.';
            })) {
            why = "the IPv6 host is not an address";
            return false;
        }
    } else {
        // The first ':' starts the port. "host:80:90" gives ":80:90"; from_chars stops at the
        // second colon, and the end check rejects it.
        const auto portColon = host.find(':');
        if (portColon != std::string_view::npos) {
            port = host.substr(portColon);
            host = host.substr(0, portColon);
        }
        if (host.empty() || !std::all_of(host.begin(), host.end(), IsHostChar)) {
            why = host.empty() ? "the address has no host"
                               : "the host name holds a character a host name cannot";
            return false;
        }
    }
    if (!port.empty()) {
        const std::string_view digits = port.substr(1);
        long value = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // A bare ":" port, 0 and 65536 all fail here.
        if (port.front() != ':' || digits.empty() || ec != std::errc() ||
            end != digits.data() + digits.size() || value < 1 || value > 65535) {
            why = "the port must be a number from 1 to 65535";
            return false;
        }
    }
    if (path.find_first_of("?#") != std::string_view::npos) {
        why = "the address must not hold a query or fragment";
        return false;
    }
    if (!std::all_of(path.begin(), path.end(), IsPathChar)) {
        why = "the path holds a character a URL cannot (spaces must be written %20)";
        return false;
    }
    return true;
}

std::string EscapeSettingsValue(std::string_view value) {
    std::string out;
    bool needsQuotes = false;
    // After a \0 or \x escape the reader would take the following digits as part of the code.
    // While this flag is set, each hex digit is therefore itself written as \x: byte 1 then "A"
    // becomes "\x1\x41". The continue skips the reset, so the flag lasts through a whole run of
    // such digits.
    bool escapeNextIfHex = false;
    for (const char c : value) {
        const auto u = static_cast<unsigned char>(c);
        if (c == ';' || c == ',' || c == '=') needsQuotes = true;
        if (escapeNextIfHex && IsHexDigit(c)) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%x", u);
            out += hex;
            continue;
        }
        escapeNextIfHex = false;
        switch (c) {
            case '\0':
                out += "\\0";
                escapeNextIfHex = true;
                break;
            case '\a':
                out += "\\a";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\v':
                out += "\\v";
                break;
            case '"':
            case '\\':
                out += '\\';
                out += c;
                break;
            default:
                if (u <= 0x1F) {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "\\x%x", u);
                    out += hex;
                    escapeNextIfHex = true;
                } else {
                    out += c;  // UTF-8 goes as it is
                }
        }
    }
    // A leading '@' is doubled so the reader does not take the value as a typed one: "@x" is
    // written "@@x".
    if (!value.empty() && value.front() == '@') out.insert(out.begin(), '@');
    // Quotes are needed because the reader drops unquoted blanks at either end, stops at an
    // unquoted ';' and rejects an unquoted ','.
    if (needsQuotes || (!out.empty() && (out.front() == ' ' || out.back() == ' ')))
        out = '"' + out + '"';
    return out;
}

// Quotes only toggle; everything outside them is joined. `  a "b;c"  ; note` reads as "a b;c":
// leading blanks are dropped, the inner blank is kept because more follows, and the trailing
// blanks go with the comment.
std::optional<std::string> UnescapeSettingsValue(std::string_view text) {
    std::string value;
    bool quoted = false;
    bool any = false;  // a quoted part counts even when empty
    std::size_t i = 0;
    std::string pendingSpace;  // blanks inside an unquoted part, kept only when more follows
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            quoted = !quoted;
            any = true;
            value += pendingSpace;
            pendingSpace.clear();
            ++i;
            continue;
        }
        if (!quoted && c == ';') break;                // a comment follows
        if (!quoted && c == ',') return std::nullopt;  // a list, no plain string
        if (!quoted && IsSpace(c)) {
            if (any) pendingSpace += c;
            ++i;
            continue;
        }
        value += pendingSpace;
        pendingSpace.clear();
        any = true;
        if (c != '\\') {
            value += c;
            ++i;
            continue;
        }
        // A backslash at the very end of the text is dropped.
        if (++i >= text.size()) break;
        const char e = text[i++];
        switch (e) {
            case 'a':
                value += '\a';
                break;
            case 'b':
                value += '\b';
                break;
            case 'f':
                value += '\f';
                break;
            case 'n':
                value += '\n';
                break;
            case 'r':
                value += '\r';
                break;
            case 't':
                value += '\t';
                break;
            case 'v':
                value += '\v';
                break;
            case 'x': {
                unsigned code = 0;
                std::size_t digits = 0;
                // \x takes at most four hex digits; any code above 0x7F makes the whole value
                // unreadable.
                while (i < text.size() && IsHexDigit(text[i]) && digits < 4) {
                    const char h = Lower(text[i]);
                    code = code * 16 + static_cast<unsigned>(h <= '9' ? h - '0' : h - 'a' + 10);
                    ++i;
                    ++digits;
                }
                if (code > 0x7F) return std::nullopt;  // beyond what this reader needs
                value += static_cast<char>(code);
                break;
            }
            case '0':
            case '1':
            case '2':
            case '3':
            case '4':
            case '5':
            case '6':
            case '7': {
                unsigned code = static_cast<unsigned>(e - '0');
                // Keeps reading octal digits while the code is below 0x20. "\101" reads 1, then 8,
                // then 65 ('A') and stops; "\0" before a non-digit is a NUL.
                while (i < text.size() && text[i] >= '0' && text[i] <= '7' && code < 0x20) {
                    code = code * 8 + static_cast<unsigned>(text[i++] - '0');
                }
                if (code > 0x7F) return std::nullopt;
                value += static_cast<char>(code);
                break;
            }
            default:
                value += e;  // \" \\ \' \? and the like stand for themselves
        }
    }
    if (value.starts_with("@@")) return value.substr(1);
    if (value.starts_with('@')) return std::nullopt;  // a typed value (@Variant, @ByteArray...)
    return value;
}

std::optional<SettingsFile> SettingsFile::Load(const std::filesystem::path& path,
                                               std::error_code& error) {
    error.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::error_code ec;
        // A file that does not exist loads as empty settings. Any other open failure is an error,
        // reported as permission_denied when the filesystem gives no error of its own.
        if (!std::filesystem::exists(path, ec) && !ec) return SettingsFile();
        error = ec ? ec : std::make_error_code(std::errc::permission_denied);
        return std::nullopt;
    }
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        error = std::make_error_code(std::errc::io_error);
        return std::nullopt;
    }
    return SettingsFile(std::move(text));
}

std::optional<std::string> SettingsFile::Get(std::string_view key) const {
    // Lines before the first section header are not in [General], but every [General] section
    // counts. Keys compare exactly, case included. Only the first matching entry is read, so if
    // its value cannot be unescaped the result is empty even when a later entry could be read.
    bool inGeneral = false;
    std::optional<std::string> found;
    bool seen = false;
    for (const std::string& line : Lines(text_)) {
        if (const auto section = SectionOf(line)) {
            inGeneral = IsGeneral(*section);
            continue;
        }
        if (!inGeneral) continue;
        const auto entry = KeyOf(line);
        if (!entry || entry->first != key) continue;
        if (!seen) found = UnescapeSettingsValue(std::string_view(line).substr(entry->second));
        seen = true;  // the first entry counts
    }
    return found;
}

void SettingsFile::Set(std::string_view key, const std::optional<std::string>& value) {
    // An absent value removes every entry of the key.
    const std::string entry =
        value ? std::string(key) + '=' + EscapeSettingsValue(*value) : std::string();
    std::vector<std::string> lines = Lines(text_);
    std::vector<std::string> out;
    bool inGeneral = false, hadGeneral = false, done = false;
    std::size_t generalEnd = 0;  // where a new key goes: after the last entry of [General]
    for (std::string& line : lines) {
        if (const auto section = SectionOf(line)) {
            inGeneral = IsGeneral(*section);
            // Only the first [General] header sets the insertion point; later [General] sections
            // still count when matching and placing entries.
            if (inGeneral && !hadGeneral) {
                hadGeneral = true;
                out.push_back(std::move(line));
                generalEnd = out.size();
                continue;
            }
            out.push_back(std::move(line));
            continue;
        }
        if (inGeneral) {
            const auto found = KeyOf(line);
            if (found && found->first == key) {
                if (!done && value) out.push_back(entry);
                if (!done && value) generalEnd = out.size();
                done = true;
                continue;  // later entries of the same key go
            }
            // Any non-blank line, comments included, moves the insertion point past itself. A new
            // key therefore lands after the section's last non-blank line and before the blank
            // lines ahead of the next section: setting b in "[General]\na=1\n\n[Other]" gives
            // "[General]\na=1\nb=…\n\n[Other]".
            if (!Trim(line).empty()) generalEnd = out.size() + 1;
        }
        out.push_back(std::move(line));
    }
    if (!done && value) {
        if (!hadGeneral) {
            // With no [General], the header and entry go at the top, followed by a blank line when
            // other text follows.
            std::vector<std::string> head = {"[General]", entry};
            if (!out.empty()) head.emplace_back();
            out.insert(out.begin(), head.begin(), head.end());
        } else {
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(generalEnd), entry);
        }
    }
    std::string text;
    // Every line, the last included, ends with '\n', so a file with CR LF line ends is saved with
    // LF.
    for (const auto& line : out) text += line + '\n';
    text_ = std::move(text);
}

std::error_code SettingsFile::Save(const std::filesystem::path& path) const {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return ec;
    return WriteFileAtomically(path, text_);
}

bool SoundsOn(const SettingsFile& settings) {
    const auto value = settings.Get(kSoundsSettingKey);
    // An absent key, or one whose value cannot be read, means on. Only an empty value, "0" or
    // "false" in any case turns sounds off, so "no" and "off" keep them on.
    if (!value) return true;
    // As QVariant reads a string as a truth value.
    return !(value->empty() || *value == "0" || EqualsIgnoringCase(*value, "false"));
}

}  // namespace digitrove
