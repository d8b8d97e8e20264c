/*
 * Works out this board's type and, from it, whether each numbered feature is active.
 * vxGetBoardType matches the first three characters of the board-id file's first word against
 * vxBoardTypeNames and gives the matching row, or 0. isActive falls back to the ports daemon's
 * board type, keeps the board it found in boardTypeFound, and keeps each feature's answer in
 * `answers`, both shared by all callers. featureRule holds the per-feature tests, and isActiveTest
 * prints every named feature using vxProjectName, whose rows are indexed by feature number.
 */
#include "hxBoard.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <sys/stat.h>

#include "hxBll.h"

const char* const vxBoardTypeNames[21] = {"Undefined", "KQA", "KQB", "KQC", "KQD", "KQE", "KQF",
                                          "KQG",       "KQH", "KQJ", "KQK", "KQL", "KQM", "KQN",
                                          "KQP",       "KQR", "KQS", "KQT", "KQU", "KQV", "KQ2"};

const char* const vxProjectName[16] = {"debug", "CPE",       "FTTH", "ADSL", "VDSL2",
                                       "GPON",  "ECFM",      "VECTORING", "COMBO", "",
                                       "",      "PROTECTION_SWITCHING", "CORD2", "XGSPON", "TOD", "cPON"};

namespace {

const char* const kBoardIdFile = "/tmp/get_board_id";
const char* const kDebugMarker = "/home/admin/config/debug";
const char* const kFakeBoardMarker = "/home/admin/config/fake_board_type";
const char* const kOpenOltAgent = "/opt/qn4751/neroot/active/openolt_agent/bin/openolt";

bool exists(const char* path) {
    struct stat st;
    return stat(path, &st) == 0;
}

bool between(int b, int low, int high) { return b >= low && b <= high; }

// Board type found so far, and per feature 0 (not known), 1 (inactive) or 2 (active).
std::atomic<int> boardTypeFound{0};
// Static storage starts at zero, so every feature begins as not known.
std::atomic<int> answers[16];

}  // namespace

int vxGetBoardType() {
    if (!exists(kBoardIdFile)) return 0;
    std::ifstream in(kBoardIdFile);
    std::string word;
    if (!in || !(in >> word)) return 0;
    // A word shorter than three characters is compared whole. For example, "KQC-xyz" gives "KQC",
    // which is row 3.
    const std::string code = word.substr(0, 3);
    for (int row = 0; row < 21; ++row)
        if (code == vxBoardTypeNames[row]) return row;
    return 0;
}

// Features 0 and 6 depend on a marker file and an environment variable rather than on the board.
// Features 9, 10 and any unlisted number are false.
bool featureRule(int feature, int b) {
    switch (feature) {
    case 0:
        return exists(kDebugMarker);
    case 1:
        return between(b, 2, 4);
    case 2:
        return between(b, 2, 4) || b == 8;
    case 3:
        return b == 1 || b == 5;
    case 4:
        return b == 1 || b == 5 || b == 7;
    case 5:
        // Board 5 counts for feature 5 only when the marker file exists.
        return between(b, 9, 19) || (b == 5 && exists(kFakeBoardMarker));
    case 6: {
        const char* wanted = std::getenv("ECFM_WANTED");
        return wanted != nullptr && std::strcmp(wanted, "true") == 0;
    }
    case 7:
        return b == 7;
    case 8:
        return between(b, 9, 20);
    case 11:
        return between(b, 11, 17);
    case 12:
        return between(b, 11, 19) && exists(kOpenOltAgent);
    case 13:
        return b == 13 || b == 14 || b == 15 || b == 17;
    case 14:
        return b == 16 || b == 17;
    case 15:
        return b == 18 || b == 19;
    default:
        return false;
    }
}

bool isActive(int feature) {
    // Numbers outside 0-15 are false and are never cached.
    if (feature < 0 || feature > 15) return false;
    int known = answers[feature].load();
    if (known != 0) return known == 2;
    int board = boardTypeFound.load();
    // The board is looked up only while none has been found, and the daemon is asked only if the
    // file gives 0.
    if (board == 0) {
        board = vxGetBoardType();
        if (board == 0) board = static_cast<int>(getBoardType());
        boardTypeFound.store(board);
    }
    bool answer = featureRule(feature, board);
    // Without a board type nothing is fixed: the next call looks again.
    if (board != 0) answers[feature].store(answer ? 2 : 1);
    return answer;
}

void isActiveTest(const char* moduleName) {
    std::printf("Features of %s:\n", moduleName ? moduleName : "");
    // Rows with an empty name are left out of the listing.
    for (int feature = 0; feature < 16; ++feature)
        if (vxProjectName[feature][0] != '\0')
            std::printf("  %s: %s\n", vxProjectName[feature], isActive(feature) ? "true" : "false");
}
