/*
 * Writes bytes through stdio, flushing each time, and remembers the first error for a later check.
 */
#include "host/posix/standard_output.hpp"

#include <cerrno>
#include <cstdio>

namespace host {
namespace {

int first_error = 0;

void NoteFailure() {
  // EIO fills in when errno was not set, since 0 would read as success.
  if (first_error == 0) first_error = errno != 0 ? errno : EIO;
  std::clearerr(stdout);
}

}  // namespace

void WriteStandardOutput(std::string_view bytes) {
  errno = 0;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size())
    NoteFailure();
  errno = 0;
  if (std::fflush(stdout) != 0) NoteFailure();
}

int StandardOutputError() {
  WriteStandardOutput({});
  return first_error;
}

}  // namespace host
