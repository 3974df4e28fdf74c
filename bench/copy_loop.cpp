// The plain copy loop, the least an album of the same pictures must do, as a
// reference for velumbra-album (bench/run):
//   bench_copy_loop LIST FOLDER
// LIST holds one picture path a line. Each picture is opened, FOLDER/<name> is
// created (O_EXCL), the bytes go over with copy_file_range (read and write
// where the kernel cannot copy) and both are closed; then as many page-sized
// files (page0.html, ...) are written, as the album writes a page a picture.
// None of the album's safety work: no temporary names, no checks, no record.
// Any failure ends the program with a message and status 1.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

constexpr std::size_t KernelChunkSize = std::size_t{1} << 30;
constexpr std::size_t LoopChunkSize = 8192;
constexpr std::size_t PageSize = 520;  // about what the album writes for a picture
constexpr int CreateFlags = O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC;
constexpr mode_t NewFileMode = 0666;

[[noreturn]] void Fail(const char* what, const std::string& path) {
  std::fprintf(stderr, "bench_copy_loop: %s %s: %s\n", what, path.c_str(), std::strerror(errno));
  std::exit(1);
}

void WriteAll(int out, const char* bytes, std::size_t count, const std::string& path) {
  while (count > 0) {
    const ssize_t done = write(out, bytes, count);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) Fail("cannot write", path);
    bytes += done;
    count -= static_cast<std::size_t>(done);
  }
}

// From the current offsets to the end of the source.
void CopyInLoop(int in, int out, const std::string& source, const std::string& target) {
  char buffer[LoopChunkSize];
  for (;;) {
    const ssize_t done = read(in, buffer, sizeof buffer);
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) Fail("cannot read", source);
    if (done == 0) return;
    WriteAll(out, buffer, static_cast<std::size_t>(done), target);
  }
}

void CopyContents(int in, int out, const std::string& source, const std::string& target) {
  for (;;) {
    const ssize_t done = copy_file_range(in, nullptr, out, nullptr, KernelChunkSize, 0);
    if (done > 0) continue;
    if (done == 0) return;
    if (errno == EINTR) continue;
    if (errno == EXDEV || errno == ENOSYS || errno == EINVAL) return CopyInLoop(in, out, source, target);
    Fail("cannot copy to", target);
  }
}

void CloseWritten(int out, const std::string& path) {
  if (close(out) != 0) Fail("cannot close", path);
}

void CopyPicture(int folder, const std::string& folderPath, const std::string& source) {
  const std::size_t slash = source.rfind('/');
  const std::string name = slash == std::string::npos ? source : source.substr(slash + 1);
  const std::string target = folderPath + '/' + name;
  if (name.empty()) {
    errno = EINVAL;
    Fail("no file name in", source);
  }
  const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) Fail("cannot open", source);
  const int out = openat(folder, name.c_str(), CreateFlags, NewFileMode);
  if (out < 0) Fail("cannot create", target);
  CopyContents(in, out, source, target);
  CloseWritten(out, target);
  close(in);
}

void WritePage(int folder, const std::string& folderPath, long number, const std::string& text) {
  const std::string name = "page" + std::to_string(number) + ".html";
  const std::string target = folderPath + '/' + name;
  const int out = openat(folder, name.c_str(), CreateFlags, NewFileMode);
  if (out < 0) Fail("cannot create", target);
  WriteAll(out, text.data(), text.size(), target);
  CloseWritten(out, target);
}

std::string PageText() {
  std::string text = "<HTML><HEAD><TITLE></TITLE></HEAD>\n<BODY>\n";
  const std::string end = "</BODY></HTML>\n";
  text.resize(PageSize - end.size(), ' ');
  return text + end;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bench_copy_loop LIST FOLDER\n");
    return 2;
  }
  const std::string listPath = argv[1];
  const std::string folderPath = argv[2];
  std::ifstream list(listPath);
  if (!list) Fail("cannot open", listPath);
  const int folder = open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) Fail("cannot open", folderPath);
  long pictures = 0;
  for (std::string source; std::getline(list, source);) {
    if (source.empty()) continue;
    CopyPicture(folder, folderPath, source);
    ++pictures;
  }
  if (list.bad()) {
    errno = EIO;
    Fail("cannot read", listPath);
  }
  const std::string page = PageText();
  for (long number = 0; number < pictures; ++number) WritePage(folder, folderPath, number, page);
  close(folder);
  return 0;
}
