#pragma once

#include <cstdint>
#include <vector>

// One box of a BoxTree: min x, y, z, max x, y, z, and what it stands for.
struct BoxEntry {
    uint32_t id;
    float box[6];
};

// A bounding-volume hierarchy over boxes, asked which boxes a segment may touch.
class BoxTree {
public:
    void Build(std::vector<BoxEntry> entries);

    // The box around every entry; false when there are none.
    bool Bounds(float box[6]) const;

    // Appends, in no particular order, the id of every entry whose box, grown by `margin`,
    // meets the segment origin + t x direction, t in [0, 1].
    void Collect(const double origin[3], const double direction[3], double margin,
                 std::vector<uint32_t>& ids) const;

private:
    struct Node {
        float min[3], max[3];
        uint32_t first;  // leaf: first entry in ids_; inner: index of the left child
        uint32_t count;  // leaf: number of entries; inner: 0
    };
    std::vector<Node> nodes_;
    std::vector<uint32_t> ids_;
};
