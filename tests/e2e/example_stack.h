// The stack of the example tree's tests: the stand-in daemons and Apache with the test-only
// example module (built beside yangsrv) serving /example/data/.
#pragma once

#include <string>

#include "e2e.h"

namespace e2e {

struct ExampleStack : Stack {
    ExampleStack()
        : Stack({std::string("LoadModule example_module ") + EXAMPLE_MODULE_PATH,
                 "<Location /example>\n    SetHandler example\n    Require all granted\n</Location>"}) {}
};

}  // namespace e2e
