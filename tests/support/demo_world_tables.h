// The demo data's start-up tables (classes, object types, regions) read through the file layer
// with the demo data directory as the working directory; all freed again when it goes.
#pragma once

#include "support/temp_dir.h"

namespace test_support {

class DemoWorldTables {
public:
    DemoWorldTables();
    ~DemoWorldTables();
    DemoWorldTables(const DemoWorldTables&) = delete;
    DemoWorldTables& operator=(const DemoWorldTables&) = delete;

private:
    ScopedWorkingDir cwd_;
};

}  // namespace test_support
