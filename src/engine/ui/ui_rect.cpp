/*
 * Converts a UIRect to and from a list of x, y, width and height, and describes that record to the
 * type system. CheckRect serves both the description and FromValue, so the two refuse the same
 * negative sizes.
 */
#include "platform/ui_rect.h"

#include <string>
#include <vector>

namespace gw {

namespace {

std::string CheckRect(const std::vector<Value>& members) {
    // Starts past x and y, which may be negative. A member that is no float passes here; FromValue
    // refuses it when it reads the parts.
    for (size_t i = 2; i < members.size(); ++i) {
        float size = 0;
        if (FieldTraits<float>::FromValue(members[i], size) && size < 0)
            return "a UIRect's width and height are 0 or more";
    }
    return "";
}

}  // namespace

const FieldType& FieldTraits<UIRect>::Type() {
    static const FieldType type = [] {
        FieldType t{ValueKind::List, "UIRect"};
        t.isRecord = true;
        for (const char* name : {"x", "y", "width", "height"})
            t.members.push_back({name, &FieldTraits<float>::Type(), true});
        t.check = CheckRect;
        return t;
    }();
    return type;
}

Value FieldTraits<UIRect>::ToValue(const UIRect& v) {
    return Value::List{v.x, v.y, v.width, v.height};
}

bool FieldTraits<UIRect>::FromValue(const Value& v, UIRect& out) {
    const Value::List* m = v.As<Value::List>();
    if (m == nullptr || m->size() != 4 || !CheckRect(*m).empty()) return false;
    // Filled apart from the result, so a bad later member leaves the caller's rectangle untouched.
    UIRect rect;
    float* parts[] = {&rect.x, &rect.y, &rect.width, &rect.height};
    for (size_t i = 0; i < 4; ++i) {
        if (!FieldTraits<float>::FromValue((*m)[i], *parts[i])) return false;
    }
    out = rect;
    return true;
}

}  // namespace gw
