// The thumbnailer bench program: the imaging engine on every core, as the
// album will run it, for comparison with other thumbnailers on the same files.
//   bench_thumbnail thumbs SIZE OUTDIR FILE...        a thumbnail of each FILE
//       fitting in SIZE x SIZE, written to OUTDIR/<file name>
//   bench_thumbnail web SIZE QUALITY OUTDIR FILE...   a web copy of each JPEG
//       FILE, SIZE pixels on its long side, at QUALITY
// Prints the number of pictures written; a failure names the file and ends
// the run with status 1.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "imaging/Thumbnailer.h"
#include "imaging/WorkerPool.h"

namespace {

class TFile {
public:
  TFile(const std::string& path, int flags) : FHandle(open(path.c_str(), flags | O_CLOEXEC, 0644)) {
    if (FHandle < 0) throw std::runtime_error("cannot open " + path);
  }
  ~TFile() { close(FHandle); }
  TFile(const TFile&) = delete;
  TFile& operator=(const TFile&) = delete;
  int Handle() const { return FHandle; }

private:
  int FHandle;
};

std::string NameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void MakeOne(const std::string& kind, int size, int quality, const std::string& folder, const std::string& path) {
  const TFile source(path, O_RDONLY);
  const TFile destination(folder + "/" + NameOf(path), O_WRONLY | O_CREAT | O_TRUNC);
  if (kind == "thumbs")
    WriteThumbnail(source.Handle(), destination.Handle(), size);
  else
    WriteWebCopy(source.Handle(), destination.Handle(), {size, quality, false});
}

int Usage() {
  std::fprintf(stderr,
               "usage: bench_thumbnail thumbs SIZE OUTDIR FILE...\n"
               "       bench_thumbnail web SIZE QUALITY OUTDIR FILE...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Usage();
  const std::string kind = argv[1];
  if (kind != "thumbs" && kind != "web") return Usage();
  const int size = std::atoi(argv[2]);
  int next = 3, quality = 85;
  if (kind == "web") quality = std::atoi(argv[next++]);
  if (next >= argc) return Usage();
  const std::string folder = argv[next++];
  std::vector<std::string> files(argv + next, argv + argc);
  TWorkerPool pool;
  try {
    for (const std::string& file : files)
      pool.Submit([&, file] {
        try {
          MakeOne(kind, size, quality, folder, file);
        } catch (const std::exception& e) {
          throw std::runtime_error(file + ": " + e.what());
        }
      });
    pool.WaitAll();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_thumbnail: %s\n", e.what());
    return 1;
  }
  std::printf("%zu\n", files.size());
  return 0;
}
