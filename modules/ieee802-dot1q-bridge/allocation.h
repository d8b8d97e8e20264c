// The bridge's allocation of VLAN ids (VIDs) to filtering databases (FIDs), in the three shapes
// of the module. The node has one filtering database, FID 1, and every VLAN is fixed to it.
#pragma once

#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "bridge_vlan.h"

namespace ieee802_dot1q_bridge {
namespace bridges {
namespace bridge_vlan_ {

// A view that answers one object for the URL's key (slot 1), its leaf in slot 2. The key is a
// 32-bit number (17 otherwise); `_getData` takes it as text (kTextKey) or as that number, 0
// when the URL has none.
template <class C>
class KeyedView : public Node<C> {
public:
    static hxResult_t http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& value, Allocator& a) {
        return read(p[1], p[2], all || p[2].empty(), nullptr, value, a);
    }
    static hxResult_t http_GET_uriQuery(uriParameters p, bool all, rapidjson::Value& value, Allocator& a,
                                        request_rec* r) {
        std::vector<std::string> tokens;
        check_url_query_args(r, tokens, all);
        return read(p[1], "", all, &tokens, value, a);
    }

private:
    // The record read for the key, then the leaf, all leaves or the query's tokens into one object.
    static hxResult_t read(const std::string& key, const std::string& leaf, bool all,
                           const std::vector<std::string>* tokens, rapidjson::Value& value, Allocator& a) {
        typename C::st_BllData data{};
        C::_setDefault(data);
        unsigned number = 0;
        if (!key.empty() && !hxNode::decodeNumberKey(key, number)) return hxNode::Node<C>::fail(17, __LINE__);
        hxResult_t res = C::kTextKey ? readText(key, data) : readNumber(number, data);
        if (res.code != 0) return res;
        rapidjson::Value object(rapidjson::kObjectType);
        if (tokens == nullptr) {
            res = C::createJson(leaf, data, all, a, object);
        } else if (!tokens->empty()) {
            if ((*tokens)[0] != "fields") return hxNode::Node<C>::fail(C::kQueryRefusedCode, __LINE__);
            for (const std::string& token : *tokens) {
                res = C::createJson(token, data, all, a, object);
                if (res.code != 0) return res;
            }
        }
        value = object;
        return res;
    }
    template <class R>
    static hxResult_t readText(const std::string& key, R& data) {
        if constexpr (C::kTextKey) return C::_getData(key, data);
        return hxNode::Node<C>::result();
    }
    template <class R>
    static hxResult_t readNumber(unsigned key, R& data) {
        if constexpr (!C::kTextKey) return C::_getData(key, data);
        return hxNode::Node<C>::result();
    }
};

// "vid-to-fid-allocation[=<vids>]": the VIDs of the key (all, "1-4094", without one) on FID 1.
// Whether such VLANs exist is not asked.
class vid_to_fid_allocation : public KeyedView<vid_to_fid_allocation> {
public:
    static constexpr const char* sHxModuleName = "vid_to_fid_allocation";
    static constexpr bool kTextKey = true;

    struct st_BllData {
        std::string vids;
        int fid = 0;
        int allocationType = 0;
        uint32_t mask = 0;
    };

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t _getData(const std::string& key, st_BllData& data);
};

// "fid-to-vid-allocation[=<fid>]": every VLAN id on FID 1 (the key 1 or none); another FID
// has none and answers an empty object.
class fid_to_vid_allocation : public KeyedView<fid_to_vid_allocation> {
public:
    static constexpr const char* sHxModuleName = "fid_to_vid_allocation";
    static constexpr bool kTextKey = false;

    struct st_BllData {
        int fid = 0;
        int allocationType = 0;
        std::set<unsigned> vids;
        uint32_t mask = 0;
    };

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t createJson(std::string member, st_BllData data, bool all, Allocator& a, rapidjson::Value& out);
    static hxResult_t _getData(unsigned fid, st_BllData& data);
    static CLIENT* rpcBridgeRoutine();
};

// "vid-to-fid[=<vid>]": one {vid, fid} per VLAN in VID order, or the key's VLAN (6400 when the
// daemon has none).
class vid_to_fid : public Node<vid_to_fid> {
public:
    static constexpr const char* sHxModuleName = "vid_to_fid";
    static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Number;
    static constexpr hxNode::Walk kWalk = hxNode::Walk::Vector;

    struct st_BllData {
        unsigned vid = 0;
        unsigned fid = 0;
        uint32_t mask = 0;
    };
    using stBllData_json = st_BllData;
    static constexpr auto kIndexField = &st_BllData::vid;

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t _getData(unsigned vid, st_BllData& data);
    static hxResult_t _getDataAll(std::vector<st_BllData>& entries);
    static CLIENT* rpcBridgeRoutine();
};

}  // namespace bridge_vlan_
}  // namespace bridges
}  // namespace ieee802_dot1q_bridge
