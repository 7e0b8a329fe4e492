#pragma once
#include <algorithm>
#include <cctype>
#include <charconv>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace Pellic::Utils {

// The member names of an enumeration, for parsing and for stored forms. Each enumeration that is
// parsed or stored by name specialises it:
//   template <> struct EnumMembers<TutorialType> { static constexpr std::pair<TutorialType, const char*>
//   list[] = {...}; };
template <typename E>
struct EnumMembers;

template <typename E>
std::string EnumName(E value) {
    for (auto& [member, name] : EnumMembers<E>::list)
        if (member == value) return name;
    return std::to_string(static_cast<long long>(value));
}

class EnumCommon {
public:
    template <typename E>
    static bool TryParse(std::string_view text, E& result) {
        return TryParse(text, true, result);
    }

    // Parses a member name, or the number of a member. On failure result is the zero value.
    template <typename E>
    static bool TryParse(std::string_view text, bool ignoreCase, E& result) {
        result = static_cast<E>(0);
        auto trimmed = Trim(text);
        if (trimmed.empty()) return false;
        for (auto& [member, name] : EnumMembers<E>::list) {
            if (Equal(trimmed, name, ignoreCase)) {
                result = member;
                return true;
            }
        }
        long long number = 0;
        auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), number);
        if (error != std::errc{} || end != trimmed.data() + trimmed.size()) return false;
        for (auto& [member, name] : EnumMembers<E>::list) {
            if (static_cast<long long>(member) == number) {
                result = member;
                return true;
            }
        }
        return false;
    }

private:
    static std::string_view Trim(std::string_view s) {
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
        return s;
    }
    static bool Equal(std::string_view a, std::string_view b, bool ignoreCase) {
        if (!ignoreCase) return a == b;
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) ==
                          std::tolower(static_cast<unsigned char>(y));
               });
    }
};

}  // namespace Pellic::Utils
