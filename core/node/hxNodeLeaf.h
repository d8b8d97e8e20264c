// The leaf table of a node class: one row per YANG leaf, in the leaf order that fixes the
// JSON output, the body reading, the mask bits and the setter order.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>

#include "hxJson.h"
#include "hxNodeCore.h"
#include "hxYang.h"

namespace hxNode {

struct EnumText {
    int value;
    const char* text;
};

// A daemon value and the number the YANG module shows for it (MIB enumerations, truth values).
struct ValueMap {
    long daemon;
    long shown;
};

// MIB truth values: true is 1, false is 2.
inline constexpr ValueMap kTruthValues[] = {{1, 1}, {0, 2}};

// A fixed character field of a daemon record (char[N] or unsigned char[N]), reached through an
// accessor so that one leaf type serves every size.
template <class R>
struct FixedText {
    char* (*field)(R&);
    size_t size;
};

template <class R>
using Member = std::variant<std::string R::*, int R::*, long R::*, unsigned char R::*, unsigned short R::*,
                            unsigned R::*, bool R::*, FixedText<R>, uint64_t R::*>;

template <class R>
struct Leaf {
    const char* name;                          // YANG name: JSON member and "fields" token
    Member<R> member;
    bool writable = false;                     // read from bodies
    const char* display = "";                  // setter's detail
    hxResult_t (*setter)(const R&) = nullptr;  // called when the body gave the leaf
    const EnumText* texts = nullptr;           // an int member shown as these texts
    size_t textCount = 0;
    int invalidCode = 28;                      // a text that is none of them
    void (*render)(const R&, rapidjson::Value&, Allocator&) = nullptr;  // computed output
    bool secret = false;                       // taken from bodies, never shown (passwords)
    const char* label = "";                    // names the member in read errors (else its name)
    int tooLongCode = 27;                      // a text longer than its fixed field
    const ValueMap* values = nullptr;          // a number shown as the module's number for it
    size_t valueCount = 0;
    int badValueCode = 21;                     // a body number outside the values or the range
    long low = LONG_MIN;                       // range of a body number
    long high = LONG_MAX;
    bool (*fromText)(R&, const std::string&) = nullptr;  // a body text converted into the member
    const char* valueLabel = "";               // names a refused value (else the label)
    bool key = false;                          // holds the entry's key: read from bodies, never set

    // Read from bodies: to be set, or (a key leaf) to be held against the URL's key.
    bool readFromBodies() const { return writable || key; }
    // The leaf holds the entry's key: a body may repeat it, which the write holds against the
    // URL's key (Node::refuseOtherBodyKey), but no setter runs for it.
    Leaf asKey() const {
        Leaf l = *this;
        l.key = true;
        return l;
    }

    Leaf labelled(const char* text) const {
        Leaf l = *this;
        l.label = text;
        return l;
    }
    // A second label: names the leaf where its value is refused (a body value outside its
    // values or range, or one its text converter refuses; a stored value without a shown
    // number), while `label` keeps naming it where the body's member cannot be read.
    Leaf valueLabelled(const char* text) const {
        Leaf l = *this;
        l.valueLabel = text;
        return l;
    }
    Leaf tooLong(int code) const {
        Leaf l = *this;
        l.tooLongCode = code;
        return l;
    }
    // A body number outside [low, high] is refused with `code`, detail the leaf's label.
    Leaf within(long lowest, long highest, int code = 21) const {
        Leaf l = *this;
        l.low = lowest;
        l.high = highest;
        l.badValueCode = code;
        return l;
    }
    // What a read error or a value without a shown number names.
    const char* labelText() const { return label[0] != '\0' ? label : display[0] != '\0' ? display : name; }
    // What a stored value without a shown number names.
    const char* shownValueText() const { return valueLabel[0] != '\0' ? valueLabel : labelText(); }
    // A body value refused: the result names the second label where the leaf has one.
    void refuseValue(hxResult_t& res) const {
        res.code = badValueCode;
        if (valueLabel[0] != '\0') res.detail = valueLabel;
    }
};

template <class R, class T>
Leaf<R> readOnly(const char* name, T R::*member) {
    return Leaf<R>{name, member};
}
// A key leaf: shown, and read from bodies only to be held against the URL's key.
template <class R, class T>
Leaf<R> keyLeaf(const char* name, T R::*member) {
    return readOnly(name, member).asKey();
}
template <class R, class T>
Leaf<R> writable(const char* name, T R::*member, const char* display = "", hxResult_t (*setter)(const R&) = nullptr) {
    static_assert(!std::is_same_v<T, uint64_t>, "a 64-bit counter is read-only (counter64)");
    return Leaf<R>{name, member, true, display, setter};
}
// A password: set from bodies, never answered by a GET.
template <class R>
Leaf<R> secret(const char* name, std::string R::*member, const char* display = "",
                hxResult_t (*setter)(const R&) = nullptr) {
    Leaf<R> l{name, member, true, display, setter};
    l.secret = true;
    return l;
}
template <class R, size_t N>
Leaf<R> enumeration(const char* name, int R::*member, const EnumText (&texts)[N], int invalidCode,
                    const char* display = "", hxResult_t (*setter)(const R&) = nullptr) {
    return Leaf<R>{name, member, display[0] != '\0' || setter != nullptr, display, setter, texts, N, invalidCode};
}
namespace detail {
template <class T>
struct ArrayMember;
template <class R, class Ch, size_t N>
struct ArrayMember<Ch (R::*)[N]> {
    static_assert(sizeof(Ch) == 1, "a text field holds bytes");
    using Record = R;
    static constexpr size_t size = N;
};
template <auto M>
char* fieldOf(typename ArrayMember<decltype(M)>::Record& r) {
    return reinterpret_cast<char*>(r.*M);
}
}  // namespace detail

// A text leaf bound to a fixed field of a daemon record: read up to the field's end, and a
// body text that does not fit (the field keeps a NUL) refused with `tooLongCode`, never cut.
template <auto M, class R = typename detail::ArrayMember<decltype(M)>::Record>
Leaf<R> fixedText(const char* name, const char* display = "", hxResult_t (*setter)(const R&) = nullptr) {
    return Leaf<R>{name, FixedText<R>{&detail::fieldOf<M>, detail::ArrayMember<decltype(M)>::size}, true, display,
                   setter};
}
template <auto M, class R = typename detail::ArrayMember<decltype(M)>::Record>
Leaf<R> fixedTextReadOnly(const char* name) {
    return Leaf<R>{name, FixedText<R>{&detail::fieldOf<M>, detail::ArrayMember<decltype(M)>::size}};
}

// A number member shown as the module's number for it: a stored value without one fails the
// output (20, the leaf's label as detail); a body number without one is refused (`badCode`).
// Bodies give it as a JSON integer (24 for another type).
template <class R, class T, size_t N>
Leaf<R> mapped(const char* name, T R::*member, const ValueMap (&values)[N], int badCode = 21,
               const char* display = "", hxResult_t (*setter)(const R&) = nullptr) {
    static_assert(std::is_integral_v<T>, "a mapped leaf holds a number");
    Leaf<R> l{name, member, display[0] != '\0' || setter != nullptr, display, setter};
    l.values = values;
    l.valueCount = N;
    l.badValueCode = badCode;
    return l;
}
// A flag shown and given as a MIB truth value (1 true, 2 false).
template <class R, class T>
Leaf<R> truthValue(const char* name, T R::*member, const char* display = "",
                   hxResult_t (*setter)(const R&) = nullptr, int badCode = 21) {
    return mapped(name, member, kTruthValues, badCode, display, setter);
}

namespace detail {
template <class T>
struct MemberOf;
template <class R, class T>
struct MemberOf<T R::*> {
    using Record = R;
};
template <auto M, class R>
void renderIpv4(const R& r, rapidjson::Value& v, Allocator& a) {
    std::string text;
    yang::ipv4_unsignedToString(r.*M, text);
    v = jsonText(text, a);
}
template <auto M, class R>
bool readIpv4(R& r, const std::string& text) {
    unsigned address = 0;
    if (yang::ipv4_stringToUnsigned(text, address) != 0) return false;
    r.*M = address;
    return true;
}
}  // namespace detail

// An IPv4 address held as a number (first octet most significant), shown and given dotted; a
// body text that is no dotted IPv4 literal is refused with `badCode` before any call.
template <auto M, class R = typename detail::MemberOf<decltype(M)>::Record>
Leaf<R> ipv4Address(const char* name, const char* display = "", hxResult_t (*setter)(const R&) = nullptr,
                    int badCode = 28) {
    Leaf<R> l{name, M, display[0] != '\0' || setter != nullptr, display, setter};
    l.render = &detail::renderIpv4<M, R>;
    l.fromText = &detail::readIpv4<M, R>;
    l.badValueCode = badCode;
    return l;
}

// An unsigned 64-bit counter: shown whole and unsigned, never read from bodies.
template <class R>
Leaf<R> counter64(const char* name, uint64_t R::*member) {
    return Leaf<R>{name, member};
}

template <class R>
Leaf<R> computed(const char* name, void (*render)(const R&, rapidjson::Value&, Allocator&)) {
    Leaf<R> l{name, static_cast<bool R::*>(nullptr)};
    l.render = render;
    return l;
}

// The shown number of a mapped leaf's value; false when it has none.
template <class L>
bool shownValue(const L& l, long stored, long& shown) {
    for (size_t i = 0; i < l.valueCount; ++i)
        if (l.values[i].daemon == stored) {
            shown = l.values[i].shown;
            return true;
        }
    return false;
}

// One leaf of a record as a JSON member (texts copied into the allocator); an enumeration
// value without a text is left out. False: a mapped value has no shown number, nothing added.
template <class L, class R>
bool renderLeaf(const L& l, const R& data, rapidjson::Value& out, Allocator& a) {
    if (l.secret) return true;
    rapidjson::Value v;
    if (l.render != nullptr) {
        l.render(data, v, a);
        if (v.IsNull()) return true;
    } else {
        bool known = true;
        bool shown = true;
        std::visit(
            [&](auto member) {
                if constexpr (std::is_same_v<decltype(member), FixedText<R>>) {
                    const char* field = member.field(const_cast<R&>(data));
                    size_t n = 0;
                    while (n < member.size && field[n] != 0) ++n;
                    v.SetString(field, static_cast<rapidjson::SizeType>(n), a);
                    return;
                } else {
                const auto& x = data.*member;
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_integral_v<T>) {
                    if (l.values != nullptr) {
                        long number = 0;
                        shown = shownValue(l, static_cast<long>(x), number);
                        v.SetInt64(number);
                        return;
                    }
                }
                if constexpr (std::is_same_v<T, std::string>) {
                    v = jsonText(x, a);
                } else if constexpr (std::is_same_v<T, bool>) {
                    v.SetBool(x);
                } else if constexpr (std::is_same_v<T, int>) {
                    if (l.texts == nullptr) {
                        v.SetInt(x);
                        return;
                    }
                    known = false;
                    for (size_t i = 0; i < l.textCount; ++i)
                        if (l.texts[i].value == x) {
                            v.SetString(rapidjson::StringRef(l.texts[i].text));
                            known = true;
                        }
                } else if constexpr (std::is_same_v<T, long>) {
                    v.SetInt64(x);
                } else if constexpr (std::is_same_v<T, uint64_t>) {
                    v.SetUint64(x);
                } else {
                    v.SetUint(x);
                }
                }
            },
            l.member);
        if (!shown) return false;
        if (!known) return true;
    }
    out.AddMember(rapidjson::StringRef(l.name), v, a);
    return true;
}

// A number read from a body checked against the leaf's range and values and stored.
template <class L, class T>
int storeNumber(const L& l, long number, T& x, hxResult_t& res) {
    if (number < l.low || number > l.high) {
        l.refuseValue(res);
        return 1;
    }
    if (l.values != nullptr) {
        bool found = false;
        for (size_t i = 0; i < l.valueCount && !found; ++i)
            if (l.values[i].shown == number) {
                number = l.values[i].daemon;
                found = true;
            }
        if (!found) {
            l.refuseValue(res);
            return 1;
        }
    }
    x = static_cast<T>(number);
    return 0;
}

// One leaf from a body with the reader of its member's type: 0 read, 1 unusable (the code is
// set), 2 absent. An enumeration takes only its texts (else the leaf's invalid code).
template <class L, class R>
int readLeaf(const L& l, R& data, rapidjson::Value& body, hxResult_t& res) {
    int answer = 2;
    if (l.fromText != nullptr) {
        std::string text;
        answer = hxJson::checkRead_String(l.name, body, text, res, l.label);
        if (answer == 0 && !l.fromText(data, text)) {
            l.refuseValue(res);
            answer = 1;
        }
        return answer;
    }
    std::visit(
        [&](auto member) {
            if constexpr (std::is_same_v<decltype(member), FixedText<R>>) {
                std::string text;
                answer = hxJson::checkRead_String(l.name, body, text, res, l.label);
                if (answer != 0) return;
                if (text.size() >= member.size) {
                    res.code = l.tooLongCode;
                    answer = 1;
                    return;
                }
                char* field = member.field(data);
                std::fill(field, field + member.size, '\0');
                std::copy(text.begin(), text.end(), field);
                return;
            } else {
            auto& x = data.*member;
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_integral_v<T>) {
                if (l.values != nullptr) {
                    long number = 0;
                    answer = hxJson::checkRead_Number(l.name, body, number, res, l.label);
                    if (answer == 0) answer = storeNumber(l, number, x, res);
                    return;
                }
            }
            if constexpr (std::is_same_v<T, uint64_t>) {
                static_cast<void>(x);  // counters are read-only: absent from every body
            } else if constexpr (std::is_same_v<T, std::string>) {
                answer = hxJson::checkRead_String(l.name, body, x, res, l.label);
            } else if constexpr (std::is_same_v<T, bool>) {
                answer = hxJson::checkRead_Bool(l.name, body, x, res, l.label);
            } else if constexpr (std::is_same_v<T, int>) {
                if (l.texts == nullptr) {
                    int number = 0;
                    answer = hxJson::checkRead_Number(l.name, body, number, res, l.label);
                    if (answer == 0) answer = storeNumber(l, number, x, res);
                    return;
                }
                std::string text;
                answer = hxJson::checkRead_String(l.name, body, text, res, l.label);
                if (answer != 0) return;
                for (size_t i = 0; i < l.textCount; ++i)
                    if (text == l.texts[i].text) {
                        x = l.texts[i].value;
                        return;
                    }
                res.code = l.invalidCode;
                answer = 1;
            } else {
                T number{};
                answer = hxJson::checkRead_Number(l.name, body, number, res, l.label);
                if (answer == 0) answer = storeNumber(l, static_cast<long>(number), x, res);
            }
            }
        },
        l.member);
    return answer;
}

}  // namespace hxNode
