// lumaren-fuzz-seeds OUTDIR: writes a seed corpus per fuzz target, made by our own writers:
// OUTDIR/level, OUTDIR/light, OUTDIR/bmp, OUTDIR/raw, OUTDIR/obj, OUTDIR/bake, OUTDIR/view and
// OUTDIR/bsp.
#include <cstdio>
#include <filesystem>
#include <string>

#include "level/image_writer.h"
#include "authoring/level_builder.h"
#include "authoring/level_writer.h"
#include "lights/light_file.h"
#include "lights/light_radius_tag.h"
#include "lights/light_spot_tag.h"
#include "lights/light_sun_tag.h"
#include "mkdemo/demo_generator.h"
#include "level/level_view_file.h"
#include "quake3_map_fixture.h"
#include "world/bake_quality_text.h"

namespace {

namespace fs = std::filesystem;

// One object of every kind in its own group, on a base texture and a lightmap of the tiny demo.
Level EveryKindLevel(const mkdemo::DemoPlan& plan) {
    LevelBuilder builder;
    builder.AddTexture(plan.textureNames.front());
    builder.AddTexture(plan.textureNames.back());
    // The kind number doubles as the group, so no two objects share a group.
    for (uint32_t kind = 0; kind < 5; ++kind) {
        ObjectSpec shape;
        shape.group = kind;
        shape.kind = kind;
        shape.name = "kind" + std::to_string(kind);
        shape.vertices = {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {0, 1, 0, 0, 1}};
        shape.faces = {{{0, 1, 2}}};
        // One pair per vertex, for kinds 1, 2 and 4 only. The lightmap index below is set for
        // kinds 0 and 3 too, which go without these coordinates.
        if (kind == 1 || kind == 2 || kind == 4) shape.lightmapUVs = {{0, 0}, {1, 0}, {0, 1}};
        shape.lightmapIndex = 1;
        builder.AddObject(shape);
    }
    return builder.Build();
}

// A box with texture coordinates and a two-triangle quad: seeds for the scene import.
bool WriteObjSeeds(const fs::path& folder) {
    // The box has eight corners, four texture coordinates and twelve triangles, with corners
    // written as position/texture pairs counted from 1. The quad has no texture coordinates, one
    // face of four corners, and a line element, which is no face at all.
    const std::pair<const char*, const char*> scenes[] = {
        {"box.obj",
         "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nv 0 0 1\nv 1 0 1\nv 0 1 1\nv 1 1 1\n"
         "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\no box\n"
         "f 1/1 3/2 4/3\nf 1/1 4/3 2/4\nf 5/1 6/2 8/3\nf 5/1 8/3 7/4\nf 1/1 5/2 7/3\n"
         "f 1/1 7/3 3/4\nf 2/1 4/2 8/3\nf 2/1 8/3 6/4\nf 1/1 2/2 6/3\nf 1/1 6/3 5/4\n"
         "f 3/1 7/2 8/3\nf 3/1 8/3 4/4\n"},
        {"quad.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\nl 1 3\n"},
    };
    for (const auto& [name, text] : scenes) {
        FILE* file = fopen((folder / name).c_str(), "wb");
        if (!file) return false;
        // The result is kept until after fclose, so the file is closed even when the write failed.
        // The result of fclose counts as well, because buffered text may only reach the disk
        // there.
        const bool written = fputs(text, file) >= 0;
        if (fclose(file) != 0 || !written) return false;
    }
    return true;
}

// A bake settings file with every option away from its default.
bool WriteBakeSettingsSeed(const fs::path& to) {
    BakeQuality quality;
    quality.bounces = 2;
    quality.bounceScale = 0.75f;
    quality.shadowSamples = 16;
    quality.aoDistance = 32;
    quality.texelSamples = 4;
    quality.bounceRays = 392;
    quality.aoRays = 400;
    quality.skyZenith = {60, 90, 140.5f};
    quality.skyHorizon = {120, 120, 110};
    // The '#' line goes ahead of the option text, so the seed also holds a line that sets no
    // option.
    const std::string text = "# every option\n" + BakeQualityText(quality);
    FILE* file = fopen(to.c_str(), "wb");
    if (!file) return false;
    const bool written = fputs(text.c_str(), file) >= 0;
    return fclose(file) == 0 && written;
}

// Writes by length, not up to a terminator, so zero bytes in a binary map are kept. An empty
// string gives an empty file and counts as success.
bool WriteText(const fs::path& to, const std::string& bytes) {
    FILE* file = fopen(to.c_str(), "wb");
    if (!file) return false;
    const bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return fclose(file) == 0 && written;
}

// A start view away from the origin, its angles fractional.
LevelView StartViewSeed() {
    LevelView view;
    view.position[0] = -659.75f;
    view.position[1] = 477.5f;
    // Has no exact binary form, unlike the other values here, so the text must carry enough digits
    // for view_file_fuzzer's exact comparison to hold.
    view.position[2] = 1e-3f;
    view.yawDegrees = 45;
    view.pitchDegrees = -30.25f;
    return view;
}

// Reports failure through the return value instead of an exception, so that main can chain it.
// Overwriting lets the tool run again into the same folder.
bool Copy(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    return !error;
}

// The light file `from` again with every light given a radius, the first a spot cone too and
// the last static one a sun, so the tagged records are seeded.
bool WriteLightsWithRadii(const fs::path& from, const fs::path& to) {
    // The ambient part is required because it is written back unconditionally at the end.
    LightFileContents contents = ReadLightFileContents(from.c_str());
    if (contents.status != LightFileContents::Status::Read || !contents.hasAmbient) return false;
    float radius = 4.0f;
    // The radii count up 4, 5, 6 and so on, so the lights differ from one another.
    for (LightFileRecord& record : contents.records) WriteRecordRadius(record, radius++);
    if (!contents.records.empty()) {
        SpotCone cone;
        cone.on = true;
        // Unit length: 0.36 + 0.64 = 1.
        cone.direction[0] = 0.6f, cone.direction[1] = -0.8f, cone.direction[2] = 0.0f;
        cone.innerDegrees = 20.0f;
        cone.outerDegrees = 35.0f;
        WriteRecordSpot(contents.records.front(), cone);
    }
    // Runs backwards with i one above the index, since an unsigned index could not go below zero
    // to end the loop. If the first light is the only static one, it receives the sun as well as
    // the cone; with no static light no sun is written, and that is not an error.
    for (size_t i = contents.records.size(); i > 1; --i) {
        LightFileRecord& record = contents.records[i - 1];
        if (record.isDynamic != 0) continue;
        WriteRecordSun(record, SunDisc{true, 30.0f, -60.0f, 0.53f});
        break;
    }
    // The file is laid out as version, record count, records, ambient. The count must match the
    // records that follow it; with none, fwrite returns 0 and the comparison still holds.
    const uint32_t count = static_cast<uint32_t>(contents.records.size());
    FILE* file = fopen(to.c_str(), "wb");
    if (!file) return false;
    const bool written =
        fwrite(&contents.version, sizeof contents.version, 1, file) == 1 &&
        fwrite(&count, sizeof count, 1, file) == 1 &&
        fwrite(contents.records.data(), sizeof(LightFileRecord), count, file) == count &&
        fwrite(contents.ambient, sizeof contents.ambient, 1, file) == 1;
    return fclose(file) == 0 && written;
}

// The smallest pictures of a folder, up to `limit` bytes each.
void CopySmall(const fs::path& folder, const char* extension, uintmax_t limit, const fs::path& to) {
    // The outcome of a copy is ignored, so these pictures are extras that do not decide whether
    // the run succeeds.
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == extension && entry.file_size() <= limit) {
            Copy(entry.path(), to / entry.path().filename());
        }
    }
}

}  // namespace

// Returns 2 for wrong usage, 1 when the demo or a required seed cannot be written, and 0
// otherwise. The demo is generated inside OUTDIR as raw material for several seeds.
int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: lumaren-fuzz-seeds OUTDIR\n");
        return 2;
    }
    const fs::path out = argv[1];
    const fs::path demo = out / "demo";
    mkdemo::DemoPlan plan;
    std::string error;
    if (!mkdemo::WriteDemo(demo, 0, plan, error)) {
        fprintf(stderr, "lumaren-fuzz-seeds: %s\n", error.c_str());
        return 1;
    }
    // Must come before the writers, as fopen does not create missing folders. Folders that already
    // exist are fine.
    for (const char* corpus : {"level", "light", "bmp", "raw", "obj", "bake", "view", "bsp"})
        fs::create_directories(out / corpus);
    // Stops at the first failure, so the seeds after it are not attempted.
    bool ok = Copy(demo / "data/demo.kq", out / "level/demo.kq") &&
              WriteLevelFile(EveryKindLevel(plan), (out / "level/every_kind.kq").c_str()) &&
              Copy(demo / "data/demo.lit", out / "light/demo.lit") &&
              WriteLightsWithRadii(demo / "data/demo.lit", out / "light/radii.lit") &&
              WriteObjSeeds(out / "obj") && WriteBakeSettingsSeed(out / "bake/settings.bake") &&
              WriteLevelViewFile((out / "view/demo.view").string(), StartViewSeed()) &&
              WriteText(out / "bsp/room.bsp", quake3_fixture::RoomMap());
    // Gives 1x1, 3x2 and 4x4. BMP rows are padded to four bytes, so 24-bit rows of 3, 9 and 12
    // bytes need 1, 3 and 0 bytes of padding.
    for (uint32_t side : {1u, 3u, 4u}) {
        const ImagePixels image = MakeImage(side, side == 3 ? 2 : side);
        const std::string name = "image" + std::to_string(side);
        ok = ok && WriteBmp24((out / "bmp" / (name + ".bmp")).c_str(), image) &&
             WriteRawImage((out / "raw" / (name + ".bm")).c_str(), image);
    }
    // 16 KiB admits a 24-bit picture of 64x64 (12288 bytes of pixels) but not 128x128 (49152).
    CopySmall(demo / "data", ".bmp", 16 * 1024, out / "bmp");
    CopySmall(demo / "data", ".bm", 64 * 1024, out / "raw");
    // Only after the last copy, and before the result is checked, so the demo goes on failure too.
    fs::remove_all(demo);
    if (!ok) {
        fprintf(stderr, "lumaren-fuzz-seeds: could not write the seeds\n");
        return 1;
    }
    return 0;
}
