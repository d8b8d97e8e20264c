// A stand-in daemon's keyed table: records looked up by key, walked by get-next or by
// position, created, changed under a field mask and deleted, each operation answering the
// daemon's own codes. A program declares its table in a few lines:
//
//   struct ProfileTable : nodesim::TableOf<Profile> {
//       using Key = nodesim::KeyOf<nodesim::Number<&Profile::port>, nodesim::Name<&Profile::name, 32>>;
//       using Fields = nodesim::MaskBits<&Profile::rate, &Profile::burst>;  // mask bit 0, bit 1
//       static constexpr rpcProfileResult ok = PROFILE_OK, end = PROFILE_END, notFound = PROFILE_NOT_FOUND,
//                                         exists = PROFILE_EXISTS, tooLong = PROFILE_NAME_TOO_LONG;
//   };
//   nodesim::Table<ProfileTable> profiles;
//
// Only the codes of the operations the program uses need declaring: `end` for walks,
// `notFound` for get and delete, `exists` for create, `tooLong` when a name has a limit,
// `full` when the table has a capacity.
//
// Records keep their address until they are deleted (each is allocated on its own), so a
// procedure may hold one while it creates another. Lookups by key go through an index and
// positions are direct, so walking a table of thousands of entries stays linear.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace nodesim {

namespace table_detail {

template <class M>
struct MemberOf;
template <class R, class T>
struct MemberOf<T R::*> {
    using Type = T;
};

// Plain assignment, element by element for the fixed arrays daemon records carry.
template <class T>
void assign(T& to, const T& from) {
    if constexpr (std::is_array_v<T>) {
        for (size_t i = 0; i < std::extent_v<T>; ++i) assign(to[i], from[i]);
    } else {
        to = from;
    }
}

}  // namespace table_detail

// A key part: a number.
template <auto Member>
struct Number {
    using Type = typename table_detail::MemberOf<decltype(Member)>::Type;
    static_assert(std::is_integral_v<Type>, "a Number key part is an integral member");
    static constexpr bool limited = false;
    template <class R>
    static auto& get(R& r) { return r.*Member; }
    static bool fits(const Type&) { return true; }
};

// A name of at most Max characters, what the daemon's record holds: as a key part, or in
// NameLimits for a name that is not part of the key.
template <auto Member, size_t Max>
struct Name {
    using Type = std::string;
    static_assert(std::is_same_v<typename table_detail::MemberOf<decltype(Member)>::Type, std::string>,
                  "a Name is a std::string member");
    static constexpr bool limited = true;
    static constexpr size_t max = Max;
    template <class R>
    static auto& get(R& r) { return r.*Member; }
    static bool fits(const std::string& s) { return s.size() <= Max; }
};

// The key: one part or several, ordered part by part (numbers by value, names byte by byte).
template <class... Parts>
struct KeyOf {
    static_assert(sizeof...(Parts) > 0, "a key has at least one part");
    using Type = std::tuple<typename Parts::Type...>;
    static constexpr bool limited = (Parts::limited || ...);

    // The record's key without copying its names.
    template <class R>
    static std::tuple<const typename Parts::Type&...> of(const R& r) {
        return std::tuple<const typename Parts::Type&...>(Parts::get(r)...);
    }
    template <class R>
    static void copy(R& to, const R& from) {
        ((Parts::get(to) = Parts::get(from)), ...);
    }
    template <class R>
    static bool fits(const R& r) {
        return (Parts::fits(Parts::get(r)) && ...);
    }
};

// Names outside the key that the daemon's record bounds.
template <class... Names>
struct NameLimits {
    static constexpr bool limited = sizeof...(Names) > 0;
    template <class R>
    static bool fits(const R& r) {
        return (Names::fits(Names::get(r)) && ...);
    }
};

using FieldMask = std::uint64_t;

// The fields an upsert may change, in the order of their mask bits (bit 0 first).
template <auto... Members>
struct MaskBits {
    static_assert(sizeof...(Members) <= 64, "at most 64 mask bits");
    template <class R>
    static void copy(R& to, const R& from, FieldMask mask) {
        if constexpr (sizeof...(Members) > 0) {
            FieldMask bit = 1;
            auto one = [&](auto member) {
                if (mask & bit) table_detail::assign(to.*member, from.*member);
                bit <<= 1;
            };
            (one(Members), ...);
        }
    }
};

enum class Order {
    byKey,    // walks go in key order
    created,  // walks go in the order the entries were created (a daemon's array of slots)
};

// Defaults of a table declaration.
template <class R>
struct TableOf {
    using Record = R;
    using Fields = MaskBits<>;
    using Limits = NameLimits<>;
    static constexpr Order order = Order::byKey;
    static constexpr size_t capacity = 0;  // no limit
    // What an upsert starts a new entry from, before its key and masked fields.
    static R defaults() { return R{}; }
};

// An iterator over the owned records that yields the records themselves.
template <class It, class R>
class RecordIterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = std::remove_const_t<R>;
    using difference_type = std::ptrdiff_t;
    using pointer = R*;
    using reference = R&;

    RecordIterator() = default;
    explicit RecordIterator(It it) : it_(it) {}
    R& operator*() const { return **it_; }
    R* operator->() const { return it_->get(); }
    RecordIterator& operator++() {
        ++it_;
        return *this;
    }
    RecordIterator operator++(int) { return RecordIterator(it_++); }
    RecordIterator& operator+=(difference_type n) {
        it_ += n;
        return *this;
    }
    difference_type operator-(const RecordIterator& o) const { return it_ - o.it_; }
    bool operator==(const RecordIterator& o) const { return it_ == o.it_; }
    bool operator!=(const RecordIterator& o) const { return it_ != o.it_; }
    It base() const { return it_; }

private:
    It it_{};
};

// The answer of a table operation: the daemon's code and the entry when there is one.
template <class R, class Code>
struct Found {
    Code code;
    R* entry = nullptr;

    explicit operator bool() const { return entry != nullptr; }
    R* operator->() const { return entry; }
    R& operator*() const { return *entry; }
};

template <class Decl>
class Table {
public:
    using Record = typename Decl::Record;
    using Key = typename Decl::Key::Type;
    using Code = std::remove_cv_t<decltype(Decl::ok)>;
    using Result = Found<Record, Code>;
    using Rows = std::vector<std::unique_ptr<Record>>;
    using iterator = RecordIterator<typename Rows::iterator, Record>;
    using const_iterator = RecordIterator<typename Rows::const_iterator, const Record>;

    Table() = default;
    // The records as given (tests, node files); throws std::invalid_argument on a repeated key.
    Table& operator=(std::vector<Record> records) {
        clear();
        for (auto& r : records) {
            if (find(Decl::Key::of(r))) throw std::invalid_argument("table: a key given twice");
            insert(std::move(r));
        }
        return *this;
    }

    static Key keyOf(const Record& r) { return Key(Decl::Key::of(r)); }
    // Every bounded name within what the daemon's record holds.
    static bool fits(const Record& r) { return Decl::Key::fits(r) && Decl::Limits::fits(r); }

    // ---- the daemon's operations ----

    Result get(const Key& key) {
        Record* r = find(key);
        return r ? Result{Decl::ok, r} : Result{Decl::notFound, nullptr};
    }

    // The entry after `after`; the first one when `after` is empty (every part zero or empty
    // from part Fixed on). Fixed leading parts stay fixed: the walk of one port's entries,
    // say, ends where the port's entries end. In key order the entry after an absent key is
    // the next greater one; in creation order an absent key has no place and the walk ends.
    template <size_t Fixed = 0>
    Result next(const Key& after) {
        static_assert(Fixed < std::tuple_size_v<Key>, "at least one key part moves");
        const bool first = restEmpty<Fixed>(after, std::make_index_sequence<std::tuple_size_v<Key>>());
        if constexpr (Decl::order == Order::byKey) {
            auto at = first ? index_.lower_bound(after) : index_.upper_bound(after);
            if (at == index_.end() || !samePrefix<Fixed>(*at->second, after)) return Result{Decl::end, nullptr};
            return Result{Decl::ok, at->second};
        } else {
            auto it = begin();
            if (!first) {
                it = locate(after);
                if (it != end()) ++it;
            }
            it = std::find_if(it, end(), [&](const Record& r) { return samePrefix<Fixed>(r, after); });
            return it == end() ? Result{Decl::end, nullptr} : Result{Decl::ok, &*it};
        }
    }

    // The entry at a position of the walk order, from 0.
    Result at(size_t position) {
        auto it = from(position);
        return it == end() ? Result{Decl::end, nullptr} : Result{Decl::ok, &*it};
    }

    // A new entry; an over-long name, a key in use and a full table are refused, in that order.
    Result create(Record r) {
        if constexpr (Decl::Key::limited || Decl::Limits::limited) {
            if (!fits(r)) return Result{Decl::tooLong, nullptr};
        }
        if (find(Decl::Key::of(r))) return Result{Decl::exists, nullptr};
        if constexpr (Decl::capacity > 0) {
            if (rows_.size() >= Decl::capacity) return Result{Decl::full, nullptr};
        }
        return Result{Decl::ok, &insert(std::move(r))};
    }

    // The entry of `from`'s key takes the fields whose bit is set in `mask` and keeps the
    // others; an absent one is created from Decl::defaults() with the key and those fields.
    Result upsert(const Record& from, FieldMask mask) {
        if (Record* r = find(Decl::Key::of(from))) {
            Record changed = *r;
            Decl::Fields::copy(changed, from, mask);
            if constexpr (Decl::Limits::limited) {
                if (!fits(changed)) return Result{Decl::tooLong, nullptr};
            }
            *r = std::move(changed);
            return Result{Decl::ok, r};
        }
        Record fresh = Decl::defaults();
        Decl::Key::copy(fresh, from);
        Decl::Fields::copy(fresh, from, mask);
        return create(std::move(fresh));
    }

    Code remove(const Key& key) {
        auto it = locate(key);
        if (it == end()) return Decl::notFound;
        index_.erase(key);
        rows_.erase(it.base());
        return Decl::ok;
    }

    // ---- plain access, for the program's other procedures and for tests ----
    // Key fields are not to be changed in place: delete the entry and create it again.

    // The record in, replacing the entry of its key, without the daemon's checks: a test's
    // node may hold what the daemon itself would refuse (more entries than it keeps, say).
    Record& put(Record r) {
        if (Record* known = find(Decl::Key::of(r))) return *known = std::move(r);
        return insert(std::move(r));
    }

    Record* find(const Key& key) {
        auto at = index_.find(key);
        return at == index_.end() ? nullptr : at->second;
    }
    const Record* find(const Key& key) const { return const_cast<Table*>(this)->find(key); }
    template <class Pred>
    Record* findIf(Pred pred) {
        auto it = std::find_if(begin(), end(), pred);
        return it == end() ? nullptr : &*it;
    }
    template <class Pred>
    const Record* findIf(Pred pred) const {
        return const_cast<Table*>(this)->findIf(pred);
    }

    // By position in walk order; throws std::out_of_range past the end.
    Record& operator[](size_t position) {
        auto it = from(position);
        if (it == end()) throw std::out_of_range("table position");
        return *it;
    }
    const Record& operator[](size_t position) const { return (*const_cast<Table*>(this))[position]; }

    // The entries from a position on (end() past the last).
    iterator from(size_t position) {
        return position >= rows_.size() ? end() : iterator(rows_.begin() + static_cast<std::ptrdiff_t>(position));
    }

    size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    void clear() {
        rows_.clear();
        index_.clear();
    }
    iterator begin() { return iterator(rows_.begin()); }
    iterator end() { return iterator(rows_.end()); }
    const_iterator begin() const { return const_iterator(rows_.cbegin()); }
    const_iterator end() const { return const_iterator(rows_.cend()); }

    // Copies hold records of their own.
    Table(const Table& other) { *this = other; }
    Table& operator=(const Table& other) {
        if (this == &other) return *this;
        clear();
        for (const Record& r : other) insert(r);
        return *this;
    }
    Table(Table&&) = default;
    Table& operator=(Table&&) = default;

private:
    iterator locate(const Key& key) {
        Record* r = find(key);
        if (r == nullptr) return end();
        return std::find_if(begin(), end(), [&](const Record& x) { return &x == r; });
    }

    Record& insert(Record r) {
        auto at = rows_.end();
        const Key key = keyOf(r);
        if constexpr (Decl::order == Order::byKey) {
            at = std::find_if(rows_.begin(), rows_.end(), [&](const auto& x) { return key < Decl::Key::of(*x); });
        }
        Record* added = rows_.insert(at, std::make_unique<Record>(std::move(r)))->get();
        index_[key] = added;
        return *added;
    }

    template <size_t Fixed, size_t... I>
    static bool restEmpty(const Key& key, std::index_sequence<I...>) {
        return ((I < Fixed || std::get<I>(key) == std::tuple_element_t<I, Key>{}) && ...);
    }

    template <size_t Fixed>
    static bool samePrefix(const Record& r, const Key& key) {
        return samePrefix(Decl::Key::of(r), key, std::make_index_sequence<Fixed>());
    }
    template <class Refs, size_t... I>
    static bool samePrefix(const Refs& refs, const Key& key, std::index_sequence<I...>) {
        return ((std::get<I>(refs) == std::get<I>(key)) && ...);
    }

    Rows rows_;
    std::map<Key, Record*> index_;  // every row by its key
};

}  // namespace nodesim
