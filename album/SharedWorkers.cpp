/*
 * Tries to start the pool once, at the first nonzero request; after a system_error later calls
 * return nullptr too.
 */
#include "album/SharedWorkers.h"

#include <system_error>

TWorkerPool* TSharedWorkers::Pool(unsigned workers) {
  if (!FTried && workers > 0) {
    FTried = true;
    try {
      FPool = std::make_unique<TWorkerPool>(workers);
    } catch (const std::system_error&) {
      FPool.reset();
    }
  }
  return FPool.get();
}
