#pragma once
// Workers started when a run first has a file to make, and kept for the
// runs after it: the albums of a tree share them, so that an album of a few
// pictures does not start and stop a thread per core, and a run that makes
// nothing starts none.
#include <memory>

#include "base/WorkerPool.h"

class TSharedWorkers {
public:
  // The pool, started with `workers` threads the first time it is asked
  // for; nullptr when the system could start none, and the files are made
  // one after another.
  TWorkerPool* Pool(unsigned workers);
  // The pool once started; nullptr before.
  TWorkerPool* Started() const { return FPool.get(); }

private:
  bool FTried = false;
  std::unique_ptr<TWorkerPool> FPool;
};
