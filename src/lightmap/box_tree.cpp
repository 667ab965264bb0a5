/*
 * Finds which boxes a segment may touch without testing each one. Build splits the entries into
 * halves until few are left and stores the nodes in one flat array, with the ids of each leaf side
 * by side in a second one. Collect walks down from node 0, drops subtrees whose grown box the
 * segment misses and gathers the ids of the leaves it reaches. Its result is a list of candidates:
 * boxes are tested per node, not per entry, so the caller has to do the exact test.
 */
#include "lightmap/box_tree.h"

#include <algorithm>

namespace {

constexpr uint32_t kLeafSize = 4;

// A segment with what the slab test needs per axis. Multiplying by a rounded reciprocal
// instead of dividing is off by far less than the margin every box is grown by.
struct Segment {
    double origin[3], inverse[3], margin;
    bool flat[3];
};

// Clips the segment's parameter range 0 to 1 against the two planes of each axis; the box is met
// if some range is left. Along one axis, origin 0, direction 10 and a box from 2 to 4 leave 0.2 to
// 0.4 at margin 0.
bool SegmentMeetsBox(const Segment& s, const float min[3], const float max[3]) {
    double enter = 0, leave = 1;
    for (int axis = 0; axis < 3; ++axis) {
        const double low = min[axis] - s.margin, high = max[axis] + s.margin;
        // A segment with no extent along this axis has no usable reciprocal. It is either between
        // the two planes for its whole length or misses the box.
        if (s.flat[axis]) {
            if (s.origin[axis] < low || s.origin[axis] > high) return false;
            continue;
        }
        double t0 = (low - s.origin[axis]) * s.inverse[axis];
        double t1 = (high - s.origin[axis]) * s.inverse[axis];
        // A negative direction reaches the high plane first.
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

float Centre(const BoxEntry& entry, uint32_t axis) {
    // Twice the real centre; halving is needless because the values are only compared with each
    // other.
    return entry.box[axis] + entry.box[axis + 3];
}

}  // namespace

void BoxTree::Build(std::vector<BoxEntry> entries) {
    nodes_.clear();
    ids_.clear();
    if (entries.empty()) return;
    // Every split gives two non-empty parts, so n entries make at most n leaves and 2n - 1 nodes.
    // The array therefore never grows during the loop, which would leave `node` dangling.
    nodes_.reserve(2 * entries.size());
    nodes_.push_back({});
    struct Pending {
        uint32_t node, first, count;
    };
    // A worklist replaces recursion. Pending tasks cover separate ranges of entries, so reordering
    // one range leaves the others alone.
    std::vector<Pending> pending = {{0, 0, static_cast<uint32_t>(entries.size())}};
    while (!pending.empty()) {
        const Pending task = pending.back();
        pending.pop_back();
        Node& node = nodes_[task.node];
        for (uint32_t axis = 0; axis < 3; ++axis) {
            node.min[axis] = entries[task.first].box[axis];
            node.max[axis] = entries[task.first].box[axis + 3];
            for (uint32_t i = task.first + 1; i < task.first + task.count; ++i) {
                node.min[axis] = std::min(node.min[axis], entries[i].box[axis]);
                node.max[axis] = std::max(node.max[axis], entries[i].box[axis + 3]);
            }
        }
        if (task.count <= kLeafSize) {
            // For a leaf, first and count select a run of ids_; for an inner node, first is the
            // left child.
            node.first = static_cast<uint32_t>(ids_.size());
            node.count = task.count;
            for (uint32_t i = task.first; i < task.first + task.count; ++i) {
                ids_.push_back(entries[i].id);
            }
            continue;
        }
        // Splits along the longest side of the node's box.
        uint32_t axis = 0;
        for (uint32_t a = 1; a < 3; ++a) {
            if (node.max[a] - node.min[a] > node.max[axis] - node.min[axis]) axis = a;
        }
        // Only the halves matter, not the order within them, so a full sort is not needed.
        // Splitting by count also works when all centres are equal: 9 entries become 4 and 5.
        const uint32_t half = task.count / 2;
        std::nth_element(entries.begin() + task.first, entries.begin() + task.first + half,
                         entries.begin() + task.first + task.count,
                         [axis](const BoxEntry& x, const BoxEntry& y) {
                             return Centre(x, axis) < Centre(y, axis);
                         });
        // Children go to the end of the reserved array, so `node` stays valid.
        const auto left = static_cast<uint32_t>(nodes_.size());
        node.first = left;
        // Zero marks an inner node; leaves hold at least one entry. The children are neighbours,
        // so the index of the left one is enough.
        node.count = 0;
        nodes_.push_back({});
        nodes_.push_back({});
        pending.push_back({left, task.first, half});
        pending.push_back({left + 1, task.first + half, task.count - half});
    }
}

bool BoxTree::Bounds(float box[6]) const {
    if (nodes_.empty()) return false;
    for (int axis = 0; axis < 3; ++axis) {
        box[axis] = nodes_[0].min[axis];
        box[axis + 3] = nodes_[0].max[axis];
    }
    return true;
}

void BoxTree::Collect(const double o[3], const double d[3], double margin,
                      std::vector<uint32_t>& ids) const {
    if (nodes_.empty()) return;
    Segment segment;
    segment.margin = margin;
    for (int axis = 0; axis < 3; ++axis) {
        segment.origin[axis] = o[axis];
        segment.flat[axis] = d[axis] == 0;
        segment.inverse[axis] = segment.flat[axis] ? 0 : 1 / d[axis];
    }
    // Visiting an inner node takes one entry off and puts two on, so the stack grows by at most
    // one per tree level. Halving a 32-bit count gives about 30 levels, well within 64.
    uint32_t stack[64];
    uint32_t depth = 0;
    stack[depth++] = 0;
    while (depth > 0) {
        const Node& node = nodes_[stack[--depth]];
        if (!SegmentMeetsBox(segment, node.min, node.max)) continue;
        if (node.count == 0) {
            stack[depth++] = node.first;
            stack[depth++] = node.first + 1;
        } else {
            // Appends to what the caller's vector already holds; it is not cleared here.
            ids.insert(ids.end(), ids_.begin() + node.first,
                       ids_.begin() + node.first + node.count);
        }
    }
}
