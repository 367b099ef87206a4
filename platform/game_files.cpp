/*
 * Walks the JSON of a scene for texts that name asset files and finds out whether each file can be
 * used. Checker goes from the scene's "fields" values to file names, then on into the data files
 * and templates those name; Problem gives the verdict on each file, an empty text meaning usable.
 * An unusable file throws SceneError, is logged once when the game can do without it, or is left
 * to the scene loader. Verdicts and reports are shared by the whole process behind one mutex,
 * which is released before a file is read.
 */
#include "platform/game_files.h"

#include <map>
#include <mutex>
#include <set>

#include "platform/assets.h"
#include "platform/component_registry.h"
#include "platform/log.h"

namespace platform::game_files {
namespace {

bool EndsWith(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The caller makes sure that `at + width` lies inside `bytes`; a width above 4 would push the
// first bytes out of the result. The bytes 00 01 00 00 give 0x00010000.
uint32_t BigEndian(const std::string& bytes, size_t at, size_t width) {
  uint32_t value = 0;
  for (size_t i = 0; i < width; ++i)
    value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// Goes from the last byte down to the first, so 24 08 00 00 gives 0x824, which is 2084. The test
// decrements `i` before the body uses it, so the unsigned index ends at 0 without wrapping.
uint32_t LittleEndian32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 4; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// Reads only the two ends: the opening tag must lie within the first 512 bytes and the closing one
// within the last 64. For a file of 1000 bytes the tail starts at 936; one of 64 bytes or fewer is
// read from 0.
std::string PictureProblem(const std::string& name, int64_t size) {
  auto head = assets::ReadPart(name, 0, 512);
  auto tail = assets::ReadPart(name, size > 64 ? size - 64 : 0, 64);
  if (!head || !tail) return "it cannot be read";
  if (head->find("<svg") == std::string::npos) return "it is not an SVG picture";
  if (tail->find("</svg") == std::string::npos) return "it is cut short";
  return "";
}

std::string SoundProblem(const std::string& name, int64_t size) {
  auto head = assets::ReadPart(name, 0, 12);
  if (!head) return "it cannot be read";
  if (EndsWith(name, ".ogg")) return head->rfind("OggS", 0) == 0 ? "" : "it is not a sound";
  if (head->size() < 12 || head->compare(0, 4, "RIFF") != 0 || head->compare(8, 4, "WAVE") != 0) {
    return "it is not a sound";
  }
  // The RIFF size leaves out the 8 bytes before the content: 2084 there needs a file of at least
  // 2092 bytes. Adding in 64 bits keeps a size near the 32-bit limit from wrapping to a small one.
  // Extra bytes at the end are accepted.
  if (LittleEndian32(*head, 4) + int64_t{8} > size) return "it is cut short";
  return "";
}

std::string FontProblem(const std::string& name, int64_t size) {
  auto head = assets::ReadPart(name, 0, 12);
  if (!head) return "it cannot be read";
  if (head->size() < 12) return "it is not a font";
  const uint32_t tag = BigEndian(*head, 0, 4);
  if (tag == 0x74746366) return "";  // a collection: its fonts are checked when opened
  if (tag != 0x00010000 && tag != 0x4F54544F && tag != 0x74727565) return "it is not a font";
  // Every table the directory lists must lie inside the file.
  const uint32_t tables = BigEndian(*head, 4, 2);
  // Directory entries take 16 bytes each, right after the 12-byte header: 10 tables need bytes 12
  // to 171.
  auto directory = assets::ReadPart(name, 12, size_t{16} * tables);
  if (!directory || directory->size() < size_t{16} * tables) return "it is cut short";
  for (uint32_t i = 0; i < tables; ++i) {
    // An entry holds the table's offset at byte 8 and its length at byte 12. Both may be near 4
    // GiB, so they are added in 64 bits. Offset 1000 with length 500 needs a file of at least 1500
    // bytes.
    const int64_t end =
        int64_t{BigEndian(*directory, i * 16 + 8, 4)} + BigEndian(*directory, i * 16 + 12, 4);
    if (end > size) return "it is cut short";
  }
  return "";
}

std::string DataProblem(const std::string& name) {
  auto bytes = assets::Read(name);
  if (!bytes) return "it cannot be read";
  if (!nlohmann::json::accept(*bytes)) return "it is not valid JSON";
  return "";
}

std::string Check(const std::string& name, Kind kind) {
  auto size = assets::Size(name);
  if (!size) return "it is missing";
  if (*size == 0) return "the file is empty";
  switch (kind) {
    case Kind::Picture:
      return PictureProblem(name, *size);
    case Kind::Sound:
      return SoundProblem(name, *size);
    case Kind::Font:
      return FontProblem(name, *size);
    case Kind::Data:
    case Kind::Template:
      return DataProblem(name);
  }
  return "";
}

// Nothing is taken out again, so a file that changes on disk keeps its first verdict until the
// process ends.
struct Remembered {
  std::mutex mutex;                             // pictures are also loaded off the frame thread
  std::map<std::string, std::string> problems;  // by asset folder and name
  std::set<std::string> reported;
  std::set<std::string> walked;  // data files and templates whose names were checked
};

Remembered& Memory() {
  static Remembered memory;
  return memory;
}

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Picture:
      return "picture";
    case Kind::Sound:
      return "sound";
    case Kind::Font:
      return "font";
    case Kind::Data:
      return "data file";
    case Kind::Template:
      return "card template";
  }
  return "file";
}

// Made for one scene file and used for one walk.
class Checker {
 public:
  explicit Checker(const std::string& sceneFile) : sceneFile_(sceneFile) {}

  // Looks for "fields" at any depth and reads names only below it, so an object's name that
  // happens to end like a file is not taken for one.
  void Fields(const nlohmann::json& value) {
    if (value.is_object()) {
      for (auto& item : value.items()) {
        if (item.key() == "fields") {
          Names(item.value(), false);
        } else {
          Fields(item.value());
        }
      }
    } else if (value.is_array()) {
      for (auto& element : value) Fields(element);
    }
  }

 private:
  // Every text in `value` that names a file; `inData`: inside a data file, whose "templates"
  // object names card templates.
  void Names(const nlohmann::json& value, bool inData) {
    if (value.is_string()) {
      const std::string& name = value.get_ref<const std::string&>();
      if (auto kind = KindOf(name)) File(name, *kind, false);
    } else if (!inData && value.is_object() && value.size() == 1 && value.contains("asset") &&
               value["asset"].is_string()) {
      const std::string& name = value["asset"].get_ref<const std::string&>();
      if (auto kind = KindOf(name)) File(name, *kind, defer_);
    } else if (value.is_object()) {
      for (auto& item : value.items()) {
        // Entries are bare names: "basic" stands for templates/basic.json. The `continue` keeps
        // the same texts from being walked again as ordinary file names.
        if (inData && item.key() == "templates" && item.value().is_object()) {
          for (auto& entry : item.value().items()) {
            if (entry.value().is_string()) {
              File("templates/" + entry.value().get<std::string>() + ".json", Kind::Template,
                   false);
            }
          }
          continue;
        }
        Names(item.value(), inData);
      }
    } else if (value.is_array()) {
      for (auto& element : value) Names(element, inData);
    }
  }

  // `leaveToLoader`: named as {"asset": ...} in the scene being built now, whose loader refuses a
  // file it cannot use with a message that also says which object, component and field named it.
  void File(const std::string& name, Kind kind, bool leaveToLoader) {
    // Besides saving work, this ends the walk when templates name each other in a circle.
    if (!seen_.insert(name).second) return;
    const std::string problem = Problem(name, kind);
    if (!problem.empty()) {
      if (!CanDoWithout(name, kind)) {
        if (leaveToLoader) return;
        throw SceneError(sceneFile_ + ": " + where_ + "the " + KindName(kind) + " " + name +
                         " cannot be used (" + problem + ")");
      }
      Remembered& memory = Memory();
      std::lock_guard lock(memory.mutex);
      if (memory.reported.insert(name).second) {
        log::Format("Game file {0} cannot be used ({1}); {2}", name, problem,
                    kind == Kind::Sound ? "the game goes on without this sound"
                                        : "a placeholder stands in for it");
      }
      return;
    }
    // What a data file or a template names in turn, once per run.
    if (kind == Kind::Data || kind == Kind::Template) {
      const std::string key = assets::Root() + name;
      {
        // The lock must be gone before the walk below: that comes back into File and Problem,
        // which take the same mutex, and it is not recursive.
        Remembered& memory = Memory();
        std::lock_guard lock(memory.mutex);
        if (memory.walked.count(key)) return;
      }
      auto bytes = assets::Read(name);
      if (!bytes) return;
      // Parsing without exceptions gives a discarded value on bad JSON, which is neither text,
      // object nor array, so the walk finds nothing in it.
      nlohmann::json inner = nlohmann::json::parse(*bytes, nullptr, false);
      if (kind == Kind::Data) {
        Names(inner, true);
      } else {
        // A template is built later, when a card is made: what it names is checked now.
        const std::string outer = where_;
        const bool outerDefer = defer_;
        // Nested templates add up in the message, as in "templates/a.json: templates/b.json: ".
        // The outer values are put back afterwards; when a throw skips that, the walk is over
        // anyway.
        where_ += name + ": ";
        defer_ = false;
        Fields(inner);
        where_ = outer;
        defer_ = outerDefer;
      }
      Remembered& memory = Memory();
      std::lock_guard lock(memory.mutex);
      // Marked only once the walk has finished, so a template that threw is walked, and refused,
      // again with the next scene that names it.
      memory.walked.insert(key);
    }
  }

  // A reference: the caller's text must outlive the Checker.
  const std::string& sceneFile_;
  std::string where_;  // the template being walked, when one is
  bool defer_ = true;
  std::set<std::string> seen_;
};

}  // namespace

// Endings are compared with case, so "a.SVG" is no file name here. Template is never the answer:
// only the place where a name stands tells a template from a data file.
std::optional<Kind> KindOf(const std::string& name) {
  if (EndsWith(name, ".svg")) return Kind::Picture;
  if (EndsWith(name, ".wav") || EndsWith(name, ".ogg")) return Kind::Sound;
  if (EndsWith(name, ".ttf") || EndsWith(name, ".otf")) return Kind::Font;
  if (EndsWith(name, ".json")) return Kind::Data;
  return std::nullopt;
}

// The check runs outside the lock, so two threads may check the same file at once; `emplace` then
// keeps the verdict that came first. The asset folder is part of the key, so the same name under
// another folder is checked afresh.
std::string Problem(const std::string& name, Kind kind) {
  Remembered& memory = Memory();
  const std::string key = assets::Root() + name;
  {
    std::lock_guard lock(memory.mutex);
    if (auto it = memory.problems.find(key); it != memory.problems.end()) return it->second;
  }
  std::string problem = Check(name, kind);
  std::lock_guard lock(memory.mutex);
  memory.problems.emplace(key, problem);
  return problem;
}

// For a picture, either the folder or the start of the bare file name decides: in
// "cards/avatar_3.svg" the slash is at 5 and the six letters from 6 on are compared. Without a
// slash the comparison starts at 0.
bool CanDoWithout(const std::string& name, Kind kind) {
  if (kind == Kind::Sound) return true;
  if (kind != Kind::Picture) return false;
  if (name.rfind("avatars/", 0) == 0) return true;
  const size_t slash = name.rfind('/');
  return name.compare(slash == std::string::npos ? 0 : slash + 1, 6, "avatar") == 0;
}

// Throws SceneError at the first file that the scene cannot do without, so files after it are not
// looked at.
void CheckNamedFiles(const std::string& sceneFile, const nlohmann::json& scene) {
  Checker(sceneFile).Fields(scene);
}

// True only for sounds and pictures that CanDoWithout lets pass, once a walk has logged them.
// Unlike the verdicts, these go by name alone, without the asset folder.
bool WasReported(const std::string& name) {
  Remembered& memory = Memory();
  std::lock_guard lock(memory.mutex);
  return memory.reported.count(name) > 0;
}

const std::string& StandInPicture() {
  // A grey disc with a question mark drawn in strokes: plainly not the intended picture.
  static const std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" "
      "viewBox=\"0 0 128 128\"><circle cx=\"64\" cy=\"64\" r=\"60\" fill=\"#8a8f98\"/>"
      "<path d=\"M44 48a20 20 0 1 1 28 18c-6 3-8 7-8 14\" fill=\"none\" stroke=\"#ffffff\" "
      "stroke-width=\"12\" stroke-linecap=\"round\"/><circle cx=\"64\" cy=\"100\" r=\"7\" "
      "fill=\"#ffffff\"/></svg>";
  return svg;
}

}  // namespace platform::game_files
