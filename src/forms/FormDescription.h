#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace forms {

class TForm;
class THandlerTable;

// One "name = value" line of a description, its value as written (strings unquoted).
struct TPropertyValue {
    enum class Kind { Integer, String, Identifier, Set };
    Kind Type = Kind::Identifier;
    long long Integer = 0;
    std::string Text;               // String or Identifier
    std::vector<std::string> Items; // Set
};

struct TPropertyLine {
    int Line = 0;
    std::string Name;
    TPropertyValue Value;
};

struct TObjectDescription {
    int Line = 0;
    std::string Name;
    std::string ClassName;
    std::vector<TPropertyLine> Properties;
};

// Reads "object Name: TClass / Property = Value ... / end". Throws Exception naming the line.
[[nodiscard]] TObjectDescription ParseFormDescription(std::string_view text);

// Applies a parsed description to form, binding events through handlers. Throws Exception
// naming the line for an unknown property, value or handler.
void ApplyFormDescription(TForm& form, std::string_view className, const TObjectDescription& d,
                          const THandlerTable& handlers);

} // namespace forms
