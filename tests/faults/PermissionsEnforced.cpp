/*
 * Clears two override bits from the calling thread's effective capabilities; the destructor reads
 * the sets afresh and adds back just the saved bits.
 */
#include "tests/faults/PermissionsEnforced.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Both capability numbers are below 32, so their bits lie in data[0], the first of version 3's two
// 32-bit words.
constexpr unsigned FileOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

bool ReadCapabilities(__user_cap_data_struct (&data)[2]) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return syscall(SYS_capget, &header, data) == 0;
}

bool WriteCapabilities(__user_cap_data_struct (&data)[2]) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return syscall(SYS_capset, &header, data) == 0;
}

}  // namespace

TPermissionsEnforced::TPermissionsEnforced() {
  __user_cap_data_struct data[2]{};
  if (!ReadCapabilities(data)) return;
  // Bits that were not set are not saved, so the destructor grants nothing new.
  FSavedEffective = data[0].effective & FileOverrides;
  data[0].effective &= ~FileOverrides;
  FActive = WriteCapabilities(data);
}

TPermissionsEnforced::~TPermissionsEnforced() {
  if (!FActive) return;
  __user_cap_data_struct data[2]{};
  if (!ReadCapabilities(data)) return;
  data[0].effective |= FSavedEffective;
  WriteCapabilities(data);
}
