// Writes to a store in a loop until it is killed, reporting each write on standard output as
// "<n>\n" only after the set call has returned.
// Usage: fenzo_kv_writer <store file> <first write number>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "kv_writer_protocol.h"
#include "platform/kv_store.h"

namespace {

bool Report(int32_t n) {
  const std::string line = std::to_string(n) + "\n";
  ssize_t written;
  do {
    written = write(STDOUT_FILENO, line.data(), line.size());  // one write: never half a line
  } while (written < 0 && errno == EINTR);
  return written == static_cast<ssize_t>(line.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 64;
  platform::KeyValueStore store = platform::KeyValueStore::Open(argv[1]);
  if (store.IsInMemory()) return 2;
  // Bounded, so that a writer whose test went away does not run forever.
  const int32_t first = static_cast<int32_t>(std::strtol(argv[2], nullptr, 10));
  for (int32_t n = first; n < first + 100000; ++n) {
    if (kv_writer::IsIntWrite(n)) {
      store.SetInt(kv_writer::KeyFor(n), n);
    } else {
      store.SetString(kv_writer::KeyFor(n), kv_writer::PayloadFor(n));
    }
    if (!Report(n)) return 3;
  }
  return 0;
}
