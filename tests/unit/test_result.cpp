/*
 * Turns a result's numeric code into an HTTP status and a message, then renders the result as a
 * RESTCONF error document or as a copy fit for the log. convertErrorCodeToHttpCode both returns
 * the status and writes r.message as "module: text", with the detail quoted after it when set.
 * hxErrorDocument and hxLoggedResult read that message, so every test converts first. Codes
 * missing from the table get status -1 and a fixed text, and success gets 0.
 */
#include <gtest/gtest.h>

#include "hxResult.h"

namespace {

struct StatusCase {
    int code;
    int status;
    const char* text;
};

// Code 45 shows that a known code can still have status 0. Codes 33 and 31 have no entry and fall
// back to -1. Texts are compared exactly as the table holds them, spelling included.
TEST(ErrorTable, StatusAndTextOfCodes) {
    const StatusCase cases[] = {
        {10, 500, "Invalid HTTP request"},
        {12, 501, "HTTP method not supported"},
        {14, 400, "URL has invalid file path"},
        {45, 0, "No more profiles"},
        {172, 416, "Error: Max groups per ACL reached."},
        {244, 400, "Error: Mandatory parameter missing.."},
        {6711, 400, "Error: Missinng parameter."},
        {6712, 400, "Error: Reading status."},
        {33, -1, "Unknown error code"},
        {31, -1, "Unknown error code"},
    };
    for (const auto& c : cases) {
        hxResult_t r = hxResult("M");
        r.code = c.code;
        EXPECT_EQ(convertErrorCodeToHttpCode(r), c.status) << c.code;
        EXPECT_EQ(r.message, std::string("M: ") + c.text) << c.code;
    }
}

// A set detail is appended in single quotes after the code's text; code 30 without a detail ends
// at the text itself.
TEST(ErrorTable, DetailIsQuotedOnlyWhenPresent) {
    hxResult_t r = hxResult("M");
    r.code = 22;
    r.detail = "vid";
    EXPECT_EQ(convertErrorCodeToHttpCode(r), 500);
    EXPECT_EQ(r.message, "M: LOGGING - JSON parsing: invalid data type (String) in 'vid'");

    hxResult_t plain = hxResult("M");
    plain.code = 30;
    convertErrorCodeToHttpCode(plain);
    EXPECT_EQ(plain.message, "M: RPC call not successful");
}

TEST(ErrorTable, SuccessHasStatusZero) {
    hxResult_t r = hxResult("M");
    EXPECT_EQ(convertErrorCodeToHttpCode(r), 0);
}

// The status is passed in, not recomputed. The error tag joins status, code and backend code with
// commas, here "400,14,0". The message is always followed by "; " and the info, so an empty info
// leaves a trailing "; ".
TEST(ErrorDocument, MembersInOrderPrettyPrinted) {
    hxResult_t r = hxResult("HX Main");
    r.code = 14;
    r.detail = "Restconf child resource";
    int status = convertErrorCodeToHttpCode(r);
    EXPECT_EQ(hxErrorDocument(r, status), R"({
    "ietf-restconf:errors": {
        "error": [
            {
                "error-type": "",
                "error-tag": "400,14,0",
                "error-path": "",
                "error-message": "HX Main: URL has invalid file path 'Restconf child resource'; "
            }
        ]
    }
})");
}

// An unknown code puts -1 first in the tag, and backend code 7 comes last. The info's double
// quotes come out JSON-escaped.
TEST(ErrorDocument, InfoAndBackendCodeAndUnknownCode) {
    hxResult_t r = hxResult("PTP");
    r.code = 33;
    r.backendCode = 7;
    r.info = "clock \"busy\"";
    int status = convertErrorCodeToHttpCode(r);
    std::string doc = hxErrorDocument(r, status);
    EXPECT_NE(doc.find(R"("error-tag": "-1,33,7")"), std::string::npos) << doc;
    EXPECT_NE(doc.find(R"("error-message": "PTP: Unknown error code; clock \"busy\"")"), std::string::npos) << doc;
}

// The invalid byte becomes the three-byte U+FFFD sequence, and the valid two-byte sequence after
// it is kept unchanged.
TEST(ErrorDocument, DaemonTextThatIsNotUtf8IsRepaired) {
    hxResult_t r = hxResult("PTP");
    r.code = 33;
    r.info = "port \xff busy, caf\xC3\xA9";
    int status = convertErrorCodeToHttpCode(r);
    std::string doc = hxErrorDocument(r, status);
    EXPECT_NE(doc.find("\"PTP: Unknown error code; port \xEF\xBF\xBD busy, caf\xC3\xA9\""), std::string::npos) << doc;
}

}  // namespace

namespace {

// A detail part that syslog never shows (an SNMP community's name): the reply keeps it, the
// logged result has the detail and its message without it.
TEST(LoggedResult, LeavesTheSecretPartOfTheDetailOut) {
    // hxSetSecretDetail stores the prefix and the secret together as the detail, so the
    // conversion's message and the reply show the whole detail.
    hxResult_t r = hxResult("SNMP Community Config", 325);
    hxSetSecretDetail(r, "SNMP community ", "public");
    r.info = "x";
    int status = convertErrorCodeToHttpCode(r);
    EXPECT_EQ(r.message, "SNMP Community Config: Error setting community name. 'SNMP community public'");

    // The logged copy drops the secret and the prefix's trailing space, and it rebuilds the
    // message from that shorter detail. Info is copied as it is.
    const hxResult_t logged = hxLoggedResult(r);
    EXPECT_EQ(logged.detail, "SNMP community");
    EXPECT_EQ(logged.message, "SNMP Community Config: Error setting community name. 'SNMP community'");
    EXPECT_EQ(logged.info, "x");
    // The document built from the original result still carries the full detail before the info.
    EXPECT_NE(hxErrorDocument(r, status).find("'SNMP community public'; x"), std::string::npos);

    // A detail that is all secret leaves no quotes behind; one without a secret stays whole.
    hxResult_t all = hxResult("M", 30);
    // With an empty prefix, nothing of the detail survives, so the logged message has no quoted
    // part at all.
    hxSetSecretDetail(all, "", "public");
    convertErrorCodeToHttpCode(all);
    EXPECT_EQ(hxLoggedResult(all).message, "M: RPC call not successful");
    // A detail given when the result is built, with no secret set, leaves the logged message
    // identical to the original.
    hxResult_t plain = hxResult("M", 320, "Community name");
    convertErrorCodeToHttpCode(plain);
    EXPECT_EQ(hxLoggedResult(plain).message, plain.message);
}

}  // namespace
