#pragma once

#include "mkdemo/demo_level.h"

namespace mkdemo {

// One open hall for benchmarks: no inner walls, rows of finely cut pillars with crates between
// them and lights hung low among the rows, so that most rays from a light to a surface pass
// close to, and over half of them into, a pillar or crate. Its floor grows with the scale
// (scale 0 is a small hall for tests: two rows, a static and a dynamic light).
DemoLevel BuildHallLevel(int scale);

}  // namespace mkdemo
