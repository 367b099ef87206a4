#pragma once
// On the X11 desktop, SDL's video start has libX11 read the keyboard's compose table (half a
// megabyte of text) one character at a time through the C library's getc. Once a process has a
// second thread the C library locks a file around every character read from it, and a start
// whose read-ahead threads already run spends about 6 ms more in SDL's video start, a third
// more than a process alone. While a FilesReadUnlocked lives, the files its thread opens with
// fopen are read without that lock: libX11 opens, reads and closes them within the call, on
// that thread alone. Elsewhere (and on other threads) nothing changes. Inside the display only.

namespace platform::video {

class FilesReadUnlocked {
 public:
  FilesReadUnlocked();
  ~FilesReadUnlocked();
  FilesReadUnlocked(const FilesReadUnlocked&) = delete;
  FilesReadUnlocked& operator=(const FilesReadUnlocked&) = delete;

 private:
  bool outer_;
};

// Whether this build reads them unlocked at all (the Linux desktop's C library).
bool CanReadFilesUnlocked();

}  // namespace platform::video
