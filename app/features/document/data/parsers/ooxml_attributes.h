#pragma once

#include "features/document/data/parsers/ooxml_package.h"

#include <QString>

#include <pugixml.hpp>

#include <optional>
#include <string_view>
#include <type_traits>

// How the DOCX and spreadsheet readers match names: elements by local name whatever their
// prefix; attributes by the name as written ("qualified") or by local name ("any prefix").
namespace ooxml {

inline bool isNamed(const pugi::xml_node& node, std::string_view localName) {
    return node.type() == pugi::node_element && ooxmlLocalName(node.name()) == localName;
}

// The first child element of that local name (null when none, or when `node` is null).
inline pugi::xml_node child(const pugi::xml_node& node, std::string_view localName) {
    for (const pugi::xml_node& each : node.children()) {
        if (isNamed(each, localName)) {
            return each;
        }
    }
    return {};
}

inline std::optional<std::string_view> anyPrefix(const pugi::xml_node& node,
                                                 std::string_view localName) {
    for (const pugi::xml_attribute& attribute : node.attributes()) {
        if (ooxmlLocalName(attribute.name()) == localName) {
            return std::string_view(attribute.value());
        }
    }
    return std::nullopt;
}

inline std::optional<std::string_view> qualified(const pugi::xml_node& node, const char* name) {
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) {
        return std::nullopt;
    }
    return std::string_view(attribute.value());
}

inline QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// What a visit asks of the walk: go on below the element, pass over what it holds, or end.
enum class Walk { next, skipChildren, stop };

// Every element below `root`, in document order, without recursion (documents nest deep);
// `visit` returns false (or Walk::stop) to stop the walk, Walk::skipChildren to pass over
// the element's own descendants.
template <class Visit> void forEachDescendant(const pugi::xml_node& root, Visit&& visit) {
    pugi::xml_node node = root.first_child();
    while (node) {
        bool descend = true;
        if (node.type() == pugi::node_element) {
            if constexpr (std::is_same_v<decltype(visit(node)), Walk>) {
                const Walk walk = visit(node);
                if (walk == Walk::stop) {
                    return;
                }
                descend = walk == Walk::next;
            } else if (!visit(node)) {
                return;
            }
        }
        if (descend && node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && node != root && !node.next_sibling()) {
            node = node.parent();
        }
        if (!node || node == root) {
            return;
        }
        node = node.next_sibling();
    }
}

// All text and character data below `node`, joined, white space as written.
inline QString innerText(const pugi::xml_node& node) {
    // Most elements hold one piece of text.
    const pugi::xml_node only = node.first_child();
    if (only && !only.next_sibling() &&
        (only.type() == pugi::node_pcdata || only.type() == pugi::node_cdata)) {
        return QString::fromUtf8(only.value());
    }
    QByteArray text;
    pugi::xml_node each = node.first_child();
    while (each) {
        if (each.type() == pugi::node_pcdata || each.type() == pugi::node_cdata) {
            text += each.value();
        }
        if (each.first_child()) {
            each = each.first_child();
            continue;
        }
        while (each && each != node && !each.next_sibling()) {
            each = each.parent();
        }
        if (!each || each == node) {
            break;
        }
        each = each.next_sibling();
    }
    return QString::fromUtf8(text);
}

} // namespace ooxml
