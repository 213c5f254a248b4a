/*
 * Reads shell-style text into XKB names without running a shell. Each line is trimmed, freed of a
 * leading export, split at its first equals sign and handed to an assignment that ignores names it
 * does not know. The system's file goes through the same parser.
 */
#include "forms/console/KeyboardSettings.h"

#include <array>
#include <fstream>
#include <utility>

namespace forms::console {

namespace {

// The carriage return lets a file with CRLF line ends parse like any other.
constexpr std::string_view Blanks = " \t\r";

[[nodiscard]] std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

// A shell word: "double" or 'single' quoted, or bare up to a blank or a comment.
[[nodiscard]] std::string ValueOf(std::string_view text) {
    if (!text.empty() && (text.front() == '"' || text.front() == '\'')) {
        // For "us,de" in quotes the closing quote is at 6, so 5 characters are taken from 1.
        // Without a closing quote the rest of the line is the value.
        const auto end = text.find(text.front(), 1);
        return std::string(text.substr(1, end == std::string_view::npos ? end : end - 1));
    }
    return std::string(text.substr(0, text.find_first_of(" \t#;")));
}

void Assign(TKeyboardSettings& settings, std::string_view name, std::string value) {
    const std::array<std::pair<std::string_view, std::string*>, 4> fields{{
        {"XKBMODEL", &settings.Model},
        {"XKBLAYOUT", &settings.Layout},
        {"XKBVARIANT", &settings.Variant},
        {"XKBOPTIONS", &settings.Options},
    }};
    for (const auto& [field, target] : fields) {
        if (name == field) {
            *target = std::move(value);
            return;
        }
    }
}

} // namespace

TKeyboardSettings ParseKeyboardSettings(std::string_view text) {
    TKeyboardSettings settings;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        // The text moves on before the line is judged, so that a skipped line cannot be read
        // again; a last line without a newline leaves it empty and ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.starts_with("export ")) {
            line = Trim(line.substr(7));
        }
        const auto equals = line.find('=');
        if (line.empty() || line.front() == '#' || equals == std::string_view::npos) {
            continue;
        }
        // A blank before the equals sign stays in the name, which then matches no field.
        Assign(settings, line.substr(0, equals), ValueOf(line.substr(equals + 1)));
    }
    return settings;
}

TKeyboardSettings SystemKeyboardSettings() {
    // If the file cannot be opened, the first read fails and the parser gets an empty text.
    std::ifstream file("/etc/default/keyboard");
    std::string text;
    for (std::string line; std::getline(file, line);) {
        text += line;
        text += '\n';
    }
    return ParseKeyboardSettings(text);
}

} // namespace forms::console
