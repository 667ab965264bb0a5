/*
 * Puts a finished model on disk, either as one .glb or as a .gltf with its buffer and pictures.
 * The .glb is encoded in memory and written through a replacing file. The other form is first
 * written in full to a hidden staging folder, synced, and then renamed into place piece by piece,
 * with the scene file last. WriteGltfFiles checks the target, picks the form by extension and
 * turns exceptions into an error line.
 */
#include "interchange/gltf_output.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <sstream>

#include "level/file_replacement.h"
#include "level/temporary_files.h"
#include "platform/signal_cleanup.h"

namespace interchange {

namespace {

namespace fs = std::filesystem;

bool WriteGlb(const tinygltf::Model& model, const fs::path& output, std::string& error) {
    std::ostringstream bytes;
    tinygltf::TinyGLTF writer;
    // The pictures are PNG already, in the buffer or as files of their own, so the library is
    // given no image writer.
    writer.SetImageWriter(nullptr, nullptr);
    // Encoding to memory first means a scene that cannot be encoded never touches the output path.
    if (!writer.WriteGltfSceneToStream(&model, bytes, false, true)) {
        error = "cannot encode the glTF binary";
        return false;
    }
    const std::string content = bytes.str();
    ReplacingFile file;
    if (!file.Open(output.string())) {
        error = "cannot create a file in " + output.parent_path().string();
        return false;
    }
    if (!file.Write(content.data(), content.size()) || !file.Commit()) {
        error = "cannot write " + output.string() + " (disk full?)";
        return false;
    }
    return true;
}

// Works for folders as well as files, as fsync accepts a descriptor opened for reading. The close
// comes first in the condition so that it also runs after a failed sync.
bool Synced(const fs::path& path) {
    const int descriptor = open(path.c_str(), O_RDONLY);
    if (descriptor < 0) return false;
    const bool synced = fsync(descriptor) == 0;
    return close(descriptor) == 0 && synced;
}

bool WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may reach the disk only on closing, so a full disk can first show here. The
    // file is closed even when the write fell short.
    return fclose(file) == 0 && written;
}

// The hidden folder beside the output; removed with everything left in it, also when a
// signal ends the export. One a killed export left behind goes with the next export there.
class Staging {
public:
    // The folder has to be on the same file system as the output, because a rename cannot cross
    // from one to another; hence it is made beside it and not in the system's temporary folder.
    bool Create(const fs::path& folder) {
        RemoveStaleTemporaries(folder.string(), kStagingPrefix);
        std::string name = (folder / TemporaryTemplate(kStagingPrefix)).string();
        // mkdtemp fills in the template in place, so `name` holds the real path only after this
        // call.
        if (!mkdtemp(name.data())) return false;
        path_ = name;
        removedOnSignal_ = platform::SignalCleanup(name, platform::SignalCleanup::Kind::Folder);
        // The descriptor stays open until the destructor. Failing to get one does not stop the
        // export.
        lock_ = open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (lock_ >= 0) HoldTemporary(lock_);
        return true;
    }
    // The signal cleanup is released only after the folder is gone, so an interruption during
    // removal is still covered. When Create failed the path is empty and nothing is removed.
    ~Staging() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
        removedOnSignal_.Release();
        if (lock_ >= 0) close(lock_);
    }
    const fs::path& path() const { return path_; }

private:
    static constexpr char kStagingPrefix[] = ".lumaren-export-";
    fs::path path_;
    platform::SignalCleanup removedOnSignal_;
    int lock_ = -1;
};

// Expects the model's buffer to have a uri, which names the .bin both in staging and in the output
// folder.
bool WriteGltfWithCompanions(const tinygltf::Model& model,
                             const std::vector<GltfPicture>& pictures, const fs::path& output,
                             std::vector<fs::path>& written, std::string& error) {
    const fs::path folder = output.parent_path().empty() ? fs::path(".") : output.parent_path();
    Staging staging;
    if (!staging.Create(folder)) {
        error = "cannot create a file in " + folder.string();
        return false;
    }
    // Staged name and final place of every file, the .gltf last.
    std::vector<std::pair<fs::path, fs::path>> moves;
    for (const GltfPicture& picture : pictures) {
        if (picture.uri.empty()) continue;
        moves.emplace_back(staging.path() / picture.uri, folder / picture.uri);
        if (!WriteBytes(moves.back().first, picture.png)) {
            error = "cannot write " + moves.back().second.string() + " (disk full?)";
            return false;
        }
    }
    const fs::path stagedGltf = staging.path() / "scene.gltf";
    tinygltf::TinyGLTF writer;
    writer.SetImageWriter(nullptr, nullptr);
    // The flags keep images and buffer out of the JSON, indent it and choose the text form. The
    // library writes the buffer under its uri beside the staged scene.
    if (!writer.WriteGltfSceneToFile(&model, stagedGltf.string(), false, false, true, false)) {
        error = "cannot write " + output.string() + " or its buffer (disk full?)";
        return false;
    }
    const std::string& binUri = model.buffers[0].uri;
    moves.emplace_back(staging.path() / binUri, folder / binUri);
    moves.emplace_back(stagedGltf, output);
    // Contents are synced before any rename; otherwise a crash could leave a final name on a file
    // whose data never arrived.
    for (const auto& [staged, target] : moves) {
        if (!Synced(staged)) {
            error = "cannot write " + target.string() + " (disk full?)";
            return false;
        }
    }
    // The scene goes last, so it does not appear before the files it names. If the third rename
    // fails, the two targets already placed are removed again.
    for (const auto& [staged, target] : moves) {
        std::error_code status;
        fs::rename(staged, target, status);
        if (status) {
            error = "cannot place " + target.string() + ": " + status.message();
            // The message is complete by now, so `status` can be reused and a failed removal
            // ignored.
            for (const fs::path& placed : written) fs::remove(placed, status);
            written.clear();
            return false;
        }
        written.push_back(target);
    }
    // The renames last only once the folder holding them is on the disk.
    if (!Synced(folder)) {
        error = "cannot sync " + folder.string() + " to the disk";
        return false;
    }
    return true;
}

}  // namespace

// Keeps letters, digits, '_' and '-', up to 64 of them, so the companions' names need no escaping
// as a uri: "my room.v2.gltf" gives "myroomv2", and "+ +.gltf" leaves nothing and gives "scene".
std::string CompanionStem(const fs::path& output) {
    std::string stem;
    for (char c : output.stem().string()) {
        const bool plain = std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
        if (plain && stem.size() < 64) stem += c;
    }
    return stem.empty() ? "scene" : stem;
}

// On success `written` ends with the scene file, which for a .glb is the sole entry. The output
// folder must exist already; it is not created.
bool WriteGltfFiles(const tinygltf::Model& model, const std::vector<GltfPicture>& pictures,
                    const fs::path& output, std::vector<fs::path>& written, std::string& error) {
    written.clear();
    std::error_code status;
    const fs::path folder = output.parent_path().empty() ? fs::path(".") : output.parent_path();
    if (!fs::is_directory(folder, status)) {
        error = "the output folder " + folder.string() + " does not exist";
        return false;
    }
    if (fs::is_directory(output, status)) {
        error = output.string() + " is a folder";
        return false;
    }
    try {
        if (output.extension() == ".glb") {
            if (!WriteGlb(model, output, error)) return false;
            written.push_back(output);
            return true;
        }
        return WriteGltfWithCompanions(model, pictures, output, written, error);
    } catch (const std::exception& failure) {
        // The JSON library throws on what it cannot encode; nothing is in place yet then.
        error = std::string("cannot encode the scene: ") + failure.what();
        return false;
    }
}

}  // namespace interchange
