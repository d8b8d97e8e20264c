/*
 * Turns an operation's result into what a client and syslog see. A result's code is looked up by
 * binary search in a code-sorted table that gives an HTTP status and a text.
 * convertErrorCodeToHttpCode writes that text into the result's message, after the module name and
 * before the quoted detail. hxErrorDocument then wraps that message and the info into a one-entry
 * RESTCONF errors object. For logging, hxLoggedResult drops the part of the detail that
 * hxSetSecretDetail marked secret and rebuilds the message, and hxSyslog_hxRes writes that version
 * through hxSyslog, which formats on the stack and falls back to the heap for long lines.
 */
#include "hxResult.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <memory>

#include <syslog.h>

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "hxUtf8.h"

namespace {

// One row of the code table. Rows must stay in ascending code order for findRow's binary search to
// find them, and a code listed twice is only ever found at its first row.
struct ErrorRow {
    // Key of the lookup, compared with hxResult_t::code.
    int code;
    // HTTP status that convertErrorCodeToHttpCode returns for the code.
    int status;
    // Text placed in the result's message after the module name and ": ".
    const char* text;
};

// Sorted by code. Statuses of 0 mark conditions that callers consume themselves (end of a
// list, an entry to skip); they never reach a client as such.
const ErrorRow kErrorTable[] = {
    {10, 500, "Invalid HTTP request"},
    {11, 500, "HTTP cannot read body"},
    {12, 501, "HTTP method not supported"},
    {13, 500, "Invalid HTTP URL query filter"},
    {14, 400, "URL has invalid file path"},
    {15, 400, "URL has invalid Restconf child resource"},
    {16, 500, "HTTP: No data"},
    {17, 500, "Invalid HTTP URL parameter"},
    {18, 500, "Multiple entry not supported"},
    {19, 400, "URL currently not supported"},
    {20, 500, "JSON - creating error"},
    {21, 500, "JSON - parsing error"},
    {22, 500, "LOGGING - JSON parsing: invalid data type (String) in"},
    {23, 500, "LOGGING - JSON parsing: invalid data type (int) in"},
    {24, 500, "LOGGING - JSON parsing: invalid data type (long) in"},
    {25, 500, "LOGGING - JSON parsing: invalid data type (unsigned int) in"},
    {26, 500, "LOGGING - JSON parsing: setting read-only parameter"},
    {27, 500, "LOGGING - JSON parsing: string too long"},
    {28, 500, "LOGGING - JSON parsing: setting invalid data"},
    {29, 500, "LOGGING - JSON parsing: invalid data type (bool) in"},
    {30, 500, "RPC call not successful"},
    {32, 500, "LOGGING - JSON parsing: value is out of range!"},
    {40, 404, "No such profile name"},
    {41, 404, "Missing profile name"},
    {42, 409, "Cannot create profile"},
    {43, 409, "Different profile name"},
    {44, 400, "Cannot delete profile"},
    {45, 0, "No more profiles"},
    {46, 400, "Error setting value"},
    {47, 400, "Error getting value"},
    {48, 400, "Invalid value"},
    {49, 409, "Profile already exists"},
    {50, 409, "Profile is in use"},
    {51, 409, "Profile is protected"},
    {52, 409, "Profile is applied to interface"},
    {53, 409, "Guaranteed rate cannot be higher than peak rate"},
    {54, 409, "Profile is attached to Service Profile."},
    {100, 400, "Flow profile has invalid MAC (zero)"},
    {101, 400, "Error setting rule for Flow profile."},
    {102, 400, "Error setting action for Flow profile."},
    {103, 404, "Error reading default data for Flow profile."},
    {104, 409, "Error: incompatible rule."},
    {105, 409, "Error: incompatible rule per interface."},
    {106, 409, "Error: CAC violation."},
    {107, 409, "Error: US rate violation."},
    {108, 409, "Error: DS rate violation."},
    {109, 409, "Error: high priority queue violation."},
    {110, 400, "Error setting Storm control."},
    {111, 400, "Error setting ARL."},
    {120, 400, "Error setting IGMP filtering"},
    {121, 409, "Multicast group already exists"},
    {130, 400, "Interface: Invalid state"},
    {131, 400, "Interface: Invalid interface"},
    {132, 400, "Error getting interface data."},
    {133, 400, "Error setting interface data."},
    {134, 400, "Interface: Invalid ONU interface"},
    {135, 0, "No more interfaces"},
    {136, 400, "No interface specified"},
    {137, 0, "Skip interface"},
    {138, 400, "Combo mode already exists."},
    {139, 400, "Combo mode is not supported."},
    {140, 400, "Error: Getting date time."},
    {150, 400, "Error: Getting board position."},
    {151, 400, "Error: Getting board type."},
    {152, 400, "Error: Invalid board type."},
    {153, 400, "Error: Cannot get CPU info."},
    {160, 500, "Error: Getting value."},
    {161, 400, "Error: Setting value."},
    {162, 400, "Error: Deleting."},
    {163, 400, "Error: Invalid value."},
    {164, 404, "Error: Doesn't exist."},
    {165, 409, "Error: Already exists."},
    {170, 404, "Error: Multicast ACL doesn't exist."},
    {171, 409, "Error: Multicast groups overlaps with another in this ACL."},
    {172, 416, "Error: Max groups per ACL reached."},
    {173, 409, "Error: ACL already exists."},
    {174, 409, "Error: ACL is in use"},
    {175, 409, "Error: Multicast group already exists."},
    {176, 404, "Error: Multicast group doesn't exist."},
    {177, 409, "Error: All multicast ACLs attached on an interface must have the same rule."},
    {178, 409, "Error: Max ACLs per interface reached."},
    {179, 409, "Error: Combination of VLAN ID and IP already named."},
    {180, 400, "No more ACLS."},
    {181, 400, "Error: Setting value."},
    {182, 400, "Error: Getting value."},
    {183, 400, "Error: Invalid ACL type."},
    {184, 400, "Missing ACL name."},
    {185, 409, "Different ACL name."},
    {186, 409, "Cannot create."},
    {187, 409, "Cannot delete"},
    {188, 409, "Missing ACL Rule"},
    {189, 409, "Missing values in"},
    {190, 409, "Missing filter value in URL"},
    {191, 409, "Incompatible parameters"},
    {192, 409, "Value out of range"},
    {193, 409, "No such ACL name"},
    {194, 409, "ACL name not specified"},
    {195, 409, "ACL name exists"},
    {196, 409, "ACL does not exist"},
    {197, 409, "ACL rule does not exist"},
    {198, 409, "Invalid operator"},
    {199, 409, "Invalid value"},
    {200, 400, "Error: Cannot set logging VLAN."},
    {201, 400, "Error: Cannot set violation action."},
    {202, 400, "Error: Cannot set group membership interval."},
    {203, 400, "Error: Cannot set max response time."},
    {204, 400, "Error: Cannot set IGMP version."},
    {205, 400, "Error: Cannot clear IGMP stats."},
    {206, 500, "Error: Cannot get logging VLAN."},
    {207, 500, "Error: Cannot get violation action."},
    {208, 500, "Error: Cannot get group membership interval."},
    {209, 500, "Error: Cannot get max response time."},
    {210, 500, "Error: Cannot get IGMP version."},
    {221, 404, "Error: Protocol doesn't exist in profile."},
    {222, 409, "Error: Protocol already exists in profile."},
    {223, 400, "Error: Unknown protocol."},
    {240, 409, "Error: Protocol name already exists."},
    {241, 400, "Error: Protocol name too long."},
    {242, 404, "Error: Protocol name doesn't exist."},
    {243, 409, "Error: Protocol is in use."},
    {244, 400, "Error: Mandatory parameter missing.."},
    {245, 400, "Error: EtherType value out of bounds."},
    {246, 400, "Error: SubType value out of bounds."},
    {260, 500, "Error: General error occurred."},
    {262, 409, "Error: Resource already exists."},
    {263, 404, "Error: Resource doesn't exist."},
    {264, 400, "Error: Invalid value."},
    {265, 400, "Error: Wrong interface."},
    {266, 409, "Error: Serial number already exists."},
    {267, 404, "Error: Serial number doesn't exist.."},
    {268, 409, "Error: Serial number already exists on another interface."},
    {269, 500, "Error setting upgrade method manual start."},
    {270, 500, "Error setting authentication method."},
    {271, 500, "Error setting auto learning."},
    {272, 500, "Error setting data encryption."},
    {273, 400, "Error: invalid parameter domain"},
    {280, 400, "Error: Missing filter name."},
    {281, 400, "Error: No such name."},
    {282, 400, "Error: Name exists."},
    {283, 400, "Error: Cannot delete."},
    {284, 400, "Error: Cannot create."},
    {300, 400, "IP already exists."},
    {301, 400, "Server array full."},
    {302, 400, "No such server."},
    {320, 400, "Community does not exist."},
    {321, 400, "Error deleting community name."},
    {322, 400, "Error creating community name."},
    {323, 400, "Trap does not exist."},
    {324, 400, "SNMP trap name missing."},
    {325, 400, "Error setting community name."},
    {340, 400, "Invalid value."},
    {341, 400, "Value is missing."},
    {342, 400, "Skip value."},
    {343, 400, "Stop."},
    {360, 404, "Data are not collected."},
    {380, 404, "Sensor is not used."},
    {400, 400, "Error saving config."},
    {401, 400, "Error clearing config."},
    {420, 400, "Error SW upgrade."},
    {421, 400, "Missing URL parameter."},
    {422, 400, "Reload error."},
    {440, 400, "Error: Port statistics."},
    {460, 400, "OLT Port - Missing Interval."},
    {480, 400, "Maximum number of profiles exceeded."},
    {481, 409, "Incompatible rule combination."},
    {482, 409, "Upstream guaranteed rate cannot be higher than upstream peak rate.."},
    {483, 409, "Downstream guaranteed rate cannot be higher than downstream peak rate."},
    {484, 409, "Incompatible action combination."},
    {485, 400, "Profile name too long."},
    {500, 400, "Maximum number of profiles exceeded."},
    {501, 400, "Profile name too long."},
    {540, 400, "Error: Invalid protocol (FTP/TFTP)."},
    {541, 400, "Error: FTP"},
    {545, 400, "Error: TFTP"},
    {560, 400, "Error: Renaming file."},
    {561, 400, "Error: Deleting file."},
    {562, 400, "Error: Listing directory."},
    {563, 400, "Error: Showing file content."},
    {564, 404, "Error: File doesn't exist."},
    {580, 409, "Error: incompatible action."},
    {581, 400, "Unknown error."},
    {700, 400, "Error: Primary interface is already used in another pair"},
    {701, 400, "Error: Incomplete configuration."},
    {702, 400, "Error: Invalid IP address."},
    {703, 400, "Error: IP not configured."},
    {704, 400, "Error: Max pairs exceeded."},
    {705, 404, "Error: Pair doesn't exist."},
    {706, 400, "Error: Primary or secondary interface already used in another pair."},
    {707, 400, "Error: Pair already exists."},
    {708, 400, "Error: Pair already applied."},
    {709, 400, "Error: Primary or secondary interface not configured."},
    {710, 400, "Error: Primary and secondary interface cannot be the same."},
    {711, 500, "Error: Could not perform switchover."},
    {1040, 400, "Different interface."},
    {1041, 400, "Missing interface."},
    {1042, 400, "Specified conflicting interface."},
    {1200, 409, "Cannot create rule"},
    {1201, 409, "ACL exists."},
    {1202, 409, "Specified invalid protocol for ACL."},
    {1203, 409, "ACL direction is not specified."},
    {1204, 409, "Specified conflicting protocol."},
    {1205, 409, "Missing protocol."},
    {1206, 409, "Specified conflicting ACL name."},
    {5900, 404, "Error: File attached."},
    {5901, 404, "Error: Getting value."},
    {5902, 404, "Error: No such sensor."},
    {6000, 404, "Sensor error."},
    {6001, 404, "Error: Not supported sensor."},
    {6002, 404, "Error: No sensor name."},
    {6100, 404, "Error: Mandatory parameter missing."},
    {6200, 404, "Error: No transceiver module present."},
    {6300, 404, "Error: Parameter missing."},
    {6301, 404, "Error: Invalid traffic class."},
    {6400, 404, "Error: VLAN doesn't exist."},
    {6401, 404, "Error: No more VLANs."},
    {6402, 400, "Error: VLAN already exists."},
    {6403, 400, "Error: VLAN name too long."},
    {6404, 400, "Error: Invalid MAC address."},
    {6500, 404, "Error: Ring does not exist."},
    {6501, 400, "Error: Invalid instance."},
    {6502, 400, "Error: Wrong instance vlan index."},
    {6503, 404, "Error: Instance index does not exist."},
    {6504, 400, "Error: Instance already exist."},
    {6505, 400, "Error: Instance not exist."},
    {6506, 400, "Error: Instance error."},
    {6507, 404, "Error: Ring port not exist."},
    {6508, 400, "Error: Ring port already exist."},
    {6509, 404, "Error: Ring port index does not exist."},
    {6510, 400, "Error: Instance mode error."},
    {6511, 400, "Error: Instance timer error."},
    {6512, 400, "Error: Instance port role error."},
    {6513, 404, "Error: Wrong ring state index."},
    {6514, 400, "Error: Clear statistics error."},
    {6515, 400, "Error: Clear ring error."},
    {6516, 400, "Error: Switch ring error."},
    {6600, 400, "Error: Invalid MD."},
    {6601, 404, "Error: MD index does not exist."},
    {6602, 404, "Error: MD does not exist."},
    {6603, 400, "Error: MD already exist."},
    {6604, 400, "Error: MD wrong index."},
    {6605, 400, "Error: Invalid MA."},
    {6606, 404, "Error: MA index does not exist."},
    {6607, 404, "Error: MA does not exist."},
    {6608, 400, "Error: MA already exist."},
    {6609, 400, "Error: MA wrong index."},
    {6610, 404, "Error: MA comp id does not index."},
    {6611, 400, "Error: MA comp id wrong index."},
    {6612, 400, "Error: MEP wrong index."},
    {6613, 404, "Error: MEP index does not exist."},
    {6614, 404, "Error: MEP does not exist."},
    {6615, 400, "Error: MEP already exist."},
    {6616, 404, "Error: MEP db remote index does not exist."},
    {6617, 400, "Error: MEP db remote wrong index."},
    {6618, 400, "Error: MEP disable/enable error."},
    {6619, 400, "Error: MEP CC disable/enable error."},
    {6620, 400, "Error: Invalid MEP."},
    {6700, 400, "Error: Invalid PTP parameter."},
    {6701, 400, "Error: Invalid value."},
    {6702, 400, "Error: Creating clock instance."},
    {6703, 400, "Error: Deleting clock instance."},
    {6704, 400, "Error: Reading dataset."},
    {6705, 400, "Error: Setting dataset."},
    {6706, 400, "Error: Starting PTP."},
    {6707, 400, "Error: Stopping PTP."},
    {6708, 400, "Error: Applying PTP."},
    {6709, 400, "Error: Value out of range."},
    {6710, 400, "Error: No clock instance."},
    {6711, 400, "Error: Missinng parameter."},
    {6712, 400, "Error: Reading status."},
};

// lower_bound returns the first row whose code is not below the one sought, and that row is the
// answer only when its code is equal. Example: 31 is not listed, so the search stops at the row of
// 32 and nullptr comes back; a code above 6712 runs off the end and also gives nullptr.
const ErrorRow* findRow(int code) {
    // One past the last row: the array's byte size divided by one row's size gives the row count.
    const ErrorRow* end = kErrorTable + sizeof kErrorTable / sizeof kErrorTable[0];
    const ErrorRow* it =
        std::lower_bound(kErrorTable, end, code, [](const ErrorRow& r, int c) { return r.code < c; });
    return (it != end && it->code == code) ? it : nullptr;
}

}  // namespace

// Looks the code up once and uses the row both for the text and for the returned status, so
// message and status always agree.
int convertErrorCodeToHttpCode(hxResult_t& result) {
    // Success leaves the message as it was and maps to status 0.
    if (result.code == 0) return 0;
    const ErrorRow* row = findRow(result.code);
    // Example: module "acl", code 193 and detail "x" give "acl: No such ACL name 'x'" and status
    // 409; an unlisted code gives "acl: Unknown error code 'x'" and -1.
    std::string message = result.moduleName + ": " + (row ? row->text : "Unknown error code");
    // The detail is quoted only when present, so an empty detail leaves no empty quotes behind.
    if (!result.detail.empty()) message += " '" + result.detail + "'";
    result.message = message;
    // Rows of status 0 (45, 135, 137) return 0 as success does, but with the message filled.
    return row ? row->status : -1;
}

// Reads result.message as it stands, which convertErrorCodeToHttpCode fills; the status is taken
// as given rather than looked up again.
std::string hxErrorDocument(const hxResult_t& result, int status) {
    using namespace rapidjson;
    Document doc(kObjectType);
    auto& a = doc.GetAllocator();
    // Example: status 409, code 193 and backend code 0 give the tag "409,193,0".
    std::string tag = std::to_string(status) + "," + std::to_string(result.code) + "," +
                      std::to_string(result.backendCode);
    // The info is appended even when empty, so the text then ends in "; ".
    std::string message = result.message + "; " + result.info;
    Value error(kObjectType);
    // Strings built with the allocator are copied into the document, so the local tag and message
    // need not outlive this call's serialisation.
    error.AddMember("error-type", Value("", a), a);
    error.AddMember("error-tag", Value(tag.c_str(), static_cast<SizeType>(tag.size()), a), a);
    error.AddMember("error-path", Value("", a), a);
    error.AddMember("error-message", Value(message.c_str(), static_cast<SizeType>(message.size()), a), a);
    Value list(kArrayType);
    // PushBack and AddMember move their value out and leave the source null, so error, list and
    // errors must each be complete before being attached to their parent.
    list.PushBack(error, a);
    Value errors(kObjectType);
    errors.AddMember("error", list, a);
    doc.AddMember("ietf-restconf:errors", errors, a);
    StringBuffer buffer;
    PrettyWriter<StringBuffer> writer(buffer);
    // The message may carry a daemon's text.
    hxUtf8RepairingHandler<PrettyWriter<StringBuffer>> repairing(writer);
    // Accept walks the whole document and hands its events to the repairing handler built around
    // the pretty writer, whose output lands in buffer.
    doc.Accept(repairing);
    // The length comes from the buffer's size rather than from a terminating NUL.
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Formats the line once into a fixed stack buffer and, only when it did not fit, a second time
// into an exactly sized heap buffer.
void hxSyslog(int level, const char* format, ...) {
    char stackBuffer[1000];
    va_list args;
    va_start(args, format);
    va_list again;
    // The copy is taken before the first vsnprintf because that call consumes args; the second
    // pass for a long line needs an unused list of its own.
    va_copy(again, args);
    // vsnprintf returns the full length the text needs without its NUL, even when it had to
    // truncate.
    int needed = std::vsnprintf(stackBuffer, sizeof stackBuffer, format, args);
    va_end(args);
    // A formatting failure logs nothing.
    if (needed < 0) {
        va_end(again);
        return;
    }
    // Example: 999 characters fit with their NUL in 1000 bytes; 1000 characters give needed 1000
    // and go to the heap.
    if (static_cast<size_t>(needed) < sizeof stackBuffer) {
        va_end(again);
        // The text is an argument of "%s", so a "%" inside it is not read as a format a second
        // time.
        syslog(level, "%s %s", "HALDIX:", stackBuffer);
        return;
    }
    // With nothrow, a failed allocation yields null and the line is dropped instead of an
    // exception escaping.
    std::unique_ptr<char[]> heap(new (std::nothrow) char[static_cast<size_t>(needed) + 1]);
    if (heap) std::vsnprintf(heap.get(), static_cast<size_t>(needed) + 1, format, again);
    // again is ended on every path, as args was after its single use.
    va_end(again);
    if (heap) syslog(level, "%s %s", "HALDIX:", heap.get());
}

// Example: shown "community " and secret "abc" give detail "community abc" and a boundary of 10,
// the index of the first secret character.
void hxSetSecretDetail(hxResult_t& result, const std::string& shown, const std::string& secret) {
    result.detail = shown + secret;
    result.detailSecretFrom = shown.size();
}

// Works on a copy, so the caller's result keeps its full detail for the reply.
hxResult_t hxLoggedResult(hxResult_t result) {
    // npos, the default, and any boundary past the end leave the result as it came, message
    // included.
    if (result.detailSecretFrom > result.detail.size()) return result;
    std::string shown = result.detail.substr(0, result.detailSecretFrom);
    // Trims the blanks before the secret part: "community " becomes "community". A detail made
    // only of blanks is emptied, since find_last_not_of gives npos and npos + 1 wraps to 0.
    shown.erase(shown.find_last_not_of(' ') + 1);
    result.detail = shown;
    // Clearing the boundary means a second pass through here returns the result unchanged.
    result.detailSecretFrom = std::string::npos;
    // Only the rebuilt message is wanted here; the returned status is ignored.
    convertErrorCodeToHttpCode(result);
    return result;
}

// Example: status 409, code 193, backend code 0, module "acl" and an empty info log "HALDIX:
// 409,193,0: [acl] acl: No such ACL name 'x'; ".
void hxSyslog_hxRes(int level, hxResult_t result, int status) {
    // The parameter is a copy, so stripping the secret here never alters the result the caller
    // still uses for the reply.
    result = hxLoggedResult(result);
    hxSyslog(level, "%d,%d,%d: [%s] %s; %s", status, result.code, result.backendCode, result.moduleName.c_str(),
             result.message.c_str(), result.info.c_str());
}
