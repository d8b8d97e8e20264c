// Typed readers of single JSON members. Pure: no Apache here (hxJsonBody.cpp reads bodies).
#include "hxJson.h"
#include "hxUtf8.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace {

// A body without a declared length starts in this much and doubles.
constexpr size_t kFirstChunkedRoom = 8192;

}  // namespace

void BodyBuffer::resize(size_t capacity) {
    std::unique_ptr<char[]> bigger(new char[capacity]);
    if (length_ > 0) std::memcpy(bigger.get(), data_.get(), length_);
    data_ = std::move(bigger);
    capacity_ = capacity;
}

BodyBuffer::Status BodyBuffer::fill(long declared, const Reader& read) {
    const auto most = static_cast<size_t>(kMaxRequestBodyBytes);
    if (declared > kMaxRequestBodyBytes) return Status::TooLarge;
    const bool chunked = declared < 0;
    resize((chunked ? kFirstChunkedRoom : static_cast<size_t>(declared)) + 1);
    length_ = 0;
    while (true) {
        if (length_ + 1 == capacity_) {
            if (!chunked) break;
            if (length_ == most) {
                // Full at the limit: one byte more is a body too large.
                char extra = 0;
                const long got = read(&extra, 1);
                if (got > 0) return Status::TooLarge;
                if (got < 0) return Status::Broken;
                break;
            }
            resize(std::min(2 * length_, most) + 1);
        }
        const size_t room = capacity_ - 1 - length_;
        const long got = read(data_.get() + length_, room);
        if (got < 0 || static_cast<size_t>(got) > room) return Status::Broken;
        if (got == 0) break;
        length_ += static_cast<size_t>(got);
    }
    data_[length_] = '\0';
    return Status::Read;
}

namespace hxJson {
namespace {

constexpr int kNotAnObject = 21;
constexpr int kOutOfRange = 32;
constexpr int kTextHoldsNul = 27;

// Finds the member, names it in the result. Null when absent (nothing changed) or when the
// value is no object (code 21 set: a body of the wrong shape is a parse error, never a crash).
// Only the value's holder could name it: the steps that open containers and lists
// (checkRead_Object, checkRead_List) do, so a value reaching here unopened names no member,
// least of all one read before it.
rapidjson::Value* findMember(const std::string& name, rapidjson::Value& object, hxResult_t& result,
                             const std::string& display, int& answer) {
    if (!object.IsObject()) {
        result.code = kNotAnObject;
        result.detail.clear();
        answer = 1;
        return nullptr;
    }
    rapidjson::Value key(rapidjson::StringRef(name.data(), static_cast<rapidjson::SizeType>(name.size())));
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) {
        answer = 2;
        return nullptr;
    }
    result.detail = display.empty() ? name : display;
    return &it->value;
}

// The member as a whole number in [low, high]. A fraction or a non-number is a type error; a
// whole number outside the range is a range error. Both name the member (or its display
// text): the client knows its members, not the reader's type.
template <class T>
int readWhole(const std::string& name, rapidjson::Value& object, T& out, hxResult_t& result,
              const std::string& display, int typeCode, int64_t low, int64_t high) {
    int answer = 0;
    rapidjson::Value* v = findMember(name, object, result, display, answer);
    if (v == nullptr) return answer;
    if (!v->IsNumber()) {
        result.code = typeCode;
        return 1;
    }
    bool inRange = false;
    int64_t value = 0;
    if (v->IsInt64()) {
        value = v->GetInt64();
        inRange = value >= low && value <= high;
    } else if (v->IsUint64()) {
        inRange = false;  // above INT64_MAX: beyond every target
    } else {
        double d = v->GetDouble();
        if (!std::isfinite(d) || std::trunc(d) != d) {
            result.code = typeCode;
            return 1;
        }
        inRange = d >= static_cast<double>(low) && d <= static_cast<double>(high);
        if (inRange) value = static_cast<int64_t>(d);
    }
    if (!inRange) {
        result.code = kOutOfRange;
        return 1;
    }
    out = static_cast<T>(value);
    return 0;
}

// A container member (an object) or a list member (an array of objects, every element checked
// before any is read); another shape is 21 naming the member.
int readNested(const std::string& name, rapidjson::Value& object, rapidjson::Value*& out, hxResult_t& result,
               const std::string& display, bool list) {
    int answer = 0;
    rapidjson::Value* v = findMember(name, object, result, display, answer);
    if (v == nullptr) return answer;
    bool shaped = list ? v->IsArray() : v->IsObject();
    for (rapidjson::SizeType i = 0; list && shaped && i < v->Size(); ++i) shaped = (*v)[i].IsObject();
    if (!shaped) {
        result.code = kNotAnObject;
        return 1;
    }
    out = v;
    return 0;
}

}  // namespace

int checkRead_String(std::string name, rapidjson::Value& object, std::string& out, hxResult_t& result,
                     std::string display) {
    int answer = 0;
    rapidjson::Value* v = findMember(name, object, result, display, answer);
    if (v == nullptr) return answer;
    if (!v->IsString()) {
        result.code = 22;
        return 1;
    }
    // A NUL would end the text at the daemon, which would then act on a shorter one: refused,
    // never cut.
    if (std::memchr(v->GetString(), '\0', v->GetStringLength()) != nullptr) {
        result.code = kTextHoldsNul;
        return 1;
    }
    out.assign(v->GetString(), v->GetStringLength());
    return 0;
}

int checkRead_Number(std::string name, rapidjson::Value& object, int& out, hxResult_t& result, std::string display) {
    return readWhole(name, object, out, result, display, 23, std::numeric_limits<int32_t>::min(),
                     std::numeric_limits<int32_t>::max());
}

int checkRead_Number(std::string name, rapidjson::Value& object, long& out, hxResult_t& result, std::string display) {
    // The daemons' long fields travel as 32 bits.
    return readWhole(name, object, out, result, display, 24, std::numeric_limits<int32_t>::min(),
                     std::numeric_limits<int32_t>::max());
}

int checkRead_Number(std::string name, rapidjson::Value& object, unsigned char& out, hxResult_t& result,
                     std::string display) {
    return readWhole(name, object, out, result, display, 25, 0, 255);
}

int checkRead_Number(std::string name, rapidjson::Value& object, unsigned short& out, hxResult_t& result,
                     std::string display) {
    return readWhole(name, object, out, result, display, 25, 0, 65535);
}

int checkRead_Number(std::string name, rapidjson::Value& object, unsigned int& out, hxResult_t& result,
                     std::string display) {
    return readWhole(name, object, out, result, display, 25, 0, std::numeric_limits<uint32_t>::max());
}

int checkRead_Bool(std::string name, rapidjson::Value& object, bool& out, hxResult_t& result, std::string display) {
    int answer = 0;
    rapidjson::Value* v = findMember(name, object, result, display, answer);
    if (v == nullptr) return answer;
    if (!v->IsBool()) {
        result.code = 29;
        return 1;
    }
    out = v->GetBool();
    return 0;
}

int checkRead_Object(std::string name, rapidjson::Value& object, rapidjson::Value*& out, hxResult_t& result,
                     std::string display) {
    return readNested(name, object, out, result, display, false);
}

int checkRead_List(std::string name, rapidjson::Value& object, rapidjson::Value*& out, hxResult_t& result,
                   std::string display) {
    return readNested(name, object, out, result, display, true);
}

bool findNulText(const rapidjson::Value& root, std::string& member) {
    std::vector<std::pair<const rapidjson::Value*, const rapidjson::Value*>> pending{{&root, nullptr}};
    while (!pending.empty()) {
        const auto [value, name] = pending.back();
        pending.pop_back();
        if (value->IsString()) {
            if (std::memchr(value->GetString(), '\0', value->GetStringLength()) != nullptr) {
                member = name != nullptr ? std::string(name->GetString(), name->GetStringLength()) : std::string();
                return true;
            }
        } else if (value->IsObject()) {
            // Last member pushed first: the first text in body order is the one named.
            for (auto it = value->MemberEnd(); it != value->MemberBegin();) {
                --it;
                pending.emplace_back(&it->value, &it->name);
            }
        } else if (value->IsArray()) {
            for (auto it = value->End(); it != value->Begin();) {
                --it;
                pending.emplace_back(it, name);
            }
        }
    }
    return false;
}

bool textsAreUtf8(const rapidjson::Value& root) {
    const auto valid = [](const rapidjson::Value& text) { return hxUtf8Valid(text.GetString(), text.GetStringLength()); };
    std::vector<const rapidjson::Value*> pending{&root};
    while (!pending.empty()) {
        const rapidjson::Value* value = pending.back();
        pending.pop_back();
        if (value->IsString()) {
            if (!valid(*value)) return false;
        } else if (value->IsObject()) {
            for (auto it = value->MemberBegin(); it != value->MemberEnd(); ++it) {
                if (!valid(it->name)) return false;
                pending.push_back(&it->value);
            }
        } else if (value->IsArray()) {
            for (auto it = value->Begin(); it != value->End(); ++it) pending.push_back(it);
        }
    }
    return true;
}

std::string inputToString(rapidjson::Document& doc) { return inputToString(static_cast<rapidjson::Value&>(doc)); }

std::string inputToString(rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace hxJson

bool hxParseJsonText(const std::string& text, rapidjson::Document& doc) {
    // JSON texts are UTF-8: a body that is not is no JSON, and its texts would be stored as
    // bytes no reply could carry. The parser checks the bytes; an escape can still decode to
    // what is no UTF-8 (a lone low surrogate, "\udc00", becomes ED B0 80), so the decoded
    // texts are checked as well.
    doc.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(text.c_str(), text.size());
    return !doc.HasParseError() && hxJson::textsAreUtf8(doc);
}
