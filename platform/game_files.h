#pragma once
// The game files a scene names (pictures, card templates, sounds, fonts, data), checked when
// the scene loads: cheaply, by their size, their first bytes and, where that tells truncation,
// their last ones. A file the match cannot do without refuses the scene with a SceneError that
// names it; one it can do without (a sound, an avatar picture) is reported once per run and
// stood in for: silence for a sound, a plain visible placeholder for a picture.
//
// What counts as a file a scene names: every text in a component's fields that ends in ".svg",
// ".wav", ".ogg", ".ttf", ".otf" or ".json" (also inside {"asset": ...} and arrays); in a data
// file so named, every such text, and the texts of its "templates" object, which name card
// templates under templates/.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace platform::game_files {

enum class Kind { Picture, Sound, Font, Data, Template };

// The kind a name stands for by its ending; nothing for a text that names no file.
std::optional<Kind> KindOf(const std::string& name);

// Why the file cannot be used ("it is missing", "it is not an SVG picture", "it is cut
// short", ...), or "" when it reads as its kind. Remembered for the run, per asset folder.
std::string Problem(const std::string& name, Kind kind);

// Whether a match goes on without the file: sounds, and the avatar pictures (under avatars/, or
// named avatar*).
bool CanDoWithout(const std::string& name, Kind kind);

// Checks every file `scene` names (see above). Throws SceneError, naming `sceneFile` and the
// file, for the first one the match cannot do without; logs each one it can do without once
// per run.
void CheckNamedFiles(const std::string& sceneFile, const nlohmann::json& scene);

// True once a file was reported unusable in this run, so that later users need not say so
// again.
bool WasReported(const std::string& name);

// A placeholder that stands in, visibly, for a picture that cannot be used.
const std::string& StandInPicture();

}  // namespace platform::game_files
