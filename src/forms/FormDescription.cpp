/*
 * Reads the text form of a form's settings and applies it in two separate passes.
 * ParseFormDescription checks only the syntax and records each value with its kind and line
 * number, knowing nothing of which properties exist. ApplyFormDescription then looks each name up
 * in a table of setters, which check the kind and range and write to the form. Helpers report
 * trouble without a line number, through an empty optional or TBadValue, and the two public
 * functions turn that into an Exception that names the line.
 */
#include "forms/FormDescription.h"

#include "forms/Exception.h"
#include "forms/Form.h"
#include "forms/HandlerTable.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace forms {

namespace {

[[noreturn]] void Fail(int line, const std::string& what) {
    throw Exception("form description, line " + std::to_string(line) + ": " + what);
}

bool IsIdentStart(char c) {
    // The cast matters because std::isalpha is undefined for negative values, which a plain char
    // may hold for non-ASCII bytes.
    return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_';
}
bool IsIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// The result is a view into the same characters, so nothing is copied. Carriage returns count as
// space, which lets lines ending in CR LF parse like the others.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())) != 0) {
        s.remove_prefix(1);
    }
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())) != 0) {
        s.remove_suffix(1);
    }
    return s;
}

bool IsIdentifier(std::string_view s, bool dotted) {
    if (s.empty() || !IsIdentStart(s.front())) {
        return false;
    }
    for (std::size_t i = 1; i < s.size(); ++i) {
        // A dot is accepted only when a new identifier starts right after it: Font.Name passes,
        // while "Font." and "Font..Name" do not.
        const bool dotOk = dotted && s[i] == '.' && i + 1 < s.size() && IsIdentStart(s[i + 1]);
        if (!IsIdentChar(s[i]) && !dotOk) {
            return false;
        }
    }
    return true;
}

// The caller has to keep code within 0x10FFFF and out of the surrogate range, as nothing is
// checked here. For example 12354 is 0x3042 and takes the three-byte branch, giving E3 81 82.
void AppendUtf8(std::string& out, unsigned long code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6U));
        out += static_cast<char>(0x80 | (code & 0x3FU));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12U));
        out += static_cast<char>(0x80 | ((code >> 6U) & 0x3FU));
        out += static_cast<char>(0x80 | (code & 0x3FU));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18U));
        out += static_cast<char>(0x80 | ((code >> 12U) & 0x3FU));
        out += static_cast<char>(0x80 | ((code >> 6U) & 0x3FU));
        out += static_cast<char>(0x80 | (code & 0x3FU));
    }
}

// 'quoted' pieces ('' is a quote) and #code characters, side by side: 'a'#12354'b'.
std::optional<std::string> ParseString(std::string_view s) {
    std::string out;
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '\'') {
            ++i;
            for (;;) {
                if (i >= s.size()) {
                    // The text ran out before a closing quote.
                    return std::nullopt;
                }
                if (s[i] == '\'') {
                    // A doubled quote stands for one quote and keeps the piece open, so 'it''s'
                    // gives it's. A single one closes the piece.
                    if (i + 1 < s.size() && s[i + 1] == '\'') {
                        out += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                out += s[i++];
            }
        } else if (s[i] == '#') {
            unsigned long code = 0;
            const auto [end, ec] = std::from_chars(s.data() + i + 1, s.data() + s.size(), code);
            // from_chars reads decimal digits and stops at the first other character, so #65#66
            // gives AB. A # without digits, a number beyond Unicode and the surrogates D800 to
            // DFFF are refused, since UTF-8 has no encoding for them.
            if (ec != std::errc{} || end == s.data() + i + 1 || code > 0x10FFFF ||
                (code >= 0xD800 && code <= 0xDFFF)) {
                return std::nullopt;
            }
            AppendUtf8(out, code);
            // Turns the pointer where the digits ended back into an index, from which the next
            // piece is read.
            i = static_cast<std::size_t>(end - s.data());
        } else {
            return std::nullopt;
        }
    }
    return out;
}

// The first character decides between string and set; what remains is tried as an identifier and
// then as a number. These two cannot be confused, as an identifier never starts with a digit or a
// minus sign.
std::optional<TPropertyValue> ParseValue(std::string_view s) {
    TPropertyValue v;
    // This has to precede the calls to front(), which need at least one character.
    if (s.empty()) {
        return std::nullopt;
    }
    if (s.front() == '\'' || s.front() == '#') {
        auto text = ParseString(s);
        if (!text) {
            return std::nullopt;
        }
        v.Type = TPropertyValue::Kind::String;
        v.Text = std::move(*text);
        return v;
    }
    if (s.front() == '[') {
        // A lone "[" fails here because its last character is also "[", so the size below is at
        // least 2 and the subtraction cannot wrap.
        if (s.back() != ']') {
            return std::nullopt;
        }
        v.Type = TPropertyValue::Kind::Set;
        std::string_view inner = Trim(s.substr(1, s.size() - 2));
        // "[]" skips the loop and yields an empty set, which is a valid value.
        while (!inner.empty()) {
            const std::size_t comma = inner.find(',');
            const std::string_view item = Trim(inner.substr(0, comma));
            // Also catches an empty item, as in "[,a]" or "[a,,b]".
            if (!IsIdentifier(item, false)) {
                return std::nullopt;
            }
            v.Items.emplace_back(item);
            if (comma == std::string_view::npos) {
                break;
            }
            inner = Trim(inner.substr(comma + 1));
            // Something must follow a comma, so "[a,]" is refused.
            if (inner.empty()) {
                return std::nullopt;
            }
        }
        return v;
    }
    if (IsIdentifier(s, false)) {
        v.Type = TPropertyValue::Kind::Identifier;
        v.Text = std::string(s);
        return v;
    }
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v.Integer);
    // The number has to use up the whole text: -11 is accepted, while 12px, a leading plus sign
    // and anything beyond long long are not.
    if (ec != std::errc{} || end != s.data() + s.size()) {
        return std::nullopt;
    }
    v.Type = TPropertyValue::Kind::Integer;
    return v;
}

// Blank lines and lines starting with // are left out but still counted, so error messages match
// the source: "a", an empty line and "b" give the numbers 1 and 3. A // after a value is not a
// comment and stays part of the line. The views point into text, which must outlive them.
std::vector<std::pair<int, std::string_view>> Lines(std::string_view text) {
    std::vector<std::pair<int, std::string_view>> lines;
    int number = 0;
    // The second condition lets empty text through once, after which the missing newline ends the
    // loop.
    while (!text.empty() || number == 0) {
        ++number;
        const std::size_t nl = text.find('\n');
        const std::string_view line = Trim(text.substr(0, nl));
        if (!line.empty() && !line.starts_with("//")) {
            lines.emplace_back(number, line);
        }
        if (nl == std::string_view::npos) {
            break;
        }
        text.remove_prefix(nl + 1);
    }
    return lines;
}

} // namespace

TObjectDescription ParseFormDescription(std::string_view text) {
    const auto lines = Lines(text);
    if (lines.empty()) {
        Fail(1, "expected \"object Name: TClass\"");
    }
    TObjectDescription d;
    const auto [headLine, head] = lines.front();
    d.Line = headLine;
    const std::size_t colon = head.find(':');
    // The prefix is 7 characters long and holds no colon, so the colon lies at 7 or later and
    // colon - 7 below cannot wrap. In "object Form1: TForm1" it is at 12, which leaves 5
    // characters for the name.
    if (!head.starts_with("object ") || colon == std::string_view::npos) {
        Fail(headLine, "expected \"object Name: TClass\"");
    }
    d.Name = std::string(Trim(head.substr(7, colon - 7)));
    d.ClassName = std::string(Trim(head.substr(colon + 1)));
    if (!IsIdentifier(d.Name, false) || !IsIdentifier(d.ClassName, false)) {
        Fail(headLine, "expected \"object Name: TClass\"");
    }
    bool ended = false;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto [number, line] = lines[i];
        // One description holds one object; after its end only blank and comment lines may follow.
        if (ended) {
            Fail(number, "text after \"end\"");
        }
        if (line == "end") {
            ended = true;
            continue;
        }
        // The first equals sign splits the line, so a quoted caption may contain more of them.
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            Fail(number, "expected \"Property = Value\"");
        }
        const std::string_view name = Trim(line.substr(0, eq));
        if (!IsIdentifier(name, true)) {
            Fail(number, "bad property name \"" + std::string(name) + "\"");
        }
        auto value = ParseValue(Trim(line.substr(eq + 1)));
        if (!value) {
            Fail(number, "bad value for " + std::string(name));
        }
        // Repeated names are kept in the order written; which one counts is settled when they are
        // applied.
        d.Properties.push_back({number, std::string(name), std::move(*value)});
    }
    if (!ended) {
        Fail(lines.back().first, "missing \"end\"");
    }
    return d;
}

namespace {

// Thrown by a setter; ApplyFormDescription adds the line.
struct TBadValue {
    std::string What;
};

// Hands back the value it was given, so callers can check the kind and read the text in one
// expression.
const TPropertyValue& Expect(const TPropertyValue& v, TPropertyValue::Kind kind, const char* what) {
    if (v.Type != kind) {
        throw TBadValue{std::string("expected ") + what};
    }
    return v;
}

int IntegerOf(const TPropertyValue& v) {
    Expect(v, TPropertyValue::Kind::Integer, "an integer");
    // The parser stores a long long, so the range is checked before narrowing; otherwise a large
    // number would quietly become a different int.
    if (v.Integer < INT_MIN || v.Integer > INT_MAX) {
        throw TBadValue{"integer out of range"};
    }
    return static_cast<int>(v.Integer);
}

std::string StringOf(const TPropertyValue& v) {
    return Expect(v, TPropertyValue::Kind::String, "a quoted string").Text;
}

// Names match exactly, including upper and lower case.
template <class T> T EnumOf(const TPropertyValue& v, const std::map<std::string_view, T>& names) {
    const std::string& text = Expect(v, TPropertyValue::Kind::Identifier, "a name").Text;
    auto it = names.find(text);
    if (it == names.end()) {
        throw TBadValue{"unknown value \"" + text + "\""};
    }
    return it->second;
}

// Each name adds its bit, so [biSystemMenu, biMaximize] gives 1 | 4 = 5. An empty set gives 0, and
// naming an item twice changes nothing.
template <class T> T SetOf(const TPropertyValue& v, const std::map<std::string_view, T>& names) {
    Expect(v, TPropertyValue::Kind::Set, "a set [..]");
    T bits = 0;
    for (const std::string& item : v.Items) {
        auto it = names.find(item);
        if (it == names.end()) {
            throw TBadValue{"unknown value \"" + item + "\""};
        }
        bits = static_cast<T>(bits | it->second);
    }
    return bits;
}

// Accepts either a number that fits in 32 unsigned bits or one of the names below. Any other kind
// reaches EnumOf and is reported there as "expected a name".
TColor ColorOf(const TPropertyValue& v) {
    static const std::map<std::string_view, TColor> names = {{"clBlack", clBlack},
                                                             {"clMaroon", clMaroon},
                                                             {"clGreen", clGreen},
                                                             {"clNavy", clNavy},
                                                             {"clGray", clGray},
                                                             {"clRed", clRed},
                                                             {"clLime", clLime},
                                                             {"clBlue", clBlue},
                                                             {"clWhite", clWhite},
                                                             {"cl3DLight", cl3DLight},
                                                             {"clWindowText", clWindowText}};
    if (v.Type == TPropertyValue::Kind::Integer) {
        if (v.Integer < 0 || v.Integer > 0xFFFFFFFFLL) {
            throw TBadValue{"colour out of range"};
        }
        return static_cast<TColor>(v.Integer);
    }
    return EnumOf(v, names);
}

bool BoolOf(const TPropertyValue& v) {
    static const std::map<std::string_view, bool> names = {{"True", true}, {"False", false}};
    return EnumOf(v, names);
}

// The handler must have exactly the event's function type, so a method registered as a
// TNotifyEvent cannot be bound to OnKeyDown. The result is a copy, which lets the form keep it
// after the table is gone, as happens in LoadDescription.
template <class Event> Event HandlerOf(const TPropertyValue& v, const THandlerTable& handlers) {
    const std::string& name = Expect(v, TPropertyValue::Kind::Identifier, "a handler name").Text;
    const THandler* handler = handlers.Find(name);
    if (handler == nullptr) {
        throw TBadValue{"unknown handler \"" + name + "\""};
    }
    const Event* event = std::get_if<Event>(handler);
    if (event == nullptr) {
        throw TBadValue{"handler \"" + name + "\" does not fit this event"};
    }
    return *event;
}

using TSetter = std::function<void(TForm&, const TPropertyValue&, const THandlerTable&)>;

// The tables are static, so they are built on the first call and the lambdas can use them without
// capturing. A new property needs an entry here; a dotted key such as Font.Name is matched as one
// whole string, not as a path.
const std::map<std::string_view, TSetter>& Setters() {
    using V = const TPropertyValue&;
    using H = const THandlerTable&;
    static const std::map<std::string_view, TBorderStyle> borderStyles = {
        {"bsNone", bsNone},     {"bsSingle", bsSingle},         {"bsSizeable", bsSizeable},
        {"bsDialog", bsDialog}, {"bsToolWindow", bsToolWindow}, {"bsSizeToolWin", bsSizeToolWin}};
    static const std::map<std::string_view, TBorderIcons> borderIcons = {
        {"biSystemMenu", biSystemMenu},
        {"biMinimize", biMinimize},
        {"biMaximize", biMaximize},
        {"biHelp", biHelp}};
    static const std::map<std::string_view, TWindowState> windowStates = {
        {"wsNormal", wsNormal}, {"wsMinimized", wsMinimized}, {"wsMaximized", wsMaximized}};
    static const std::map<std::string_view, std::uint8_t> fontStyles = {
        {"fsBold", 1}, {"fsItalic", 2}, {"fsUnderline", 4}, {"fsStrikeOut", 8}};
    // Maps each name to itself, as the form stores the charset as text; the table serves to limit
    // which names are accepted.
    static const std::map<std::string_view, std::string_view> charsets = {
        {"DEFAULT_CHARSET", "DEFAULT_CHARSET"},
        {"ANSI_CHARSET", "ANSI_CHARSET"},
        {"SHIFTJIS_CHARSET", "SHIFTJIS_CHARSET"},
        {"SYMBOL_CHARSET", "SYMBOL_CHARSET"}};
    static const std::map<std::string_view, TSetter> setters = {
        {"Left", [](TForm& f, V v, H) { f.Left = IntegerOf(v); }},
        {"Top", [](TForm& f, V v, H) { f.Top = IntegerOf(v); }},
        {"ClientWidth", [](TForm& f, V v, H) { f.ClientWidth = IntegerOf(v); }},
        {"ClientHeight", [](TForm& f, V v, H) { f.ClientHeight = IntegerOf(v); }},
        {"Caption", [](TForm& f, V v, H) { f.Caption = StringOf(v); }},
        {"BorderStyle", [](TForm& f, V v, H) { f.BorderStyle = EnumOf(v, borderStyles); }},
        {"BorderIcons", [](TForm& f, V v, H) { f.BorderIcons = SetOf(v, borderIcons); }},
        {"Color", [](TForm& f, V v, H) { f.Color = ColorOf(v); }},
        {"Font.Charset",
         [](TForm& f, V v, H) { f.Font->Charset = std::string(EnumOf(v, charsets)); }},
        {"Font.Color", [](TForm& f, V v, H) { f.Font->Color = ColorOf(v); }},
        {"Font.Height", [](TForm& f, V v, H) { f.Font->Height = IntegerOf(v); }},
        {"Font.Name", [](TForm& f, V v, H) { f.Font->Name = StringOf(v); }},
        {"Font.Style", [](TForm& f, V v, H) { f.Font->Style = SetOf(v, fontStyles); }},
        {"OldCreateOrder", [](TForm& f, V v, H) { f.OldCreateOrder = BoolOf(v); }},
        {"WindowState", [](TForm& f, V v, H) { f.WindowState = EnumOf(v, windowStates); }},
        {"PixelsPerInch", [](TForm& f, V v, H) { f.PixelsPerInch = IntegerOf(v); }},
        {"TextHeight", [](TForm& f, V v, H) { f.TextHeight = IntegerOf(v); }},
        {"OnShow", [](TForm& f, V v, H h) { f.OnShow = HandlerOf<TNotifyEvent>(v, h); }},
        {"OnPaint", [](TForm& f, V v, H h) { f.OnPaint = HandlerOf<TNotifyEvent>(v, h); }},
        {"OnMouseDown", [](TForm& f, V v, H h) { f.OnMouseDown = HandlerOf<TMouseEvent>(v, h); }},
        {"OnKeyDown", [](TForm& f, V v, H h) { f.OnKeyDown = HandlerOf<TKeyEvent>(v, h); }},
    };
    return setters;
}

} // namespace

void ApplyFormDescription(TForm& form, std::string_view className, const TObjectDescription& d,
                          const THandlerTable& handlers) {
    // Checked before anything is written, so a description for another class leaves the form
    // untouched.
    if (d.ClassName != className) {
        Fail(d.Line, "describes " + d.ClassName + ", not " + std::string(className));
    }
    form.Name = d.Name;
    const auto& setters = Setters();
    // Lines take effect in the order written, so the last of several lines for one property wins.
    // When a line fails, those before it have already changed the form.
    for (const TPropertyLine& p : d.Properties) {
        auto it = setters.find(p.Name);
        if (it == setters.end()) {
            Fail(p.Line, "unknown property \"" + p.Name + "\"");
        }
        try {
            it->second(form, p.Value, handlers);
        } catch (const TBadValue& bad) {
            // The setter knows what was wrong but not where; the line and property name are added
            // here.
            Fail(p.Line, p.Name + ": " + bad.What);
        }
    }
}

} // namespace forms
