#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The program's own pictures (start and loading screens, the logo) are read from the working
// or data folder when it holds them, as always; otherwise from the copies that come with the
// program, so the editor starts the same from any folder. Those copies lie in "images" beside
// the executable in a build folder, and in "../share/lumaren" from it once installed. Returns
// the name unchanged when neither has the file, so the failure to open it names the file.
std::string ProgramFileOr(const char* name);
// The same for the program at `executable`.
std::string ProgramFileOr(const char* name, const std::filesystem::path& executable);

}  // namespace platform
