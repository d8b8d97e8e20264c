// What the end-to-end tests share: the stack they stand up and the replies they expect.
#pragma once

#include <string>
#include <vector>

#include "apache.h"
#include "expect.h"
#include "http.h"
#include "sim.h"
#include "syslog_sink.h"

namespace e2e {


// The stand-in daemons, a syslog sink and Apache with the module (and any further
// configuration lines), started in this order and stopped in reverse.
struct Stack {
    nodesim::Simulator sim;
    SyslogSink syslog;
    ApacheServer apache{&syslog};
    explicit Stack(const std::vector<std::string>& extraConfig = {}) {
        sim.start();
        for (const auto& line : extraConfig) apache.addConfig(line);
        apache.start();
    }
};

}  // namespace e2e
