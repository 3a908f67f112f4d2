/*
 * Puts values and their kinds into words for people to read, as in the warnings about calls that
 * do not fit. Kind() chooses the case, and As<T>() then fetches the content of that kind.
 */
#include "platform/value.h"

#include <fmt/format.h>

namespace gw {

std::string_view ValueKindName(ValueKind kind) {
    // Without a default case, compilers can warn when a new kind is left out; the "?" below
    // answers for a number outside the enum.
    switch (kind) {
        case ValueKind::None:
            return "nothing";
        case ValueKind::Bool:
            return "bool";
        case ValueKind::Int:
            return "int";
        case ValueKind::Float:
            return "float";
        case ValueKind::String:
            return "string";
        case ValueKind::Vec2:
            return "Vec2";
        case ValueKind::Vec3:
            return "Vec3";
        case ValueKind::Color:
            return "Color";
        case ValueKind::Ref:
            return "reference";
        case ValueKind::List:
            return "list";
        case ValueKind::Asset:
            return "asset";
    }
    return "?";
}

std::string Value::Describe() const {
    // Each case reads through As<T>() unchecked, which relies on Kind() matching the type held.
    switch (Kind()) {
        case ValueKind::None:
            return "nothing";
        case ValueKind::Bool:
            return *As<bool>() ? "true" : "false";
        case ValueKind::Int:
            return std::to_string(*As<int>());
        case ValueKind::Float:
            return fmt::format("{}", *As<float>());
        case ValueKind::String:
            // The quotes tell the string "5" from the int 5; quotes inside the text are not
            // escaped.
            return fmt::format("\"{}\"", *As<std::string>());
        case ValueKind::Vec2: {
            const Vec2 v = *As<Vec2>();
            return fmt::format("({}, {})", v.x, v.y);
        }
        case ValueKind::Vec3: {
            const Vec3 v = *As<Vec3>();
            return fmt::format("({}, {}, {})", v.x, v.y, v.z);
        }
        case ValueKind::Color: {
            const Color c = *As<Color>();
            return fmt::format("rgba({}, {}, {}, {})", c.r, c.g, c.b, c.a);
        }
        case ValueKind::Ref: {
            // A reference that yields no object reads as empty, whatever it pointed to before.
            const Object* target = As<RefValue>()->Get();
            return target ? fmt::format("reference to {}", target->Name()) : "empty reference";
        }
        case ValueKind::List: {
            std::string text = "[";
            for (const Value& item : *As<List>()) {
                // More than the opening bracket means an item came before, which gives [1, 2];
                // nested lists recurse.
                if (text.size() > 1) text += ", ";
                text += item.Describe();
            }
            return text + "]";
        }
        case ValueKind::Asset:
            return fmt::format("asset '{}'", As<AssetValue>()->name);
    }
    return "?";
}

}  // namespace gw
