#pragma once

// A read-only YAML document built from libyaml's events: every node of a file in one vector,
// container contents as index ranges, scalar bytes in one arena. Nodes are reached through
// YamlNode handles, which stay valid while their document lives.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gw {

// A position in the text, 0-based; line -1 for none.
struct YamlMark {
    int line = -1;
    int column = -1;
    bool IsNull() const { return line < 0; }
};

struct YamlError {
    YamlMark mark;
    std::string message;  // one line
};

class YamlDocument;
struct YamlEntry;

class YamlNode {
  public:
    class Iterator;

    YamlNode() = default;  // undefined, like a missing key

    bool IsDefined() const { return doc_ != nullptr; }
    explicit operator bool() const { return IsDefined(); }
    bool IsNull() const;  // true for ~, null, an empty plain scalar, and an undefined node
    bool IsScalar() const;
    bool IsSequence() const;
    bool IsMap() const;
    bool IsPlain() const;  // a scalar written without quotes or tag: the only kind that can be a number

    std::string_view Scalar() const;                  // empty unless a scalar
    size_t size() const;                              // items of a sequence, entries of a map; 0 otherwise
    YamlNode operator[](size_t index) const;          // undefined past the end
    YamlNode operator[](std::string_view key) const;  // the first entry with that scalar key
    YamlMark Mark() const;                            // null for an undefined node

    Iterator begin() const;
    Iterator end() const;

  private:
    friend class YamlDocument;
    YamlNode(const YamlDocument* doc, uint32_t index) : doc_(doc), index_(index) {}

    const YamlDocument* doc_ = nullptr;
    uint32_t index_ = 0;
};

// What iteration yields: itself the item of a sequence, or, for a map, an entry's key and value.
struct YamlEntry : YamlNode {
    YamlNode first;
    YamlNode second;
};

class YamlNode::Iterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = YamlEntry;
    using difference_type = std::ptrdiff_t;
    using pointer = const YamlEntry*;
    using reference = const YamlEntry&;

    Iterator() = default;
    const YamlEntry& operator*() const { return value_; }
    const YamlEntry* operator->() const { return &value_; }
    Iterator& operator++() {
        ++position_;
        Load();
        return *this;
    }
    Iterator operator++(int) {
        Iterator old = *this;
        ++*this;
        return old;
    }
    bool operator==(const Iterator& other) const { return position_ == other.position_; }

  private:
    friend class YamlNode;
    Iterator(const YamlDocument* doc, uint32_t node, uint32_t position)
        : doc_(doc), node_(node), position_(position) {
        Load();
    }
    void Load();

    const YamlDocument* doc_ = nullptr;
    uint32_t node_ = 0;
    uint32_t position_ = 0;  // item or entry number
    YamlEntry value_;
};

class YamlDocument {
  public:
    // Nodes counted with every alias expanded: past this a document is refused, so a few
    // lines of nested aliases cannot make a reader walk billions of nodes.
    static constexpr uint64_t kMaxExpandedNodes = 2'000'000;
    static constexpr int kMaxDepth = 256;  // the readers walk nested data recursively

    // The text's one document. On bad syntax: an empty document and its one error. Otherwise the
    // document, and an error for each key that repeats an earlier key of its mapping (in text order):
    // the document is whole, but a reader must refuse it.
    static YamlDocument Parse(std::string_view text, std::vector<YamlError>& errors);
    // Bad syntax only, for a reader that checks its keys itself.
    static YamlDocument Parse(std::string_view text, std::optional<YamlError>& error);

    YamlNode Root() const;  // undefined for a text without a document
    size_t NodeCount() const { return nodes_.size(); }

  private:
    friend class YamlNode;
    friend class YamlNode::Iterator;
    friend class YamlBuilder;

    enum class Kind : uint8_t { Null, Scalar, Sequence, Map };
    struct Node {
        uint32_t line = 0;
        uint32_t column = 0;
        uint32_t begin = 0;  // scalar: offset into text_; container: offset into children_
        uint32_t count = 0;  // scalar: bytes; sequence: items; map: entries
        Kind kind = Kind::Null;
        bool plain = false;
    };

    std::vector<Node> nodes_;
    std::vector<uint32_t> children_;  // items, or key and value for each entry; an alias repeats an index
    std::string text_;
};

inline YamlNode::Iterator YamlNode::begin() const {
    return Iterator(doc_, index_, 0);
}
inline YamlNode::Iterator YamlNode::end() const {
    return Iterator(doc_, index_, uint32_t(size()));
}

}  // namespace gw
