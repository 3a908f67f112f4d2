/*
 * Parses YAML with libyaml into flat arrays and reads them back through light handles.
 * YamlDocument::Parse runs a YamlBuilder, which pulls events one at a time and stores the nodes,
 * the indices of their children and the scalars' text in the document. A YamlNode is a document
 * pointer and an index, so it must not outlive its document. An alias shares the node it names,
 * and a budget on the expanded size stops a short text from standing for a huge tree. Lookups that
 * find nothing give an empty node, which reads as null, so they can be chained.
 */
#include "engine/files/yaml_node.h"

#include <fmt/format.h>
#include <yaml.h>

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace gw {

namespace {

// Compared with plain scalars only. The empty form is what a key without a value, as in `key:`,
// gives.
constexpr std::string_view kNullForms[] = {"", "~", "null", "Null", "NULL"};

// Saturates instead of wrapping, so a huge position never turns into a small, misleading one.
uint32_t Narrow(size_t n) {
    return uint32_t(std::min<size_t>(n, std::numeric_limits<uint32_t>::max()));
}

YamlMark MarkOf(const yaml_mark_t& mark) {
    constexpr size_t kMax = size_t(std::numeric_limits<int>::max());
    return {int(std::min(mark.line, kMax)), int(std::min(mark.column, kMax))};
}

// Reader errors carry a byte offset only.
YamlMark MarkAtOffset(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    const std::string_view before = text.substr(0, offset);
    const size_t lineStart = before.rfind('\n');
    const int line = int(std::count(before.begin(), before.end(), '\n'));
    return {line, int(lineStart == std::string_view::npos ? offset : offset - lineStart - 1)};
}

constexpr uint32_t kMaxInt = uint32_t(std::numeric_limits<int>::max());

// Error messages are one line; a quoted key may hold line breaks.
std::string OneLine(std::string_view text) {
    std::string out(text);
    std::replace_if(
        out.begin(), out.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
    return out;
}

std::string Place(const yaml_mark_t& mark) {
    return fmt::format("{}:{}", mark.line + 1, mark.column + 1);
}

// Frees the parser on every way out of Run, errors included. A copy would free the same buffers
// twice, hence the deleted copying.
struct Parser {
    yaml_parser_t parser;
    Parser() { yaml_parser_initialize(&parser); }
    ~Parser() { yaml_parser_delete(&parser); }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;
};

// Lives for one turn of Run's loop. Its strings go with it, so Take has to copy the text and
// anchor names it keeps.
struct Event {
    yaml_event_t event{};
    ~Event() { yaml_event_delete(&event); }
};

}  // namespace

// Turns the event stream into nodes. Containers collect their children's indices on one
// stack and copy them out in one piece when they close.
class YamlBuilder {
  public:
    YamlBuilder(YamlDocument& doc, std::string_view text) : doc_(doc), text_(text) {}

    std::optional<YamlError> Run() {
        // Nodes hold their offsets and counts in 32 bits, so the text has to stay well within that
        // range.
        if (text_.size() > std::numeric_limits<uint32_t>::max() / 2)
            return YamlError{{0, 0}, "the text is too large for a YAML file"};
        Parser p;
        yaml_parser_set_input_string(&p.parser, reinterpret_cast<const unsigned char*>(text_.data()),
                                     text_.size());
        doc_.nodes_.reserve(text_.size() / 8);
        weights_.reserve(text_.size() / 8);
        doc_.text_.reserve(text_.size() / 2);
        for (;;) {
            Event e;
            if (!yaml_parser_parse(&p.parser, &e.event)) return ParserError(p.parser);
            if (e.event.type == YAML_STREAM_END_EVENT) return std::nullopt;
            if (std::optional<YamlError> error = Take(e.event)) return error;
        }
    }

  private:
    // A container whose end event has not come yet. Its children are the entries of pending_ from
    // firstChild on, once the containers inside it have closed.
    struct Open {
        uint32_t node;
        yaml_mark_t mark;
        size_t firstChild;  // in pending_
        uint64_t weight;    // nodes under it so far, aliases expanded
    };

    // Handles one event. An error ends the parse; nullopt means go on, also for events that need
    // no work.
    std::optional<YamlError> Take(const yaml_event_t& e) {
        switch (e.type) {
            case YAML_DOCUMENT_START_EVENT:
                if (documents_++ > 0)
                    return YamlError{MarkOf(e.start_mark), "a second document: a YAML file here holds one"};
                return std::nullopt;
            case YAML_SCALAR_EVENT: {
                const auto& s = e.data.scalar;
                const std::string_view value(reinterpret_cast<const char*>(s.value), s.length);
                // Quotes or a tag make the scalar text: `~` is null, while `"~"` and `!!str ~` are
                // strings.
                const bool plain = s.style == YAML_PLAIN_SCALAR_STYLE && s.tag == nullptr;
                const bool null = plain && std::find(std::begin(kNullForms), std::end(kNullForms), value) !=
                                               std::end(kNullForms);
                const uint32_t index =
                    NewNode(e, null ? YamlDocument::Kind::Null : YamlDocument::Kind::Scalar, plain, s.anchor);
                if (!null) {
                    // Taken only after NewNode, whose push_back may move the nodes and leave an
                    // older reference dangling.
                    YamlDocument::Node& node = doc_.nodes_[index];
                    node.begin = uint32_t(doc_.text_.size());
                    node.count = uint32_t(value.size());
                    doc_.text_ += value;
                }
                weights_[index] = 1;
                return AddChild(index, 1, MarkOf(e.start_mark));
            }
            case YAML_SEQUENCE_START_EVENT:
            case YAML_MAPPING_START_EVENT: {
                // Tested before the push, so exactly kMaxDepth containers may be open at once.
                if (open_.size() >= size_t(YamlDocument::kMaxDepth)) {
                    return YamlError{MarkOf(e.start_mark),
                                     fmt::format("nested deeper than {} levels", YamlDocument::kMaxDepth)};
                }
                const bool map = e.type == YAML_MAPPING_START_EVENT;
                const uint32_t index =
                    NewNode(e, map ? YamlDocument::Kind::Map : YamlDocument::Kind::Sequence, false,
                            map ? e.data.mapping_start.anchor : e.data.sequence_start.anchor);
                // The weight starts at 1 for the container itself.
                open_.push_back({index, e.start_mark, pending_.size(), 1});
                return std::nullopt;
            }
            case YAML_SEQUENCE_END_EVENT:
            case YAML_MAPPING_END_EVENT: {
                const Open open = open_.back();
                open_.pop_back();
                // Has to run while the keys are still on pending_, before the resize below drops
                // them.
                if (e.type == YAML_MAPPING_END_EVENT) FindDuplicateKeys(open.firstChild);
                YamlDocument::Node& node = doc_.nodes_[open.node];
                const size_t n = pending_.size() - open.firstChild;
                node.begin = uint32_t(doc_.children_.size());
                // A mapping counts pairs, though children_ holds keys and values in turn: {a: 1,
                // b: 2} has n = 4 and count = 2.
                node.count = uint32_t(node.kind == YamlDocument::Kind::Map ? n / 2 : n);
                doc_.children_.insert(doc_.children_.end(),
                                      pending_.begin() + std::ptrdiff_t(open.firstChild), pending_.end());
                // The children must be gone before AddChild pushes this node, which then lands
                // right behind its earlier siblings.
                pending_.resize(open.firstChild);
                // Turns the weight from 0 to its final value, which is what lets later aliases
                // name this node.
                weights_[open.node] = open.weight;
                return AddChild(open.node, open.weight, MarkOf(open.mark));
            }
            case YAML_ALIAS_EVENT: {
                const std::string_view name(reinterpret_cast<const char*>(e.data.alias.anchor));
                const auto it = anchors_.find(std::string(name));
                if (it == anchors_.end())
                    return YamlError{MarkOf(e.start_mark),
                                     fmt::format("alias '*{}' names no anchor before it", name)};
                // Weight 0 means the container is still open, as in `&a [*a]`. Linking it would
                // make a cycle that a walk over the tree never leaves.
                if (weights_[it->second] == 0) {
                    return YamlError{MarkOf(e.start_mark),
                                     fmt::format("alias '*{}' is inside the node it names", name)};
                }
                aliased_ = true;
                // Only the index is stored again, but the full weight counts. With `&a [1, 2]`
                // weighing 3, the list `[*a, *a]` holds two children and weighs 1 + 3 + 3 = 7.
                return AddChild(it->second, weights_[it->second], MarkOf(e.start_mark));
            }
            default:
                return std::nullopt;
        }
    }

    // Each scalar key that an earlier key of the same mapping already has: one winning silently
    // would hide a mistake.
    void FindDuplicateKeys(size_t firstChild) {
        // The views point into text_, which does not change during this loop.
        std::unordered_map<std::string_view, uint32_t> seen;
        for (size_t i = firstChild; i + 1 < pending_.size(); i += 2) {
            const YamlDocument::Node& key = doc_.nodes_[pending_[i]];
            if (key.kind != YamlDocument::Kind::Scalar) continue;
            // Compares the text after unquoting, so `a` and `"a"` are the same key.
            const std::string_view text = std::string_view(doc_.text_).substr(key.begin, key.count);
            // emplace keeps the first entry, so a key written three times gives two errors that
            // both point to its first place.
            const auto [first, added] = seen.emplace(text, pending_[i]);
            if (added) continue;
            const YamlDocument::Node& earlier = doc_.nodes_[first->second];
            duplicates_.push_back(
                {{int(std::min<uint32_t>(key.line, kMaxInt)), int(std::min<uint32_t>(key.column, kMaxInt))},
                 fmt::format("duplicate key '{}' (first at {}:{})", OneLine(text), uint64_t(earlier.line) + 1,
                             uint64_t(earlier.column) + 1)});
        }
    }

    uint32_t NewNode(const yaml_event_t& e, YamlDocument::Kind kind, bool plain, const yaml_char_t* anchor) {
        const uint32_t index = uint32_t(doc_.nodes_.size());
        YamlDocument::Node node;
        node.line = Narrow(e.start_mark.line);
        node.column = Narrow(e.start_mark.column);
        node.kind = kind;
        node.plain = plain || kind == YamlDocument::Kind::Null;
        doc_.nodes_.push_back(node);
        weights_.push_back(0);  // 0 until the node is complete
        // Registered as soon as the node starts, so an alias inside it is found and refused by its
        // weight. An anchor name used again replaces the earlier one for the aliases that follow.
        if (anchor != nullptr) anchors_[reinterpret_cast<const char*>(anchor)] = index;
        return index;
    }

    std::optional<YamlError> AddChild(uint32_t index, uint64_t weight, YamlMark mark) {
        if (open_.empty()) return std::nullopt;  // the root
        pending_.push_back(index);
        Open& parent = open_.back();
        parent.weight += weight;  // each term is within the budget, so this cannot overflow
        // Checked with each child, so an oversized tree stops the parse as it grows and not when
        // its container closes.
        if (parent.weight > YamlDocument::kMaxExpandedNodes) {
            return YamlError{mark, fmt::format("more than {} nodes{}", YamlDocument::kMaxExpandedNodes,
                                               aliased_ ? " once aliases are expanded" : "")};
        }
        return std::nullopt;
    }

    YamlError ParserError(const yaml_parser_t& p) const {
        if (p.error == YAML_MEMORY_ERROR) return {{0, 0}, "out of memory while reading YAML"};
        const char* problem = p.problem != nullptr ? p.problem : "unreadable YAML";
        if (p.error == YAML_READER_ERROR) {
            // A negative problem_value means there is no offending byte or character to show.
            return {MarkAtOffset(text_, p.problem_offset),
                    p.problem_value >= 0 ? fmt::format("{} (#{:X})", problem, p.problem_value) : problem};
        }
        std::string message = problem;
        if (p.context != nullptr) {
            // The context's place is added only when it differs from the problem's, which the
            // error's own mark already gives.
            const bool same = p.context_mark.index == p.problem_mark.index;
            message += same ? fmt::format(" ({})", p.context)
                            : fmt::format(" ({} at {})", p.context, Place(p.context_mark));
        }
        return {MarkOf(p.problem_mark), std::move(message)};
    }

    YamlDocument& doc_;
    std::string_view text_;
    std::vector<Open> open_;
    std::vector<uint32_t> pending_;  // children of the open containers, innermost last
    std::vector<uint64_t> weights_;  // per node
    std::unordered_map<std::string, uint32_t> anchors_;
    int documents_ = 0;
    bool aliased_ = false;               // an alias was expanded: the limit's message says so only then
    std::vector<YamlError> duplicates_;  // in the order their mappings end

  public:
    std::vector<YamlError>& Duplicates() { return duplicates_; }
};

// A syntax or limit error gives an empty document and that error alone. Duplicate keys are errors
// too, but the document is still returned with them, so callers have to look at `errors` and not
// only at the root.
YamlDocument YamlDocument::Parse(std::string_view text, std::vector<YamlError>& errors) {
    YamlDocument doc;
    YamlBuilder builder(doc, text);
    if (std::optional<YamlError> error = builder.Run()) {
        errors.push_back(std::move(*error));
        return YamlDocument();
    }
    std::vector<YamlError>& duplicates = builder.Duplicates();
    // Duplicates are collected as mappings end, inner ones first. Sorting by position puts them in
    // the order a reader meets them in the text.
    std::stable_sort(duplicates.begin(), duplicates.end(), [](const YamlError& a, const YamlError& b) {
        return std::pair(a.mark.line, a.mark.column) < std::pair(b.mark.line, b.mark.column);
    });
    errors.insert(errors.end(), duplicates.begin(), duplicates.end());
    return doc;
}

// Duplicate keys are not reported by this form; a caller that minds them has to check for itself,
// as ParseValues does for the settings.
YamlDocument YamlDocument::Parse(std::string_view text, std::optional<YamlError>& error) {
    YamlDocument doc;
    error = YamlBuilder(doc, text).Run();
    if (error) doc = YamlDocument();
    return doc;
}

YamlNode YamlDocument::Root() const {
    // The first node created is the root, since a container gets its index before its children.
    // Text without a document has no nodes.
    return nodes_.empty() ? YamlNode() : YamlNode(this, 0);
}

bool YamlNode::IsNull() const {
    // A lookup that found nothing and a written null both count as null here.
    return doc_ == nullptr || doc_->nodes_[index_].kind == YamlDocument::Kind::Null;
}

bool YamlNode::IsScalar() const {
    return doc_ != nullptr && doc_->nodes_[index_].kind == YamlDocument::Kind::Scalar;
}

bool YamlNode::IsSequence() const {
    return doc_ != nullptr && doc_->nodes_[index_].kind == YamlDocument::Kind::Sequence;
}

bool YamlNode::IsMap() const {
    return doc_ != nullptr && doc_->nodes_[index_].kind == YamlDocument::Kind::Map;
}

bool YamlNode::IsPlain() const {
    return doc_ != nullptr && doc_->nodes_[index_].plain;
}

std::string_view YamlNode::Scalar() const {
    if (!IsScalar()) return {};
    const YamlDocument::Node& node = doc_->nodes_[index_];
    // A view into the document's text, without a copy: it is valid only as long as the document.
    return std::string_view(doc_->text_).substr(node.begin, node.count);
}

size_t YamlNode::size() const {
    if (!IsSequence() && !IsMap()) return 0;
    return doc_->nodes_[index_].count;
}

YamlNode YamlNode::operator[](size_t index) const {
    if (!IsSequence() || index >= size()) return {};
    return {doc_, doc_->children_[doc_->nodes_[index_].begin + index]};
}

YamlNode YamlNode::operator[](std::string_view key) const {
    if (!IsMap()) return {};
    const YamlDocument::Node& node = doc_->nodes_[index_];
    // A linear search in which the first match wins, so of duplicate keys the earliest is the one
    // read.
    for (uint32_t i = 0; i < node.count; ++i) {
        const uint32_t k = doc_->children_[node.begin + 2 * i];
        if (YamlNode(doc_, k).IsScalar() && YamlNode(doc_, k).Scalar() == key)
            return {doc_, doc_->children_[node.begin + 2 * i + 1]};
    }
    return {};
}

YamlMark YamlNode::Mark() const {
    if (doc_ == nullptr) return {};
    const YamlDocument::Node& node = doc_->nodes_[index_];
    return {int(std::min<uint32_t>(node.line, std::numeric_limits<int>::max())),
            int(std::min<uint32_t>(node.column, std::numeric_limits<int>::max()))};
}

void YamlNode::Iterator::Load() {
    // Cleared first, so an iterator moved past the end holds an empty entry and not the last one.
    value_ = YamlEntry();
    if (doc_ == nullptr) return;
    const YamlDocument::Node& node = doc_->nodes_[node_];
    if (position_ >= node.count) return;
    if (node.kind == YamlDocument::Kind::Sequence) {
        // For a sequence the entry itself is the item, and first and second stay empty; for a
        // mapping it is the other way round.
        static_cast<YamlNode&>(value_) = YamlNode(doc_, doc_->children_[node.begin + position_]);
    } else if (node.kind == YamlDocument::Kind::Map) {
        // Pairs lie side by side: position 1 of a mapping reads children 2 and 3 counted from
        // begin.
        value_.first = YamlNode(doc_, doc_->children_[node.begin + 2 * position_]);
        value_.second = YamlNode(doc_, doc_->children_[node.begin + 2 * position_ + 1]);
    }
}

}  // namespace gw
