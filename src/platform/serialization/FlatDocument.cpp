/*
 * Turns JSON text, or an existing Json tree, into numbered nodes and one shared list of children,
 * and reads values back through handles made of a document pointer and a node number. Parse moves
 * the text into the document, then Parser walks it once by recursive descent; FromJson builds the
 * same layout from a tree. In both, a container takes its number before its contents, so the root
 * is node 0, where Root() looks. A container's children are listed as one run once all of them are
 * read. Texts handed out are views into storage the document owns.
 */
#include "platform/serialization/FlatDocument.h"

#include "platform/serialization/GuardedFiles.h"
#include "platform/serialization/Serialization.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

namespace Engine
{

Json::value_t FlatValue::Type() const noexcept
{
    return document_->nodes_[index_].type;
}

std::size_t FlatValue::Size() const noexcept
{
    const auto& node = document_->nodes_[index_];
    // The type test matters because `count` also holds the length of a string, which must not pass
    // for a number of elements.
    return node.type == Json::value_t::array || node.type == Json::value_t::object ? node.count : 0;
}

// Nothing is checked here: the value must be a container and `index` below Size(). For
// {"b":1,"a":[true]} the nodes are 0 object, 1 number, 2 array, 3 true; the array closes first and
// takes children_[0], so the root has first 1 and count 2, and its element 0 is children_[1], key
// "a", node 2.
FlatValue FlatValue::operator[](std::size_t index) const noexcept
{
    return {*document_, document_->children_[document_->nodes_[index_].first + index].node};
}

std::string_view FlatValue::Key(std::size_t index) const noexcept
{
    // An array element has a null key of size 0, which gives an empty view.
    const auto& child = document_->children_[document_->nodes_[index_].first + index];
    return {child.key, child.keySize};
}

std::optional<FlatValue> FlatValue::Find(std::string_view key) const noexcept
{
    // Array elements carry empty keys, so without this test a search for "" in an array would
    // match its first element.
    if (!IsObject())
        return std::nullopt;
    // Members are in key order; objects are small, so a straight walk is as quick as a search. The
    // first characters tell most keys apart without a call to compare the rest.
    for (std::size_t i = 0; i < Size(); ++i)
        if (const std::string_view at = Key(i);
            at.size() == key.size() && (key.empty() || at[0] == key[0]) && at == key)
            return (*this)[i];
    return std::nullopt;
}

std::optional<std::string_view> FlatValue::String() const noexcept
{
    const auto& node = document_->nodes_[index_];
    if (node.type != Json::value_t::string)
        return std::nullopt;
    return std::string_view(node.text, node.count);
}

std::optional<bool> FlatValue::Boolean() const noexcept
{
    const auto& node = document_->nodes_[index_];
    if (node.type != Json::value_t::boolean)
        return std::nullopt;
    return node.boolean;
}

// A number written with a fraction or exponent gives nothing, even 3.0, because the stored kind
// decides and not the value.
std::optional<std::int64_t> FlatValue::Int64() const noexcept
{
    const auto& node = document_->nodes_[index_];
    if (node.type == Json::value_t::number_integer)
        return node.integer;
    // 9223372036854775807 passes and 9223372036854775808 does not; the cast below would turn the
    // latter negative.
    if (node.type == Json::value_t::number_unsigned &&
        node.unsignedInteger <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return static_cast<std::int64_t>(node.unsignedInteger);
    return std::nullopt;
}

std::optional<double> FlatValue::Number() const noexcept
{
    const auto& node = document_->nodes_[index_];
    switch (node.type)
    {
    case Json::value_t::number_integer:
        // Integers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
        return static_cast<double>(node.integer);
    case Json::value_t::number_unsigned:
        return static_cast<double>(node.unsignedInteger);
    case Json::value_t::number_float:
        return node.floating;
    default:
        return std::nullopt;
    }
}

// Copies the value and everything under it, recursing once per level of nesting; the result no
// longer depends on the document.
Json FlatValue::ToJson() const
{
    const auto& node = document_->nodes_[index_];
    switch (node.type)
    {
    case Json::value_t::boolean:
        return node.boolean;
    case Json::value_t::number_integer:
        return node.integer;
    case Json::value_t::number_unsigned:
        return node.unsignedInteger;
    case Json::value_t::number_float:
        return node.floating;
    case Json::value_t::string:
        return std::string(node.text, node.count);
    case Json::value_t::array:
    {
        Json array = Json::array();
        // Working on the underlying vector allows one reservation for all the elements.
        auto& elements = array.get_ref<Json::array_t&>();
        elements.reserve(node.count);
        for (std::size_t i = 0; i < node.count; ++i)
            elements.push_back((*this)[i].ToJson());
        return array;
    }
    case Json::value_t::object:
    {
        Json object = Json::object();
        auto& members = object.get_ref<Json::object_t&>();
        // In key order already, each key once: every member goes at the end.
        for (std::size_t i = 0; i < node.count; ++i)
            members.emplace_hint(members.end(), std::string(Key(i)), (*this)[i].ToJson());
        return object;
    }
    default:
        return nullptr;
    }
}

// Reads straight from the text and keeps no token text for messages; gives up on anything that is
// not plainly well formed (see the header).
class FlatDocument::Parser
{
public:
    // The document's source_ must be filled before this runs and left unchanged while parsing,
    // since the positions are raw pointers into it.
    explicit Parser(FlatDocument& document)
        : document_(document), at_(document.source_->data()), end_(at_ + document.source_->size())
    {
    }

    bool Parse()
    {
        SkipSpace();
        if (!Value())
            return false;
        SkipSpace();
        // The text must hold exactly one value: "1 2" reads the 1, stops at the 2 and fails. Empty
        // text has already failed in Value.
        return at_ == end_;
    }

private:
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    void SkipSpace()
    {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t'))
            ++at_;
    }

    // The reference holds only until the next node is added, which may move the whole list. Code
    // that reads further values in between keeps the node's number instead.
    Node& AddNode(Json::value_t type)
    {
        Node& node = document_.nodes_.emplace_back();
        node.type = type;
        return node;
    }

    // Expects at_ on the first character of the value and, on success, leaves it just after the
    // last. The node for the value itself is added before those of anything inside it, which
    // Container relies on to number its children.
    bool Value()
    {
        if (at_ == end_)
            return false;
        switch (*at_)
        {
        case '{':
            return Container(Json::value_t::object, '}');
        case '[':
            return Container(Json::value_t::array, ']');
        case '"':
        {
            std::string_view text;
            if (!String(text))
                return false;
            Node& node = AddNode(Json::value_t::string);
            node.text = text.data();
            // String has refused lengths beyond 32 bits, so the cast loses nothing.
            node.count = static_cast<std::uint32_t>(text.size());
            return true;
        }
        case 't':
            return Literal("true", Json::value_t::boolean, true);
        case 'f':
            return Literal("false", Json::value_t::boolean, false);
        case 'n':
            return Literal("null", Json::value_t::null, false);
        // Anything that cannot start a value ends here too and fails for lack of a digit, such as
        // the ']' after the comma in "[1,]".
        default:
            return Number();
        }
    }

    bool Literal(std::string_view word, Json::value_t type, bool value)
    {
        // Only the word's own characters are compared. In "truex" the word is accepted and the x
        // left behind, where the caller's check for a separator or the end of the text fails.
        if (static_cast<std::size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word)
            return false;
        at_ += word.size();
        AddNode(type).boolean = value;
        return true;
    }

    // After a member or element: true (and `closed` set when it was the last) for ',' or `close`.
    bool Separator(char close, bool& closed)
    {
        SkipSpace();
        if (at_ == end_ || (*at_ != ',' && *at_ != close))
            return false;
        closed = *at_++ == close;
        SkipSpace();
        return true;
    }

    // The children gather on a stack shared by every container being read, so that each container's
    // children land together in the document's list of children when it closes.
    bool Container(Json::value_t type, char close)
    {
        // Limits how deep Value and Container can call each other. Failures return without
        // lowering depth_ or trimming pending_, which is fine because one failure ends the whole
        // parse.
        if (++depth_ > MaxDocumentDepth)
            return false;
        ++at_;
        // Kept as a number, since reading the children can move the nodes.
        const auto self = static_cast<std::uint32_t>(document_.nodes_.size());
        AddNode(type);
        // Entries below `first` belong to the enclosing containers, which are still open, and must
        // not be touched.
        const std::size_t first = pending_.size();
        SkipSpace();
        // An empty container skips the loop and gets a count of 0. Inside the loop a value is
        // required, so a comma directly before the closing character is refused.
        bool closed = at_ != end_ && *at_ == close;
        if (closed)
            ++at_;
        while (!closed)
        {
            Child child{nullptr, 0, 0};
            if (type == Json::value_t::object)
            {
                std::string_view key;
                if (at_ == end_ || *at_ != '"' || !String(key))
                    return false;
                SkipSpace();
                if (at_ == end_ || *at_ != ':')
                    return false;
                ++at_;
                SkipSpace();
                child.key = key.data();
                child.keySize = static_cast<std::uint32_t>(key.size());
            }
            // The next free number is the one Value is about to use for this child, however many
            // nodes its contents add after it.
            child.node = static_cast<std::uint32_t>(document_.nodes_.size());
            if (!Value() || !Separator(close, closed))
                return false;
            // Pushed after Value returns: a nested container uses the same stack and has by then
            // cut it back to where it found it, so siblings stay next to each other.
            pending_.push_back(child);
        }
        const auto begin = pending_.begin() + static_cast<std::ptrdiff_t>(first);
        // Dropping a repeated key removes only its child entry; the nodes of the earlier value
        // stay in nodes_ with nothing pointing to them.
        if (type == Json::value_t::object)
            pending_.erase(KeyOrder(begin, pending_.end()), pending_.end());
        Node& node = document_.nodes_[self];
        // Inner containers have closed and stored their runs already, so this one goes after them.
        // For [[1,2],3] the inner array takes children_[0] and [1], and the outer one gets first 2
        // and count 2, listing nodes 1 and 4.
        node.first = static_cast<std::uint32_t>(document_.children_.size());
        node.count = static_cast<std::uint32_t>(pending_.end() - begin);
        document_.children_.insert(document_.children_.end(), begin, pending_.end());
        // Hands the stack back to the enclosing container as it was on entry.
        pending_.resize(first);
        --depth_;
        return true;
    }

    static std::string_view KeyOf(const Child& child) { return {child.key, child.keySize}; }

    // Key order as std::string compares; most keys differ in their first character.
    static bool Before(const Child& a, const Child& b)
    {
        // std::string orders characters as unsigned. Where char is signed, a plain comparison
        // would put a key starting with byte 0xC3 before "a" instead of after "z", and the members
        // would no longer be in the order ToJson counts on.
        if (a.keySize != 0 && b.keySize != 0 && a.key[0] != b.key[0])
            return static_cast<unsigned char>(a.key[0]) < static_cast<unsigned char>(b.key[0]);
        return KeyOf(a) < KeyOf(b);
    }

    // Puts an object's members in key order, each key once with its last value, as a Json object
    // holds them; returns the new end.
    static std::vector<Child>::iterator KeyOrder(std::vector<Child>::iterator begin, std::vector<Child>::iterator end)
    {
        // Objects are small, but one may have any size: those are sorted the usual way.
        constexpr std::ptrdiff_t small = 16;
        // Both ways of sorting keep equal keys in text order, which is what makes the last one win
        // below; std::sort would not promise that. The insertion sort moves a member only past a
        // strictly greater key. An empty range counts as sorted, so begin + 1 is not formed for
        // it.
        if (end - begin > small)
            std::stable_sort(begin, end, Before);
        else if (!std::is_sorted(begin, end, Before))
            for (auto next = begin + 1; next != end; ++next)
                for (auto at = next; at != begin && Before(at[0], at[-1]); --at)
                    std::iter_swap(at, at - 1);
        auto kept = begin;
        // Equal keys are neighbours now, and a member is skipped when the next has the same key.
        // With b:1, a:2, b:3 the sort gives a:2, b:1, b:3, and what is kept is a:2, b:3.
        for (auto member = begin; member != end; ++member)
        {
            if (member + 1 != end && KeyOf(member[1]) == KeyOf(*member))
                continue;
            *kept++ = *member;
        }
        return kept;
    }

    // Expects at_ on the opening quote and leaves it after the closing one. The view in `out`
    // points into the source or, once an escape has been met, into a string in decoded_.
    bool String(std::string_view& out)
    {
        ++at_;
        // A text without escapes is its characters in the source; multi-byte characters are checked
        // and kept as they are.
        const char* start = at_;
        std::string* decoded = nullptr;
        // Start of the stretch not yet copied to `decoded`. For a\nbc the escape first copies "a",
        // Escape adds the line feed, `run` moves to the b, and the closing quote copies "bc".
        const char* run = at_;
        for (SkipPlainCharacters(); at_ != end_; SkipPlainCharacters())
        {
            const auto c = static_cast<unsigned char>(*at_);
            if (c == '"')
            {
                if (decoded == nullptr)
                    out = std::string_view(start, static_cast<std::size_t>(at_ - start));
                else
                {
                    decoded->append(run, at_);
                    out = *decoded;
                }
                ++at_;
                // Node and Child store lengths in 32 bits.
                return out.size() <= std::numeric_limits<std::uint32_t>::max();
            }
            // JSON wants control characters written as escapes, so a raw line break or tab inside
            // a text is refused.
            if (c < 0x20)
                return false;
            if (c == '\\')
            {
                if (decoded == nullptr)
                    decoded = &document_.decoded_.emplace_back(start, at_);
                else
                    decoded->append(run, at_);
                if (!Escape(*decoded))
                    return false;
                run = at_;
            }
            else
            {
                // Only bytes from 0x80 up get this far, and a well-formed sequence starting with
                // one has at least two bytes.
                const std::size_t length =
                    Utf8SequenceLength(std::string_view(at_, static_cast<std::size_t>(end_ - at_)));
                if (length < 2)
                    return false;
                at_ += length;
            }
        }
        // The text ran out before a closing quote.
        return false;
    }

    // Skips the characters of a text that need no look: not '"', '\\', a control character or part of
    // a multi-byte character. Most of a text.
    void SkipPlainCharacters()
    {
        static constexpr auto plain = []
        {
            std::array<bool, 256> table{};
            for (int c = 0x20; c < 0x80; ++c)
                table[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
            return table;
        }();
        // The cast keeps bytes from 0x80 up from becoming negative indexes; their entries are
        // false, so they stop the walk.
        while (at_ != end_ && plain[static_cast<unsigned char>(*at_)])
            ++at_;
    }

    bool Escape(std::string& out)
    {
        // Needs the backslash and the character after it, so a text ending in a lone backslash is
        // not read past its end.
        if (end_ - at_ < 2)
            return false;
        const char kind = at_[1];
        at_ += 2;
        switch (kind)
        {
        case '"':
        case '\\':
        case '/':
            out += kind;
            return true;
        case 'b':
            out += '\b';
            return true;
        case 'f':
            out += '\f';
            return true;
        case 'n':
            out += '\n';
            return true;
        case 'r':
            out += '\r';
            return true;
        case 't':
            out += '\t';
            return true;
        case 'u':
            return CodePoint(out);
        default:
            return false;
        }
    }

    // The four hex digits of a \u escape; -1 when they are not there.
    long Hex4()
    {
        // Checked once for all four digits, so the loop needs no test of its own. The result is at
        // most 0xFFFF.
        if (end_ - at_ < 4)
            return -1;
        long value = 0;
        for (int i = 0; i < 4; ++i)
        {
            const char c = *at_++;
            if (IsDigit(c))
                value = value * 16 + (c - '0');
            else if (c >= 'a' && c <= 'f')
                value = value * 16 + (c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                value = value * 16 + (c - 'A' + 10);
            else
                return -1;
        }
        return value;
    }

    // After "\u": one character, or a surrogate pair, appended as UTF-8.
    bool CodePoint(std::string& out)
    {
        long code = Hex4();
        // A low surrogate has no meaning without a high one before it.
        if (code < 0 || (code >= 0xDC00 && code <= 0xDFFF))
            return false;
        if (code >= 0xD800 && code <= 0xDBFF)
        {
            if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u')
                return false;
            at_ += 2;
            const long second = Hex4();
            // A failed Hex4 gives -1, which this range test refuses as well.
            if (second < 0xDC00 || second > 0xDFFF)
                return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (second - 0xDC00);
        }
        const auto byte = [&out](long value) { out += static_cast<char>(static_cast<unsigned char>(value)); };
        if (code < 0x80)
            byte(code);
        else if (code < 0x800)
        {
            // The lead byte holds the top bits and each following byte six more: 0xE9 becomes C3
            // A9.
            byte(0xC0 | (code >> 6));
            byte(0x80 | (code & 0x3F));
        }
        else if (code < 0x10000)
        {
            byte(0xE0 | (code >> 12));
            byte(0x80 | ((code >> 6) & 0x3F));
            byte(0x80 | (code & 0x3F));
        }
        else
        {
            byte(0xF0 | (code >> 18));
            byte(0x80 | ((code >> 12) & 0x3F));
            byte(0x80 | ((code >> 6) & 0x3F));
            byte(0x80 | (code & 0x3F));
        }
        return true;
    }

    bool Digits()
    {
        const char* first = at_;
        while (at_ != end_ && IsDigit(*at_))
            ++at_;
        // At least one digit is required, which is how "1." and "1e+" are refused.
        return at_ != first;
    }

    // Integers are unsigned unless negative, other numbers double, as with Json::parse. A value out
    // of range is left to it: it decides between a double and an error.
    bool Number()
    {
        const char* first = at_;
        if (at_ != end_ && *at_ == '-')
            ++at_;
        if (at_ == end_ || !IsDigit(*at_))
            return false;
        // A leading zero stands alone: "01" stops after the 0, and the 1 left over makes the
        // caller fail.
        if (*at_ == '0')
            ++at_;
        else
            Digits();
        bool integral = true;
        if (at_ != end_ && *at_ == '.')
        {
            integral = false;
            ++at_;
            if (!Digits())
                return false;
        }
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E'))
        {
            integral = false;
            ++at_;
            if (at_ != end_ && (*at_ == '+' || *at_ == '-'))
                ++at_;
            if (!Digits())
                return false;
        }
        // The sign decides the kind, not the value, so "-0" is a number_integer holding 0. No node
        // is added after this one before the method returns, so the reference stays good.
        Node& node = AddNode(!integral       ? Json::value_t::number_float
                             : *first == '-' ? Json::value_t::number_integer
                                             : Json::value_t::number_unsigned);
        if (!integral)
            return Convert(first, node.floating);
        const bool negative = *first == '-';
        // Up to 18 digits cannot overflow: most integers are read here, without a library call.
        if (const char* digits = first + (negative ? 1 : 0); at_ - digits <= 18)
        {
            std::uint64_t value = 0;
            for (const char* digit = digits; digit != at_; ++digit)
                value = value * 10 + static_cast<std::uint64_t>(*digit - '0');
            if (negative)
                node.integer = -static_cast<std::int64_t>(value);
            else
                node.unsignedInteger = value;
            return true;
        }
        // Reached with 19 digits or more, where the value may or may not fit. The sign is
        // converted along with the digits, so -9223372036854775808 is read although its positive
        // counterpart has no int64.
        if (negative)
            return Convert(first, node.integer);
        return Convert(first, node.unsignedInteger);
    }

    template <class T> bool Convert(const char* first, T& value)
    {
        const auto [end, status] = std::from_chars(first, at_, value);
        // An out-of-range value such as 1e400 reports an error here and fails the parse. The end
        // must also match, so that the number covers all the characters Number accepted.
        return status == std::errc() && end == at_;
    }

    FlatDocument& document_;
    const char* at_;
    const char* end_;
    int depth_ = 0;
    std::vector<Child> pending_;
};

std::optional<FlatDocument> FlatDocument::Parse(std::string& text)
{
    // Node and child numbers are 32 bits; no file read is anywhere near that size.
    if (text.size() >= std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    FlatDocument document;
    // Must come before the Parser is made, which takes its pointers from this string. Moving the
    // document later moves only the pointer to the string, so views into the text stay good.
    document.source_ = std::make_unique<std::string>(std::move(text));
    // Most values are a few bytes long: a guess that saves regrowing the lists several times.
    document.nodes_.reserve(document.source_->size() / 16);
    document.children_.reserve(document.source_->size() / 16);
    if (!Parser(document).Parse())
    {
        // Hands the caller's text back unchanged, ready for another parser; the half-built
        // document is dropped.
        text = std::move(*document.source_);
        return std::nullopt;
    }
    return document;
}

// Texts and keys are all copied into decoded_, so the document does not need `json` afterwards and
// source_ stays empty. MaxDocumentDepth is not applied here: the recursion goes as deep as the
// tree.
FlatDocument FlatDocument::FromJson(const Json& json)
{
    FlatDocument document;
    document.source_ = std::make_unique<std::string>();
    document.AddFromJson(json);
    return document;
}

std::uint32_t FlatDocument::AddFromJson(const Json& json)
{
    // As in the parser, the number is taken before the children and used instead of a reference,
    // because the recursive calls below can move nodes_.
    const auto self = static_cast<std::uint32_t>(nodes_.size());
    nodes_.emplace_back().type = json.type();
    switch (json.type())
    {
    case Json::value_t::boolean:
        nodes_[self].boolean = json.get<bool>();
        break;
    case Json::value_t::number_integer:
        nodes_[self].integer = json.get<std::int64_t>();
        break;
    case Json::value_t::number_unsigned:
        nodes_[self].unsignedInteger = json.get<std::uint64_t>();
        break;
    case Json::value_t::number_float:
        nodes_[self].floating = json.get<double>();
        break;
    case Json::value_t::string:
    {
        const std::string& text = decoded_.emplace_back(json.get_ref<const std::string&>());
        nodes_[self].text = text.data();
        nodes_[self].count = static_cast<std::uint32_t>(text.size());
        break;
    }
    case Json::value_t::array:
    case Json::value_t::object:
    {
        // Children of one container are contiguous: their nodes are added first, then listed.
        std::vector<Child> children;
        children.reserve(json.size());
        if (json.is_array())
            for (const Json& element : json)
                children.push_back({nullptr, 0, AddFromJson(element)});
        else
            for (const auto& [key, value] : json.items())
            {
                // The stored copy stays where it is while the recursion adds more strings to the
                // deque, so the pointer kept in the child holds. Json objects iterate in key order
                // without repeats, so no sorting is needed.
                const std::string& stored = decoded_.emplace_back(key);
                children.push_back({stored.data(), static_cast<std::uint32_t>(stored.size()), AddFromJson(value)});
            }
        // Read only now, after the recursion has appended the runs of the inner containers.
        nodes_[self].first = static_cast<std::uint32_t>(children_.size());
        nodes_[self].count = static_cast<std::uint32_t>(children.size());
        children_.insert(children_.end(), children.begin(), children.end());
        break;
    }
    default:
        // A discarded or binary value cannot come from a parsed file; it reads as null.
        nodes_[self].type = Json::value_t::null;
        break;
    }
    return self;
}

} // namespace Engine
