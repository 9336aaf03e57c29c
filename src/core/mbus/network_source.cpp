#include "core/mbus/network_source.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/common/parse_int.hpp"

namespace gw {

namespace {

// A name to look for, held as its length and two words of it (the first and the last 8, 4, 2 or 1 bytes,
// overlapping in names of up to 16), so that comparing it with a parsed name of known length takes two
// loads of fixed width.
class Name {
public:
    explicit Name(std::string_view s) : text_(s), size_(s.size()), width_(width_for(s.size())) {
        first_ = load(s.data(), width_);
        last_ = s.empty() ? 0 : load(s.data() + s.size() - width_, width_);
    }
    // `name` has `length` characters; reads stay within them.
    bool is(const char* name, std::size_t length) const {
        if (length != size_) return false;
        if (size_ > 16) return std::memcmp(name, text_.data(), size_) == 0;
        return load(name, width_) == first_ && load(name + length - width_, width_) == last_;
    }

private:
    static std::size_t width_for(std::size_t size) {
        return size >= 8 ? 8 : size >= 4 ? 4 : size >= 2 ? 2 : size;
    }
    static std::uint64_t load(const char* p, std::size_t width) {
        switch (width) {
        case 8: {
            std::uint64_t v;
            std::memcpy(&v, p, 8);
            return v;
        }
        case 4: {
            std::uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
        case 2: {
            std::uint16_t v;
            std::memcpy(&v, p, 2);
            return v;
        }
        case 1:
            return static_cast<unsigned char>(*p);
        default:
            return 0;
        }
    }

    std::string_view text_;
    std::size_t size_;
    std::size_t width_;
    std::uint64_t first_ = 0;
    std::uint64_t last_ = 0;
};

template <std::size_t N> std::array<Name, N> names_to_find(const std::array<std::string_view, N>& names) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return std::array<Name, N>{Name(names[I])...};
    }
    (std::make_index_sequence<N>());
}

const std::array<Name, NodeAttributeCount>& names_of(NodeAttribute) {
    static const auto names = names_to_find(NodeAttributeNames);
    return names;
}
const std::array<Name, VariableAttributeCount>& names_of(VariableAttribute) {
    static const auto names = names_to_find(VariableAttributeNames);
    return names;
}

// Finds the key of each attribute name. Documents written by this system list the attributes in one fixed
// order, so the name after the one found last is tried first and usually matches at once.
template <std::size_t N> class KeyFinder {
public:
    explicit KeyFinder(const std::array<Name, N>& names) : names_(names) {}

    std::size_t find(const char* name) {
        const std::size_t length = std::strlen(name);
        if (next_ < N && names_[next_].is(name, length)) return next_++;
        for (std::size_t i = 0; i < N; ++i)
            if (names_[i].is(name, length)) {
                next_ = i + 1;
                return i;
            }
        return N;
    }

private:
    const std::array<Name, N>& names_;
    std::size_t next_ = 0;
};

} // namespace

std::optional<std::int64_t> attribute_number(const char* text) {
    // Most values are short plain decimals: read those here, anything else by the general rule.
    std::int64_t value = 0;
    std::size_t i = 0;
    for (; i < 18 && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + (text[i] - '0');
    if (i > 0 && text[i] == '\0') return value;
    return parse_int(text);
}

std::string_view attribute_name(NodeAttribute a) {
    return NodeAttributeNames[static_cast<std::size_t>(a)];
}
std::string_view attribute_name(VariableAttribute a) {
    return VariableAttributeNames[static_cast<std::size_t>(a)];
}

template <typename Key, std::size_t N> std::vector<AttributeRead> ElementSource<Key, N>::attributes() const {
    std::vector<AttributeRead> out;
    KeyFinder<N> finder(names_of(Key{}));
    std::array<bool, N> seen{};
    for (pugi::xml_attribute a = element_.first_attribute(); a; a = a.next_attribute()) {
        const std::size_t key = finder.find(a.name());
        // Readers find the first attribute of a name.
        const bool found = key < N && !seen[key];
        if (found) seen[key] = true;
        out.push_back({a.name(), a.value(), attribute_number(a.value()),
                       found ? static_cast<std::uint8_t>(key) : AttributeRead::NoKey});
    }
    return out;
}

template class ElementSource<NodeAttribute, NodeAttributeCount>;
template class ElementSource<VariableAttribute, VariableAttributeCount>;

namespace {

// Returns the number of attributes.
template <std::size_t N>
std::uint32_t read_element(pugi::xml_node n, const std::array<Name, N>& names,
                           std::array<const char*, N>& values) {
    KeyFinder<N> finder(names);
    std::uint32_t count = 0;
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute(), ++count) {
        const std::size_t key = finder.find(a.name());
        if (key < N && !values[key]) values[key] = a.value();
    }
    return count;
}

} // namespace

NetworkSource::NetworkSource(pugi::xml_node root) {
    // Counted first, so that the records are made in place once.
    std::size_t nodes = 0, variables = 0;
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element) continue;
        ++nodes;
        for (pugi::xml_node v = n.first_child(); v; v = v.next_sibling())
            if (v.type() == pugi::node_element) ++variables;
    }
    nodes_.reserve(nodes);
    variables_.reserve(variables);
    const auto& node_keys = names_of(NodeAttribute{});
    const auto& variable_keys = names_of(VariableAttribute{});
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element) continue; // comments and text of a hand-edited file
        MeterSource& node = nodes_.emplace_back();
        node.element_ = n;
        node.attribute_count_ = read_element(n, node_keys, node.values_);
        node.first_variable_ = static_cast<std::uint32_t>(variables_.size());
        for (pugi::xml_node v = n.first_child(); v; v = v.next_sibling()) {
            if (v.type() != pugi::node_element) continue;
            ValueSource& var = variables_.emplace_back();
            var.element_ = v;
            var.attribute_count_ = read_element(v, variable_keys, var.values_);
        }
        node.variable_count_ = static_cast<std::uint32_t>(variables_.size() - node.first_variable_);
    }
    // The vector has its final size: point each node at its variables.
    for (MeterSource& n : nodes_)
        n.variables_ = variables_.data() + n.first_variable_;
}

} // namespace gw
