#pragma once
// FlatDocument: a well-formed JSON document read into a few flat arrays instead of a tree of
// separately allocated values. Loading reads a data asset's fields straight from it; building it
// costs a handful of allocations whatever the size of the file, and so does freeing it.
//
//   FlatDocument::Parse   accepts only well-formed documents within MaxDocumentDepth, and gives up
//                         (nothing) on anything else: a fault, a number out of range, a byte order
//                         mark. ParseDocument then parses the text the general way, which gives the
//                         messages; a document only the general parser accepts is made flat with
//                         FromJson.
//   FlatValue             one value of the document, read like a Json value: an object's members
//                         are in key order and a repeated key keeps its last value, as in a Json
//                         object, so reading either gives the same results in the same order.
//
// Texts without escapes point into the document's source text, which the document keeps.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

using Json = nlohmann::json;
class FlatDocument;

/// A value of a FlatDocument; valid while the document lives.
class FlatValue
{
public:
    /// The same kinds as Json: null, boolean, number_integer (negative), number_unsigned, number_float,
    /// string, array, object.
    Json::value_t Type() const noexcept;
    bool IsNull() const noexcept { return Type() == Json::value_t::null; }
    bool IsObject() const noexcept { return Type() == Json::value_t::object; }
    bool IsArray() const noexcept { return Type() == Json::value_t::array; }
    bool IsString() const noexcept { return Type() == Json::value_t::string; }

    /// Elements of an array, members of an object; 0 for other values.
    std::size_t Size() const noexcept;
    /// Element `index` of an array, or the value of member `index` of an object.
    FlatValue operator[](std::size_t index) const noexcept;
    /// The key of member `index` of an object.
    std::string_view Key(std::size_t index) const noexcept;
    /// The value of an object's member `key`; nothing when absent (or this is not an object).
    std::optional<FlatValue> Find(std::string_view key) const noexcept;

    /// The value, when it has this kind; nothing otherwise.
    std::optional<std::string_view> String() const noexcept;
    std::optional<bool> Boolean() const noexcept;
    /// An integer that fits: a negative one or an unsigned one up to the largest int64.
    std::optional<std::int64_t> Int64() const noexcept;
    /// Any number as a double, as Json's get<double> gives it.
    std::optional<double> Number() const noexcept;

    /// The same value as a Json tree, for the readers that take one.
    Json ToJson() const;

private:
    friend class FlatDocument;
    FlatValue(const FlatDocument& document, std::uint32_t index) : document_(&document), index_(index) {}

    const FlatDocument* document_;
    std::uint32_t index_;
};

class FlatDocument
{
public:
    /// The document `text` holds, when it is well formed (see above); it then takes the text over,
    /// leaving `text` empty. Nothing otherwise, and `text` is left as it was.
    static std::optional<FlatDocument> Parse(std::string& text);
    /// The same document as `json`.
    static FlatDocument FromJson(const Json& json);

    FlatDocument(FlatDocument&&) noexcept = default;
    FlatDocument& operator=(FlatDocument&&) noexcept = default;

    FlatValue Root() const noexcept { return {*this, 0}; }

private:
    friend class FlatValue;
    class Parser;

    FlatDocument() = default;
    std::uint32_t AddFromJson(const Json& json);

    // A scalar, or a container whose `count` children start at `first` in `children_`.
    struct Node
    {
        union
        {
            bool boolean;
            std::int64_t integer;
            std::uint64_t unsignedInteger;
            double floating;
            const char* text;
            std::uint32_t first;
        };
        // A text's length, a container's number of children.
        std::uint32_t count = 0;
        Json::value_t type = Json::value_t::null;
    };
    // An array element (no key) or an object member.
    struct Child
    {
        const char* key;
        std::uint32_t keySize;
        std::uint32_t node;
    };

    // Behind a pointer: texts point into it, and a short string's characters would move with the document.
    std::unique_ptr<std::string> source_;
    std::vector<Node> nodes_;
    std::vector<Child> children_;
    // Texts with escapes, decoded; a deque keeps them in place as it grows.
    std::deque<std::string> decoded_;
};

} // namespace Engine
