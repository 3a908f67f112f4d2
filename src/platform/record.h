#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/field_traits.h"

namespace gw {

template <class R>
class RecordBuilder;

// A record type described once: its members in order and how each is read and written.
template <class R>
struct RecordDescription {
    FieldType type;
    std::vector<std::function<Value(const R&)>> get;
    std::vector<std::function<bool(const Value&, R&)>> set;
};

// What a member may declare after it is named: .Required(), .Range(0, 10), .Min(0).
template <class M>
class MemberOptions {
  public:
    explicit MemberOptions(RecordMember& member) : member_(member) {}
    MemberOptions& Required() {
        member_.required = true;
        return *this;
    }
    MemberOptions& Range(float minimum, float maximum) requires NumberKind<M> {
        NumberLimits<M>(member_.limits).Range(minimum, maximum);
        return *this;
    }
    MemberOptions& Min(float minimum) requires NumberKind<M> {
        NumberLimits<M>(member_.limits).Min(minimum);
        return *this;
    }

  private:
    RecordMember& member_;
};

// Filled by a record type's static Describe(RecordBuilder<R>&). A record is a field kind of its own,
// alone or in lists, and reads in scene files as a mapping of its members; a member left out keeps
// the value a default-made record has.
//
//   struct AnimationSound {
//       int startFrameIndex = 0;
//       std::vector<std::shared_ptr<const SoundClip>> randomClips;
//       static void Describe(RecordBuilder<AnimationSound>& r) {
//           r.Member("startFrameIndex", &AnimationSound::startFrameIndex).Min(0);
//           r.Member("randomClips", &AnimationSound::randomClips);
//       }
//   };
template <class R>
class RecordBuilder {
  public:
    explicit RecordBuilder(RecordDescription<R>& description) : description_(description) {}

    template <class M>
    requires FieldKind<M> MemberOptions<M> Member(std::string name, M R::*member) {
        RecordMember& added =
            description_.type.members.emplace_back(RecordMember{std::move(name), &FieldTraits<M>::Type()});
        added.defaultValue = FieldTraits<M>::ToValue(R{}.*member);
        description_.get.push_back([member](const R& r) { return FieldTraits<M>::ToValue(r.*member); });
        description_.set.push_back(
            [member](const Value& v, R& r) { return FieldTraits<M>::FromValue(v, r.*member); });
        return MemberOptions<M>(added);
    }

    // A rule across the members: what is wrong with their values, or empty when they fit together.
    void Check(std::string (*check)(const std::vector<Value>& members)) { description_.type.check = check; }

  private:
    RecordDescription<R>& description_;
};

template <class R>
concept DescribedRecord = std::is_class_v<R> && std::is_default_constructible_v<R> &&
    requires(RecordBuilder<R>& builder) {
    R::Describe(builder);
};

template <DescribedRecord R>
struct FieldTraits<R> {
    static const RecordDescription<R>& Description() {
        static const RecordDescription<R> description = [] {
            RecordDescription<R> d;
            d.type.kind = ValueKind::List;
            d.type.name = TypeNameOf<R>();
            d.type.isRecord = true;
            RecordBuilder<R> builder(d);
            R::Describe(builder);
            return d;
        }();
        return description;
    }
    static const FieldType& Type() { return Description().type; }
    static Value ToValue(const R& record) {
        Value::List members;
        for (const auto& get : Description().get)
            members.push_back(get(record));
        return members;
    }
    static bool FromValue(const Value& v, R& out) {
        const Value::List* members = v.As<Value::List>();
        const RecordDescription<R>& d = Description();
        if (members == nullptr || members->size() != d.set.size()) return false;
        R record;
        for (size_t i = 0; i < members->size(); ++i) {
            if ((*members)[i].Kind() == ValueKind::None) continue;  // left out: the default stays
            if (!d.set[i]((*members)[i], record)) return false;
        }
        out = std::move(record);
        return true;
    }
};

}  // namespace gw
