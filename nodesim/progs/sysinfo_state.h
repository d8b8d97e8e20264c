// The system information daemon's state: the boot time (when the simulator was created, unless
// a test sets it), the board and its readings. Hold Simulator::lock() while reading or changing it.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include <sys/sysinfo.h>

#include "section.h"

namespace nodesim {

struct SystemInfo : Section {
    std::time_t bootTime = std::time(nullptr);
    std::string shelfId = "1";
    // Reloads asked for, with their message and delay: nothing is restarted.
    struct Reload {
        std::string message;
        long delay = 0;
    };
    std::vector<Reload> reloads;
    // The serial port: time-out, the baud-rate, character-size and parity codes, the hardware
    // flow control and two-stop-bits flags, and the status its read answers.
    unsigned serialTimeout = 600;
    int serialBaudRate = 5;
    int serialCharSize = 4;
    bool serialFlowControl = false;
    bool serialTwoStopBits = false;
    int serialParity = 0;
    int serialReadStatus = 0;

    // The board and its load, storage and temperatures, as the node measures them; tests seed
    // them. Each status is the code its reading answers (0: success).
    struct CpuLoad {
        uint32_t current = 0, maximum = 0, minimum = 0, average = 0;
    };
    struct Sensor {
        std::string name;  // up to 10 characters; a name of 10 goes out without a NUL
        int current = 0, criticUnderheat = 0, underheat = 0, overheat = 0, criticOverheat = 0;
        bool used = false;
    };
    // How the board position is answered: a reply, an RPC error in its place, or the
    // connection closed without an answer.
    enum class Answer { Reply, Refused, Dropped };
    // Serial number, actual identifier, hardware version, board name, manufacturer, date of
    // manufacture, description: up to 64 characters each (64 go out without a NUL).
    std::array<std::string, 7> hardware{"KQ2317004512", "KQA-2-01", "1.2", "KQA", "KQ Boards", "2023-04-27",
                                        "GPON access node controller"};
    unsigned char boardPosition = 1;
    Answer boardPositionAnswer = Answer::Reply;
    CpuLoad cpu{12, 87, 2, 18};
    int cpuStatus = 0;
    // Core i answers while i < cores.size(), later cores are refused: as many as this host has.
    std::vector<CpuLoad> cores = std::vector<CpuLoad>(get_nprocs() > 0 ? get_nprocs() : 1, CpuLoad{9, 80, 1, 14});
    // Disks 1, 2 and 3: total, used and free space each.
    std::array<uint32_t, 9> disks{3817, 1245, 2572, 7634, 5120, 2514, 0, 0, 0};
    int diskStatus = 0;
    uint32_t memoryTotal = 2048000, memoryAllocated = 812000, memoryFree = 1236000;
    int memoryStatus = 0;
    // Slots 0 to 24, in use or not.
    std::array<Sensor, 25> sensors{Sensor{"CPU", 52, -10, 0, 85, 95, true}, Sensor{"Board", 41, -10, 0, 70, 80, true},
                                   Sensor{"PHY", 47, -10, 0, 90, 100, true}};
    int sensorStatus = 0;
};

}  // namespace nodesim
