#pragma once
// The bytes of the font files, read once per run (per asset folder) and shared by every font
// cache: the display's and the one that measures text. A window start reads the default font
// on another thread while the window opens. Inside the display only.

#include <future>
#include <memory>
#include <string>
#include <vector>

namespace platform::video {

// The file's bytes; nullptr when it cannot be read or is empty. Safe from any thread.
std::shared_ptr<const std::string> FontBytes(const std::string& asset);

// Reads them on another thread; nothing (an invalid future) when no thread is to be had.
std::future<void> ReadFontsAhead(std::vector<std::string> assets);

}  // namespace platform::video
