// msanOnuGlobal: its members, the reading of both daemons, the setters and the download.
#include "msanOnuGlobal.h"

#include "defaultConfigFiles.h"
#include "hxRpcCall.h"
#include "hxTransfer.h"
#include "hxUri.h"
#include "snmp.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using hxNode::Allocator;
using hxNode::Leaf;
using C = msanOnuGlobal;
using R = C::st_BllData;

namespace {

// Result code for a failed read of either daemon in _getValues.
constexpr int kReadCode = 160;
// Code that every write of a counter ends in.
constexpr int kReadOnlyCode = 26;
// Code for download text whose protocol is neither "ftp" nor "tftp".
constexpr int kProtocolCode = 540;
// Failure codes of the FTP and TFTP transfers; the transfer's error text goes into the result's
// info.
constexpr int kFtpCode = 541;
constexpr int kTftpCode = 545;

// Each of the six authentication methods shows as its own number.
constexpr hxNode::ValueMap kAuthMethods[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}};
// The ONU manager's enabled value shows as 1 and disabled as 2; the member keeps the manager's
// value, as _getValues stores it straight from the reply.
constexpr hxNode::ValueMap kAutoLearning[] = {{ONU_AUTO_LEARNING_ENABLED, 1}, {ONU_AUTO_LEARNING_DISABLED, 2}};
// _getValues already stores encryption as 1 or 2, so the shown value equals the stored one.
constexpr hxNode::ValueMap kEncryption[] = {{1, 1}, {2, 2}};

// A counter the SNMP trap daemon keeps: shown, never set (26 when a body holds it).
Leaf<R> counter(const char* name, unsigned R::*member) {
    // Marked writable so that a body naming a counter is checked rather than skipped.
    Leaf<R> l = hxNode::readOnly(name, member);
    l.writable = true;
    // The range from 1 to 0 holds no number, so any value a body gives fails with 26.
    return l.within(1, 0, kReadOnlyCode);
}

// The download is an action: it reads back as the empty text.
void showNothing(const R&, rapidjson::Value& v, Allocator& a) { v = hxNode::jsonText("", a); }

// One ONU manager setting: no reply 30; a refusal the code `map` gives its status, the status
// as back-end code.
template <class Stub>
hxResult_t onuSetting(Stub stub, int (*map)(int)) {
    // The reply's own code becomes backendCode, and a nonzero one is turned into this module's
    // code by `map`. Failures are traced under the name _setValues, which all setters share.
    hxResult_t res = hxRpcCall(C::result(), ONU_PROG, C::rpcOnuEquipmentRoutine, stub, hxReplyCode, -1, hxNoCopy);
    if (res.backendCode != 0) res.code = map(res.backendCode);
    if (res.code != 0) hxNode::trace(C::debug(), "%s:%d \n", "_setValues", __LINE__);
    return res;
}

// Five known statuses go through onuManagerCode with 269 as its fallback; any other status is 269
// outright.
int manualStartCode(int status) {
    switch (status) {
    case ONU_EQ_ERROR:
    case ONU_EQ_EXISTS:
    case ONU_EQ_NOT_FOUND:
    case ONU_EQ_INVALID_VALUE:
    case ONU_EQ_WRONG_INTERFACE:
        return onuManagerCode(status, 269);
    default:
        return 269;
    }
}
int authMethodCode(int status) { return onuManagerCode(status, 270); }
int autoLearningCode(int status) { return onuManagerCode(status, 271); }
// Encryption refusals are always 272, whatever the status.
int encryptionCode(int) { return 272; }

}  // namespace

const std::vector<Leaf<R>>& C::leaves() {
    // Built once in a lambda because the download leaf needs its renderer replaced before it goes
    // into the table.
    static const std::vector<Leaf<R>> table = [] {
        Leaf<R> download = hxNode::writable("msanOnuDefaultConfigFileGet", &R::download, "", setDefaultConfigFileGet);
        // Without this the leaf would show the last download text instead of the empty text.
        download.render = showNothing;
        return std::vector<Leaf<R>>{
            hxNode::mib::truthValue("msanOnuUpgradeMethodManualStart", &R::manualStart, "Upgrade method manual start",
                                    setManualStart),
            hxNode::mib::mapped("msanOnuAuthMetod", &R::authMethod, kAuthMethods, "Authentication Method",
                                setAuthMethod),
            hxNode::mib::mapped("msanOnuAuthAutoLearning", &R::autoLearning, kAutoLearning,
                                "Authentication Auto Learning", setAutoLearning),
            counter("msanOnuBlackListChangeCnt", &R::blackListChanges),
            counter("msanOnuIfOperStatusChangeCnt", &R::operStatusChanges),
            hxNode::mib::mapped("msanOnuDataEncryption", &R::encryption, kEncryption, "Data Encryption", setEncryption),
            download,
        };
    }();
    return table;
}

CLIENT* C::rpcOnuEquipmentRoutine() { return programClient<ONU_PROG>(); }

CLIENT* C::rpcVxSnmpV3Routine() { return programClient<SNMP_PROG>(); }

hxResult_t C::_getValues(st_BllData& d) {
    // The trigger reads as not started.
    d.manualStart = 0;
    // Asks the ONU manager for the system settings first; on success it copies three of them. Any
    // encryption value other than ONU_ENCRYPTION_ON reads as 2 (off).
    hxResult_t res = hxRpcCall(
        result(), ONU_PROG, rpcOnuEquipmentRoutine, [](CLIENT* c) { return rpc_onusystem_get_1(c); },
        [](const rpcGponSysConfigTableGet* reply) { return static_cast<int>(reply->result.code); }, kReadCode,
        [&](const rpcGponSysConfigTableGet* reply) {
            d.authMethod = static_cast<long>(reply->config.authMethod);
            d.autoLearning = static_cast<long>(reply->config.autoLearning);
            d.encryption = reply->config.encryption == ONU_ENCRYPTION_ON ? 1 : 2;
        });
    // Returning here leaves the counters at whatever the caller passed in, since the SNMP daemon
    // is never asked.
    if (res.code != 0) {
        hxNode::trace(debug(), "%s:%d \n", __func__, __LINE__);
        return res;
    }
    // The second call overwrites res, so once the first read succeeds the result is that of the
    // counter read.
    res = hxRpcCall(
        result(), SNMP_PROG, rpcVxSnmpV3Routine, [](CLIENT* c) { return rpc_snmptrap_onu_logging_counters_get_1(c); },
        hxReplyCode, kReadCode, [&](const rpcSnmptrapOnuLoggingCountersResult* reply) {
            d.blackListChanges = static_cast<uint32_t>(reply->counters.onuBlackListChangeCnt);
            d.operStatusChanges = static_cast<uint32_t>(reply->counters.onuIfOperStatusChangeCnt);
        });
    if (res.code != 0) hxNode::trace(debug(), "%s:%d \n", __func__, __LINE__);
    return res;
}

hxResult_t C::setManualStart(const st_BllData& d) {
    // Only 1 starts the tasks; any other value succeeds without calling the ONU manager, which
    // makes the member a one-shot trigger.
    if (d.manualStart != 1) return result();
    return onuSetting([](CLIENT* c) { return rpc_onuupgradetaskandresultmanual_start_all_1(c); }, manualStartCode);
}

hxResult_t C::setAuthMethod(const st_BllData& d) {
    return onuSetting([&](CLIENT* c) {
        return rpc_onusystem_authentication_method_set_1(static_cast<rpcOnuAuthenticationMethod>(d.authMethod), c);
    }, authMethodCode);
}

hxResult_t C::setAutoLearning(const st_BllData& d) {
    return onuSetting([&](CLIENT* c) {
        return rpc_onusystem_authentication_auto_learning_set_1(static_cast<rpcOnuAutoLearning>(d.autoLearning), c);
    }, autoLearningCode);
}

hxResult_t C::setEncryption(const st_BllData& d) {
    // Encryption 1 is sent as true; 2, or any other value, is sent as false.
    return onuSetting([&](CLIENT* c) { return rpc_onusystem_encryption_set_1(d.encryption == 1, c); }, encryptionCode);
}

// "<protocol>:<location>", then a blank and the local name, or the URL's own file name.
hxResult_t C::setDefaultConfigFileGet(const st_BllData& d) {
    defConfFileGet request;
    request.text = d.download;
    uriParameters parts;
    const unsigned groups[] = {1, 2, 5};
    // Groups 1, 2 and 5 give the whole "<protocol>:<location>", the protocol, and the local name.
    // For example, "tftp:host/dir/a.cfg b.cfg" gives url "tftp:host/dir/a.cfg", protocol "tftp"
    // and local name "b.cfg". The url keeps its protocol prefix.
    parse_url_groups(d.download, "(([a-zA-Z]+):(.[^\\ ]+))( (.+))?", parts, groups, 3);
    request.url = parts[0];
    request.localFile = parts[2];
    hxNode::trace(debug(), "%s:%d parsed elem1: %s, elem2: %s, elem3: %s\n", "_setValues", __LINE__,
                  hideUrlPassword(request.url).c_str(), parts[1].c_str(), request.localFile.c_str());
    // The comparison is exact and case-sensitive, so "FTP" fails with 540.
    if (parts[1] == "ftp") request.protocol = ftpType_ftp;
    else if (parts[1] == "tftp") request.protocol = ftpType_tftp;
    else return fail(kProtocolCode, __LINE__);
    if (request.localFile.empty()) {
        const size_t slash = request.url.rfind('/');
        request.localFile = slash == std::string::npos ? request.url : request.url.substr(slash + 1);
        hxNode::trace(debug(), "%s:%d parsed elem1: %s\n", "_setValues", __LINE__, request.localFile.c_str());
    }
    hxNode::trace(debug(), "%s:%d url: %s, protocol: %s, localFile: %s\n", "_setValues", __LINE__,
                  hideUrlPassword(request.url).c_str(), request.protocol == ftpType_ftp ? "ftp" : "tftp",
                  request.localFile.c_str());
    return _copyFromUrlToFile(request);
}

// The transfers run no shell, keep the file in the directory and never show a password.
hxResult_t C::_copyFromUrlToFile(const defConfFileGet& request) {
    std::string error;
    const bool ftp = request.protocol == ftpType_ftp;
    if (ftp) downloadFtp(kOnuDefaultConfigDirectory, request.localFile, request.url, error);
    else downloadTftp(kOnuDefaultConfigDirectory, request.localFile, request.url, error);
    // Success is judged only by the transfer leaving its error text empty.
    if (error.empty()) return result();
    hxResult_t res = fail(ftp ? kFtpCode : kTftpCode, __LINE__);
    res.info = error;
    return res;
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
