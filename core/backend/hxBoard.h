// Board type of the controller and the features it switches on.
#pragma once

// Board names by board type: row 0 "Undefined", then the board codes of types 1 to 20.
extern const char* const vxBoardTypeNames[21];
// Feature names by feature index (empty where an index has no feature).
extern const char* const vxProjectName[16];

extern "C" {
// The board type named in "/tmp/get_board_id", 0 when it cannot be told.
int vxGetBoardType();
// Whether feature 0..15 is active on this board. Once the board type is known, each answer
// is fixed for the life of the process.
bool isActive(int feature);
// One line per feature with its name and answer, to standard output.
void isActiveTest(const char* moduleName);
}

// The rule of one feature on one board type.
bool featureRule(int feature, int boardType);
