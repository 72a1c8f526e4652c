#include "base/cp437.hpp"
#include "host/posix/posix_files.hpp"
#include "platform/machine.hpp"
