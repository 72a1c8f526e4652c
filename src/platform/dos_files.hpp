#pragma once
// The host's file services under the DOS services of the platform, and the
// DOS error number that stands for each kind of file failure.

#include "host/files.hpp"

namespace pc {

// The file services of the running machine's host.
host::Files& Files();

// The DOS error number (also the exit code of the run-time error) for a failure.
int DosErrorNumber(host::FileError error);

}  // namespace pc
