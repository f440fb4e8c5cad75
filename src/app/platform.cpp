/*
 * Implements the core-dump guard with getrlimit and setrlimit on Unix-like systems; elsewhere the
 * guard does nothing and core_dumps_disabled() reports false.
 */
#include "app/platform.h"

#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#define CL_HAVE_RLIMIT 1
#endif

namespace app {

#ifdef CL_HAVE_RLIMIT

CoreDumpGuard::CoreDumpGuard() noexcept {
  rlimit limit{};
  if (::getrlimit(RLIMIT_CORE, &limit) != 0) return;
  previous_soft_ = limit.rlim_cur;
  // Only the soft limit drops to 0 and the hard limit stays, so the destructor can raise the soft
  // limit back without privileges.
  limit.rlim_cur = 0;
  changed_ = ::setrlimit(RLIMIT_CORE, &limit) == 0;
}

CoreDumpGuard::~CoreDumpGuard() {
  if (!changed_) return;
  rlimit limit{};
  if (::getrlimit(RLIMIT_CORE, &limit) != 0) return;
  limit.rlim_cur = static_cast<rlim_t>(previous_soft_);
  ::setrlimit(RLIMIT_CORE, &limit);
}

bool core_dumps_disabled() noexcept {
  rlimit limit{};
  return ::getrlimit(RLIMIT_CORE, &limit) == 0 && limit.rlim_cur == 0;
}

#else

CoreDumpGuard::CoreDumpGuard() noexcept = default;
CoreDumpGuard::~CoreDumpGuard() = default;
bool core_dumps_disabled() noexcept { return false; }

#endif

}  // namespace app
