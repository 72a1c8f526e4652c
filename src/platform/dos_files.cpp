/*
 * Translates the host's file failures into the DOS error numbers that the platform's file calls
 * return or report.
 */
#include "platform/dos_files.hpp"

#include "platform/pc.hpp"

namespace pc {

int DosErrorNumber(host::FileError error) {
  switch (error) {
    case host::FileError::kNone:
      return dos_error::kNone;
    case host::FileError::kNotFound:
      return dos_error::kFileNotFound;
    case host::FileError::kNoSuchDirectory:
      return dos_error::kPathNotFound;
    case host::FileError::kTooManyOpenFiles:
      return dos_error::kTooManyOpenFiles;
    case host::FileError::kAccessDenied:
    // A refused link shares the number of a denied access, so a caller that must tell them apart
    // looks at the host's error before translating it, as CreateTextFile does.
    case host::FileError::kLinkRefused:
      return dos_error::kAccessDenied;
    case host::FileError::kBadHandle:
      return dos_error::kInvalidHandle;
    case host::FileError::kReadError:
      return dos_error::kDiskReadError;
    // DOS has no "disk full" for a write: the runtime reports a write error.
    case host::FileError::kDiskFull:
    case host::FileError::kWriteError:
      return dos_error::kDiskWriteError;
  }
  // Reached only by a value that no case names.
  return dos_error::kDiskReadError;
}

}  // namespace pc
