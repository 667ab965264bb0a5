/*
 * Opens a zip archive from a file the read confinement has admitted, and serves its entries by
 * case-insensitive name. Open must succeed before anything is read: it fills the map from
 * lower-case name to entry index that Contains and Read look in. The archive handle lives until
 * the destructor, and entries are unpacked afresh on each Read.
 */
#include "interchange/pk3_archive.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace interchange {

namespace {

// More entries than any real package holds; a directory claiming more is not read.
constexpr zip_int64_t kMaxEntries = 1'000'000;

}  // namespace

std::string LowerCaseName(std::string name) {
    // The unsigned char parameter matters: tolower is undefined for the negative values a plain
    // char can hold.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

Pk3Archive::~Pk3Archive() {
    // Discarding frees the handle and its source, and so closes the file, without writing anything
    // back.
    if (zip_) zip_discard(zip_);
}

bool Pk3Archive::Open(const std::filesystem::path& path, const ReadConfinement& reads,
                      std::string& error) {
    path_ = path;
    // libzip reads from the file opened here, so what it reads is what the confinement let
    // through; the source owns the file from now on and closes it.
    FILE* file = reads.Open(path.string(), error);
    if (!file) return false;
    zip_error_t problem;
    zip_error_init(&problem);
    zip_source_t* source = zip_source_filep_create(file, 0, -1, &problem);
    // Ownership moves step by step. Without a source the file is still ours to close; with a
    // source but no archive, freeing the source closes the file; once opened, the archive owns
    // both.
    if (!source) {
        fclose(file);
    } else if (!(zip_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &problem))) {
        zip_source_free(source);
    }
    if (!zip_) {
        // The message is copied before zip_error_fini releases it.
        error = "not a readable zip archive (" + std::string(zip_error_strerror(&problem)) + ")";
        zip_error_fini(&problem);
        return false;
    }
    zip_error_fini(&problem);
    const zip_int64_t entries = zip_get_num_entries(zip_, 0);
    if (entries < 0 || entries > kMaxEntries) {
        error = "the archive lists " + std::to_string(entries) + " entries, more than the " +
                std::to_string(kMaxEntries) + " read";
        return false;
    }
    for (zip_int64_t e = 0; e < entries; ++e) {
        const char* name = zip_get_name(zip_, static_cast<zip_uint64_t>(e), ZIP_FL_ENC_RAW);
        // emplace keeps the first of several entries whose names differ only in case: with
        // Wall.tga at 3 and wall.TGA at 7, both spellings find 3.
        if (name) entryOfName_.emplace(LowerCaseName(name), static_cast<uint64_t>(e));
    }
    return true;
}

std::vector<std::string> Pk3Archive::Names() const {
    std::vector<std::string> names;
    // Goes through the map, so names differing only in case are listed once, with the first one's
    // spelling. The map has no order of its own, hence the sort.
    for (const auto& [lower, entry] : entryOfName_) {
        const char* name = zip_get_name(zip_, entry, ZIP_FL_ENC_RAW);
        names.emplace_back(name ? name : lower);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool Pk3Archive::Contains(const std::string& name) const {
    return entryOfName_.count(LowerCaseName(name)) != 0;
}

bool Pk3Archive::Read(const std::string& name, uint64_t maxBytes, std::vector<uint8_t>& bytes,
                      std::string& error) const {
    const auto found = entryOfName_.find(LowerCaseName(name));
    if (found == entryOfName_.end()) {
        error = name + " is not in the archive";
        return false;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(zip_, found->second, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        error = "cannot read the size of " + name + " in the archive";
        return false;
    }
    // Tested before the buffer is allocated, so the archive's stated size cannot demand more than
    // maxBytes.
    if (stat.size > maxBytes) {
        error = name + " unpacks to " + std::to_string(stat.size) + " bytes, more than the " +
                std::to_string(maxBytes) + " allowed";
        return false;
    }
    zip_file_t* file = zip_fopen_index(zip_, found->second, 0);
    if (!file) {
        error = "cannot unpack " + name + " (" + zip_strerror(zip_) + ")";
        return false;
    }
    bytes.assign(stat.size, 0);
    zip_uint64_t done = 0;
    // zip_fread may return less than asked for. A result of 0 or -1 ends the loop, and the length
    // test below then fails.
    while (done < stat.size) {
        const zip_int64_t got = zip_fread(file, bytes.data() + done, stat.size - done);
        if (got <= 0) break;
        done += static_cast<zip_uint64_t>(got);
    }
    // One more read reaches the end, where the checksum is tested; it must give nothing.
    uint8_t extra = 0;
    // A byte here means more data than the stated size, and -1 a read or checksum error; both
    // refuse the entry. On refusal `bytes` keeps what was unpacked so far.
    const bool whole = done == stat.size && zip_fread(file, &extra, 1) == 0;
    if (!whole) {
        // The error text belongs to the open entry, so it is taken before zip_fclose.
        error = "the archive's data of " + name + " is damaged (" +
                zip_file_strerror(file) + ")";
    }
    zip_fclose(file);
    return whole;
}

}  // namespace interchange
