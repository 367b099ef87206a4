#pragma once
// What the durability test's writer writes, so that the test can tell a value that was written
// from a lost or torn one. Write number n goes to KeyFor(n): integer keys get n itself, string
// keys get PayloadFor(n), long enough to span several database pages for some n.

#include <cstdint>
#include <string>

namespace kv_writer {

constexpr int32_t kKeyCount = 8;  // "int/0".."int/3" and "str/0".."str/3"

inline bool IsIntWrite(int32_t n) {
  return n % kKeyCount < kKeyCount / 2;
}

inline std::string KeyFor(int32_t n) {
  int32_t slot = n % kKeyCount;
  return slot < kKeyCount / 2 ? "int/" + std::to_string(slot)
                              : "str/" + std::to_string(slot - kKeyCount / 2);
}

inline std::string PayloadFor(int32_t n) {
  std::string text = "n=" + std::to_string(n) + ";";
  size_t length = 16 + static_cast<size_t>(n) * 2654435761u % 9000;
  for (size_t i = 0; text.size() < length; ++i) {
    text.push_back(static_cast<char>('a' + (static_cast<size_t>(n) + i) % 26));
  }
  return text;
}

// The write number a payload names, or -1 when it is not exactly PayloadFor of that number.
inline int32_t WriteNumberOf(const std::string& payload) {
  if (payload.rfind("n=", 0) != 0) return -1;
  size_t end = payload.find(';');
  if (end == std::string::npos || end == 2 || end > 12) return -1;
  int64_t n = 0;
  for (size_t i = 2; i < end; ++i) {
    if (payload[i] < '0' || payload[i] > '9') return -1;
    n = n * 10 + (payload[i] - '0');
  }
  if (n > INT32_MAX) return -1;
  return PayloadFor(static_cast<int32_t>(n)) == payload ? static_cast<int32_t>(n) : -1;
}

}  // namespace kv_writer
