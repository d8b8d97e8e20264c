// A MIB list whose entries the daemon keeps per parent interface (the video ports of each
// ONU): the key is the parent's name and, after ",", an entry's number within it.
//
//     class msanOnuVideoAniPortEntry : public hxNode::MibPerParentList<msanOnuVideoAniPortEntry> { ... };
//
// GET reads one entry, one parent's entries (no number, or 0), or the entries of every parent
// of the interface list (no key); POST and PATCH write the entry the URL names with one call,
// PATCH over the entry's current state; DELETE removes it. core/README.md, "MIB classes".
#pragma once

#include <string>
#include <vector>

#include "hxNodeMib.h"

namespace hxNode {

// C states keyParts() (a name part for the parent, a number part for the entry, each with its
// missing code), kParentType, kWalkCutCode, and its daemon calls, each on the parent's id:
//   _getInterfaceId(name, id)            the parent's id
//   _getEntry(id, number, record)        one entry (the record holds the parent's name)
//   _getEntries(id, record, records)     the parent's entries, each from `record`
//   _setEntry(id, record), _deleteEntry(id, record)
template <class C>
class MibPerParentList : public MibLookUpList<C> {
    using Base = MibLookUpList<C>;

public:
    static constexpr KeyKind kKey = KeyKind::Composite;
    static constexpr unsigned kMethods = kGet | kPost | kPatch | kDelete;
    // A key the expression does not take is no key: GET reads every parent, a write has none.
    static constexpr bool kUntakenKeyIsNoKey = true;
    // A DELETE needs both parts in its URL and reads no body.
    static constexpr KeylessDeleteBody kKeylessDeleteBody = KeylessDeleteBody::NotRead;

    template <class R>
    static hxResult_t lookUp(const std::string& rawKey, bool, std::vector<R>& list) {
        if (rawKey.empty()) return _getDataAll(list);
        Key key;
        if (!splitCompositeKey(rawKey, kPartKinds, 2, key)) return Base::fail(17, __LINE__);
        if (!key.has(0)) return _getDataAll(list);
        const unsigned number = key.has(1) ? key.numberOf(1) : 0;
        if (number == 0) return _getDataByParent(key.part(0), list);
        R data;
        hxResult_t res = _getDataByKey(key.part(0), number, data);
        if (res.code == 0) list.push_back(data);
        return res;
    }

    template <class R>
    static hxResult_t _getDataByKey(const std::string& name, unsigned number, R& data) {
        unsigned id = 0;
        hxResult_t res = C::_getInterfaceId(name, id);
        if (res.code != 0) return res;
        R read{};
        read.*parent().text = name;
        res = C::_getEntry(id, number, read);
        if (res.code == 0) data = read;
        return res;
    }

    template <class R>
    static hxResult_t _getDataByParent(const std::string& name, std::vector<R>& list) {
        unsigned id = 0;
        hxResult_t res = C::_getInterfaceId(name, id);
        if (res.code != 0) return res;
        return _getDataForParent(name, id, list);
    }

    // Every parent of the interface list, at most kMaxWalkSteps interfaces.
    template <class R>
    static hxResult_t _getDataAll(std::vector<R>& list) {
        for (unsigned position = 0; position < kMaxWalkSteps; ++position) {
            unsigned id = 0;
            std::string name;
            rpcIfcType type = RPC_IFC_TYPE_ETHERNET;
            hxResult_t res = hxBll::interfaces::get_NextInterface(position, id, name, type);
            if (res.code == 135) return Base::result();
            if (res.code != 0) return res;
            if (type != C::kParentType) continue;
            res = _getDataForParent(name, id, list);
            if (res.code != 0) return res;
        }
        // A list cut short would pass for the whole.
        return Base::fail(C::kWalkCutCode, __LINE__);
    }

    static hxResult_t http_POST_PATCH(bool post, uriParameters p, request_rec* r) {
        typename C::st_BllData data{};
        hxResult_t res = writeKey(p[1], data);
        if (res.code != 0) return res;
        if (!post) {
            // PATCH changes an entry that exists, over its current state; the record keeps the
            // URL's key, since the daemon's copy need not carry the entry's number.
            const auto key = data;
            res = _getDataByKey(key.*parent().text, key.*entry().number, data);
            if (res.code != 0) return res;
            data.*parent().text = key.*parent().text;
            data.*entry().number = key.*entry().number;
        }
        if (r == nullptr) return Base::fail(10, __LINE__);
        res = takeBody(r, data);
        if (res.code != 0) return res;
        return withParentId(data, C::_setEntry);
    }

    static hxResult_t http_DELETE(uriParameters p, request_rec* r) {
        typename C::st_BllData data{};
        hxResult_t res = writeKey(p[1], data);
        if (res.code != 0) return res;
        if (r == nullptr) return Base::fail(10, __LINE__);
        res = Base::refuseOtherDeleteBodyKey(data, r);
        if (res.code != 0) return res;
        return withParentId(data, C::_deleteEntry);
    }

private:
    static constexpr PartKind kPartKinds[] = {PartKind::Name, PartKind::Number};

    static const auto& parent() { return C::keyParts()[0]; }
    static const auto& entry() { return C::keyParts()[1]; }

    template <class R>
    static hxResult_t _getDataForParent(const std::string& name, unsigned id, std::vector<R>& list) {
        R prototype{};
        prototype.*parent().text = name;
        return C::_getEntries(id, prototype, list);
    }

    // A write's key: both parts, else the first missing part's code with its name.
    template <class R>
    static hxResult_t writeKey(const std::string& rawKey, R& data) {
        Key key;
        if (!rawKey.empty() && !splitCompositeKey(rawKey, kPartKinds, 2, key)) return Base::fail(17, __LINE__);
        if (!key.has(0)) return Base::fail(parent().missingCode, __LINE__, parent().name);
        if (!key.has(1)) return Base::fail(entry().missingCode, __LINE__, entry().name);
        data.*parent().text = key.part(0);
        data.*entry().number = key.numberOf(1);
        return Base::result();
    }

    // The body over the record, which holds the URL's key: a key part the body repeats must be
    // the URL's (kKeyMismatchCode). The class's leaf of the parent's name may check it as read.
    template <class R>
    static hxResult_t takeBody(request_rec* r, R& data) {
        rapidjson::Document doc;
        rapidjson::Value body;
        bool present = false;
        hxResult_t res = readBody(C::sHxModuleName, r, present, doc, body);
        if (res.code != 0 || !present) return res;
        const R url = data;
        res = C::parseJson(data, body);
        if (res.code != 0) return res;
        return Base::refuseOtherBodyKey(url, data);
    }

    template <class R>
    static hxResult_t withParentId(const R& data, hxResult_t (*write)(unsigned, const R&)) {
        unsigned id = 0;
        hxResult_t res = C::_getInterfaceId(data.*parent().text, id);
        if (res.code != 0) return res;
        return write(id, data);
    }
};

}  // namespace hxNode
