/*
 * Sorts cards by boot flag, then by the number ending their path; ties keep their given order.
 */
#include "forms/console/CardOrder.h"

#include <algorithm>
#include <charconv>
#include <tuple>

namespace forms::console {

namespace {

[[nodiscard]] unsigned NumberOf(const std::string& path) {
    // For /dev/dri/card10 the last non-digit is at 12, so parsing starts at 13 and gives 10;
    // without trailing digits the number stays 0.
    const auto digits = path.find_last_not_of("0123456789");
    unsigned number = 0;
    const std::size_t first = digits == std::string::npos ? 0 : digits + 1;
    std::from_chars(path.data() + first, path.data() + path.size(), number);
    return number;
}

} // namespace

std::vector<TCard> OrderCards(std::vector<TCard> cards) {
    std::ranges::stable_sort(cards, [](const TCard& a, const TCard& b) {
        // Negated because false sorts before true.
        return std::tuple(!a.BootVga, NumberOf(a.Path)) < std::tuple(!b.BootVga, NumberOf(b.Path));
    });
    return cards;
}

} // namespace forms::console
